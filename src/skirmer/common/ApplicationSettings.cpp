/*
 * Keeps the game scale in three forms; SetGameScale derives the vector and the square from one
 * number, so 2 gives (2, 2) and 4.
 */
#include "skirmer/common/ApplicationSettings.h"

namespace Skirmer {

float ApplicationSettings::s_gameScale = 0.0f;
Pellux::Math::Vector2<float> ApplicationSettings::s_gameScaleVec(0.0f, 0.0f);
float ApplicationSettings::s_gameScaleSqr = 0.0f;

void ApplicationSettings::SetGameScale(float scale)
{
    s_gameScale = scale;
    s_gameScaleVec = Pellux::Math::Vector2<float>(scale, scale);
    s_gameScaleSqr = scale * scale;
}

} // namespace Skirmer
