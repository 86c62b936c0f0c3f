#pragma once
// The game scale: sizes, distances and speeds across the game are
// multiplied by it (the square for squared distances). Zero until start-up
// sets it to 1.
#include "pellux/math/Vector2.h"

namespace Skirmer {

class ApplicationSettings {
public:
    static float s_gameScale;
    static Pellux::Math::Vector2<float> s_gameScaleVec;
    static float s_gameScaleSqr;

    static void SetGameScale(float scale);
};

} // namespace Skirmer
