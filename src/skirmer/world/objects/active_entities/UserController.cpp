/*
 * Keeps the latest pad state between frames: the pad callbacks store it, and Update passes it to
 * the owner.
 */
#include "skirmer/world/objects/active_entities/UserController.h"

namespace Skirmer {
namespace World {

void UserController::Update(Humanoid* owner, float)
{
    // Every frame, at rest too: the hero then keeps only its lunge.
    owner->Move(m_stick);
    if (!m_buttonHeld) {
        m_attackLatched = false;
    } else if (!m_attackLatched) {
        // The latch holds until an Update sees the button released, so a press held for ten frames
        // attacks in the first.
        owner->Attack();
        m_attackLatched = true;
    }
}

void UserController::OnPadShown(int padIndex, const Vec2& vector, bool pressed)
{
    OnPadMoved(padIndex, vector, pressed);
}

void UserController::OnPadMoved(int padIndex, const Vec2& vector, bool pressed)
{
    if (padIndex == Io::PadObserver::PAD_HIT) {
        m_buttonHeld = pressed;
    } else if (padIndex == Io::PadObserver::PAD_MOVE) {
        m_stick = vector;
    }
}

void UserController::OnPadHidden(int padIndex, const Vec2&, bool)
{
    if (padIndex == Io::PadObserver::PAD_HIT) {
        // Clearing the latch here lets a press on a newly shown pad attack even if no Update came
        // between.
        m_attackLatched = false;
        m_buttonHeld = false;
    } else if (padIndex == Io::PadObserver::PAD_MOVE) {
        m_stick = Vec2(0, 0);
    }
}

} // namespace World
} // namespace Skirmer
