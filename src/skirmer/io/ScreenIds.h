#pragma once
// The game's screen ids: the values of the change-screen and push-screen
// events and the ids the screen table registers the screens under
// (game_states/ScreenTable.cpp). Id 24 is not used. Every layer sends
// these events, so the ids sit beside the events themselves.
namespace Skirmer {

enum ScreenId : int {
    SCREEN_LOAD = 0,
    SCREEN_PLAY = 1,
    SCREEN_PAUSE = 2,
    SCREEN_OUT_OF_ENERGY = 3, // "locked": energy for gems
    SCREEN_STORE = 4,
    SCREEN_SUMMARY = 5,       // the level's summary
    SCREEN_REVIVE = 6,
    SCREEN_LEVEL_UP = 7,
    SCREEN_MAP = 8,
    SCREEN_BOSS_REQUIREMENTS_WEAPONS = 9,
    SCREEN_BOSS_REQUIREMENTS_ARMOUR = 10,
    SCREEN_QUESTS = 11,
    SCREEN_HIGHSCORES = 12,
    SCREEN_RETURN = 13,
    SCREEN_FREE_CASH = 14,
    SCREEN_OFFER_STANDARD = 15,
    SCREEN_OFFER_LIMITED = 16,
    SCREEN_OFFER_DEFEAT = 17,
    SCREEN_NEW_CHARACTER = 18,
    SCREEN_NEW_PERKS = 19,
    SCREEN_QUIT = 20,
    SCREEN_DAILY_QUESTS = 21,
    SCREEN_PERKS = 22,
    SCREEN_PERK_DETAILS = 23,
    SCREEN_ITEM_INFO = 25,
    SCREEN_SHARE = 26,
    SCREEN_BUY_OK = 27,
    SCREEN_NO_CASH = 28,
    SCREEN_NO_LEVEL = 29,
    SCREEN_OFFER_WALL = 30,
    SCREEN_WAIT = 31,
    SCREEN_BUY_ERROR = 32,
    SCREEN_MESSAGE_BOX = 33,
    SCREEN_PURCHASES_RESTORED = 34,
    SCREEN_VIDEO_AD = 35,
    SCREEN_MORE_GEMS = 36,
    SCREEN_COLLECTIBLES = 37,
};

} // namespace Skirmer
