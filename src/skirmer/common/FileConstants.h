#pragma once
// Locale, mount prefixes and the save files with their defaults.

namespace Skirmer {
namespace FileConstants {

extern const char* LOCALE_ENGLISH;
extern const char* SAVE_DIR;
extern const char* SAVE_DIR_NATIVE;
extern const char* GIFTS;
extern const char* GIFTS_DEFAULTS;
extern const char* SETTINGS;
extern const char* SETTINGS_DEFAULTS;
extern const char* PROGRESS;
extern const char* PROGRESS_DEFAULTS;
extern const char* MISSIONS;
extern const char* MISSIONS_DEFAULTS;

} // namespace FileConstants
} // namespace Skirmer
