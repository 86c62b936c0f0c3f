// What the play screen does once when a level ends (the location's reward,
// the player's end-of-level state, the kill and combo records) and when the
// village proposes a special offer on the way back from adventures.

#include "skirmer/common/ConfigurationKeys.h"
#include "skirmer/common/FacebookProvider.h"
#include "skirmer/common/RegistryConstants.h"
#include "skirmer/common/Services.h"
#include "skirmer/game_states/GameStateMap.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/game_states/PlayFlow.h"
#include "skirmer/game_states/store_states/GameStateNewOffer.h"
#include "skirmer/io/GameCenterManager.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/network/FaceBook.h"

namespace Skirmer {

namespace {

const int COINS = 2;
const int GEMS = 3;
const int GEM_MASTER_PERK = 6;
const int DAILY_ADVENTURE = 1;
const int COMPLETE_LINE = 1;
const int OFFER_REGULAR = 15;
const int OFFER_LIMITED = 16;
const int OFFER_DEFEAT = 17;
const char* const TOTAL_KILLS_KEY = "/progress/total-kills";
const char* const MAX_COMBO_KEY = "/progress/max-combo";
const char* const COMBO_ID = "ComboHit";

int ConfigInt(const char* key)
{
    int32_t value = 0;
    ConfigurationKeys::ReadInt(Zelk::g_registry.Get(), key, value);
    return value;
}

// A countdown between the two configured ends, each end half as likely as
// the values between.
int Draw(Zelk::RNG& random, const char* minKey, const char* maxKey)
{
    const int low = ConfigInt(minKey), high = ConfigInt(maxKey);
    // With ends 2 and 4 the sum runs from 2.5 up to 4.5 and is cut to 2 for a draw below 0.25, to
    // 3 up to 0.75 and to 4 beyond.
    return static_cast<int>(low + 0.5 + random.GetDouble() * (high - low));
}

bool HasOffer(const GameStateMachine& machine, int id) { return GameStateNewOffer::HasOfferItems(machine, id); }

float Collectible(int index) { return PlayFlow::Collectible(index); }

} // namespace

void GameStatePlay::HandleLevelEnd(ScreenHost*, Machine& machine, bool won)
{
    GameStateMap::Choice location{0, 0, 0};
    // Without a selected location the reward steps are skipped (the summary
    // shows +0) and the level still ends.
    const GameStateMap* map = GameStateMap::Of(machine);
    const bool located = map && map->SelectedReward(location);
    if (won) {
        // A currency other than coins or gems pays nothing.
        const bool pays = located && (location.currency == 0 || location.currency == 1);
        // Falls to COINS for an unknown currency as well, which has no effect because index is
        // used only when pays is true.
        const int index = location.currency == 1 ? GEMS : COINS;
        // Paid before the HUD counter is set below, since the counter shows the stored total.
        if (pays) PlayFlow::AddCollectible(index, static_cast<float>(location.amount));
        if (World::Player* hero = PlayFlow::Hero()) {
            hero->SayVoiceLine(COMPLETE_LINE);
            hero->EndLevel();
        }
        if (pays && m_hud)
            m_hud->SetCounter(index == GEMS ? Ui::Hud::COUNTER_GEMS : Ui::Hud::COUNTER_CASH, Collectible(index), true,
                              false);
        if (located) Io::GameEventDispatcher::SendEvent(Io::GameEvent::ADVENTURE_COMPLETED, float(location.type));
        float chance = 0.0f, bonus = 0.0f;
        // The perk adds gems to a won daily adventure whatever currency its own reward has. Value
        // 0 is the chance in percent, value 1 the bonus; the draw comes last in the condition, so
        // it is made only when the perk applies.
        if (located && location.type == DAILY_ADVENTURE &&
            World::Player::CurrentPerkValue(GEM_MASTER_PERK, 0, chance) &&
            World::Player::CurrentPerkValue(GEM_MASTER_PERK, 1, bonus) && m_random.GetDouble() * 100.0 <= chance) {
            PlayFlow::AddCollectible(GEMS, bonus);
            if (m_hud) m_hud->SetCounter(Ui::Hud::COUNTER_GEMS, Collectible(GEMS), true, true);
        }
    }
    PlayFlow::SetMissionActive("Primary", false);
    // Last, because it ends with SaveProgress, which is to include the reward paid above.
    SaveLevelStatistics();
}

void GameStatePlay::SaveLevelStatistics()
{
    Logic::LevelStats* stats = Logic::LevelStats::Instance();
    // Kills are the category's total less its current count: 12 and 3 give 9. For the combo below,
    // the current count is itself the record kept by ComboEnded.
    const int killed = stats->GetTotal(Logic::LevelStats::CATEGORY_ENEMIES, "") -
                       stats->GetCurrent(Logic::LevelStats::CATEGORY_ENEMIES, "");
    if (killed > 0 && Zelk::g_registry) {
        int32_t total = 0;
        Zelk::g_registry->GetInt(TOTAL_KILLS_KEY, &total);
        total += killed;
        Zelk::g_registry->SetInt(TOTAL_KILLS_KEY, total);
        FaceBook* social = FacebookProvider::Get();
        // Both services get the running total over levels, not this level's kills.
        if (social && social->IsLoggedIn()) social->PostScore(total);
        if (Io::GameCenterManager* center = Io::GameCenterManager::Instance()) center->SubmitScore(total);
    }
    const int best = stats->GetCurrent(Logic::LevelStats::CATEGORY_EVENTS, COMBO_ID);
    if (best > 0 && Zelk::g_registry) {
        int32_t stored = 0;
        Zelk::g_registry->GetInt(MAX_COMBO_KEY, &stored);
        if (stored < best) Zelk::g_registry->SetInt(MAX_COMBO_KEY, best);
    }
    if (Io::SaveManager* saves = Io::SaveManager::Instance()) saves->SaveProgress();
}

// Pushes at most one offer and returns whether it did, trying defeat, limited and regular in that
// order. The defeat offer is tried before the world and level checks, so it does not depend on
// them.
bool GameStatePlay::ShowOffers(Machine& machine)
{
    if (m_pendingEnd == END_LOST && HasOffer(machine, OFFER_DEFEAT)) {
        PushScreen(machine, OFFER_DEFEAT);
        return true;
    }
    World::WorldMap* world = World::WorldMap::Instance();
    if (!world || !world->GetPlayer()) return false;
    if (static_cast<float>(ConfigInt(RegistryConstants::KEY_OFFER_SHOW_MIN_LEVEL)) > Collectible(4)) return false;
    // A value of -1 marks a limited offer already shown; it stays so until
    // ResetOfferCounters(true). A countdown that has reached 0 without items to offer stays at 0
    // and is tried again on a later call.
    if (m_limitedCountdown >= 0) {
        if (m_limitedCountdown > 0) --m_limitedCountdown;
        if (m_limitedCountdown == 0 && HasOffer(machine, OFFER_LIMITED)) {
            PushScreen(machine, OFFER_LIMITED);
            m_limitedCountdown = -1;
            return true;
        }
    }
    if (m_adventureCountdown < 0) return false;
    if (m_adventureCountdown > 0) {
        // A countdown of 3 returns false twice, at 3 and 2, and goes on to the offer on the third
        // call. If there are no items then, it stays at 0 and a later call tries again.
        const int was = m_adventureCountdown--;
        if (was != 1) return false;
    }
    if (!HasOffer(machine, OFFER_REGULAR)) return false;
    PushScreen(machine, OFFER_REGULAR);
    // The countdown is 0 here, so it is drawn anew, while the limited one is left as it is.
    ResetOfferCounters(false);
    return true;
}

void GameStatePlay::ResetOfferCounters(bool all)
{
    Zelk::RNG random;
    if (all) {
        m_limitedCountdown = 0;
        // Zeroing the adventure countdown makes the test below draw it again even if it was still
        // running.
        m_adventureCountdown = 0;
        m_limitedCountdown = Draw(random, RegistryConstants::KEY_OFFER_SHOW_LIMITED_MIN, RegistryConstants::KEY_OFFER_SHOW_LIMITED_MAX);
    }
    if (m_adventureCountdown < 1)
        m_adventureCountdown = Draw(random, RegistryConstants::KEY_OFFER_SHOW_EVERY_ADVENTURE_MIN,
                                    RegistryConstants::KEY_OFFER_SHOW_EVERY_ADVENTURE_MAX);
}

} // namespace Skirmer
