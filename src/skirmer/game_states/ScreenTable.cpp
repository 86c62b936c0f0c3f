/*
 * Turns a table row into a newly allocated screen or tutorial step. A row is plain data: an id, a
 * name and a pointer to a small template function that does the allocation, so no screen exists
 * until MakeScreen or MakeStep is called with its row. A row with a null pointer yields a
 * placeholder built from its id and name. The gallery option is looked at before the row's own
 * pointer and changes two screen rows only. The objects are returned as raw pointers and not kept
 * here, so releasing them is up to the caller's side.
 */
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
#include "skirmer/io/ScreenIds.h"

namespace Skirmer {

namespace {

// C++ gives no pointer to a constructor, so each instantiation supplies an ordinary function that
// fits ScreenEntry::make. T must derive from GameState and be constructible without arguments, or
// its row does not compile.
template <class T>
GameState* Make() { return new T(); }

// Steps need their own template because function pointer types must match exactly: a function
// returning GameState* does not convert to one returning TutorialState*.
template <class T>
TutorialState* Step() { return new T(); }
// ARG is fixed at compile time, which lets one class fill several rows while make still takes no
// parameters: MakeWith<GameStateNewOffer, 2> is a function that returns new GameStateNewOffer(2).
template <class T, int ARG>
GameState* MakeWith() { return new T(ARG); }

} // namespace

// Registration order of the game's screens (id 24 is not used).
const ScreenEntry ScreenTable::SCREENS[] = {
    {SCREEN_LOAD, "load", &Make<GameStateLoad>},
    {SCREEN_PAUSE, "pause", &Make<GameStatePause>},
    {SCREEN_OUT_OF_ENERGY, "locked", &Make<GameStateLocked>},
    {SCREEN_PLAY, "play", &Make<GameStatePlay>},
    {SCREEN_STORE, "store", &Make<GameStateStore>},
    {SCREEN_SUMMARY, "summary", &Make<GameStateSummary>},
    {SCREEN_REVIVE, "revive", &Make<GameStateRevive>},
    {SCREEN_LEVEL_UP, "level-up", &Make<GameStateLevelUp>},
    {SCREEN_MAP, "map", &Make<GameStateMap>},
    {SCREEN_BOSS_REQUIREMENTS_WEAPONS, "boss-requirements-weapons", &MakeWith<GameStateBossRequirements, 0>},
    {SCREEN_BOSS_REQUIREMENTS_ARMOUR, "boss-requirements-armour", &MakeWith<GameStateBossRequirements, 1>},
    {SCREEN_QUESTS, "quests", &Make<GameStateQuests>},
    {SCREEN_HIGHSCORES, "highscores", &Make<GameStateHighscores>},
    {SCREEN_RETURN, "return", &Make<GameStateReturn>},
    {SCREEN_FREE_CASH, "free-cash", &Make<GameStateFreeCash>},
    {SCREEN_NEW_CHARACTER, "new-character", &Make<GameStateNewNPCAvailable>},
    {SCREEN_NEW_PERKS, "new-perks", &Make<GameStateNewPerks>},
    {SCREEN_OFFER_STANDARD, "offer-standard", &MakeWith<GameStateNewOffer, 0>},
    {SCREEN_OFFER_LIMITED, "offer-limited", &MakeWith<GameStateNewOffer, 1>},
    {SCREEN_OFFER_DEFEAT, "offer-defeat", &MakeWith<GameStateNewOffer, 2>},
    {SCREEN_QUIT, "quit", &Make<GameStateQuit>},
    {SCREEN_DAILY_QUESTS, "daily-quests", &Make<GameStateDailyQuests>},
    {SCREEN_SHARE, "share", &Make<GameStateShare>},
    {SCREEN_ITEM_INFO, "item-info", &Make<GameStateItemInfo>},
    {SCREEN_BUY_OK, "buy-ok", &Make<GameStateBuyOk>},
    {SCREEN_NO_CASH, "no-cash", &Make<GameStateNoCash>},
    {SCREEN_NO_LEVEL, "no-level", &Make<GameStateNoLevel>},
    {SCREEN_OFFER_WALL, "offer-wall", &Make<GameStateTapjoy>},
    {SCREEN_WAIT, "wait", &Make<GameStateWait>},
    {SCREEN_BUY_ERROR, "buy-error", &Make<GameStateBuyError>},
    {SCREEN_MESSAGE_BOX, "message-box", &Make<GameStateMessageBox>},
    {SCREEN_PERKS, "perks", &Make<GameStatePerks>},
    {SCREEN_PERK_DETAILS, "perk-details", &Make<GameStatePerkDetails>},
    {SCREEN_PURCHASES_RESTORED, "purchases-restored", &Make<GameStateIapRestored>},
    {SCREEN_VIDEO_AD, "video-ad", &Make<GameStateAdColony>},
    {SCREEN_MORE_GEMS, "more-gems", &Make<GameStateMoreGems>},
    {SCREEN_COLLECTIBLES, "collectibles", &Make<GameStateCollectibles>},
};
// Worked out from the array, so a new row is counted without a second edit. It has to stand after
// the initializer: the header declares SCREENS without a size, so other files cannot apply sizeof
// to it and need this count to bound their loops.
const int ScreenTable::SCREEN_COUNT = sizeof(SCREENS) / sizeof(SCREENS[0]);

// The ids run from 0 to 14 in row order, so here a row's index equals its id. Keep new ids clear
// of -1, which ScreenHost::GetCurrentTutorialStateId returns while no tutorial runs.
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
// The same division for the steps: fifteen rows give 15, one more than the last id.
const int ScreenTable::STEP_COUNT = sizeof(STEPS) / sizeof(STEPS[0]);

// The choice goes by entry.id and not by the row's place in the table, so rows can be reordered
// without upsetting the gallery case.
GameState* ScreenTable::MakeScreen(const ScreenEntry& entry, GalleryViewMaker makeGalleryView)
{
    // With --gallery the widget gallery plays the play screen's part, and
    // the loading screen goes straight on to it.
    if (Platform::GetOptions().gallery) {
        // The maker is called only for this row and only in gallery mode; on a normal run it is
        // ignored. A null maker is never called: the gallery screen then receives a null view.
        if (entry.id == SCREEN_PLAY) return new GalleryScreen(makeGalleryView ? makeGalleryView() : nullptr);
        // Passes over the row's own make even though it is set, so this call builds no
        // GameStateLoad. Other ids fall through to the ordinary path below, gallery or not.
        if (entry.id == SCREEN_LOAD) return new PlaceholderScreen(entry.id, entry.name);
    }
    // A row such as {id, "name", nullptr} takes the second branch, where the id and name are all
    // the placeholder is given.
    return entry.make ? entry.make() : new PlaceholderScreen(entry.id, entry.name);
}

// Gallery mode has no say here: a step is built the same way with the option on or off.
TutorialState* ScreenTable::MakeStep(const TutorialEntry& entry)
{
    return entry.make ? entry.make() : new PlaceholderTutorialStep(entry.id, entry.name);
}

} // namespace Skirmer
