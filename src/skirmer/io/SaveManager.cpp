#include "skirmer/io/SaveManager.h"

#include <cstdio>
#include <vector>

#include "skirmer/common/CipherKeys.h"
#include "skirmer/common/DataConstants.h"
#include "skirmer/common/FileConstants.h"
#include "skirmer/common/RegistryConstants.h"
#include "skirmer/server/ServerSync.h"
#include "zelk/base/Registry.h"
#include "zelk/vfs/SafeWrite.h"
#include "zelk/vfs/Vfs.h"

namespace Skirmer {
namespace Io {

struct SaveManager::Branch {
    const char* path;
    const char* saveFile;
    const char* defaultsFile;
    const char* versionKey;
    int32_t currentVersion;
    // Progress and missions stamp their version before every save.
    bool stampsVersion;
};

namespace {

const char* const CONFIGURATION_VERSION_KEY = "/configuration/version";
const int32_t BUILT_IN_CONFIGURATION_VERSION = 2;

// The save file's size when it opens as a regular file; -1 when it does not
// open (missing, or something else in its place).
int64_t SaveFileSize(const char* file)
{
    Zelk::SmartPtr<Zelk::File> source(Zelk::Vfs::Open(file));
    return source ? static_cast<int64_t>(source->Length()) : -1;
}

// A temporary left by an interrupted save is usable when it holds a whole
// registry document: it deciphers (or is plain) and parses. It is read into a
// registry of its own, so the game's values are not touched.
bool CompleteSave(const char* tempPath, void*)
{
    Zelk::SmartPtr<Zelk::Registry> scratch(new Zelk::Registry());
    return scratch->LoadEncrypted(tempPath, CipherKeys::SAVE_KEY, false, "/check") ||
           scratch->Load(tempPath, false, "/check");
}

} // namespace

SaveManager::SaveManager() : m_saveEnabled(true) { s_pInstance = this; }

SaveManager::~SaveManager() {}

static const SaveManager::Branch& SettingsBranch()
{
    static const SaveManager::Branch branch = {"/settings", FileConstants::SETTINGS, FileConstants::SETTINGS_DEFAULTS,
                                               "/settings/versionSettings", 2, false};
    return branch;
}

static const SaveManager::Branch& ProgressBranch()
{
    static const SaveManager::Branch branch = {"/progress", FileConstants::PROGRESS, FileConstants::PROGRESS_DEFAULTS,
                                               "/progress/version", 2, true};
    return branch;
}

static const SaveManager::Branch& MissionsBranch()
{
    static const SaveManager::Branch branch = {"/missions", FileConstants::MISSIONS, FileConstants::MISSIONS_DEFAULTS,
                                               "/missions/version", 2, true};
    return branch;
}

static const SaveManager::Branch& GiftsBranch()
{
    static const SaveManager::Branch branch = {"/gifts", FileConstants::GIFTS, FileConstants::GIFTS_DEFAULTS,
                                               "/gifts/version", 1, false};
    return branch;
}

bool SaveManager::Save(const char* file, const char* branch)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return SaveLocked(file, branch);
}

bool SaveManager::SetAside(const char* file)
{
    if (Zelk::MoveAsideNumbered(file, ".bad", MAX_BAD_FILES)) return true;
    m_protected.insert(file);
    return false;
}

bool SaveManager::SaveLocked(const char* file, const char* branch)
{
    if (!Zelk::g_registry || !file || !branch) return false;
    if (m_protected.count(file)) return false;
    return Zelk::g_registry->SaveEncrypted(file, CipherKeys::SAVE_KEY, branch);
}

bool SaveManager::SaveBranch(const Branch& branch)
{
    if (!m_saveEnabled || !Zelk::g_registry) return false;
    if (branch.stampsVersion) Zelk::g_registry->SetInt(branch.versionKey, branch.currentVersion);
    return SaveLocked(branch.saveFile, branch.path);
}

bool SaveManager::SaveSettings()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return SaveBranch(SettingsBranch());
}

bool SaveManager::SaveGifts()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return SaveBranch(GiftsBranch());
}

void SaveManager::SaveMissions()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    SaveBranch(MissionsBranch());
}

void SaveManager::SaveProgress()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    SaveBranch(ProgressBranch());
}

bool SaveManager::CommitProgress()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return SaveBranch(ProgressBranch());
}

bool SaveManager::Load(const char* file) { return Load(file, true, nullptr); }

bool SaveManager::Load(const char* file, bool notify, const char* targetPath)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return LoadLocked(file, notify, targetPath);
}

bool SaveManager::LoadLocked(const char* file, bool notify, const char* targetPath)
{
    if (!Zelk::g_registry || !file) return false;
    if (Zelk::g_registry->LoadEncrypted(file, CipherKeys::SAVE_KEY, notify, targetPath)) return true;
    return Zelk::g_registry->Load(file, notify, targetPath);
}

bool SaveManager::LoadBranch(const Branch& branch)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!Zelk::g_registry) return false;
    // A save killed after its new version was written in full but before
    // it took the file's place left that version beside it: it is the
    // newest state, so it is put in place before the file is read.
    if (Zelk::RecoverTemporaries(branch.saveFile, &CompleteSave, nullptr))
        fprintf(stderr, "tarnwick: %s: an interrupted save was completed\n", branch.saveFile);
    const int64_t size = SaveFileSize(branch.saveFile);
    if (size > static_cast<int64_t>(MAX_SAVE_FILE))
        fprintf(stderr, "tarnwick: %s holds %lld bytes, more than a save file can; set aside as a .bad file\n",
                branch.saveFile, static_cast<long long>(size));
    // The document is loaded into its own branch whatever branch it names, so
    // a save file can only ever change the branch it belongs to.
    if (size <= static_cast<int64_t>(MAX_SAVE_FILE) && LoadLocked(branch.saveFile, true, branch.path)) {
        int32_t version = 0;
        Zelk::g_registry->GetInt(branch.versionKey, &version);
        if (version <= branch.currentVersion) return true;
    }
    if (!LoadLocked(branch.defaultsFile, true, branch.path)) return false;
    // What could not be used is kept beside, never overwritten.
    if (m_saveEnabled && SetAside(branch.saveFile)) SaveBranch(branch);
    return false;
}

bool SaveManager::LoadSettings() { return LoadBranch(SettingsBranch()); }
bool SaveManager::LoadProgress() { return LoadBranch(ProgressBranch()); }
bool SaveManager::LoadMissions() { return LoadBranch(MissionsBranch()); }
bool SaveManager::LoadGifts() { return LoadBranch(GiftsBranch()); }

bool SaveManager::LoadSynchronised(const char* taskName, const char* branch, bool* hadStream)
{
    ServerSync* sync = ServerSync::Instance();
    Zelk::SmartPtr<Zelk::File> stream = sync->Open(taskName);
    if (hadStream) *hadStream = stream.Get() != nullptr;
    bool loaded = false;
    if (stream) {
        uint32_t length = stream->Length();
        Zelk::NarrowString text(length, '\0');
        if (length == 0 || stream->ReadExact(&text[0], length))
            loaded = Zelk::g_registry->LoadFromString(text, true, branch);
    }
    sync->Close(taskName, stream);
    return loaded;
}

bool SaveManager::LoadConfiguration()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!Zelk::g_registry) return false;
    bool hadStream = false;
    bool loaded = LoadSynchronised(DataConstants::CONFIGURATION_DATA_SYNC_TASK, RegistryConstants::BRANCH_CONFIGURATION,
                                   &hadStream);
    // Without any copy (no task, nothing downloaded and no built-in file)
    // the configuration stays empty.
    if (!hadStream) return false;
    int32_t version = 0;
    Zelk::g_registry->GetInt(CONFIGURATION_VERSION_KEY, &version);
    if (version <= BUILT_IN_CONFIGURATION_VERSION)
        LoadLocked(DataConstants::CONFIGURATION_DATA_XML, true, RegistryConstants::BRANCH_CONFIGURATION);
    return loaded;
}

bool SaveManager::LoadAppVersion()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!Zelk::g_registry) return false;
    return LoadSynchronised(DataConstants::APP_VERSION_SYNC_TASK, "/app-version", nullptr);
}

bool SaveManager::ResetSettings()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const Branch& branch = SettingsBranch();
    if (!LoadLocked(branch.defaultsFile, true, branch.path) || !m_saveEnabled) return false;
    return SaveBranch(branch);
}

bool SaveManager::ResetGifts()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const Branch& branch = GiftsBranch();
    if (!LoadLocked(branch.defaultsFile, true, branch.path) || !m_saveEnabled) return false;
    return SaveBranch(branch);
}

void SaveManager::ResetMissions()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (LoadLocked(MissionsBranch().defaultsFile, true, MissionsBranch().path)) SaveBranch(MissionsBranch());
}

void SaveManager::ResetProgress()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (LoadLocked(ProgressBranch().defaultsFile, true, ProgressBranch().path)) SaveBranch(ProgressBranch());
}

} // namespace Io
} // namespace Skirmer
