#include "skirmer/io/SaveManager.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "platform/PlatformPaths.h"
#include "platform/SaveFolderLock.h"
#include "skirmer/common/CipherKeys.h"
#include "skirmer/common/ConfigurationKeys.h"
#include "skirmer/common/DataConstants.h"
#include "skirmer/common/FileConstants.h"
#include "skirmer/common/RegistryConstants.h"
#include "skirmer/common/ThreadStack.h"
#include "skirmer/io/SaveSeal.h"
#include "skirmer/server/ServerSync.h"
#include "zelk/base/Registry.h"
#include "zelk/base/Xml.h"
#include "zelk/vfs/NativeMount.h"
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

const int32_t BUILT_IN_CONFIGURATION_VERSION = 2;

// The save file's size when it opens as a regular file; -1 when it does not
// open (missing, or something else in its place).
int64_t SaveFileSize(const char* file)
{
    Zelk::SmartPtr<Zelk::File> source(Zelk::Vfs::Open(file));
    return source ? static_cast<int64_t>(source->Length()) : -1;
}

// The whole text of a save file: deciphered, or as it is when it is not
// enciphered (a plain document is accepted too). False when the file does
// not open or cannot be read in full.
bool ReadSaveText(const char* file, std::string& text)
{
    Zelk::SmartPtr<Zelk::File> source(Zelk::Vfs::OpenEncrypted(file, CipherKeys::SAVE_KEY));
    if (!source) source = Zelk::Vfs::Open(file);
    if (!source) return false;
    const uint32_t length = source->Length();
    if (length > SaveManager::MAX_SAVE_FILE) return false;
    text.assign(length, '\0');
    return length == 0 || source->ReadExact(&text[0], length);
}

// The error of a save file that is not written over: it could not be moved
// aside.
const int IN_THE_WAY = -1;

// The retry thread only writes files and waits.
const size_t RETRY_STACK_SIZE = ThreadStackSize(65536, 512 * 1024);
// How long the retry thread sleeps between looks at whether to end.
const int RETRY_STEP_MS = 50;

// The branch's document as the registry holds it now; empty when the
// branch does not exist.
std::string BranchDocument(const char* path) { return Zelk::g_registry->ToXml(path); }

// Stores the document, sealed and enciphered, as the whole new content of
// file; false, with errno saying why, when it could not. A document whose
// seal cannot be made is not stored: a wrong seal would have the next start
// take the save for a damaged one and set it aside.
bool WriteSealed(const char* file, const std::string& document)
{
    std::string sealed;
    if (!SaveSeal::Seal(document, sealed)) {
        errno = ENOMEM;
        return false;
    }
    return Zelk::Vfs::StoreEncrypted(file, CipherKeys::SAVE_KEY, sealed.data(), sealed.size());
}

SaveManager::Failure FailureOf(int error)
{
    switch (error) {
    case IN_THE_WAY: return SaveManager::FAILURE_IN_THE_WAY;
    case ENOSPC:
    case EDQUOT: return SaveManager::FAILURE_NO_ROOM;
    case EROFS:
    case EACCES:
    case EPERM: return SaveManager::FAILURE_READ_ONLY;
    case EWOULDBLOCK:
    case EEXIST:
    case ENOTDIR: return SaveManager::FAILURE_FOLDER_TAKEN;
    default: return SaveManager::FAILURE_OTHER;
    }
}

// A node path without trailing slashes, so "/settings/" names "/settings".
std::string BranchName(const char* name)
{
    std::string path(name ? name : "");
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Where a save file is on the device, for a message; the file's own name
// when no folder holds it.
std::string NativeName(const char* file)
{
    Zelk::NativeMount* native = dynamic_cast<Zelk::NativeMount*>(Zelk::Vfs::FindMount(file));
    Zelk::NarrowString path;
    if (!native || !native->MakePath(file + native->GetPrefixLength(), path)) return file;
    return Platform::MapPath(path.c_str());
}

} // namespace

// A save file read and checked, not yet applied to the game's registry.
// UNCHECKED: its seal's digest could not be made, so it may well be whole.
struct SaveManager::SaveDocument {
    enum Verdict { USABLE, MISSING, DAMAGED, OTHER_BRANCH, NEWER, UNCHECKED };
    Verdict verdict = MISSING;
    Zelk::SmartPtr<Zelk::Xml> xml;
};

// Reads file as a save of branch and judges it whole before anything of it
// reaches the game: its seal, its parse, the branch it names and its
// version. A refused save thus leaves nothing behind, neither values nor
// nodes nor the callbacks they would have set off.
SaveManager::SaveDocument SaveManager::ReadSave(const Branch& branch, const char* file)
{
    SaveDocument save;
    std::string text;
    if (!ReadSaveText(file, text)) return save;
    save.verdict = SaveDocument::DAMAGED;
    size_t documentLength = 0;
    const SaveSeal::Verdict seal = SaveSeal::Check(text, documentLength);
    if (seal == SaveSeal::BROKEN) return save;
    if (seal == SaveSeal::UNCHECKED) {
        save.verdict = SaveDocument::UNCHECKED;
        return save;
    }
    text.resize(documentLength);
    Zelk::SmartPtr<Zelk::Xml> xml(Zelk::Xml::CreateFromString(Zelk::NarrowString(text)));
    if (!xml) return save;
    const Zelk::XmlIterator root = Zelk::XmlIterator::Root(xml.Get());
    const char* rootName = root.GetName();
    const Zelk::XmlIterator node = root.Child("node");
    if (!rootName || std::string(rootName) != "registry" || !node.IsValid()) return save;
    if (BranchName(node.GetAttribute("name")) != branch.path) {
        save.verdict = SaveDocument::OTHER_BRANCH;
        return save;
    }
    // The version as the registry would read it, from a registry of its own.
    Zelk::SmartPtr<Zelk::Registry> scratch(new Zelk::Registry());
    if (!scratch->LoadXml(root, false, branch.path)) return save;
    int32_t version = 0;
    scratch->GetInt(branch.versionKey, &version);
    save.verdict = version <= branch.currentVersion ? SaveDocument::USABLE : SaveDocument::NEWER;
    save.xml = xml;
    return save;
}

// A temporary left by an interrupted save is usable when it holds a whole
// save of its branch. One of a newer build is put in place too: the load
// then keeps it aside as a .bad file rather than losing it. One whose seal
// could not be checked is no more damaged than whole.
Zelk::TemporaryVerdict SaveManager::CompleteSave(const char* tempPath, void* branch)
{
    switch (ReadSave(*static_cast<const Branch*>(branch), tempPath).verdict) {
    case SaveDocument::USABLE:
    case SaveDocument::NEWER: return Zelk::TEMPORARY_COMPLETE;
    case SaveDocument::UNCHECKED: return Zelk::TEMPORARY_UNDECIDED;
    default: return Zelk::TEMPORARY_UNUSABLE;
    }
}

SaveManager::SaveManager()
    : m_saveEnabled(true), m_unchecked(false), m_failing(false), m_failureNoticeDue(false),
      m_failure(FAILURE_NONE), m_retrying(false), m_retryJoinable(false), m_retriesEnded(false),
      m_stopRetries(false), m_retryThread()
{
    s_pInstance = this;
}

SaveManager::~SaveManager() { StopRetries(); }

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

// Only a saved branch into its own save file: another file is no save, and
// a save file holding another branch would be refused at the next start.
const SaveManager::Branch* SaveManager::FindBranch(const char* file, const char* branch)
{
    if (!file || !branch) return nullptr;
    const std::string path = BranchName(branch);
    for (const Branch* known : {&SettingsBranch(), &ProgressBranch(), &MissionsBranch(), &GiftsBranch()})
        if (path == known->path && std::strcmp(file, known->saveFile) == 0) return known;
    return nullptr;
}

bool SaveManager::Save(const char* file, const char* branch)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const Branch* saved = FindBranch(file, branch);
    if (!saved || !Zelk::g_registry) return false;
    const bool written = WriteBranch(*saved);
    // Every save is a chance for what earlier ones could not write, and for
    // every branch a folder made again lacks.
    RetryOwed(written ? nullptr : saved, true);
    StartRetries();
    return written;
}

bool SaveManager::SetAside(const char* file)
{
    if (Zelk::MoveAsideNumbered(file, ".bad", MAX_BAD_FILES)) return true;
    m_protected.insert(file);
    return false;
}

bool SaveManager::WriteBranch(const Branch& branch)
{
    // Nothing of a branch whose save could not be checked is taken or owed.
    if (m_uncheckedFiles.count(branch.saveFile)) return false;
    std::string document = BranchDocument(branch.path);
    // A branch that does not exist is no save to write or to owe.
    if (document.empty()) return false;
    m_written[&branch].document.swap(document);
    return WriteDocument(branch);
}

bool SaveManager::WriteDocument(const Branch& branch)
{
    // The one write of every save: a save file that could not be checked
    // may be the player's whole game, and stays as it is.
    if (m_uncheckedFiles.count(branch.saveFile)) return false;
    Written& written = m_written[&branch];
    const unsigned before = Platform::SaveFolderGeneration();
    int error = IN_THE_WAY;
    bool saved = false;
    if (!m_protected.count(branch.saveFile)) {
        errno = 0;
        saved = WriteSealed(branch.saveFile, written.document);
        error = saved ? 0 : errno;
    }
    const auto owed = std::find(m_owed.begin(), m_owed.end(), &branch);
    if (saved) {
        // The folder made again while this was written may be the one it
        // went to, or not: then it is written once more.
        written.generation = before;
        written.error = 0;
        if (owed != m_owed.end()) m_owed.erase(owed);
        OweWhatTheFolderLacks();
        // Everything reached the disk before the player was told otherwise.
        if (m_owed.empty() && m_failing) {
            m_failing = false;
            m_failureNoticeDue = false;
            if (Platform::Tracing()) Platform::Trace("saves kept again");
        }
    } else {
        written.error = error;
        if (owed == m_owed.end()) m_owed.push_back(&branch);
        if (!m_failing) {
            m_failing = true;
            m_failure = FailureOf(error);
            m_failureNoticeDue = true;
        }
    }
    return saved;
}

void SaveManager::OweWhatTheFolderLacks()
{
    const unsigned generation = Platform::SaveFolderGeneration();
    for (const auto& entry : m_written)
        if (!entry.second.document.empty() && entry.second.generation != generation &&
            std::find(m_owed.begin(), m_owed.end(), entry.first) == m_owed.end())
            m_owed.push_back(entry.first);
}

void SaveManager::RetryOwed(const Branch* except, bool fresh)
{
    OweWhatTheFolderLacks();
    // Each owed branch once, those a folder made meanwhile lacks included.
    std::set<const Branch*> tried;
    if (except) tried.insert(except);
    for (;;) {
        const auto next = std::find_if(m_owed.begin(), m_owed.end(),
                                       [&](const Branch* branch) { return !tried.count(branch); });
        if (next == m_owed.end()) return;
        const Branch* branch = *next;
        tried.insert(branch);
        if (fresh) {
            // A branch gone from the registry keeps its last document.
            std::string document = BranchDocument(branch->path);
            if (!document.empty()) m_written[branch].document.swap(document);
        }
        WriteDocument(*branch);
    }
}

bool SaveManager::SaveBranch(const Branch& branch)
{
    if (!m_saveEnabled || !Zelk::g_registry) return false;
    if (branch.stampsVersion) Zelk::g_registry->SetInt(branch.versionKey, branch.currentVersion);
    return Save(branch.saveFile, branch.path);
}

bool SaveManager::RetriesCanWrite() const
{
    // A file that could not be moved aside stays as it is for the run.
    return std::any_of(m_owed.begin(), m_owed.end(),
                       [&](const Branch* branch) { return !m_protected.count(branch->saveFile); });
}

void SaveManager::StartRetries()
{
    if (!RetriesCanWrite() || m_retrying || m_retriesEnded) return;
    if (m_retryJoinable) {
        // It ended when nothing was owed, just before the lock it needed
        // for that was let go.
        pthread_join(m_retryThread, nullptr);
        m_retryJoinable = false;
    }
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, std::max<size_t>(RETRY_STACK_SIZE, PTHREAD_STACK_MIN));
    const int failed = pthread_create(&m_retryThread, &attributes, &SaveManager::RetryEntry, this);
    pthread_attr_destroy(&attributes);
    // Without the thread, the next save point and the end still retry.
    if (failed) return;
    m_retrying = true;
    m_retryJoinable = true;
}

void* SaveManager::RetryEntry(void* saves)
{
    static_cast<SaveManager*>(saves)->RetryLoop();
    return nullptr;
}

// Every RETRY_MS, the owed documents as they were taken, so what is owed
// reaches the disk soon after room comes back, whatever the game does
// meanwhile (a game left in a menu, or paused, saves nothing of its own).
void SaveManager::RetryLoop()
{
    for (;;) {
        for (int waited = 0; waited < RETRY_MS; waited += RETRY_STEP_MS) {
            if (m_stopRetries) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(RETRY_STEP_MS));
        }
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_stopRetries) return;
        if (m_saveEnabled) RetryOwed(nullptr, false);
        if (!RetriesCanWrite()) {
            m_retrying = false;
            return;
        }
    }
}

void SaveManager::StopRetries()
{
    bool joinable;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_retriesEnded = true;
        m_stopRetries = true;
        joinable = m_retryJoinable;
        m_retryJoinable = false;
    }
    // Outside the lock: a round under way finishes its writes first.
    if (joinable) pthread_join(m_retryThread, nullptr);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_retrying = false;
}

bool SaveManager::SaveOwed()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_saveEnabled && Zelk::g_registry) RetryOwed(nullptr, true);
    return m_owed.empty();
}

int SaveManager::OwedCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int>(m_owed.size());
}

std::string SaveManager::OwedFailureText()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const Branch* branch : m_owed) {
        const int error = m_written[branch].error;
        if (error == IN_THE_WAY)
            return std::string(branch->saveFile) + " could not be read and cannot be moved aside to make room";
        if (error) return Platform::SaveFolderErrorText(error);
    }
    return m_owed.empty() ? std::string() : Platform::SaveFolderErrorText(0);
}

bool SaveManager::TakeFailureNotice(Failure* failure)
{
    if (!m_failureNoticeDue.exchange(false)) return false;
    if (failure) *failure = static_cast<Failure>(m_failure.load());
    return true;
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
    // A save that could not be checked is not read again this run either.
    if (!Zelk::g_registry || m_uncheckedFiles.count(branch.saveFile)) return false;
    // A save killed after its new version was written in full but before
    // it took the file's place left that version beside it: it is the
    // newest state, so it is put in place before the file is read.
    const Zelk::Recovery recovery =
        Zelk::RecoverTemporaries(branch.saveFile, &CompleteSave, const_cast<Branch*>(&branch));
    if (recovery == Zelk::RECOVERY_COMPLETED)
        fprintf(stderr, "tarnwick: %s: an interrupted save was completed\n", branch.saveFile);
    const int64_t size = SaveFileSize(branch.saveFile);
    SaveDocument save;
    if (recovery == Zelk::RECOVERY_UNDECIDED)
        save.verdict = SaveDocument::UNCHECKED;
    else if (size > static_cast<int64_t>(MAX_SAVE_FILE))
        fprintf(stderr, "tarnwick: %s holds %lld bytes, more than a save file can; set aside as a .bad file\n",
                branch.saveFile, static_cast<long long>(size));
    else if (size >= 0)
        save = ReadSave(branch, branch.saveFile);
    if (save.verdict == SaveDocument::UNCHECKED) {
        LeaveUnchecked(branch, recovery == Zelk::RECOVERY_UNDECIDED);
        return false;
    }
    if (save.verdict == SaveDocument::USABLE) {
        Zelk::g_registry->LoadXml(Zelk::XmlIterator::Root(save.xml.Get()), true, branch.path);
        // What the folder holds of the branch, owed to a folder made again.
        if (std::find(m_owed.begin(), m_owed.end(), &branch) == m_owed.end()) {
            Written& written = m_written[&branch];
            written.document = BranchDocument(branch.path);
            written.generation = Platform::SaveFolderGeneration();
        }
        return true;
    }
    const char* reason = save.verdict == SaveDocument::DAMAGED        ? "is damaged"
                         : save.verdict == SaveDocument::OTHER_BRANCH ? "holds another branch"
                         : save.verdict == SaveDocument::NEWER        ? "comes from a newer build"
                                                                      : nullptr;
    if (reason) fprintf(stderr, "tarnwick: %s %s; set aside as a .bad file\n", branch.saveFile, reason);
    if (!LoadLocked(branch.defaultsFile, true, branch.path)) return false;
    // What could not be used is kept beside, never overwritten.
    if (m_saveEnabled && SetAside(branch.saveFile)) SaveBranch(branch);
    return false;
}

// Not knowing whether a save is whole is not knowing it is damaged: it is
// neither set aside nor loaded, and nothing is written over it for the rest
// of the run, whatever the game saves or owes. The game is to end rather
// than play on without it (HasUncheckedSave).
void SaveManager::LeaveUnchecked(const Branch& branch, bool interrupted)
{
    m_uncheckedFiles.insert(branch.saveFile);
    m_written.erase(&branch);
    const auto owed = std::find(m_owed.begin(), m_owed.end(), &branch);
    if (owed != m_owed.end()) m_owed.erase(owed);
    if (m_unchecked) return;
    const std::string file = NativeName(branch.saveFile);
    m_uncheckedProblem = (interrupted ? "an interrupted save beside " + file : "the save " + file) +
                         " could not be checked against its digest: the crypto library could not make a "
                         "SHA-256 digest (it may be short of memory); the save is left as it is and the game "
                         "ends, rather than start over without it";
    m_unchecked = true;
}

bool SaveManager::HasUncheckedSave(std::string* problem)
{
    if (!m_unchecked) return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (problem) *problem = m_uncheckedProblem;
    return true;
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
    ConfigurationKeys::ReadInt(Zelk::g_registry.Get(), RegistryConstants::KEY_CONFIGURATION_VERSION, version);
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
