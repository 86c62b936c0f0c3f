#pragma once
// A boss fight played by the real program from scripted input: the lines
// that take a hero standing in the village (the tutorial done) over the
// world map to the first boss's arena and through the fight, and the saved
// progress such a hero has. The lines follow the trace ("after" lines) and
// count frames from there ("+N" lines), so the run should step the game by
// a fixed time a frame (--frame-ms 25) and fix the draws (--seed 7): then it
// plays the same on any machine. Coordinates are those of a 1024 x 600
// display.
#include <string>

namespace TestSupport {

// Rounds of the fight: several times what a fight takes with the progress
// below (the Ball fell in about 35 of them), every 16 of them followed by the
// walk back below the middle of the arena.
const int BOSS_FIGHT_ROUNDS = 128;

// The saved world map's node with every place pinned to its spot and its
// first level, so the map's random placement cannot move a scripted tap.
std::string PinnedMapNode();
// Changes a saved progress document (the registry text of
// save_progress.xml) into that of a hero ready for the first boss, as a
// player is when the map first offers it: the tutorial done, at level 5
// (the first boss fight's level), in the sword, helmet, breastplate and
// boots bought to meet the boss requirements at that level, with 25 gems to
// be revived with, the notices of the old hag and of the perks seen, and the
// world map's places pinned to their spots (the first boss on the spot at
// 563, 375) so that no random placement moves them. False when the document
// lacks an expected key.
bool MakeBossReadyProgress(std::string& progress);
// Writes the packaged default progress, made boss-ready, as a plain registry
// document into saveDir (read when the saved file is not enciphered).
bool WriteBossReadyProgress(const std::string& saveDir);

// Appends the run's lines to script. From the next "play enter village":
// the pad's stick walks the hero right into the village exit; on the map a
// finger taps the notice that a boss fight is due, the first boss's place
// and GO; in the arena the stick walks him up into the sensor that starts
// the fight, and once the Ball's intro is over he fights it from below:
// rounds of a short step up and three blows of the attack button, and
// every 16 rounds a walk by the arena's walls
// back to his place below its middle, since the Ball's leap may throw him
// anywhere. The rounds are many more than a fight takes: the Ball dies and
// the level summary shows ("summary kills") well before they end, and the
// taps of the rest fall on the summary, which may close. A fall is answered
// whenever it comes: the revive screen's revive button, where it traces it.
void AppendBossRun(std::string& script, int rounds = BOSS_FIGHT_ROUNDS);

} // namespace TestSupport
