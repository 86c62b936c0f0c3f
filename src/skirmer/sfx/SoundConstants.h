/*
 * Compile-time data only, with no logic and no state that changes: the path of one library
 * document, group names, sound ids and sets of voice-over ids. Code passes these strings on by
 * constant, so it is the text inside the quotes, not the constant's own name, that has to agree
 * with the library data. Being inline constexpr, each is a single object shared by all sources
 * that include the header, and none needs a definition elsewhere. Each voice-over array has its
 * length in a separate constant, and the two have to change together.
 */
#pragma once
// The sound library's group names and every sound id the game plays:
// effects, music and voice-overs. Voice-over lines come in arrays with a
// count; callers pick one element at random. Which file an id stands for is
// up to the library data.

namespace Skirmer {
namespace SoundConstants {

// A relative path with no leading slash, so the base it resolves against is chosen by the code
// that opens it.
inline constexpr const char* LIBRARY_XML_PATH = "sounds/library.xml";

// Groups: the first seven are loaded at start-up, the rest by the level loader.
inline constexpr const char* GROUP_MUSIC = "music";
// The strings of the effect groups leave out the SFX of the constant's name and use lower case
// with hyphens. Renaming a constant touches only the code, while changing its string also needs
// the library data changed.
inline constexpr const char* GROUP_SFX_GAME_COMMON = "game-common";
inline constexpr const char* GROUP_SFX_GAME_PLAYER = "game-player";
// Rain, night and thunder have no GAME in their constant names, yet their strings start with
// "game-" like the others, so the string cannot be worked out from the name.
inline constexpr const char* GROUP_SFX_RAIN = "game-rain";
inline constexpr const char* GROUP_SFX_NIGHT = "game-night";
inline constexpr const char* GROUP_SFX_THUNDER = "game-thunder";
// The seventh group counted from music, and so the last of those loaded at start-up: music,
// common, player, rain, night, thunder, birds. A group inserted above this line would push the
// birds out of that count.
inline constexpr const char* GROUP_SFX_GAME_BIRDS = "game-birds";
// The creature groups start here, eleven of them from bear to ram, and each has its own section of
// effect ids further down. A new creature needs both a group here and ids there.
inline constexpr const char* GROUP_SFX_GAME_BEAR = "game-bear";
inline constexpr const char* GROUP_SFX_GAME_SNOT = "game-snot";
inline constexpr const char* GROUP_SFX_GAME_BANSHEE = "game-banshee";
inline constexpr const char* GROUP_SFX_GAME_EARWIG = "game-earwig";
inline constexpr const char* GROUP_SFX_GAME_RAT = "game-rat";
inline constexpr const char* GROUP_SFX_GAME_SKELETOR = "game-skeletor";
inline constexpr const char* GROUP_SFX_GAME_WOODMAN = "game-woodman";
inline constexpr const char* GROUP_SFX_GAME_FISHKING = "game-fishking";
inline constexpr const char* GROUP_SFX_GAME_SNAKE = "game-snake";
inline constexpr const char* GROUP_SFX_GAME_BEHOLDER = "game-beholder";
inline constexpr const char* GROUP_SFX_GAME_RAM = "game-ram";
// One voice group for each of six citizens, again without the VO in the string. The player's voice
// lines at the end of the header have no such group in this list, so nothing here tells which
// group holds them.
inline constexpr const char* GROUP_VO_GAME_CITIZEN_SMITH = "game-citizen-smith";
inline constexpr const char* GROUP_VO_GAME_CITIZEN_HERBALIST = "game-citizen-herbalist";
inline constexpr const char* GROUP_VO_GAME_CITIZEN_CAPTAIN = "game-citizen-captain";
inline constexpr const char* GROUP_VO_GAME_CITIZEN_TROLL = "game-citizen-troll";
inline constexpr const char* GROUP_VO_GAME_CITIZEN_TRAINER = "game-citizen-trainer";
inline constexpr const char* GROUP_VO_GAME_CITIZEN_OLDHAG = "game-citizen-oldhag";

// Music.
inline constexpr const char* ID_MUSIC_MAIN_THEME = "MUSIC_MAIN_THEME";
// The digit sits in a different place in the string: the name has ADVENTURE1_THEME, the text ends
// in ADVENTURE_THEME1. Search the library data for the text, not for the name.
inline constexpr const char* ID_MUSIC_ADVENTURE1_THEME = "MUSIC_ADVENTURE_THEME1";
inline constexpr const char* ID_MUSIC_ADVENTURE2_THEME = "MUSIC_ADVENTURE_THEME2";
inline constexpr const char* ID_MUSIC_BOSS_THEME = "MUSIC_BOSS_THEME";
inline constexpr const char* ID_MUSIC_MAP_THEME = "MUSIC_MAP_THEME";

// Effects: player.
inline constexpr const char* ID_SFX_PLAYER_MOVE_GRASS = "SFX_PLAYER_MOVE_GRASS";
inline constexpr const char* ID_SFX_PLAYER_MOVE_WATER = "SFX_PLAYER_MOVE_WATER";
// The four swing kinds have two variants each, as separate constants and not as an array, so code
// that alternates or picks between them has to name both.
inline constexpr const char* ID_SFX_PLAYER_SWING_NORMAL_1 = "SFX_PLAYER_SWING_NORMAL_1";
inline constexpr const char* ID_SFX_PLAYER_SWING_NORMAL_2 = "SFX_PLAYER_SWING_NORMAL_2";
inline constexpr const char* ID_SFX_PLAYER_SWING_ENERGY_1 = "SFX_PLAYER_SWING_ENERGY_1";
inline constexpr const char* ID_SFX_PLAYER_SWING_ENERGY_2 = "SFX_PLAYER_SWING_ENERGY_2";
inline constexpr const char* ID_SFX_PLAYER_SWING_FIRE_1 = "SFX_PLAYER_SWING_FIRE_1";
inline constexpr const char* ID_SFX_PLAYER_SWING_FIRE_2 = "SFX_PLAYER_SWING_FIRE_2";
inline constexpr const char* ID_SFX_PLAYER_SWING_GOLD_1 = "SFX_PLAYER_SWING_GOLD_1";
inline constexpr const char* ID_SFX_PLAYER_SWING_GOLD_2 = "SFX_PLAYER_SWING_GOLD_2";
// Six variants with no count beside them, unlike the voice-over sets. A seventh added here would
// stay unheard until the code that chooses among them names it as well.
inline constexpr const char* ID_SFX_PLAYER_HIT_1 = "SFX_PLAYER_HIT_1";
inline constexpr const char* ID_SFX_PLAYER_HIT_2 = "SFX_PLAYER_HIT_2";
inline constexpr const char* ID_SFX_PLAYER_HIT_3 = "SFX_PLAYER_HIT_3";
inline constexpr const char* ID_SFX_PLAYER_HIT_4 = "SFX_PLAYER_HIT_4";
inline constexpr const char* ID_SFX_PLAYER_HIT_5 = "SFX_PLAYER_HIT_5";
inline constexpr const char* ID_SFX_PLAYER_HIT_6 = "SFX_PLAYER_HIT_6";
inline constexpr const char* ID_SFX_PLAYER_LEVELUP = "SFX_PLAYER_LEVELUP";
inline constexpr const char* ID_SFX_PLAYER_WIN = "SFX_PLAYER_WIN";
inline constexpr const char* ID_SFX_PLAYER_REVIVE = "SFX_PLAYER_REVIVE";
inline constexpr const char* ID_SFX_PLAYER_BLOCK_1 = "SFX_PLAYER_BLOCK_1";
inline constexpr const char* ID_SFX_PLAYER_BLOCK_2 = "SFX_PLAYER_BLOCK_2";

// Effects: bear.
inline constexpr const char* ID_SFX_BEAR_ATTACK_1 = "SFX_BEAR_ATTACK_1";
inline constexpr const char* ID_SFX_BEAR_ATTACK_2 = "SFX_BEAR_ATTACK_2";
inline constexpr const char* ID_SFX_BEAR_HIT = "SFX_BEAR_HIT";
inline constexpr const char* ID_SFX_BEAR_DEATH = "SFX_BEAR_DEATH";
inline constexpr const char* ID_SFX_BEAR_RAGE_1 = "SFX_BEAR_RAGE_1";
inline constexpr const char* ID_SFX_BEAR_RAGE_2 = "SFX_BEAR_RAGE_2";

// Effects: snot.
inline constexpr const char* ID_SFX_SNOT_ATTACK_1 = "SFX_SNOT_ATTACK_1";
inline constexpr const char* ID_SFX_SNOT_ATTACK_2 = "SFX_SNOT_ATTACK_2";
inline constexpr const char* ID_SFX_SNOT_ATTACK_3 = "SFX_SNOT_ATTACK_3";
inline constexpr const char* ID_SFX_SNOT_ATTACK_4 = "SFX_SNOT_ATTACK_4";
inline constexpr const char* ID_SFX_SNOT_HIT_1 = "SFX_SNOT_HIT_1";
inline constexpr const char* ID_SFX_SNOT_HIT_2 = "SFX_SNOT_HIT_2";
// Snot and banshee use DIE where the other creatures use DEATH, and the strings follow suit. An id
// therefore cannot be composed from a creature's name and a fixed ending.
inline constexpr const char* ID_SFX_SNOT_DIE_1 = "SFX_SNOT_DIE_1";
inline constexpr const char* ID_SFX_SNOT_DIE_2 = "SFX_SNOT_DIE_2";
inline constexpr const char* ID_SFX_SNOT_DIE_3 = "SFX_SNOT_DIE_3";
inline constexpr const char* ID_SFX_SNOT_DIE_4 = "SFX_SNOT_DIE_4";
inline constexpr const char* ID_SFX_SNOT_RAGE_1 = "SFX_SNOT_RAGE_1";
inline constexpr const char* ID_SFX_SNOT_RAGE_2 = "SFX_SNOT_RAGE_2";

// Effects: banshee.
inline constexpr const char* ID_SFX_BANSHEE_ATTACK_1 = "SFX_BANSHEE_ATTACK_1";
inline constexpr const char* ID_SFX_BANSHEE_ATTACK_2 = "SFX_BANSHEE_ATTACK_2";
// Numbered although it is the banshee's only hit sound, so the number 1 does not prove that a
// second variant exists.
inline constexpr const char* ID_SFX_BANSHEE_HIT_1 = "SFX_BANSHEE_HIT_1";
inline constexpr const char* ID_SFX_BANSHEE_DIE_1 = "SFX_BANSHEE_DIE_1";
inline constexpr const char* ID_SFX_BANSHEE_DIE_2 = "SFX_BANSHEE_DIE_2";
inline constexpr const char* ID_SFX_BANSHEE_DIE_3 = "SFX_BANSHEE_DIE_3";
inline constexpr const char* ID_SFX_BANSHEE_RAGE_1 = "SFX_BANSHEE_RAGE_1";
inline constexpr const char* ID_SFX_BANSHEE_RAGE_2 = "SFX_BANSHEE_RAGE_2";

// Effects: earwig.
inline constexpr const char* ID_SFX_EARWIG_ATTACK_1 = "SFX_EARWIG_ATTACK_1";
inline constexpr const char* ID_SFX_EARWIG_ATTACK_2 = "SFX_EARWIG_ATTACK_2";
// An id of its own beside the numbered attack pair. No other creature has a RANGED id, so code
// shared by creatures cannot count on one.
inline constexpr const char* ID_SFX_EARWIG_RANGED = "SFX_EARWIG_RANGED";
inline constexpr const char* ID_SFX_EARWIG_HIT_1 = "SFX_EARWIG_HIT_1";
inline constexpr const char* ID_SFX_EARWIG_HIT_2 = "SFX_EARWIG_HIT_2";
inline constexpr const char* ID_SFX_EARWIG_DEATH = "SFX_EARWIG_DEATH";
inline constexpr const char* ID_SFX_EARWIG_RAGE = "SFX_EARWIG_RAGE";

// Effects: rat.
inline constexpr const char* ID_SFX_RAT_ATTACK_1 = "SFX_RAT_ATTACK_1";
inline constexpr const char* ID_SFX_RAT_ATTACK_2 = "SFX_RAT_ATTACK_2";
inline constexpr const char* ID_SFX_RAT_HIT = "SFX_RAT_HIT";
inline constexpr const char* ID_SFX_RAT_DEATH = "SFX_RAT_DEATH";
inline constexpr const char* ID_SFX_RAT_RAGE = "SFX_RAT_RAGE";

// Effects: skeletor.
inline constexpr const char* ID_SFX_SKELETOR_ATTACK = "SFX_SKELETOR_ATTACK";
inline constexpr const char* ID_SFX_SKELETOR_HIT_1 = "SFX_SKELETOR_HIT_1";
inline constexpr const char* ID_SFX_SKELETOR_HIT_2 = "SFX_SKELETOR_HIT_2";
inline constexpr const char* ID_SFX_SKELETOR_DEATH = "SFX_SKELETOR_DEATH";
inline constexpr const char* ID_SFX_SKELETOR_RAGE = "SFX_SKELETOR_RAGE";

// Effects: woodman.
inline constexpr const char* ID_SFX_WOODMAN_ATTACK = "SFX_WOODMAN_ATTACK";
inline constexpr const char* ID_SFX_WOODMAN_HIT = "SFX_WOODMAN_HIT";
inline constexpr const char* ID_SFX_WOODMAN_DEATH = "SFX_WOODMAN_DEATH";
inline constexpr const char* ID_SFX_WOODMAN_RAGE = "SFX_WOODMAN_RAGE";

// Effects: fishking.
inline constexpr const char* ID_SFX_FISHKING_DEATH = "SFX_FISHKING_DEATH";
inline constexpr const char* ID_SFX_FISHKING_ATTACK_1 = "SFX_FISHKING_ATTACK_1";
inline constexpr const char* ID_SFX_FISHKING_ATTACK_2 = "SFX_FISHKING_ATTACK_2";
inline constexpr const char* ID_SFX_FISHKING_SPIT_1 = "SFX_FISHKING_SPIT_1";
inline constexpr const char* ID_SFX_FISHKING_SPIT_2 = "SFX_FISHKING_SPIT_2";
inline constexpr const char* ID_SFX_FISHKING_INTRO = "SFX_FISHKING_INTRO";
inline constexpr const char* ID_SFX_FISHKING_HIT = "SFX_FISHKING_HIT";

// Effects: snake.
inline constexpr const char* ID_SFX_SNAKE_DEATH = "SFX_SNAKE_DEATH";
inline constexpr const char* ID_SFX_SNAKE_HIT_1 = "SFX_SNAKE_HIT_1";
inline constexpr const char* ID_SFX_SNAKE_HIT_2 = "SFX_SNAKE_HIT_2";
// The snake is the one creature without an ATTACK id, so code that expects an attack sound for
// each creature has to treat it separately.
inline constexpr const char* ID_SFX_SNAKE_CHEW_LOOP = "SFX_SNAKE_CHEW_LOOP";

// Effects: beholder.
inline constexpr const char* ID_SFX_BEHOLDER_DEATH = "SFX_BEHOLDER_DEATH";
inline constexpr const char* ID_SFX_BEHOLDER_HIT = "SFX_BEHOLDER_HIT";
inline constexpr const char* ID_SFX_BEHOLDER_ATTACK_1 = "SFX_BEHOLDER_ATTACK_1";
inline constexpr const char* ID_SFX_BEHOLDER_ATTACK_2 = "SFX_BEHOLDER_ATTACK_2";
inline constexpr const char* ID_SFX_BEHOLDER_BOUNCE = "SFX_BEHOLDER_BOUNCE";
inline constexpr const char* ID_SFX_BEHOLDER_INTRO = "SFX_BEHOLDER_INTRO";
inline constexpr const char* ID_SFX_BEHOLDER_SPIKE_ATTACK = "SFX_BEHOLDER_SPIKE_ATTACK";

// Effects: ram.
inline constexpr const char* ID_SFX_RAM_DEATH = "SFX_RAM_DEATH";
inline constexpr const char* ID_SFX_RAM_HIT_1 = "SFX_RAM_HIT_1";
inline constexpr const char* ID_SFX_RAM_HIT_2 = "SFX_RAM_HIT_2";
inline constexpr const char* ID_SFX_RAM_ATTACK = "SFX_RAM_ATTACK";
inline constexpr const char* ID_SFX_RAM_RUSH = "SFX_RAM_RUSH";
inline constexpr const char* ID_SFX_RAM_INTRO = "SFX_RAM_INTRO";

// Effects: common.
inline constexpr const char* ID_SFX_COMMON_WIN = "SFX_COMMON_WIN";
inline constexpr const char* ID_SFX_COMMON_LOSE = "SFX_COMMON_LOSE";
inline constexpr const char* ID_SFX_COMMON_PICKUP = "SFX_COMMON_PICKUP";
inline constexpr const char* ID_SFX_COMMON_BREAK_POT = "SFX_COMMON_BREAK_POT";
inline constexpr const char* ID_SFX_COMMON_CHEST_OPEN_1 = "SFX_COMMON_CHEST_OPEN_1";
inline constexpr const char* ID_SFX_COMMON_CHEST_OPEN_2 = "SFX_COMMON_CHEST_OPEN_2";
inline constexpr const char* ID_SFX_COMMON_STATUE_AND_GO = "SFX_COMMON_STATUE_AND_GO";
inline constexpr const char* ID_SFX_COMMON_MONEY = "SFX_COMMON_MONEY";
inline constexpr const char* ID_SFX_COMMON_CLICK = "SFX_COMMON_CLICK";
inline constexpr const char* ID_SFX_COMMON_COMBO = "SFX_COMMON_COMBO";
inline constexpr const char* ID_SFX_COMMON_SPLAT_1 = "SFX_COMMON_SPLAT_1";
inline constexpr const char* ID_SFX_COMMON_SPLAT_2 = "SFX_COMMON_SPLAT_2";
inline constexpr const char* ID_SFX_COMMON_SPLAT_3 = "SFX_COMMON_SPLAT_3";

// Effects: weather.
inline constexpr const char* ID_SFX_RAIN_LOOP = "SFX_RAIN_LOOP";
inline constexpr const char* ID_SFX_NIGHT_LOOP = "SFX_NIGHT_LOOP";
// Thunder numbers have two digits, unlike the other numbered ids: "SFX_THUNDER_" followed by a
// plain 1 would not give this id.
inline constexpr const char* ID_SFX_THUNDER_01 = "SFX_THUNDER_01";
inline constexpr const char* ID_SFX_THUNDER_02 = "SFX_THUNDER_02";
inline constexpr const char* ID_SFX_THUNDER_03 = "SFX_THUNDER_03";
// This string and the two crow strings below include the ID_ prefix that the other id strings
// leave out. Dropping it here means dropping it in the library data in the same step.
inline constexpr const char* ID_SFX_SEAGULL = "ID_SFX_SEAGULL";
inline constexpr const char* ID_SFX_CROW_IDLE = "ID_SFX_CROW_IDLE";
inline constexpr const char* ID_SFX_CROW_FLY_OFF = "ID_SFX_CROW_FLY_OFF";

// Voice-overs.
inline constexpr const char* ID_VO_CITIZEN_SMITH = "VO_CITIZEN_SMITH";
inline constexpr const char* ID_VO_CITIZEN_HERBALIST = "VO_CITIZEN_HERBALIST";
inline constexpr const char* ID_VO_CITIZEN_CAPTAIN = "VO_CITIZEN_CAPTAIN";
inline constexpr const char* ID_VO_CITIZEN_TRAINER = "VO_CITIZEN_TRAINER";

// The set is called GREETING but its strings say INTRO. Indexes run from 0 while the ids count
// from 1, so index 0 is INTRO_1 and index 3 is INTRO_4.
inline constexpr const char* ID_VO_CITIZEN_TROLL_GREETING[] = { "VO_CITIZEN_TROLL_INTRO_1", "VO_CITIZEN_TROLL_INTRO_2", "VO_CITIZEN_TROLL_INTRO_3", "VO_CITIZEN_TROLL_INTRO_4" };
// Written by hand, not derived from the array. With 4 a pick must lie in 0 to 3; a count larger
// than the array would let a pick read past its end, and a smaller one would leave the last lines
// unplayed.
inline constexpr int NUM_VO_CITIZEN_TROLL_GREETING = 4;

// Smith and herbalist are the two citizens with all four sets: greeting, accomplished, canceled
// and failed. Code that handles citizens alike has to allow for the sets the others lack.
inline constexpr const char* ID_VO_CITIZEN_SMITH_GREETING[] = { "VO_CITIZEN_SMITH_GREETING_1", "VO_CITIZEN_SMITH_GREETING_2", "VO_CITIZEN_SMITH_GREETING_3", "VO_CITIZEN_SMITH_GREETING_4", "VO_CITIZEN_SMITH_GREETING_5", "VO_CITIZEN_SMITH_GREETING_6" };
inline constexpr int NUM_VO_CITIZEN_SMITH_GREETING = 6;

inline constexpr const char* ID_VO_CITIZEN_SMITH_ACCOMPLISHED[] = { "VO_CITIZEN_SMITH_ACCOMPLISHED_1", "VO_CITIZEN_SMITH_ACCOMPLISHED_2", "VO_CITIZEN_SMITH_ACCOMPLISHED_3" };
inline constexpr int NUM_VO_CITIZEN_SMITH_ACCOMPLISHED = 3;

inline constexpr const char* ID_VO_CITIZEN_SMITH_CANCELED[] = { "VO_CITIZEN_SMITH_CANCELED_1", "VO_CITIZEN_SMITH_CANCELED_2", "VO_CITIZEN_SMITH_CANCELED_3", "VO_CITIZEN_SMITH_CANCELED_4", "VO_CITIZEN_SMITH_CANCELED_5" };
inline constexpr int NUM_VO_CITIZEN_SMITH_CANCELED = 5;

inline constexpr const char* ID_VO_CITIZEN_SMITH_FAILED[] = { "VO_CITIZEN_SMITH_FAILED_1", "VO_CITIZEN_SMITH_FAILED_2", "VO_CITIZEN_SMITH_FAILED_3", "VO_CITIZEN_SMITH_FAILED_4" };
inline constexpr int NUM_VO_CITIZEN_SMITH_FAILED = 4;

inline constexpr const char* ID_VO_CITIZEN_HERBALIST_GREETING[] = { "VO_CITIZEN_HERBALIST_GREETING_1", "VO_CITIZEN_HERBALIST_GREETING_2" };
inline constexpr int NUM_VO_CITIZEN_HERBALIST_GREETING = 2;

inline constexpr const char* ID_VO_CITIZEN_HERBALIST_ACCOMPLISHED[] = { "VO_CITIZEN_HERBALIST_ACCOMPLISHED_1", "VO_CITIZEN_HERBALIST_ACCOMPLISHED_2" };
inline constexpr int NUM_VO_CITIZEN_HERBALIST_ACCOMPLISHED = 2;

// An array even for one line, so it can be picked from like the longer sets: a random number
// modulo 1 is 0. A picker that redraws until the line differs from the previous one would never
// finish on such a set.
inline constexpr const char* ID_VO_CITIZEN_HERBALIST_CANCELED[] = { "VO_CITIZEN_HERBALIST_CANCELED_1" };
inline constexpr int NUM_VO_CITIZEN_HERBALIST_CANCELED = 1;

inline constexpr const char* ID_VO_CITIZEN_HERBALIST_FAILED[] = { "VO_CITIZEN_HERBALIST_FAILED_1", "VO_CITIZEN_HERBALIST_FAILED_2" };
inline constexpr int NUM_VO_CITIZEN_HERBALIST_FAILED = 2;

// The captain has only greeting and canceled lines, with no array to play for an accomplished or
// failed outcome.
inline constexpr const char* ID_VO_CITIZEN_CAPTAIN_GREETING[] = { "VO_CITIZEN_CAPTAIN_GREETING_1", "VO_CITIZEN_CAPTAIN_GREETING_2", "VO_CITIZEN_CAPTAIN_GREETING_3", "VO_CITIZEN_CAPTAIN_GREETING_4" };
inline constexpr int NUM_VO_CITIZEN_CAPTAIN_GREETING = 4;

inline constexpr const char* ID_VO_CITIZEN_CAPTAIN_CANCELED[] = { "VO_CITIZEN_CAPTAIN_CANCELED_1" };
inline constexpr int NUM_VO_CITIZEN_CAPTAIN_CANCELED = 1;

// The trainer has no FAILED set, though accomplished and canceled lines exist.
inline constexpr const char* ID_VO_CITIZEN_TRAINER_GREETING[] = { "VO_CITIZEN_TRAINER_GREETING_1" };
inline constexpr int NUM_VO_CITIZEN_TRAINER_GREETING = 1;

inline constexpr const char* ID_VO_CITIZEN_TRAINER_ACCOMPLISHED[] = { "VO_CITIZEN_TRAINER_ACCOMPLISHED_1", "VO_CITIZEN_TRAINER_ACCOMPLISHED_2", "VO_CITIZEN_TRAINER_ACCOMPLISHED_3", "VO_CITIZEN_TRAINER_ACCOMPLISHED_4" };
inline constexpr int NUM_VO_CITIZEN_TRAINER_ACCOMPLISHED = 4;

inline constexpr const char* ID_VO_CITIZEN_TRAINER_CANCELED[] = { "VO_CITIZEN_TRAINER_CANCELED_1", "VO_CITIZEN_TRAINER_CANCELED_2", "VO_CITIZEN_TRAINER_CANCELED_3", "VO_CITIZEN_TRAINER_CANCELED_4" };
inline constexpr int NUM_VO_CITIZEN_TRAINER_CANCELED = 4;

// The strings carry no INTRO, just the number after the name, which keeps them apart from the
// GREETING strings of the next set.
inline constexpr const char* ID_VO_CITIZEN_OLDHAG_INTRO[] = { "VO_CITIZEN_OLDHAG_1", "VO_CITIZEN_OLDHAG_2", "VO_CITIZEN_OLDHAG_3", "VO_CITIZEN_OLDHAG_4", "VO_CITIZEN_OLDHAG_5" };
inline constexpr int NUM_VO_CITIZEN_OLDHAG_INTRO = 5;

inline constexpr const char* ID_VO_CITIZEN_OLDHAG_GREETING[] = { "VO_CITIZEN_OLDHAG_GREETING_1", "VO_CITIZEN_OLDHAG_GREETING_2", "VO_CITIZEN_OLDHAG_GREETING_3", "VO_CITIZEN_OLDHAG_GREETING_4", "VO_CITIZEN_OLDHAG_GREETING_5" };
inline constexpr int NUM_VO_CITIZEN_OLDHAG_GREETING = 5;

// Only the old hag has an ACCEPTED set, and she has none for accomplished, canceled or failed.
inline constexpr const char* ID_VO_CITIZEN_OLDHAG_ACCEPTED[] = { "VO_CITIZEN_OLDHAG_ACCEPTED_1", "VO_CITIZEN_OLDHAG_ACCEPTED_2", "VO_CITIZEN_OLDHAG_ACCEPTED_3", "VO_CITIZEN_OLDHAG_ACCEPTED_4" };
inline constexpr int NUM_VO_CITIZEN_OLDHAG_ACCEPTED = 4;

// The player's sets hold from 3 to 7 lines, so each must be picked with its own count: the 7 of
// the pause set used on this array would allow indexes 3 to 6, past its end.
inline constexpr const char* ID_VO_PLAYER_CHEST[] = { "VO_PLAYER_CHEST_1", "VO_PLAYER_CHEST_2", "VO_PLAYER_CHEST_3" };
inline constexpr int NUM_VO_PLAYER_CHEST = 3;

inline constexpr const char* ID_VO_PLAYER_COMPLETE[] = { "VO_PLAYER_COMPLETE_1", "VO_PLAYER_COMPLETE_2", "VO_PLAYER_COMPLETE_3", "VO_PLAYER_COMPLETE_4", "VO_PLAYER_COMPLETE_5" };
inline constexpr int NUM_VO_PLAYER_COMPLETE = 5;

inline constexpr const char* ID_VO_PLAYER_ENTER[] = { "VO_PLAYER_ENTER_1", "VO_PLAYER_ENTER_2", "VO_PLAYER_ENTER_3", "VO_PLAYER_ENTER_4", "VO_PLAYER_ENTER_5" };
inline constexpr int NUM_VO_PLAYER_ENTER = 5;

inline constexpr const char* ID_VO_PLAYER_HEALTH[] = { "VO_PLAYER_HEALTH_1", "VO_PLAYER_HEALTH_2", "VO_PLAYER_HEALTH_3", "VO_PLAYER_HEALTH_4", "VO_PLAYER_HEALTH_5", "VO_PLAYER_HEALTH_6", "VO_PLAYER_HEALTH_7" };
inline constexpr int NUM_VO_PLAYER_HEALTH = 7;

inline constexpr const char* ID_VO_PLAYER_LEVEL[] = { "VO_PLAYER_LEVEL_1", "VO_PLAYER_LEVEL_2", "VO_PLAYER_LEVEL_3", "VO_PLAYER_LEVEL_4", "VO_PLAYER_LEVEL_5" };
inline constexpr int NUM_VO_PLAYER_LEVEL = 5;

// As long as the health set today, but with a count of its own, so either can grow without
// touching the other.
inline constexpr const char* ID_VO_PLAYER_PAUSE[] = { "VO_PLAYER_PAUSE_1", "VO_PLAYER_PAUSE_2", "VO_PLAYER_PAUSE_3", "VO_PLAYER_PAUSE_4", "VO_PLAYER_PAUSE_5", "VO_PLAYER_PAUSE_6", "VO_PLAYER_PAUSE_7" };
inline constexpr int NUM_VO_PLAYER_PAUSE = 7;

} // namespace SoundConstants
} // namespace Skirmer
