/*
 * Opens the game's content in steps that share the global dictionaries, the file system and a
 * pointer to the mounted archive. CreateServices has to run first: the mounts go into the file
 * system it starts, and LoadLocale uses the text dictionary it creates. MountResources sorts a
 * failed mount into one of a few reason words, which go to the trace and, through Problem, become
 * the user's message. ContentDamaged later asks the same archive about faults met while reading
 * and reuses those messages.
 */
#include "skirmer/StartupContent.h"

#include <string>
#include <sys/stat.h>

#include "platform/Platform.h"
#include "platform/PlatformPaths.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/Registry.h"
#include "zelk/base/TextDict.h"
#include "zelk/vfs/PakMount.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/VfsMount.h"

namespace Skirmer {

const char* const StartupContent::RESOURCE_ARCHIVE = "res.pak";
const char* const StartupContent::SAVE_PREFIX = "save/";
const char* const StartupContent::LOCALE_FILE = "locale-doruvori/english.xml";

namespace {

void Trace(const std::string& line)
{
    if (Platform::Tracing()) Platform::Trace("content " + line);
}

// The mounted archive; the file system's list holds it.
Zelk::PakMount* s_archive = nullptr;

// Why the archive cannot be used, as the trace says it.
const char* const MISSING = "missing";
const char* const UNREADABLE = "unreadable";
const char* const DAMAGED = "damaged";
const char* const DIGEST_UNREADABLE = "digest-unreadable";
const char* const DIGEST_MISMATCH = "digest-mismatch";
const char* const READ_FAILED = "read-failed";
const char* const UNHASHED = "unhashed";

// The message for the user when the archive cannot be used, for each why
// above. The digest's cases name the digest and how to do without it.
std::string Problem(const std::string& why)
{
    // Built the same way as the path MountResources tests with stat, so the message names the file
    // that was looked at.
    const std::string pack = Platform::MapPath(std::string("./app/native/") + StartupContent::RESOURCE_ARCHIVE);
    const std::string digest = pack + ".sha256";
    const std::string withoutIt = "the game cannot run without it";
    const std::string onIt = "the game will not run on it: remove " + digest + " to read the pack unchecked";
    const std::string details[][3] = {
        {MISSING, "is missing", withoutIt},
        {UNREADABLE, "cannot be read", withoutIt},
        {DAMAGED, "is damaged (its block table or directory does not check out)", withoutIt},
        {DIGEST_UNREADABLE, "has a digest " + digest + " that cannot be read as a file", onIt},
        {DIGEST_MISMATCH,
         "does not match its digest " + digest +
             " (the pack was changed after it was built, or the digest is left from another build)",
         onIt},
        {READ_FAILED, "could not be read in full (the file ends early, or reading it failed)", withoutIt},
        {UNHASHED, "could not be checked against its digest " + digest + ": the crypto library made no SHA-256",
         withoutIt},
    };
    // The match is by text, so a reason without a row in the table falls through to the empty
    // string below. A new reason word needs a row as well.
    for (const auto& d : details)
        if (why == d[0])
            return "the resource pack " + pack + " " + d[1] + "; " + d[2] +
                   " (--resources DIR names the folder that holds res.pak)";
    return std::string();
}

} // namespace

void StartupContent::CreateServices()
{
    Zelk::g_assetDict = new Zelk::AssetDict;
    Zelk::g_registry = new Zelk::Registry;
    Zelk::g_textDict = new Zelk::TextDict(0);
    Zelk::Vfs::Init();
}

bool StartupContent::MountResources(std::string* problem)
{
    Zelk::PakMount* pak = Zelk::Vfs::MountPak(RESOURCE_ARCHIVE, "", 0);
    // Stays empty only for a usable archive. Each failing branch assigns a word, so this string
    // alone decides the result.
    std::string why;
    if (!pak) {
        struct stat info;
        const std::string path = Platform::MapPath(std::string("./app/native/") + RESOURCE_ARCHIVE);
        // A null mount carries no reason, so stat tells the two cases apart: any failure of stat
        // counts as missing, anything it finds as unreadable.
        why = stat(path.c_str(), &info) != 0 ? MISSING : UNREADABLE;
    } else if (pak->GetEntryCount() == 0) {
        // A damaged archive, or one its digest refuses, mounts with no
        // entries at all.
        switch (pak->GetDigestCheck()) {
        case Zelk::PakMount::DIGEST_UNREADABLE: why = DIGEST_UNREADABLE; break;
        case Zelk::PakMount::DIGEST_MISMATCH: why = DIGEST_MISMATCH; break;
        case Zelk::PakMount::DIGEST_PACK_UNREADABLE: why = READ_FAILED; break;
        case Zelk::PakMount::DIGEST_UNHASHED: why = UNHASHED; break;
        // Reached when the digest check names none of the causes above. An intact archive that
        // merely holds no entries would be reported as damaged too.
        default: why = DAMAGED; break;
        }
    }
    if (why.empty()) {
        // Set only on success; a failed mount leaves the pointer as it was.
        s_archive = pak;
        Trace(std::string("mount ") + RESOURCE_ARCHIVE + " entries " + std::to_string(pak->GetEntryCount()));
        return true;
    }
    Trace(std::string("mount ") + RESOURCE_ARCHIVE + " " + why);
    if (problem) *problem = Problem(why);
    return false;
}

// Answers false before a successful mount and after Close, when there is no archive to ask. The
// problem text is written only when the answer is true.
bool StartupContent::ContentDamaged(std::string* problem)
{
    if (!s_archive || !s_archive->IsDamaged()) return false;
    if (problem) {
        switch (s_archive->GetFault()) {
        case Zelk::PackDigest::FAULT_UNREADABLE: *problem = Problem(READ_FAILED); break;
        case Zelk::PackDigest::FAULT_UNHASHED: *problem = Problem(UNHASHED); break;
        default: *problem = Problem(DIGEST_MISMATCH); break;
        }
    }
    return true;
}

void StartupContent::MountSaves()
{
    // Save files lie flat in the application's data folder (the save folder):
    // save/settings.xml is <folder>/save_settings.xml.
    Zelk::Vfs::MountNative(SAVE_PREFIX, SAVE_PREFIX,
                           Zelk::VfsMount::FLAG_FALL_THROUGH | Zelk::VfsMount::FLAG_SAVE_STORAGE);
    Trace(std::string("mount ") + SAVE_PREFIX + " save storage");
}

void StartupContent::LoadLocale()
{
    Zelk::g_textDict->Load(LOCALE_FILE);
    // Counts the texts the dictionary holds after the load, so a 0 in the trace means there is no
    // text to show.
    Trace(std::string("locale ") + LOCALE_FILE + " texts " + std::to_string(Zelk::g_textDict->GetAll().size()));
}

void StartupContent::Close()
{
    // The file system's list holds the archive, so the pointer must not outlive the shutdown:
    // ContentDamaged would call through it.
    s_archive = nullptr;
    Zelk::Vfs::Shutdown();
}

} // namespace Skirmer
