/*
 * Spells the registry names for settings, configuration, application version and gifts. Some
 * strings are full paths with a leading slash, others are bare names to be joined below a branch.
 * The text itself is what gets looked up, so changing a string cuts the code off from values
 * stored under the old one.
 */
#include "skirmer/common/RegistryConstants.h"

namespace Skirmer {
namespace RegistryConstants {

const char* BRANCH_DELIMITER = "/";
const char* BRANCH_SETTINGS = "/settings";
const char* KEY_MUSIC_VOLUME = "musicVolume";
const char* KEY_SOUND_VOLUME = "soundVolume";
const char* KEY_DAYLIGHT_MODE = "daylightMode";
const char* KEY_WEATHER_MODE = "weatherMode";
const char* KEY_VPAD_MODE = "vpadMode";
const char* KEY_VERSION_SETTINGS = "versionSettings";
const char* KEY_ADS_DISABLED = "ads-disabled";
const char* BRANCH_CONFIGURATION = "/configuration";
// Same text as KEY_GIFTS_VERSION; the branch tells them apart, as "/configuration/version" and
// "/gifts/version".
const char* KEY_CONFIGURATION_VERSION = "version";
const char* KEY_PLAYER_ENERGY_MAX = "player-energy-max";
const char* KEY_PLAYER_ENERGY_RESTORE_INTERVAL = "player-energy-restore-interval";
const char* KEY_INTERSTITIALS_PLAYHAVEN_FIRST = "interstitials-playhaven-first";
const char* KEY_GIFT_ENERGY_PACK_DELAY = "gift-energy-pack-delay";
const char* KEY_OFFER_DISCOUNT = "offer-discount";
const char* KEY_OFFER_SHOW_MIN_LEVEL = "offer-show-min-level";
const char* KEY_OFFER_SHOW_EVERY_ADVENTURE_MIN = "offer-show-every-adventure-min";
const char* KEY_OFFER_SHOW_EVERY_ADVENTURE_MAX = "offer-show-every-adventure-max";
const char* KEY_OFFER_SHOW_LIMITED_MIN = "offer-show-limited-min";
const char* KEY_OFFER_SHOW_LIMITED_MAX = "offer-show-limited-max";
const char* KEY_MORE_GEMS_SHOW_THRESHOLD = "more-gems-show-threshold";
const char* KEY_APP_VERSION = "/app-version/value";
const char* KEY_APP_VERSION_UPDATE_MANDATORY = "/app-version/mandatory";
const char* BRANCH_GIFTS = "/gifts";
// Relative in spite of the BRANCH prefix: below BRANCH_GIFTS it gives "/gifts/received".
const char* BRANCH_GIFTS_RECEIVED = "received";
const char* KEY_GIFTS_VERSION = "version";

} // namespace RegistryConstants
} // namespace Skirmer
