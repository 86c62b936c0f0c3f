#pragma once
// A game event: a message delivered at once, on the sending thread, to every
// registered game-event handler.
#include <string>

namespace Skirmer {
namespace Io {

struct GameEvent {
    // The game's message vocabulary; who sends and who acts on each type is
    // listed beside it. Type 25 is not used.
    enum Type {
        LOAD_LEVEL = 0,          // value: load flag, text: level file
        LEVEL_STARTED = 1,       // sent on the level loader's thread
        PLAY_COVERED = 2,
        LEVEL_ENDED = 3,         // value: won
        RETURN_TO_VILLAGE = 4,
        LEVEL_LOADED = 5,        // sent on the level loader's thread
        CHANGE_SCREEN = 6,       // value: screen id
        PUSH_SCREEN = 7,         // value: screen id
        POP_SCREEN = 8,
        TUTORIAL_START = 9,
        TUTORIAL_NEXT = 10,
        TUTORIAL_FINISHED = 11,
        VIRTUAL_PAD_VISIBLE = 12,
        HUD_ELEMENT_VISIBLE = 13,
        SPAWN_PLAYER = 14,
        PLAYER_HIT = 15,         // value: health after the hit
        PLAYER_HEALTH = 16,
        PLAYER_DIED = 17,
        PLAYER_REVIVED = 18,     // value: price paid
        PLAYER_LEVEL_UP = 19,
        EXPERIENCE_PICKED = 20,
        COINS_PICKED = 21,
        GEMS_PICKED = 22,
        HUD_COUNTER = 23,
        COLLECTIBLE_PICKED = 24,
        ENEMY_KILLED = 26,       // value: tier, text: type name
        BUG_SPLASHED = 27,
        PERK_BOUGHT = 28,
        COMBO_HIT = 29,
        COMBO_ENDED = 30,
        REWARD_HIT = 31,
        CITIZEN_TALKS = 32,
        CITIZEN_VISITED = 33,    // text: citizen name
        CITIZEN_STOPS = 34,
        ENTITY_ACTIVATED = 35,   // text: entity name
        INTERACTION = 36,
        ENTITY_USED = 37,        // text: entity name
        MISSION_COMPLETED = 38,  // text: mission name
        MISSIONS_OF_TYPE = 39,
        DAILY_QUESTS_CHANGED = 40,
        ITEM_BOUGHT = 41,
        ADVENTURE_COMPLETED = 42,
        ACHIEVEMENT_UNLOCKED = 43, // text: achievement title
        ACHIEVEMENTS_LOADED = 44,
        PAUSE = 45,
        PURCHASE_RESTORED = 46,  // text: product id
    };

    int type;
    float value;
    std::string text;
};

} // namespace Io
} // namespace Skirmer
