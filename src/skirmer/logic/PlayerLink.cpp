/*
 * Starts both player hooks on default answers, so they can be called before anything is joined.
 */
#include "skirmer/logic/PlayerLink.h"

namespace Skirmer {
namespace Logic {

PlayerLink::LevelFn PlayerLink::s_level = &PlayerLink::NoLevel;
PlayerLink::PerkValueFn PlayerLink::s_perkValue = &PlayerLink::NoPerks;

float PlayerLink::NoLevel()
{
    return 0.0f;
}

bool PlayerLink::NoPerks(int, unsigned int, float&)
{
    // The value stays unwritten.
    return false;
}

} // namespace Logic
} // namespace Skirmer
