#pragma once
// Walks to the village's townsfolk from the spawn point of a run that
// starts in the village (tutorial done), each ending with the townsman's
// attack button tapped while he talks, which opens his screen.
#include <string>

#include "GameRun.h"

namespace PlayThrough {

// A stroke of the pad's stick from its centre (130, 515) by (dx, dy), begun
// `frames` after the line above and held until the townsman `name` starts
// to talk; then his attack button.
inline void StrokeToTalk(Steps& steps, int frames, int dx, int dy, const std::string& name)
{
    const std::string full = std::to_string(130 + dx) + " " + std::to_string(515 + dy) + " 0";
    steps.Then(frames, "touch 130 515 0")
        .Then(1, "move " + std::to_string(130 + dx / 2) + " " + std::to_string(515 + dy / 2) + " 0")
        .Then(1, "move " + full);
    steps.After("play citizen-talks " + name, 0, "release " + full);
    steps.Tap(10, 866, 515, 1);
}

// Along the road from the spawn point and down to the troll (his free
// coins, screen 14).
inline void ToTheTroll(Steps& steps)
{
    steps.After("play enter village", 60, "touch 130 515 0").Then(1, "move 180 515 0").Then(1, "move 230 515 0");
    steps.Then(124, "release 230 515 0");
    StrokeToTalk(steps, 2, 0, 100, "Troll");
}

// From the troll back up to the road, along it and up to the herbalist
// (his store, screen 4).
inline void FromTheTrollToTheHerbalist(Steps& steps)
{
    steps.Stick(30, 0, -100, 20).Stick(2, -100, 0, 40);
    StrokeToTalk(steps, 2, 0, -100, "Herbalist");
}

} // namespace PlayThrough
