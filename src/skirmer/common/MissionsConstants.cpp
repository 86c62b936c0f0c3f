/*
 * Holds the registry path of the missions and the bare names used below it; branch, delimiter and
 * key join to a path such as "/missions/version".
 */
#include "skirmer/common/MissionsConstants.h"

namespace Skirmer {
namespace MissionsConstants {

const char* BRANCH_DELIMITER = "/";
const char* BRANCH_MISSIONS = "/missions";
const char* KEY_ACTIVE = "active";
const char* KEY_COMPLETED = "completed";
const char* KEY_VERSION = "version";
const char* KEY_DAILY_QUEST_CREATION_DATE = "daily_quest_creation_date";
const char* KEY_DAILY_QUEST_MULTIPLIER = "daily_quest_multiplier";

} // namespace MissionsConstants
} // namespace Skirmer
