#pragma once
// The on-screen controller: a movement stick and an attack button in a strip
// along the bottom of the play screen. It takes the game's queued touches as
// a touch handler, lets the touch controls of its mode move its images, and
// after every touch it takes reports each pad's vector and pressed flag to
// the observer of that pad. Pad 0 is the attack button, pad 1 the stick.
#include <memory>

#include "pellux/math/Vector2.h"
#include "skirmer/io/EventHandlers.h"
#include "skirmer/io/PadObserver.h"
#include "zelk/base/RefCounter.h"
#include "zelk/graphics/surface/Surface.h"

namespace ZelkExt {
class UIImage;
class UIPanel;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {

class VirtualPad : public Io::TouchEventHandler {
public:
    typedef Pellux::Math::Vector2<float> Vec2;

    enum Mode { MODE_INVISIBLE = 0, MODE_EASY = 1, MODE_FREE = 2 };
    enum Pad { PAD_HIT = Io::PadObserver::PAD_HIT, PAD_MOVE = Io::PadObserver::PAD_MOVE };

    struct Area {
        int x;
        int y;
        int width;
        int height;
    };

    // Receives a pad's reports; the pad deletes observers it is told to
    // replace (SetObserver with deleteOld).
    typedef Io::PadObserver Observer;

    // Registers as touch handler and builds the widget tree inside area;
    // mirrored puts the stick on the right.
    VirtualPad(int mode, const Area& area, bool mirrored);
    // Deletes the widgets (and so the controls); observers are left alone.
    ~VirtualPad() override;

    // Down records count only inside the area while the pad is visible;
    // move and up records always reach the widgets.
    bool OnEvent(const Io::TouchEvent& event) override;

    // Builds the mode's two controls; the present mode does nothing, and a
    // value outside 0..2 only puts the images back in place.
    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    // Returns the previous value; observers hear OnPadShown or OnPadHidden.
    bool SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }
    void SetObserver(int index, Observer* observer, bool deleteOld);
    Observer* GetObserver(int index) const { return m_observers[index]; }
    // Places the knob at vector times the radius from its rest point and
    // reports the vector.
    void OnControlMoved(int index, const Vec2& vector);
    // Replace the surface an image shows; return the one shown before.
    Zelk::SmartPtr<Zelk::Surface> SetKnobImage(int index, const Zelk::SmartPtr<Zelk::Surface>& image);
    Zelk::SmartPtr<Zelk::Surface> SetBaseImage(int index, const Zelk::SmartPtr<Zelk::Surface>& image);
    void OnResize(int width, int height);
    void Render(Zelk::Surface* target);

    // (knob - base - rest offset) / radius per component; (0, 0) when the
    // radius is not positive.
    Vec2 GetVector(int index) const;
    // Some touch is down with its point inside the pad's knob image.
    bool IsPressed(int index) const;

    int GetRadius() const { return m_radius; }
    ZelkExt::UIImage* GetKnobImage(int index) const { return m_knobs[index]; }

private:
    void Build();
    // The step-one alignments and positions of the four images.
    void PlaceImages();
    int Margin() const;

    Area m_area;
    std::unique_ptr<ZelkExt::UIPanel> m_root;
    ZelkExt::UIImage* m_knobs[2];
    ZelkExt::UIImage* m_bases[2];
    int m_anchorX[2];
    int m_anchorY[2];
    Observer* m_observers[2];
    int m_mode;
    bool m_mirrored;
    int m_radius;
    bool m_visible;
};

} // namespace Ui
} // namespace Skirmer
