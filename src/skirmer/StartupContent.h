#pragma once
// The start-up steps that open content, which the game's application runs
// one by one in its start-up order: create the global asset dictionary,
// registry and text dictionary; start the file system; mount the resource
// archive at the root and the save directory under "save/" (asked first,
// falls through to the archive, writable); load the locale texts. Every step
// is written to the platform trace. The loading state then reads the
// configuration and the settings through the save manager.
#include <string>

namespace Skirmer {

class StartupContent {
public:
    static const char* const RESOURCE_ARCHIVE;  // "res.pak", in the application directory
    static const char* const SAVE_PREFIX;       // "save/"
    static const char* const LOCALE_FILE;       // "locale-doruvori/english.xml"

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
    // Releases the mounts.
    static void Close();
};

} // namespace Skirmer
