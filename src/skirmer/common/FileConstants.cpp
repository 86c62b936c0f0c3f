/*
 * Names the English locale file, the save directory and the save files, each with the file that
 * holds its defaults. The live files lie under "save/"; progress takes its defaults from
 * "data-premium", the others from "data".
 */
#include "skirmer/common/FileConstants.h"

namespace Skirmer {
namespace FileConstants {

const char* LOCALE_ENGLISH = "locale-doruvori/english.xml";
const char* SAVE_DIR = "save/";
const char* SAVE_DIR_NATIVE = "save/";
const char* GIFTS = "save/gifts.xml";
const char* GIFTS_DEFAULTS = "data/save/gifts_defaults.xml";
const char* SETTINGS = "save/settings.xml";
const char* SETTINGS_DEFAULTS = "data/save/settings_defaults.xml";
const char* PROGRESS = "save/progress.xml";
const char* PROGRESS_DEFAULTS = "data-premium/save/progress_defaults.xml";
const char* MISSIONS = "save/missions.xml";
const char* MISSIONS_DEFAULTS = "data/save/missions_defaults.xml";

} // namespace FileConstants
} // namespace Skirmer
