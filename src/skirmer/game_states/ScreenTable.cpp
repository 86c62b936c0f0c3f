#include "skirmer/game_states/ScreenTable.h"

#include "platform/Platform.h"
#include "skirmer/game_states/GalleryScreen.h"
#include "skirmer/game_states/GameStateLoad.h"
#include "skirmer/game_states/GameStateMap.h"
#include "skirmer/game_states/GameStatePause.h"
#include "skirmer/game_states/GameStatePerkDetails.h"
#include "skirmer/game_states/GameStatePerks.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/game_states/GameStateQuests.h"
#include "skirmer/game_states/GameStateQuit.h"
#include "skirmer/game_states/GameStateReturn.h"
#include "skirmer/game_states/GameStateSummary.h"
#include "skirmer/game_states/PlaceholderScreen.h"
#include "skirmer/game_states/notice_states/GameStateCollectibles.h"
#include "skirmer/game_states/notice_states/GameStateDailyQuests.h"
#include "skirmer/game_states/notice_states/GameStateHighscores.h"
#include "skirmer/game_states/notice_states/GameStateMessageBox.h"
#include "skirmer/game_states/notice_states/GameStateNewNPCAvailable.h"
#include "skirmer/game_states/notice_states/GameStateNewPerks.h"
#include "skirmer/game_states/store_states/GameStateAdColony.h"
#include "skirmer/game_states/store_states/GameStateBossRequirements.h"
#include "skirmer/game_states/store_states/GameStateBuyError.h"
#include "skirmer/game_states/store_states/GameStateBuyOk.h"
#include "skirmer/game_states/store_states/GameStateFreeCash.h"
#include "skirmer/game_states/store_states/GameStateIapRestored.h"
#include "skirmer/game_states/store_states/GameStateItemInfo.h"
#include "skirmer/game_states/store_states/GameStateLevelUp.h"
#include "skirmer/game_states/store_states/GameStateLocked.h"
#include "skirmer/game_states/store_states/GameStateMoreGems.h"
#include "skirmer/game_states/store_states/GameStateNewOffer.h"
#include "skirmer/game_states/store_states/GameStateNoCash.h"
#include "skirmer/game_states/store_states/GameStateNoLevel.h"
#include "skirmer/game_states/store_states/GameStateRevive.h"
#include "skirmer/game_states/store_states/GameStateShare.h"
#include "skirmer/game_states/store_states/GameStateStore.h"
#include "skirmer/game_states/store_states/GameStateTapjoy.h"
#include "skirmer/game_states/store_states/GameStateWait.h"
#include "skirmer/game_states/tutorial_states/TutorialNarratorSteps.h"
#include "skirmer/game_states/tutorial_states/TutorialStateControls.h"
#include "skirmer/game_states/tutorial_states/TutorialStoreSteps.h"
#include "skirmer/game_states/tutorial_states/TutorialTaskSteps.h"

namespace Skirmer {

namespace {

template <class T>
GameState* Make() { return new T(); }

template <class T>
TutorialState* Step() { return new T(); }
template <class T, int ARG>
GameState* MakeWith() { return new T(ARG); }

const int SCREEN_LOAD = 0;
const int SCREEN_PLAY = 1;

} // namespace

// Registration order of the game's screens (id 24 is not used).
const ScreenEntry ScreenTable::SCREENS[] = {
    {0, "load", &Make<GameStateLoad>},
    {2, "pause", &Make<GameStatePause>},
    {3, "locked", &Make<GameStateLocked>},
    {1, "play", &Make<GameStatePlay>},
    {4, "store", &Make<GameStateStore>},
    {5, "summary", &Make<GameStateSummary>},
    {6, "revive", &Make<GameStateRevive>},
    {7, "level-up", &Make<GameStateLevelUp>},
    {8, "map", &Make<GameStateMap>},
    {9, "boss-requirements-weapons", &MakeWith<GameStateBossRequirements, 0>},
    {10, "boss-requirements-armour", &MakeWith<GameStateBossRequirements, 1>},
    {11, "quests", &Make<GameStateQuests>},
    {12, "highscores", &Make<GameStateHighscores>},
    {13, "return", &Make<GameStateReturn>},
    {14, "free-cash", &Make<GameStateFreeCash>},
    {18, "new-character", &Make<GameStateNewNPCAvailable>},
    {19, "new-perks", &Make<GameStateNewPerks>},
    {15, "offer-standard", &MakeWith<GameStateNewOffer, 0>},
    {16, "offer-limited", &MakeWith<GameStateNewOffer, 1>},
    {17, "offer-defeat", &MakeWith<GameStateNewOffer, 2>},
    {20, "quit", &Make<GameStateQuit>},
    {21, "daily-quests", &Make<GameStateDailyQuests>},
    {26, "share", &Make<GameStateShare>},
    {25, "item-info", &Make<GameStateItemInfo>},
    {27, "buy-ok", &Make<GameStateBuyOk>},
    {28, "no-cash", &Make<GameStateNoCash>},
    {29, "no-level", &Make<GameStateNoLevel>},
    {30, "offer-wall", &Make<GameStateTapjoy>},
    {31, "wait", &Make<GameStateWait>},
    {32, "buy-error", &Make<GameStateBuyError>},
    {33, "message-box", &Make<GameStateMessageBox>},
    {22, "perks", &Make<GameStatePerks>},
    {23, "perk-details", &Make<GameStatePerkDetails>},
    {34, "purchases-restored", &Make<GameStateIapRestored>},
    {35, "video-ad", &Make<GameStateAdColony>},
    {36, "more-gems", &Make<GameStateMoreGems>},
    {37, "collectibles", &Make<GameStateCollectibles>},
};
const int ScreenTable::SCREEN_COUNT = sizeof(SCREENS) / sizeof(SCREENS[0]);

const TutorialEntry ScreenTable::STEPS[] = {
    {0, "intro", &Step<TutorialStateIntro>},
    {1, "player-focus", &Step<TutorialStatePlayerFocus>},
    {2, "controls", &Step<TutorialStateControls>},
    {3, "attack", &Step<TutorialStateAttack>},
    {4, "level-up", &Step<TutorialStateLevelUp>},
    {5, "interaction", &Step<TutorialStateInteraction>},
    {6, "visit", &Step<TutorialStateVisit>},
    {7, "buy-sword", &Step<TutorialStateBuySword>},
    {8, "buy-helmet", &Step<TutorialStateBuyHelmet>},
    {9, "shop-exit", &Step<TutorialStateShopExit>},
    {10, "captain-msg", &Step<TutorialStateCaptainMsg>},
    {11, "visit-captain", &Step<TutorialStateVisitCaptain>},
    {12, "quest-exit", &Step<TutorialStateQuestExit>},
    {13, "adventure", &Step<TutorialStateAdventure>},
    {14, "village-exit", &Step<TutorialStateVillageExit>},
};
const int ScreenTable::STEP_COUNT = sizeof(STEPS) / sizeof(STEPS[0]);

GameState* ScreenTable::MakeScreen(const ScreenEntry& entry)
{
    // With --gallery the widget gallery plays the play screen's part, and
    // the loading screen goes straight on to it.
    if (Platform::GetOptions().gallery) {
        if (entry.id == SCREEN_PLAY) return new GalleryScreen();
        if (entry.id == SCREEN_LOAD) return new PlaceholderScreen(entry.id, entry.name);
    }
    return entry.make ? entry.make() : new PlaceholderScreen(entry.id, entry.name);
}

TutorialState* ScreenTable::MakeStep(const TutorialEntry& entry)
{
    return entry.make ? entry.make() : new PlaceholderTutorialStep(entry.id, entry.name);
}

} // namespace Skirmer
