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

namespace Skirmer {

namespace {

template <class T>
GameState* Make() { return new T(); }

const int SCREEN_LOAD = 0;
const int SCREEN_PLAY = 1;

} // namespace

// Registration order of the game's screens (id 24 is not used).
const ScreenEntry ScreenTable::SCREENS[] = {
    {0, "load", &Make<GameStateLoad>},
    {2, "pause", &Make<GameStatePause>},
    {3, "locked", nullptr},
    {1, "play", &Make<GameStatePlay>},
    {4, "store", nullptr},
    {5, "summary", &Make<GameStateSummary>},
    {6, "revive", nullptr},
    {7, "level-up", nullptr},
    {8, "map", &Make<GameStateMap>},
    {9, "boss-requirements-weapons", nullptr},
    {10, "boss-requirements-armour", nullptr},
    {11, "quests", &Make<GameStateQuests>},
    {12, "highscores", nullptr},
    {13, "return", &Make<GameStateReturn>},
    {14, "free-cash", nullptr},
    {18, "new-character", nullptr},
    {19, "new-perks", nullptr},
    {15, "offer-after-defeat", nullptr},
    {16, "offer-limited-weapon", nullptr},
    {17, "offer-limited-armour", nullptr},
    {20, "quit", &Make<GameStateQuit>},
    {21, "daily-quests", nullptr},
    {26, "share", nullptr},
    {25, "item-info", nullptr},
    {27, "buy-ok", nullptr},
    {28, "no-cash", nullptr},
    {29, "no-level", nullptr},
    {30, "offer-wall", nullptr},
    {31, "wait", nullptr},
    {32, "buy-error", nullptr},
    {33, "message-box", nullptr},
    {22, "perks", &Make<GameStatePerks>},
    {23, "perk-details", &Make<GameStatePerkDetails>},
    {34, "purchases-restored", nullptr},
    {35, "video-ad", nullptr},
    {36, "more-gems", nullptr},
    {37, "collectibles", nullptr},
};
const int ScreenTable::SCREEN_COUNT = sizeof(SCREENS) / sizeof(SCREENS[0]);

const TutorialEntry ScreenTable::STEPS[] = {
    {0, "intro", nullptr},         {1, "player-focus", nullptr}, {2, "controls", nullptr},
    {3, "attack", nullptr},        {4, "level-up", nullptr},     {5, "interaction", nullptr},
    {6, "visit", nullptr},         {7, "buy-sword", nullptr},    {8, "buy-helmet", nullptr},
    {9, "shop-exit", nullptr},     {10, "captain-msg", nullptr}, {11, "visit-captain", nullptr},
    {12, "quest-exit", nullptr},   {13, "adventure", nullptr},   {14, "village-exit", nullptr},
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
