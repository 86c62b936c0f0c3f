#pragma once
// Sample descriptions: the fuzzing seeds and the rigs the tests share.
#include <string>
#include <vector>

namespace AnmWrite {

struct Sample {
    const char* name; // file name without extension
    const char* description;
};

// Every sample, the asymmetric rig among them.
const std::vector<Sample>& Samples();

// A rig whose bones, attachments and switch layer are deliberately lopsided
// (no mirror symmetry, no right angles), so sign and mirror mistakes in bind
// poses and drawing show up in numbers and pictures. Its images are
// "torso.png", "arm.png", "leg.png", "hand_open.png", "hand_fist.png",
// "tail_down.png" and "glow.png".
const char* AsymmetricRig();

} // namespace AnmWrite
