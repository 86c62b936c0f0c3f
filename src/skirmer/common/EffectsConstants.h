#pragma once
// Names of the scene effects registered with the director.

namespace Skirmer {
namespace EffectsConstants {

extern const char* GAME_EFFECT_CLOUDS;
extern const char* GAME_EFFECT_RAIN;
extern const char* GAME_EFFECT_FOG;
extern const char* GAME_EFFECT_NIGHT;
extern const char* GAME_EFFECT_THUNDERS;
extern const char* GAME_EFFECT_BIRDS;
extern const char* GAME_EFFECT_CAMERA_SHAKE;
extern const char* GAME_EFFECT_CAMERA_TRACE;

} // namespace EffectsConstants
} // namespace Skirmer
