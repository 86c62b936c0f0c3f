// The game's application factory. Until the game's application exists it
// makes a small one: it plays the intro movie when the application directory
// holds one (a touch skips it) and clears the screen every frame, black, or
// blue while a touch is held so input shows.
#include <GLES2/gl2.h>

#include "zelk/application/doruvori/DoruvoriApplication.h"

namespace Skirmer {

namespace {

const int MAX_TOUCHES = 10;

class StandInApplication : public Zelk::DoruvoriApplication {
public:
    StandInApplication() : Zelk::DoruvoriApplication(FLAG_GAME) {}

    void OnStartup() override { PlayMovie("intro.mp4"); }

    void Render(Zelk::Surface&) override
    {
        bool held = false;
        for (bool down : m_down) held = held || down;
        glClearColor(0.0f, 0.0f, held ? 1.0f : 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void OnTouchDown(int, int, int id) override { SetDown(id, true); }
    void OnTouchUp(int, int, int id) override { SetDown(id, false); }

private:
    // Ids outside the ones a screen reports are ignored, not used as indexes.
    void SetDown(int id, bool down)
    {
        if (id >= 0 && id < MAX_TOUCHES) m_down[id] = down;
    }

    bool m_down[MAX_TOUCHES] = {};
};

} // namespace

} // namespace Skirmer

Zelk::DoruvoriApplication* CreateApplication() { return new Skirmer::StandInApplication(); }
