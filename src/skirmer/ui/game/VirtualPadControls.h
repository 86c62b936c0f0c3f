#pragma once
// The virtual pad's touch controls: widget callbacks that move the pad's
// images. A hit control presses the attack button, a drag control moves the
// stick's knob; the easy, free and invisible forms differ in where a press
// may start and what stays drawn. Each control holds one touch at a time
// and ignores every other touch until that one goes up.
#include "skirmer/ui/game/VirtualPad.h"
#include "zelk_ext/uix/UIFunctor.h"

namespace ZelkExt {
class UIImage;
}

namespace Skirmer {
namespace Ui {

// A fixed button: a touch that goes down on it (or slides onto it) shows the
// pressed image until it goes up or slides off.
class UIHitControl : public ZelkExt::UIFunctor {
public:
    explicit UIHitControl(ZelkExt::UIImage* pressedImage);
    void operator()(ZelkExt::UIComponent* sender, int event, int touchId, const ZelkExt::UIPoint* position) override;

protected:
    int m_touchId;
    bool m_active;
    ZelkExt::UIImage* m_pressed;
};

// An undrawn button: a touch anywhere in the button's half of the pad area
// presses it.
class UIInvisibleHitControl : public UIHitControl {
public:
    UIInvisibleHitControl(ZelkExt::UIImage* pressedImage, bool mirrored, const VirtualPad::Area* area);
    void operator()(ZelkExt::UIComponent* sender, int event, int touchId, const ZelkExt::UIPoint* position) override;

private:
    bool InButtonHalf(int x) const;

    bool m_mirrored;
    const VirtualPad::Area* m_area;
};

// The stick: the knob follows the finger from where the press began, never
// farther than the radius from its rest point.
class UIDragControl : public ZelkExt::UIFunctor {
public:
    UIDragControl(ZelkExt::UIImage* knob, float radius);
    void operator()(ZelkExt::UIComponent* sender, int event, int touchId, const ZelkExt::UIPoint* position) override;
    virtual void Press(const ZelkExt::UIPoint& position, ZelkExt::UIComponent* sender, int touchId);
    virtual void Drag(const ZelkExt::UIPoint& position);
    virtual void Release(ZelkExt::UIComponent* sender);

protected:
    // Moves or releases the captured touch; true when the event was its.
    bool Track(ZelkExt::UIComponent* sender, int event, int touchId, const ZelkExt::UIPoint* position);

    int m_restX;
    int m_restY;
    int m_originX;
    int m_originY;
    bool m_active;
    float m_radius;
    int m_touchId;
    ZelkExt::UIImage* m_knob;
};

// A fixed stick whose drag starts at the knob's centre, so a press pulls
// the knob toward the finger at once.
class UIEasyDragControl : public UIDragControl {
public:
    UIEasyDragControl(ZelkExt::UIImage* knob, float radius);
    void operator()(ZelkExt::UIComponent* sender, int event, int touchId, const ZelkExt::UIPoint* position) override;
    void Press(const ZelkExt::UIPoint& position, ZelkExt::UIComponent* sender, int touchId) override;
};

// A stick that appears centred under a press anywhere in its half of the
// pad area and hides again on release.
class UIFreeDragControl : public UIEasyDragControl {
public:
    UIFreeDragControl(ZelkExt::UIImage* knob, float radius, const VirtualPad::Area* area, bool mirrored);
    void operator()(ZelkExt::UIComponent* sender, int event, int touchId, const ZelkExt::UIPoint* position) override;
    void Press(const ZelkExt::UIPoint& position, ZelkExt::UIComponent* sender, int touchId) override;
    void Release(ZelkExt::UIComponent* sender) override;

protected:
    bool InStickHalf(int x) const;

    const VirtualPad::Area* m_area;
    bool m_mirrored;
};

// The free stick, never drawn.
class UIInvisibleDragControl : public UIFreeDragControl {
public:
    UIInvisibleDragControl(ZelkExt::UIImage* knob, float radius, const VirtualPad::Area* area, bool mirrored);
    void Press(const ZelkExt::UIPoint& position, ZelkExt::UIComponent* sender, int touchId) override;
};

} // namespace Ui
} // namespace Skirmer
