/*
 * Keeps downloaded copies of data files fresh and hands readers the best one that can be used.
 * Start runs a worker thread that fetches each task's file, turns the current copy into the backup
 * and writes the new one under the task's lock. Open tries the copy, then its backup, checks
 * bounds, records the use on disk and returns with that lock still held, so Close must follow on
 * the same thread. Marks and bad identities are shared behind m_trialMutex, which is taken after
 * the task's lock where both are held. The task map has no lock of its own, so tasks are added
 * before Start.
 */
#include "skirmer/server/ServerSync.h"

#include <limits.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "skirmer/common/CipherKeys.h"
#include "skirmer/common/ThreadStack.h"
#include "skirmer/server/SyncBounds.h"
#include "zelk/application/doruvori/DoruvoriTime.h"
#include "zelk/base/Crc32.h"
#include "zelk/base/Registry.h"
#include "zelk/network/HttpRequest.h"
#include "zelk/network/Network.h"
#include "zelk/network/Uri.h"
#include "zelk/vfs/SafeWrite.h"
#include "zelk/vfs/Vfs.h"

#ifndef TARNWICK_SYNC_HOST
#define TARNWICK_SYNC_HOST ""
#endif

namespace {

const size_t DOWNLOAD_STACK_SIZE = Skirmer::ThreadStackSize(40960, 512 * 1024);
const uint32_t BACKUP_BLOCK = 1024;

int64_t SystemClock() { return Zelk::GetTime(); }

} // namespace

const char* const ServerSync::LAST_SYNC_TIME_KEY = "/skirmer/lastsynctime";
const char* const ServerSync::TRIAL_FILE = "save/synctrial.dat";

namespace {

void LogToStandardError(const char* line) { fprintf(stderr, "tarnwick: %s\n", line); }

// Longest record read back; it holds a line per downloaded file and per
// identity set aside.
const int32_t MAX_TRIAL_RECORD = 64 * 1024;
// Identities of copies set aside that the record keeps.
const size_t MAX_BAD = 64;

} // namespace

ServerSync::LogFn ServerSync::s_log = &LogToStandardError;

// Null arguments become empty strings. The backup name is built from m_localFile, which works
// because that member is declared, and so initialised, before m_backupFile.
ServerSync::SyncTask::SyncTask(const char* localFile, const char* remoteUrl, const char* fallbackFile)
    : m_localFile(localFile ? localFile : ""), m_backupFile(m_localFile + ".bkp"),
      m_remoteUrl(remoteUrl ? remoteUrl : ""), m_fallbackFile(fallbackFile ? fallbackFile : "")
{
}

ServerSync::ServerSync() : m_running(false), m_stopping(false), m_host(TARNWICK_SYNC_HOST), m_clock(&SystemClock)
{
    s_pInstance = this;
}

// The worker uses the tasks and mutexes of this object, so it has to be finished before any member
// is destroyed.
ServerSync::~ServerSync() { Join(); }

void ServerSync::AddTask(const std::string& name, const char* localFile, const char* remoteUrl,
                         const char* fallbackFile)
{
    if (m_tasks.count(name)) return;
    m_tasks.emplace(name, Zelk::SmartPtr<SyncTask>(new SyncTask(localFile, remoteUrl, fallbackFile)));
}

ServerSync::SyncTask* ServerSync::FindTask(const std::string& name) const
{
    auto it = m_tasks.find(name);
    return it == m_tasks.end() ? nullptr : it->second.Get();
}

void ServerSync::SetServerHost(const std::string& host)
{
    // The worker reads the host in Download while another thread may be setting it.
    std::lock_guard<std::mutex> lock(m_hostMutex);
    m_host = host;
}

std::string ServerSync::GetServerHost() const
{
    std::lock_guard<std::mutex> lock(m_hostMutex);
    return m_host;
}

bool ServerSync::IsSyncDue()
{
    if (!Zelk::g_registry) return false;
    int32_t last = 0;
    Zelk::g_registry->GetInt(LAST_SYNC_TIME_KEY, &last);
    int64_t now = m_clock();
    // The interval itself is not enough: with a last time of 1000, 29800 is not yet due and 29801
    // is.
    if (now - last <= SYNC_INTERVAL_SECONDS) return false;
    // The time is stored at the decision, not after a success, so a sync that fails also waits for
    // the next interval.
    Zelk::g_registry->SetInt(LAST_SYNC_TIME_KEY, static_cast<int32_t>(now));
    return true;
}

void ServerSync::Start()
{
    // Tested before IsSyncDue, because that call stores the time when it answers true and would
    // use up the interval with nothing started.
    if (m_tasks.empty() || m_running.load()) return;
    if (!IsSyncDue()) return;
    // A worker that has finished by itself has still to be joined, and its handle released, before
    // a new one takes its place.
    DisposeThread();

    m_stopping.store(false);
    // Set before the thread exists: a quick worker could otherwise clear the flag first, and a
    // later store here would leave it true with nothing running.
    m_running.store(true);
    std::unique_ptr<DownloadThread> thread(new DownloadThread());
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // pthread_attr_setstacksize refuses a size below PTHREAD_STACK_MIN, so the wanted size is
    // raised to it when needed.
    pthread_attr_setstacksize(&attributes, std::max<size_t>(DOWNLOAD_STACK_SIZE, PTHREAD_STACK_MIN));
    int failed = pthread_create(&thread->handle, &attributes, &ServerSync::DownloadEntry, this);
    pthread_attr_destroy(&attributes);
    if (failed) {
        m_running.store(false);
        return;
    }
    // The handle is kept only once the thread was created, so DisposeThread never joins one that
    // did not start.
    m_thread = std::move(thread);
}

void ServerSync::DisposeThread()
{
    if (!m_thread) return;
    if (!m_thread->joined) {
        m_thread->joined = true;
        pthread_join(m_thread->handle, nullptr);
    }
    m_thread.reset();
}

void ServerSync::Join()
{
    // The flag goes up before the wait so that the worker leaves its loop at the next task, and
    // down again afterwards so that a later SyncAll is not cut short.
    m_stopping.store(true);
    DisposeThread();
    m_stopping.store(false);
}

void* ServerSync::DownloadEntry(void* sync)
{
    ServerSync* self = static_cast<ServerSync*>(sync);
    Zelk::Network::Acquire();
    self->SyncAll();
    Zelk::Network::Unacquire();
    return nullptr;
}

bool ServerSync::SyncAll()
{
    bool written = false;
    // A task that fails does not end the walk; the stop flag is looked at between tasks only, so a
    // download under way is finished first.
    for (auto& entry : m_tasks) {
        if (m_stopping.load()) break;
        if (Download(*entry.second)) written = true;
    }
    m_running.store(false);
    return written;
}

bool ServerSync::Download(SyncTask& task)
{
    std::string url = task.m_remoteUrl;
    if (url.compare(0, 7, "http://") != 0) {
        std::string host = GetServerHost();
        if (host.empty()) return false;
        url = "http://" + host + url;
    }
    Zelk::Uri target(url.c_str());
    if (target.GetHost().empty()) return false;
    Zelk::SmartPtr<Zelk::HttpRequest> request(new Zelk::HttpRequest(target));
    request->Run();
    if (request->HasError()) return false;
    request->ReadBody();
    if (request->HasError()) return false;
    // An error page or a redirect is not data.
    int32_t status = request->GetStatusCode();
    if (status < 200 || status > 299) return false;
    int32_t length = request->GetContentLength();
    // The length is signed, so this test also keeps a negative one from becoming a huge size in
    // the casts below.
    if (length <= 0 || !request->GetBody()) return false;

    // Bytes once set aside are not taken again.
    if (IsKnownBad(Zelk::Sha256::Of(request->GetBody(), static_cast<size_t>(length)))) return false;
    // Taken only after the network work, so a slow request does not hold up readers; a reader
    // between Open and Close holds up this write instead.
    std::lock_guard<std::mutex> lock(task.m_mutex);
    // The backup must be made first, while the local file still holds the old copy.
    BackupFile(task);
    return Zelk::SafeWriteFile(task.m_localFile.c_str(), request->GetBody(), static_cast<uint32_t>(length));
}

void ServerSync::BackupFile(const std::string& name)
{
    SyncTask* task = FindTask(name);
    if (!task) return;
    BackupFile(*task);
}

void ServerSync::BackupFile(SyncTask& task)
{
    // Only a copy that deciphers replaces the backup: the backup is the last
    // well-formed download, still enciphered.
    Zelk::SmartPtr<Zelk::File> check(Zelk::Vfs::OpenEncrypted(task.m_localFile.c_str(), Skirmer::CipherKeys::SYNC_KEY));
    if (!check) return;
    check = nullptr;
    // The deciphering stream was only a probe; the bytes to copy are read through a plain one.
    Zelk::SmartPtr<Zelk::File> source(Zelk::Vfs::Open(task.m_localFile.c_str()));
    if (!source) return;
    std::vector<uint8_t> bytes;
    uint8_t block[BACKUP_BLOCK];
    for (;;) {
        int32_t got = source->Read(block, BACKUP_BLOCK);
        if (got <= 0) break;
        bytes.insert(bytes.end(), block, block + got);
        // A short block means the end: 2500 bytes come as 1024, 1024 and 452. A file of exactly
        // 2048 needs a third read, which returns nothing.
        if (static_cast<uint32_t>(got) < BACKUP_BLOCK) break;
    }
    // An empty result must not replace a good backup.
    if (bytes.empty()) return;
    Zelk::SafeWriteFile(task.m_backupFile.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool ServerSync::ReadStored(const std::string& file, std::vector<uint8_t>& bytes, bool* tooLarge)
{
    if (tooLarge) *tooLarge = false;
    Zelk::SmartPtr<Zelk::File> stream(Zelk::Vfs::Open(file.c_str()));
    if (!stream) return false;
    if (stream->Length() > Skirmer::SyncBounds::MAX_STORED) {
        // Lets the caller tell a file that is too big, which Open moves aside, from one that is
        // missing or unreadable, which it merely skips.
        if (tooLarge) *tooLarge = true;
        return false;
    }
    bytes.resize(stream->Length());
    // An empty file counts as read and leaves bytes empty.
    return bytes.empty() || stream->ReadExact(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool ServerSync::IsDownloadedCopy(const std::string& name, const std::string& file) const
{
    const SyncTask* task = FindTask(name);
    return task && (file == task->m_localFile || file == task->m_backupFile);
}

// The record, a line each: "use <sha-256> <path>" for a copy in use,
// "bad <sha-256>" for bytes set aside. Lines that do not read so are
// dropped. An earlier build wrote "trial <size> <crc-32> <path>" for a copy
// on trial and "served ..." for one that had served: a copy on trial is
// read as a mark left (it is matched by size and CRC-32, so a forged copy
// of the same size and checksum is set aside with it, the safe side);
// "served" means nothing now that every use is on trial.
void ServerSync::LoadTrials()
{
    if (m_trialsLoaded) return;
    // Set before the reading, so a record that is missing, too long or unreadable counts as empty
    // and is not tried again in this run.
    m_trialsLoaded = true;
    Zelk::SmartPtr<Zelk::File> stream(Zelk::Vfs::Open(TRIAL_FILE));
    if (!stream || stream->Length() > static_cast<uint32_t>(MAX_TRIAL_RECORD)) return;
    std::string text(stream->Length(), '\0');
    if (!text.empty() && !stream->ReadExact(&text[0], static_cast<uint32_t>(text.size()))) return;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string state, path;
        Mark mark;
        if (!(fields >> state)) continue;
        if (state == "use" || state == "bad") {
            std::string hex;
            if (!(fields >> hex) || !Zelk::Sha256::ParseHex(hex, mark.digest)) continue;
            if (state == "bad") {
                if (m_bad.size() < MAX_BAD) m_bad.push_back(mark.digest);
                continue;
            }
        } else if (state == "trial") {
            if (!(fields >> mark.size >> mark.crc)) continue;
            mark.legacy = true;
        } else {
            continue;
        }
        // The path is the rest of the line after the blanks, so a path with spaces survives;
        // reading it with >> would stop at the first one.
        fields >> std::ws;
        std::getline(fields, path);
        // A loaded mark has uses at 0, which sets it apart from one made in this run. When a path
        // appears twice, the later line wins.
        if (!path.empty()) m_marks[path] = mark;
    }
}

// Writes the whole record anew from memory. Marks in the older form go back in that form, since
// they have no digest to write; open use counts are not stored.
bool ServerSync::SaveTrials()
{
    std::string text;
    for (const auto& entry : m_marks) {
        const Mark& mark = entry.second;
        if (mark.legacy)
            text += "trial " + std::to_string(mark.size) + " " + std::to_string(mark.crc) + " " + entry.first + "\n";
        else
            text += "use " + Zelk::Sha256::Hex(mark.digest) + " " + entry.first + "\n";
    }
    for (const Digest& bad : m_bad) text += "bad " + Zelk::Sha256::Hex(bad) + "\n";
    return Zelk::SafeWriteFile(TRIAL_FILE, text.data(), static_cast<uint32_t>(text.size()));
}

bool ServerSync::IsKnownBad(const Digest& digest)
{
    std::lock_guard<std::mutex> lock(m_trialMutex);
    // The worker can get here before any reader has called Open, so the record may still have to
    // be loaded.
    LoadTrials();
    return std::find(m_bad.begin(), m_bad.end(), digest) != m_bad.end();
}

void ServerSync::SetAsideUnfinishedTrials()
{
    std::lock_guard<std::mutex> lock(m_trialMutex);
    if (m_trialsChecked) return;
    // A second pass would take the marks of uses now open in this run for leftovers, so this has
    // to run before the first BeginUse; Open sees to that.
    m_trialsChecked = true;
    LoadTrials();
    if (m_marks.empty()) return;
    // Every file of a task that holds bytes left in use goes, under whichever
    // name: a download may have turned the copy into the backup meanwhile. A
    // newer download in its place has not been used and stays.
    std::vector<std::string> files;
    for (const auto& entry : m_tasks)
        for (const std::string* file : {&entry.second->m_localFile, &entry.second->m_backupFile}) files.push_back(*file);
    for (const std::string& file : files) {
        std::vector<uint8_t> bytes;
        if (!ReadStored(file, bytes, nullptr)) continue;
        // Both identities are worked out, because a mark names its copy either by digest or by
        // size and CRC-32.
        const Digest digest = Zelk::Sha256::Of(bytes.data(), bytes.size());
        const uint32_t crc = Zelk::Crc32(bytes.data(), bytes.size());
        bool left = false;
        for (const auto& entry : m_marks)
            left = left || (entry.second.legacy ? entry.second.size == bytes.size() && entry.second.crc == crc
                                                : entry.second.digest == digest);
        if (!left) continue;
        const bool moved = Zelk::MoveAsideNumbered(file.c_str(), ".bad", KEPT_BAD_COPIES);
        if (moved && std::find(m_bad.begin(), m_bad.end(), digest) == m_bad.end()) m_bad.push_back(digest);
        // The newest identity is at the back, so a 65th pushes out the oldest at the front.
        if (m_bad.size() > MAX_BAD) m_bad.erase(m_bad.begin());
        const std::string line = file + (moved ? " set aside as " + file + ".bad" : " could not be set aside") +
                                 ": the game stopped while it was in use";
        s_log(line.c_str());
    }
    // The leftovers have been dealt with; without clearing and saving, the next start would look
    // for the same copies again.
    m_marks.clear();
    SaveTrials();
}

bool ServerSync::BeginUse(const std::string& file, const Digest& digest)
{
    std::lock_guard<std::mutex> lock(m_trialMutex);
    LoadTrials();
    auto found = m_marks.find(file);
    // The same bytes are already marked on disk by an open use of this run, so counting up is
    // enough and no write is needed.
    if (found != m_marks.end() && !found->second.legacy && found->second.digest == digest && found->second.uses > 0) {
        ++found->second.uses;
        return true;
    }
    const bool had = found != m_marks.end();
    // Kept so that a failed save can put the memory back as it was, in step with the record on
    // disk.
    const Mark previous = had ? found->second : Mark();
    Mark& mark = m_marks[file];
    mark = Mark();
    mark.digest = digest;
    mark.uses = 1;
    // The mark has to be on disk before the caller may use the copy, or a crash during the use
    // would leave no trace for the next start.
    if (SaveTrials()) return true;
    if (had) m_marks[file] = previous;
    else m_marks.erase(file);
    if (!m_trialFailureSaid) s_log((file + " not used: its use cannot be recorded").c_str());
    m_trialFailureSaid = true;
    return false;
}

// Takes one use off for each entry, so a path listed twice loses two. With two uses open, the
// first end leaves 1 and the mark stays; the second brings it to 0 and removes it.
void ServerSync::EndUses(const std::vector<std::string>& files)
{
    if (files.empty()) return;
    std::lock_guard<std::mutex> lock(m_trialMutex);
    bool changed = false;
    for (const std::string& file : files) {
        auto found = m_marks.find(file);
        // The mark can be gone already, as MoveAside erases it; the count is lowered only when a
        // mark was found.
        if (found == m_marks.end() || --found->second.uses > 0) continue;
        m_marks.erase(found);
        changed = true;
    }
    if (changed) SaveTrials();
}

namespace {

// The innermost open scope of each thread. Scopes form a chain through m_outer, so they must end
// in the reverse order of their making.
thread_local ServerSync::UseScope* t_scope = nullptr;

} // namespace

ServerSync::UseScope::UseScope() : m_outer(t_scope) { t_scope = this; }

ServerSync::UseScope::~UseScope()
{
    t_scope = m_outer;
    if (m_outer) {
        // An inner scope passes its files outwards instead of ending their uses. Repeated paths
        // are kept, since each entry stands for one counted use.
        m_outer->m_files.insert(m_outer->m_files.end(), m_files.begin(), m_files.end());
        return;
    }
    if (ServerSync* sync = ServerSync::s_pInstance) sync->EndUses(m_files);
}

bool ServerSync::MoveAside(const std::string& file, const Digest* digest)
{
    // When the move fails, neither the marks nor the bad list change.
    if (!Zelk::MoveAsideNumbered(file.c_str(), ".bad", KEPT_BAD_COPIES)) return false;
    std::lock_guard<std::mutex> trials(m_trialMutex);
    LoadTrials();
    bool changed = m_marks.erase(file) > 0;
    // The digest is null when the bytes were not read, as with a file that is too large; the file
    // is then moved without its identity being remembered.
    if (digest && std::find(m_bad.begin(), m_bad.end(), *digest) == m_bad.end()) {
        m_bad.push_back(*digest);
        if (m_bad.size() > MAX_BAD) m_bad.erase(m_bad.begin());
        changed = true;
    }
    if (changed) SaveTrials();
    return true;
}

bool ServerSync::CheckBounds(const std::string& name, const std::string& file, const Digest& digest,
                             Zelk::File& stream)
{
    // Checked once per run for each task and identity: the same bytes for
    // another task meet that task's bounds.
    const std::pair<std::string, Digest> checked(name, digest);
    {
        // Held only for the lookup: MoveAside below takes the same mutex, and a std::mutex cannot
        // be locked twice by one thread.
        std::lock_guard<std::mutex> lock(m_trialMutex);
        if (std::find(m_checked.begin(), m_checked.end(), checked) != m_checked.end()) return true;
    }
    std::string text(stream.Length(), '\0');
    std::string cause;
    if (!text.empty() && !stream.ReadExact(&text[0], static_cast<uint32_t>(text.size())))
        cause = "it cannot be read";
    // The check has read the stream to its end, and the reader is to get it from the start.
    stream.Seek(0, SEEK_SET);
    if (cause.empty()) cause = Skirmer::SyncBounds::Check(name, text);
    if (cause.empty()) {
        std::lock_guard<std::mutex> lock(m_trialMutex);
        // Only a pass is remembered, so a copy that failed and could not be moved is checked again
        // at the next Open.
        m_checked.push_back(checked);
        return true;
    }
    const bool moved = MoveAside(file, &digest);
    s_log((file + (moved ? " set aside as " + file + ".bad: " : " not used: ") + cause).c_str());
    return false;
}

Zelk::SmartPtr<Zelk::File> ServerSync::Open(const std::string& name) { return Open(name, nullptr); }

Zelk::SmartPtr<Zelk::File> ServerSync::Open(const std::string& name, std::string* openedFile)
{
    if (openedFile) openedFile->clear();
    SyncTask* task = FindTask(name);
    if (!task) return Zelk::SmartPtr<Zelk::File>();
    // Comes before the task's lock and before this call adds a mark of its own.
    SetAsideUnfinishedTrials();
    // Locked by hand because the lock outlives this function when a downloaded copy is returned.
    // The calling thread must not already hold this task open.
    task->m_mutex.lock();
    for (const std::string* copy : {&task->m_localFile, &task->m_backupFile}) {
        std::vector<uint8_t> stored;
        bool tooLarge = false;
        if (!ReadStored(*copy, stored, &tooLarge)) {
            if (tooLarge) {
                const bool moved = MoveAside(*copy, nullptr);
                s_log((*copy + (moved ? " set aside as " + *copy + ".bad: " : " not used: ") + "it holds more than " +
                       std::to_string(Skirmer::SyncBounds::MAX_STORED) + " bytes")
                          .c_str());
            }
            continue;
        }
        // The stored bytes serve for the identity and this stream for the reader. A copy that does
        // not open this way is skipped and stays where it is.
        Zelk::SmartPtr<Zelk::File> stream(Zelk::Vfs::OpenEncrypted(copy->c_str(), Skirmer::CipherKeys::SYNC_KEY));
        if (!stream) continue;
        const Digest digest = Zelk::Sha256::Of(stored.data(), stored.size());
        // The bounds come first, so a refused copy is never marked in use; when either step fails,
        // the loop goes on to the backup.
        if (!CheckBounds(name, *copy, digest, *stream) || !BeginUse(*copy, digest)) continue;
        // Tells Close that this thread owns the lock, and which file's use it has to end.
        task->m_holder.store(std::this_thread::get_id());
        task->m_heldFile = *copy;
        if (openedFile) *openedFile = *copy;
        return stream;
    }
    Zelk::SmartPtr<Zelk::File> fallback(Zelk::Vfs::Open(task->m_fallbackFile.c_str()));
    // The built-in file is not replaced by downloads, so it is read without the lock; no holder is
    // set and no use is recorded.
    task->m_mutex.unlock();
    if (fallback && openedFile) *openedFile = task->m_fallbackFile;
    return fallback;
}

bool ServerSync::SetAside(const std::string& name, const std::string& file)
{
    SyncTask* task = FindTask(name);
    if (!task || (file != task->m_localFile && file != task->m_backupFile)) return false;
    // Takes the lock that Open leaves held, so a thread still between Open and Close would block
    // on itself here.
    std::lock_guard<std::mutex> lock(task->m_mutex);
    std::vector<uint8_t> stored;
    Digest digest{};
    const bool identified = ReadStored(file, stored, nullptr);
    if (identified) digest = Zelk::Sha256::Of(stored.data(), stored.size());
    return MoveAside(file, identified ? &digest : nullptr);
}

void ServerSync::Close(const std::string& name, Zelk::SmartPtr<Zelk::File>& stream)
{
    SyncTask* task = FindTask(name);
    if (!task) return;
    // The caller's reference goes before the lock does, so that a waiting download does not
    // replace a file still held open through it.
    stream = nullptr;
    // After a fallback read the lock is already free; another reader's lock
    // is not this caller's to release.
    if (task->m_holder.load() != std::this_thread::get_id()) return;
    // Copied while the lock is held, since the next reader may overwrite m_heldFile as soon as it
    // is free.
    const std::string file = task->m_heldFile;
    // Cleared before unlocking; done afterwards, it could wipe out the id of the next reader.
    task->m_holder.store(std::thread::id());
    task->m_mutex.unlock();
    // Within a scope the reader goes on using what it read.
    if (t_scope) t_scope->m_files.push_back(file);
    else EndUses({file});
}
