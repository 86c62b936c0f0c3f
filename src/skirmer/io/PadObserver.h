#pragma once
// What the on-screen pad reports to whoever listens to one of its two pads:
// pad 0 is the attack button, pad 1 the movement stick. The pad itself is a
// widget of the game's UI; the hero's controller listens from the world.
#include "pellux/math/Vector2.h"

namespace Skirmer {
namespace Io {

class PadObserver {
public:
    typedef Pellux::Math::Vector2<float> Vec2;

    enum Pad { PAD_HIT = 0, PAD_MOVE = 1 };

    // The pad deletes observers it is told to replace, so the destructor is
    // virtual.
    virtual ~PadObserver() {}
    virtual void OnPadShown(int padIndex, const Vec2& vector, bool pressed);
    virtual void OnPadMoved(int padIndex, const Vec2& vector, bool pressed) = 0;
    virtual void OnPadHidden(int padIndex, const Vec2& vector, bool pressed);
};

} // namespace Io
} // namespace Skirmer
