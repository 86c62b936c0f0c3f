#pragma once
// Turns the on-screen pad into the hero's commands: the stick goes to the
// hero's Move every frame, and each press of the hit button becomes exactly
// one Attack. Pad 0 is the hit button (only its pressed flag counts), pad 1
// the stick (only its vector counts); other pads are ignored.
#include "skirmer/io/PadObserver.h"
#include "skirmer/world/objects/active_entities/Humanoid.h"

namespace Skirmer {
namespace World {

class UserController : public HumanoidController, public Io::PadObserver {
public:
    typedef Pellux::Math::Vector2<float> Vec2;

    UserController() {}

    void Update(Humanoid* owner, float dt) override;

    void OnPadShown(int padIndex, const Vec2& vector, bool pressed) override;
    void OnPadMoved(int padIndex, const Vec2& vector, bool pressed) override;
    // The pad was hidden or this observer replaced: the press ends and the
    // stick returns to rest.
    void OnPadHidden(int padIndex, const Vec2& vector, bool pressed) override;

    const Vec2& GetStick() const { return m_stick; }
    bool IsButtonHeld() const { return m_buttonHeld; }

private:
    bool m_attackLatched = false;
    Vec2 m_stick = Vec2(0, 0);
    bool m_buttonHeld = false;
};

} // namespace World
} // namespace Skirmer
