// The game's application factory. Until the game's application exists it
// makes a small one: it plays the intro movie when the application directory
// holds one (a touch skips it) and clears the screen every frame, black, or
// blue while a touch is held so input shows, with a few shapes in the
// top-left corner drawn through the engine, and the widget gallery.
#include "skirmer/WidgetGallery.h"
#include "zelk/application/doruvori/DoruvoriApplication.h"
#include "zelk/graphics/surface/Surface.h"

namespace Skirmer {

namespace {

const int MAX_TOUCHES = 10;

class StandInApplication : public Zelk::DoruvoriApplication {
public:
    StandInApplication() : Zelk::DoruvoriApplication(FLAG_GAME) {}

    void OnStartup() override { PlayMovie("intro.mp4"); }

    void Render(Zelk::Surface& target) override
    {
        bool held = false;
        for (bool down : m_down) held = held || down;
        target.Clear(Zelk::Color(0, 0, held ? 255 : 0));
        // Away from the centre, which keeps the clear colour.
        target.FillRect(16, 16, 112, 80, Zelk::Color(255, 0, 0));
        target.DrawRect(128.5f, 16.5f, 224.5f, 80.5f, Zelk::Color(255, 255, 255));
        target.FillCircle(64, 160, 40, Zelk::Color(0, 255, 0));
        target.DrawLine(16.5f, 240.5f, 224.5f, 240.5f, Zelk::Color(255, 255, 0));
        m_gallery.Render(target);
    }

    void Update(float seconds) override { m_gallery.Update(seconds); }

    void OnTouchDown(int x, int y, int id) override
    {
        SetDown(id, true);
        m_gallery.TouchDown(x, y, id);
    }
    void OnTouchUp(int x, int y, int id) override
    {
        SetDown(id, false);
        m_gallery.TouchUp(x, y, id);
    }
    void OnTouchMove(int x, int y, int id) override { m_gallery.TouchMove(x, y, id); }

private:
    // Ids outside the ones a screen reports are ignored, not used as indexes.
    void SetDown(int id, bool down)
    {
        if (id >= 0 && id < MAX_TOUCHES) m_down[id] = down;
    }

    bool m_down[MAX_TOUCHES] = {};
    WidgetGallery m_gallery;
};

} // namespace

} // namespace Skirmer

Zelk::DoruvoriApplication* CreateApplication() { return new Skirmer::StandInApplication(); }
