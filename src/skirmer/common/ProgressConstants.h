#pragma once
// The progress branch of the registry: branches are full paths, keys are
// names under a branch.

namespace Skirmer {
namespace ProgressConstants {

extern const char* BRANCH_DELIMITER;
extern const char* BRANCH_PROGRESS;
extern const char* BRANCH_INVITATIONS_SMS;
extern const char* BRANCH_INVITATIONS_EMAIL;
extern const char* BRANCH_EQUIPMENT;
extern const char* BRANCH_EQUIPMENT_ARMOR;
extern const char* BRANCH_INVENTORY;
extern const char* BRANCH_INVENTORY_OWNED;
extern const char* BRANCH_INVENTORY_COLLECTIBLE;
extern const char* BRANCH_PERKS_OWNED;
extern const char* BRANCH_PERKS_VIEWED;
extern const char* BRANCH_PERKS_NOTIFIED;
extern const char* BARNCH_POTIONS;
extern const char* BRANCH_MAP_LOCATIONS;
extern const char* BRANCH_MAP_BOSSFIGHT;
extern const char* BRANCH_MAP_BOSSFIGHT_CAP_NOTICE;
extern const char* BRANCH_MAP_MAX_LEVEL_NOTICE;
extern const char* BRANCH_TUTORIAL;
extern const char* BRANCH_OLDHAG_NOTIFIED;
extern const char* BRANCH_POCKET_CHANGE;
// The captain's last quest set whose rank was given (its quest ids).
extern const char* COUNTED_QUEST_SET;
extern const char* KEY_TOTAL_KILLS;
extern const char* KEY_MAX_COMBO;
extern const char* KEY_KILLS;
extern const char* KEY_VERSION;
extern const char* KEY_WEAPON;
extern const char* KEY_BOSS_IDX;
extern const char* KEY_BOSS_LVL;
extern const char* KEY_LOCATION_TIME;
extern const char* KEY_LOCATION_POSITION;
extern const char* KEY_LOCATION_LEVEL;
extern const char* KEY_COMPLETE;
extern const char* KEY_ENERGY_RESTORE_TIME;
extern const char* KEY_POTION_TIMESTAMP;
extern const char* KEY_INVITE_TIMESTAMP;
extern const char* KEY_INVITE_COUNTER;

} // namespace ProgressConstants
} // namespace Skirmer
