/*
 * Lets code that writes a registry value and code that reads it share one spelling of its name,
 * instead of repeating literal text.
 */
#pragma once
// The settings, configuration, version and gifts branches of the registry.
// Full paths join a branch, BRANCH_DELIMITER and a key.

namespace Skirmer {
namespace RegistryConstants {

extern const char* BRANCH_DELIMITER;
extern const char* BRANCH_SETTINGS;
// Joined as described above, this key gives "/settings/musicVolume".
extern const char* KEY_MUSIC_VOLUME;
extern const char* KEY_SOUND_VOLUME;
extern const char* KEY_DAYLIGHT_MODE;
extern const char* KEY_WEATHER_MODE;
extern const char* KEY_VPAD_MODE;
extern const char* KEY_VERSION_SETTINGS;
extern const char* KEY_ADS_DISABLED;
extern const char* BRANCH_CONFIGURATION;
extern const char* KEY_CONFIGURATION_VERSION;
// The constant is the name of a value, not the value: the number itself has to be read from the
// registry.
extern const char* KEY_PLAYER_ENERGY_MAX;
extern const char* KEY_PLAYER_ENERGY_RESTORE_INTERVAL;
extern const char* KEY_INTERSTITIALS_PLAYHAVEN_FIRST;
extern const char* KEY_GIFT_ENERGY_PACK_DELAY;
extern const char* KEY_OFFER_DISCOUNT;
extern const char* KEY_OFFER_SHOW_MIN_LEVEL;
extern const char* KEY_OFFER_SHOW_EVERY_ADVENTURE_MIN;
extern const char* KEY_OFFER_SHOW_EVERY_ADVENTURE_MAX;
extern const char* KEY_OFFER_SHOW_LIMITED_MIN;
extern const char* KEY_OFFER_SHOW_LIMITED_MAX;
extern const char* KEY_MORE_GEMS_SHOW_THRESHOLD;
// This and the next constant are exceptions to the joining rule: they are complete paths and go to
// the registry unchanged, with no branch in front.
extern const char* KEY_APP_VERSION;
extern const char* KEY_APP_VERSION_UPDATE_MANDATORY;
extern const char* BRANCH_GIFTS;
extern const char* BRANCH_GIFTS_RECEIVED;
extern const char* KEY_GIFTS_VERSION;

} // namespace RegistryConstants
} // namespace Skirmer
