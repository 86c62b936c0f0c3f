/*
 * Gives the scene effects their text names. The pointers are constant-initialised, so they already
 * hold their text when static constructors run, in this source file or another.
 */
#include "skirmer/common/EffectsConstants.h"

namespace Skirmer {
namespace EffectsConstants {

const char* GAME_EFFECT_CLOUDS = "EFFECT_CLOUDS";
const char* GAME_EFFECT_RAIN = "EFFECT_RAIN";
const char* GAME_EFFECT_FOG = "EFFECT_FOG";
const char* GAME_EFFECT_NIGHT = "EFFECT_NIGHT";
const char* GAME_EFFECT_THUNDERS = "EFFECT_THUNDERS";
const char* GAME_EFFECT_BIRDS = "EFFECT_BIRDS";
const char* GAME_EFFECT_CAMERA_SHAKE = "EFFECT_CAMERA_SHAKE";
const char* GAME_EFFECT_CAMERA_TRACE = "EFFECT_CAMERA_TRACE";

} // namespace EffectsConstants
} // namespace Skirmer
