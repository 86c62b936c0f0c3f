/*
 * Spells out where the player's progress is kept in the registry. Child branches repeat their
 * parent's text instead of being built from it, so renaming a parent such as the inventory means
 * editing its children too. The keys are bare names, to be joined to a branch with the delimiter.
 */
#include "skirmer/common/ProgressConstants.h"

namespace Skirmer {
namespace ProgressConstants {

const char* BRANCH_DELIMITER = "/";
const char* BRANCH_PROGRESS = "/progress";
const char* BRANCH_INVITATIONS_SMS = "/progress/invitation/sms";
const char* BRANCH_INVITATIONS_EMAIL = "/progress/invitation/emial";
const char* BRANCH_EQUIPMENT = "/progress/equipment";
const char* BRANCH_EQUIPMENT_ARMOR = "/progress/equipment/armor";
const char* BRANCH_INVENTORY = "/progress/inventory";
const char* BRANCH_INVENTORY_OWNED = "/progress/inventory/owned";
const char* BRANCH_INVENTORY_COLLECTIBLE = "/progress/inventory/collectible";
const char* BRANCH_PERKS_OWNED = "/progress/perks/owned";
const char* BRANCH_PERKS_VIEWED = "/progress/perks/viewed";
const char* BRANCH_PERKS_NOTIFIED = "/progress/perks/notified";
const char* BARNCH_POTIONS = "/progress/potions";
const char* BRANCH_MAP_LOCATIONS = "/progress/map/locations";
const char* BRANCH_MAP_BOSSFIGHT = "/progress/map/bossfight";
// Lies inside the boss fight branch, unlike the maximum-level notice, which sits directly under
// the map.
const char* BRANCH_MAP_BOSSFIGHT_CAP_NOTICE = "/progress/map/bossfight/cap_notification";
const char* BRANCH_MAP_MAX_LEVEL_NOTICE = "/progress/map/max_level_notification";
const char* BRANCH_TUTORIAL = "/progress/tutorial";
const char* BRANCH_OLDHAG_NOTIFIED = "/progress/oldhag";
const char* BRANCH_POCKET_CHANGE = "/progress/monetization/pocketchange";
// A full path although its name lacks the BRANCH prefix, so no branch goes in front of it.
const char* COUNTED_QUEST_SET = "/progress/quests/counted_set";
// Word separators differ between keys: a hyphen here, an underscore in "boss_idx", none in
// "lastplayed". A lookup needs the exact text, so use the constants.
const char* KEY_TOTAL_KILLS = "total-kills";
const char* KEY_MAX_COMBO = "max-combo";
const char* KEY_KILLS = "kills";
const char* KEY_VERSION = "version";
const char* KEY_WEAPON = "weapon";
const char* KEY_BOSS_IDX = "boss_idx";
const char* KEY_BOSS_LVL = "boss_lvl";
const char* KEY_LOCATION_TIME = "lastplayed";
const char* KEY_LOCATION_POSITION = "position";
const char* KEY_LOCATION_LEVEL = "level_idx";
const char* KEY_COMPLETE = "complete";
const char* KEY_ENERGY_RESTORE_TIME = "energy-restore-time";
// Same text as KEY_INVITE_TIMESTAMP; the two entries stay apart only while they are stored under
// different branches.
const char* KEY_POTION_TIMESTAMP = "timestamp";
const char* KEY_INVITE_TIMESTAMP = "timestamp";
const char* KEY_INVITE_COUNTER = "counter";

} // namespace ProgressConstants
} // namespace Skirmer
