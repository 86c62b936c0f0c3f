/*
 * Names the animation files and the markers inside them, so that other code can refer to both by
 * constant. Character tables hold one file per direction, at index 0 for up, 1 for down, 2 for
 * left and 3 for right; a null entry means there is no view in that direction. A marker constant
 * is then used to pick an animation within a file. Nothing here checks that a file or marker
 * exists, so a changed string must match the asset data.
 */
#include "skirmer/common/AnimConstants.h"

namespace Skirmer {
namespace AnimConstants {

// Must equal the length of the table below, whose bound is written separately. Valid indices are 0
// to 7, so index 0 is hit_1 and index 7 is hit_8.
const int HIT_EFFECTS_AMOUNT = 8;
// To add a file, raise both this bound and the amount above. A bound larger than the list leaves
// null pointers at the end; a smaller one does not compile.
const char* HIT_EFFECT_FILES[8] = {
    "game/effects/hit_1.anm",
    "game/effects/hit_2.anm",
    "game/effects/hit_3.anm",
    "game/effects/hit_4.anm",
    "game/effects/hit_5.anm",
    "game/effects/hit_6.anm",
    "game/effects/hit_7.anm",
    "game/effects/hit_8.anm",
};
// One marker name serves all eight effect files, so choosing an effect means choosing a file, not
// a marker.
const char* HIT_EFFECT_ANIM_ID = "hit";
// Character files, up, down, left and right.
const char* GAME_CHARACTER_WARRIOR_FILES[4] = {
    "game/characters/warrior/warrior_up.anm",
    "game/characters/warrior/warrior_down.anm",
    "game/characters/warrior/warrior_left.anm",
    "game/characters/warrior/warrior_right.anm",
};
// Reordering the entries would turn the character the wrong way without any compile error: index 2
// must stay the left view.
const char* GAME_CHARACTER_BEAR_FILES[4] = {
    "game/characters/bear/bear_up.anm",
    "game/characters/bear/bear_down.anm",
    "game/characters/bear/bear_left.anm",
    "game/characters/bear/bear_right.anm",
};
const char* GAME_CHARACTER_SNOT_FILES[4] = {
    "game/characters/snot/snot_up.anm",
    "game/characters/snot/snot_down.anm",
    "game/characters/snot/snot_left.anm",
    "game/characters/snot/snot_right.anm",
};
const char* GAME_CHARACTER_BANSHEE_FILES[4] = {
    "game/characters/banshee/banshee_up.anm",
    "game/characters/banshee/banshee_down.anm",
    "game/characters/banshee/banshee_left.anm",
    "game/characters/banshee/banshee_right.anm",
};
const char* GAME_CHARACTER_EARWIG_FILES[4] = {
    "game/characters/earwig/earwig_up.anm",
    "game/characters/earwig/earwig_down.anm",
    "game/characters/earwig/earwig_left.anm",
    "game/characters/earwig/earwig_right.anm",
};
const char* GAME_CHARACTER_RAT_FILES[4] = {
    "game/characters/rat/rat_up.anm",
    "game/characters/rat/rat_down.anm",
    "game/characters/rat/rat_left.anm",
    "game/characters/rat/rat_right.anm",
};
const char* GAME_CHARACTER_SKELETOR_FILES[4] = {
    "game/characters/skeletor/skeletor_up.anm",
    "game/characters/skeletor/skeletor_down.anm",
    "game/characters/skeletor/skeletor_left.anm",
    "game/characters/skeletor/skeletor_right.anm",
};
const char* GAME_CHARACTER_WOODMAN_FILES[4] = {
    "game/characters/woodman/woodman_up.anm",
    "game/characters/woodman/woodman_down.anm",
    "game/characters/woodman/woodman_left.anm",
    "game/characters/woodman/woodman_right.anm",
};
const char* GAME_CHARACTER_BALL_FILES[4] = {
    "game/characters/ball/ball_up.anm",
    "game/characters/ball/ball_down.anm",
    "game/characters/ball/ball_left.anm",
    "game/characters/ball/ball_right.anm",
};
const char* GAME_CHARACTER_RAM_FILES[4] = {
    "game/characters/ram/ram_up.anm",
    "game/characters/ram/ram_down.anm",
    "game/characters/ram/ram_left.anm",
    "game/characters/ram/ram_right.anm",
};
// A citizen by its constant, yet it has all four views and its own folder, unlike the citizens
// further down that are seen only from the front.
const char* GAME_CHARACTER_CITIZEN_OLDHAG_FILES[4] = {
    "game/characters/oldhag/oldhag_up.anm",
    "game/characters/oldhag/oldhag_down.anm",
    "game/characters/oldhag/oldhag_left.anm",
    "game/characters/oldhag/oldhag_right.anm",
};
// The snake is split into three tables, head, torso and tail, in one folder. The same index gives
// the same direction in each, so parts can face different ways by using different indices. The
// head files carry no part name.
const char* GAME_CHARACTER_SNAKE_HEAD_FILES[4] = {
    "game/characters/snake/snake_up.anm",
    "game/characters/snake/snake_down.anm",
    "game/characters/snake/snake_left.anm",
    "game/characters/snake/snake_right.anm",
};
const char* GAME_CHARACTER_SNAKE_TORSO_FILES[4] = {
    "game/characters/snake/snaketorso_up.anm",
    "game/characters/snake/snaketorso_down.anm",
    "game/characters/snake/snaketorso_left.anm",
    "game/characters/snake/snaketorso_right.anm",
};
const char* GAME_CHARACTER_SNAKE_TAIL_FILES[4] = {
    "game/characters/snake/snaketail_up.anm",
    "game/characters/snake/snaketail_down.anm",
    "game/characters/snake/snaketail_left.anm",
    "game/characters/snake/snaketail_right.anm",
};
// Projectiles use the same direction order as characters, so a shooter's direction index also
// picks the matching projectile. Their files lie in the shooter's folder.
const char* GAME_CHARACTER_EARWIG_PROJECTILE_FILES[4] = {
    "game/characters/earwig/projectile_up.anm",
    "game/characters/earwig/projectile_down.anm",
    "game/characters/earwig/projectile_left.anm",
    "game/characters/earwig/projectile_right.anm",
};
const char* GAME_CHARACTER_RAT_PROJECTILE_FILES[4] = {
    "game/characters/rat/knife_up.anm",
    "game/characters/rat/knife_down.anm",
    "game/characters/rat/knife_left.anm",
    "game/characters/rat/knife_right.anm",
};
// Characters seen from the front only.
const char* GAME_CHARACTER_CITIZEN_CAPTAIN_FILES[4] = {
    nullptr,
    "game/characters/citizen/citizen_captain_down.anm",
    nullptr,
    nullptr,
};
// Only index 1, down, holds a file. Code that takes a direction from elsewhere must test for null
// before using the entry.
const char* GAME_CHARACTER_CITIZEN_HERBALIST_FILES[4] = {
    nullptr,
    "game/characters/citizen/citizen_herbalist_down.anm",
    nullptr,
    nullptr,
};
const char* GAME_CHARACTER_CITIZEN_SMITH_FILES[4] = {nullptr, "game/characters/citizen/citizen_smith_down.anm", nullptr, nullptr};
const char* GAME_CHARACTER_CITIZEN_TROLL_FILES[4] = {nullptr, "game/characters/citizen/citizen_troll_down.anm", nullptr, nullptr};
const char* GAME_CHARACTER_CITIZEN_TRAINER_FILES[4] = {
    nullptr,
    "game/characters/citizen/citizen_trainer_down.anm",
    nullptr,
    nullptr,
};
// The file name has no direction, but it still sits at index 1 so that the table reads like the
// other front-only ones.
const char* GAME_CHARACTER_FISH_KING_FILES[4] = {nullptr, "game/characters/fishking/fishking.anm", nullptr, nullptr};
// A single path, not a table: the tail has no direction to index by.
const char* GAME_CHARACTER_FISH_KING_TAIL_FILE = "game/characters/fishking/fishking_tail.anm";
// Items and markers.
const char* GAME_ITEM_COIN_FILE = "game/items/coin.anm";
const char* GAME_ITEM_XP_FILE = "game/items/xp.anm";
const char* GAME_ITEM_GEM_FILE = "game/items/gem.anm";
const char* GAME_MARKER_TORCH_FILE = "game/effects/torch.anm";
const char* GAME_STATUE_MARKER_FILE = "game/effects/monument_glow.anm";
// Two entries only, left at 0 and right at 1. A character direction index does not fit directly:
// left is 2 and right is 3 there, so 2 must be subtracted first.
const char* GAME_EFFECT_BIRD_FILES[2] = {"game/effects/bird_left_white.anm", "game/effects/bird_right_white.anm"};
// The flying animation is stored under the marker "move"; there is no marker called "fly" in this
// list.
const char* GAME_EFFECT_BIRD_ANIM_ID_FLY = "move";
// Animation marker names.
const char* GAME_CHARACTER_ANIM_ID_IDLE_0 = "idle";
// The general character set ends with "die" and has no "angry" marker; the enemy sets below that
// need one define their own.
const char* GAME_CHARACTER_ANIM_ID_MOVE_0 = "move";
const char* GAME_CHARACTER_ANIM_ID_ATTACK_0 = "attack";
const char* GAME_CHARACTER_ANIM_ID_HIT_0 = "hit";
const char* GAME_CHARACTER_ANIM_ID_DIE_0 = "die";
// Much of the text repeats the general set, but under separate constants, so one character's
// marker can change without touching the rest. Compare such names by content, not by pointer:
// whether equal literals share an address is not guaranteed.
const char* GAME_PLAYER_ANIM_ID_IDLE_0 = "idle";
const char* GAME_PLAYER_ANIM_ID_TALK_0 = "talk";
const char* GAME_PLAYER_ANIM_ID_MOVE_0 = "move";
// Running uses the same marker as moving, so any visible difference must come from something other
// than the marker name.
const char* GAME_PLAYER_ANIM_ID_RUN_0 = "move";
const char* GAME_PLAYER_ANIM_ID_ATTACK_0 = "attack";
// Constants count from 0 while markers leave the first unnumbered and go on with 2, so ATTACK_1 is
// "attack2". The strong attack takes the next number, "attack3", although its constant ends in 0.
const char* GAME_PLAYER_ANIM_ID_ATTACK_1 = "attack2";
const char* GAME_PLAYER_ANIM_ID_ATTACK_STRONG_0 = "attack3";
const char* GAME_PLAYER_ANIM_ID_HIT_0 = "hit";
const char* GAME_PLAYER_ANIM_ID_DIE_0 = "die";
const char* GAME_PLAYER_ANIM_ID_REVIVE_0 = "revive";
const char* GAME_PLAYER_ANIM_ID_LEVELUP_0 = "levelup";
const char* GAME_PLAYER_ANIM_ID_VICTORY_0 = "victory";
const char* GAME_BEAR_ANIM_ID_IDLE_0 = "idle";
// A second idle variant, numbered as for the player's attacks: IDLE_1 is "idle2". The bear's
// second hit follows the same rule.
const char* GAME_BEAR_ANIM_ID_IDLE_1 = "idle2";
const char* GAME_BEAR_ANIM_ID_MOVE_0 = "move";
const char* GAME_BEAR_ANIM_ID_ATTACK_0 = "attack";
const char* GAME_BEAR_ANIM_ID_HIT_0 = "hit";
const char* GAME_BEAR_ANIM_ID_HIT_1 = "hit2";
const char* GAME_BEAR_ANIM_ID_DIE_0 = "die";
const char* GAME_BEAR_ANIM_ID_ANGRY_0 = "angry";
// This set of six, idle, move, attack, hit, die and angry, recurs unchanged for the banshee and
// the skeletor.
const char* GAME_SNOT_ANIM_ID_IDLE_0 = "idle";
const char* GAME_SNOT_ANIM_ID_MOVE_0 = "move";
const char* GAME_SNOT_ANIM_ID_ATTACK_0 = "attack";
const char* GAME_SNOT_ANIM_ID_HIT_0 = "hit";
const char* GAME_SNOT_ANIM_ID_DIE_0 = "die";
const char* GAME_SNOT_ANIM_ID_ANGRY_0 = "angry";
const char* GAME_BANSHEE_ANIM_ID_IDLE_0 = "idle";
const char* GAME_BANSHEE_ANIM_ID_MOVE_0 = "move";
const char* GAME_BANSHEE_ANIM_ID_ATTACK_0 = "attack";
const char* GAME_BANSHEE_ANIM_ID_HIT_0 = "hit";
const char* GAME_BANSHEE_ANIM_ID_DIE_0 = "die";
const char* GAME_BANSHEE_ANIM_ID_ANGRY_0 = "angry";
const char* GAME_SKELETOR_ANIM_ID_IDLE_0 = "idle";
const char* GAME_SKELETOR_ANIM_ID_MOVE_0 = "move";
const char* GAME_SKELETOR_ANIM_ID_ATTACK_0 = "attack";
const char* GAME_SKELETOR_ANIM_ID_HIT_0 = "hit";
const char* GAME_SKELETOR_ANIM_ID_DIE_0 = "die";
const char* GAME_SKELETOR_ANIM_ID_ANGRY_0 = "angry";
const char* GAME_EARWIG_ANIM_ID_IDLE_0 = "idle";
const char* GAME_EARWIG_ANIM_ID_MOVE_0 = "move";
const char* GAME_EARWIG_ANIM_ID_ATTACK_0 = "attack";
const char* GAME_EARWIG_ANIM_ID_HIT_0 = "hit";
const char* GAME_EARWIG_ANIM_ID_DIE_0 = "die";
const char* GAME_EARWIG_ANIM_ID_ANGRY_0 = "angry";
// The constant says shoot but the marker is "spit"; it comes on top of the usual six.
const char* GAME_EARWIG_ANIM_ID_SHOOT_0 = "spit";
const char* GAME_RAT_ANIM_ID_IDLE_0 = "idle";
const char* GAME_RAT_ANIM_ID_MOVE_0 = "move";
const char* GAME_RAT_ANIM_ID_ATTACK_0 = "attack";
const char* GAME_RAT_ANIM_ID_HIT_0 = "hit";
const char* GAME_RAT_ANIM_ID_DIE_0 = "die";
const char* GAME_RAT_ANIM_ID_ANGRY_0 = "angry";
// Stands after "angry", out of sequence with ATTACK_0; these are separate constants, so their
// order has no effect.
const char* GAME_RAT_ANIM_ID_ATTACK_1 = "attack2";
const char* GAME_WOODMAN_ANIM_ID_IDLE_0 = "idle";
// Standing and hiding are markers of their own beside "idle", and no other set in this list has
// them.
const char* GAME_WOODMAN_ANIM_ID_STAND_0 = "stand";
const char* GAME_WOODMAN_ANIM_ID_HIDE_0 = "hide";
const char* GAME_WOODMAN_ANIM_ID_MOVE_0 = "move";
const char* GAME_WOODMAN_ANIM_ID_ATTACK_0 = "attack";
const char* GAME_WOODMAN_ANIM_ID_HIT_0 = "hit";
const char* GAME_WOODMAN_ANIM_ID_DIE_0 = "die";
const char* GAME_WOODMAN_ANIM_ID_ANGRY_0 = "angry";
const char* GAME_CITIZEN_ANIM_ID_IDLE_0 = "idle";
// Citizens use "walk" where the other sets use "move", so the general move constant does not name
// this marker. The set has no attack, hit or die marker either.
const char* GAME_CITIZEN_ANIM_ID_WALK_0 = "walk";
const char* GAME_CITIZEN_ANIM_ID_TALK_0 = "talk";

} // namespace AnimConstants
} // namespace Skirmer
