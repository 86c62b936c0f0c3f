#pragma once
// The missions branch of the registry.

namespace Skirmer {
namespace MissionsConstants {

extern const char* BRANCH_DELIMITER;
extern const char* BRANCH_MISSIONS;
extern const char* KEY_ACTIVE;
extern const char* KEY_COMPLETED;
extern const char* KEY_VERSION;
extern const char* KEY_DAILY_QUEST_CREATION_DATE;
extern const char* KEY_DAILY_QUEST_MULTIPLIER;

} // namespace MissionsConstants
} // namespace Skirmer
