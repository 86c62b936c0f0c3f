#pragma once
// The start-up steps that open content, in the game's start-up order:
// create the global asset dictionary, registry and text dictionary; start
// the file system; mount the resource archive at the root and the save
// directory under "save/" (asked first, falls through to the archive,
// writable); load the locale texts; then read the configuration and the
// saved settings, falling back on the settings defaults, which are saved at
// once. Every step is written to the platform trace.
//
// The game's application runs the first steps one by one in its start-up
// order; its loading state reads the configuration and the settings through
// the save manager instead, so LoadConfiguration, LoadSettings and Run serve
// tools and tests that open content without the game.
#include <string>

namespace Skirmer {

class StartupContent {
public:
    static const char* const RESOURCE_ARCHIVE;  // "res.pak", in the application directory
    static const char* const SAVE_PREFIX;       // "save/"
    static const char* const LOCALE_FILE;       // "locale-doruvori/english.xml"
    static const char* const CONFIGURATION_FILE;
    static const char* const SETTINGS_FILE;     // "save/settings.xml"
    static const char* const SETTINGS_DEFAULTS_FILE;

    // The global asset dictionary, registry and text dictionary (each
    // replacing any previous one), then the file system.
    static void CreateServices();
    // The resource archive at the root; false when it is missing, cannot be
    // read or fails its own check (block table, directory, and the digest
    // kept beside it when there is one, which must then be a readable
    // regular file), with the message for the user in problem when given.
    static bool MountResources(std::string* problem = nullptr);
    // A block of the mounted archive, read after the mount by any thread,
    // did not check out against the archive's digest; problem then holds
    // the message for its cause (changed, unreadable, not hashed), as the
    // mount would give it.
    static bool ContentDamaged(std::string* problem = nullptr);
    // The save directory under "save/": asked first, falls through, writable.
    static void MountSaves();
    static void LoadLocale();
    // Services, mounts and texts. False when the archive is missing (the
    // mounts are made all the same; every later file is then missing too).
    static bool Open();
    // The "/configuration" branch; false when the file does not load.
    static bool LoadConfiguration();
    // The "/settings" branch as the game's save manager loads it (its own,
    // or one made for the call): the save file, enciphered or plain, its
    // seal checked; one that cannot be used is kept aside and the defaults,
    // sealed and enciphered, take its place; one whose seal cannot be
    // checked stays as it is and nothing is loaded. True only when the save
    // file was kept.
    static bool LoadSettings();
    // Open, LoadConfiguration and LoadSettings.
    static void Run();
    // Releases the mounts.
    static void Close();
};

} // namespace Skirmer
