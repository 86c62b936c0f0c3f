/*
 * Applies each potion kind's effect when it starts and takes it back when it stops. World effects
 * go through Services::LogicLinks; the screen is known only from OnUpdate, so starting work that
 * needs it is flagged first and done in a later update. Kinds that wait for a hit or must renew
 * their effect at level start listen to game events while active, whereas the xp and cash bonuses
 * are simply set and cleared.
 */
#include "skirmer/logic/PotionKinds.h"

#include "skirmer/common/EntityConstants.h"
#include "skirmer/common/Services.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/PotionDb.h"

namespace Skirmer {
namespace Logic {

namespace {
const int DESTRUCTIBLE_INDICATOR = 1;
const float HEAL_THRESHOLD = 0.25f;
const float HEAL_SHARE = 0.5f;
} // namespace

// The handler registers while the potion runs and leaves when it stops.
void HealthPotion::OnActiveChanged(bool on)
{
    if (on) {
        RegisterGame();
        m_triggered = false;
        // Only noted here, because no screen may have been handed over yet.
        m_showButton = true;
        return;
    }
    UnregisterGame();
    // A used potion leaves its button to the HUD's animation.
    if (!m_triggered && m_hud) m_hud->SetPotionButtonVisible(false);
}

void HealthPotion::OnUpdate(PotionScreen* screen, float)
{
    if (!m_hud) m_hud = screen;
    // The hit only sets the flag and the stop happens here, outside the event call. The flag must
    // still be set during the stop, since OnActiveChanged reads it to leave the button alone.
    if (m_triggered) {
        PotionDb::Instance()->SetActive(GetId(), false, false);
        if (m_hud) m_hud->StartPotionAnimation();
    }
    if (m_showButton) {
        m_showButton = false;
        if (m_hud) m_hud->SetPotionButtonVisible(true);
    }
}

bool HealthPotion::OnEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::PLAYER_HIT) return false;
    PotionTargets* world = &Services::LogicLinks().Potions();
    float life = 0.0f;
    float maxLife = 0.0f;
    // A second hit before the next update must not heal again, and the division below needs a
    // positive maximum. The event still counts as handled.
    if (m_triggered || !world->GetPlayerLife(life, maxLife) || !(maxLife > 0.0f)) return true;
    // With a maximum of 200, life 50 is exactly the threshold and rises to 150, while 51 does
    // nothing. Healing from a quarter or less ends at three quarters at most, so no cap is needed.
    if (life / maxLife <= HEAL_THRESHOLD) {
        world->SetPlayerLife(life + maxLife * HEAL_SHARE);
        m_triggered = true;
    }
    return true;
}

void MapPotion::OnActiveChanged(bool on)
{
    if (on) {
        RegisterGame();
        m_pending = true;
        return;
    }
    UnregisterGame();
    if (m_screen) m_screen->SetIndicatorEnabled(DESTRUCTIBLE_INDICATOR, false);
}

void MapPotion::OnUpdate(PotionScreen* screen, float)
{
    // The request stays pending until an update brings a screen.
    if (!m_pending || !screen) return;
    // Remembered so that stopping can switch the indicator off.
    m_screen = screen;
    m_screen->SetIndicatorEnabled(DESTRUCTIBLE_INDICATOR, true);
    m_pending = false;
}

bool MapPotion::OnEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::LEVEL_STARTED) return false;
    // Asks for the indicator again in the new level.
    m_pending = true;
    return true;
}

void VisionPotion::OnActiveChanged(bool on)
{
    if (on)
        RegisterGame();
    else
        UnregisterGame();
    Services::LogicLinks().Potions().SetMonsterLifeBars(on);
}

bool VisionPotion::OnEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::LEVEL_STARTED) return false;
    // The bars apply to the level's living monsters, so a new level needs them switched on again.
    Services::LogicLinks().Potions().SetMonsterLifeBars(true);
    return true;
}

void SpeedPotion::OnActiveChanged(bool on)
{
    if (on)
        RegisterGame();
    else
        UnregisterGame();
    Services::LogicLinks().Potions().SetPlayerSpeedBonus(on ? m_gain.GetValue() : 0.0f);
}

bool SpeedPotion::OnEvent(const Io::GameEvent& event)
{
    switch (event.type) {
    case Io::GameEvent::LEVEL_STARTED:
        Services::LogicLinks().Potions().SetPlayerSpeedBonus(m_gain.GetValue());
        return true;
    // The potion stays active when the level is left; only its bonus is withdrawn, and the next
    // LEVEL_STARTED sets it again.
    case Io::GameEvent::LOAD_LEVEL:
    case Io::GameEvent::RETURN_TO_VILLAGE:
        Services::LogicLinks().Potions().SetPlayerSpeedBonus(0.0f);
        return true;
    default:
        return false;
    }
}

void XpPotion::OnActiveChanged(bool on)
{
    // Stopping writes 0 under the same name, which cancels this potion's bonus.
    Services::LogicLinks().Potions().SetDropBonus(EntityConstants::PICKUP_ID_XP, on ? m_gain.GetValue() : 0.0f,
                                             "XpPotionBonus");
}

void CashPotion::OnActiveChanged(bool on)
{
    // Works like the xp bonus, under its own name and for coins.
    Services::LogicLinks().Potions().SetDropBonus(EntityConstants::PICKUP_ID_COIN, on ? m_gain.GetValue() : 0.0f,
                                             "CashPotionBonus");
}

} // namespace Logic
} // namespace Skirmer
