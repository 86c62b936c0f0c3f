#include "skirmer/server/ServerSync.h"

#include <limits.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "skirmer/common/CipherKeys.h"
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

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SYNC_STACK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SYNC_STACK_SANITIZED 1
#endif
#endif

#ifdef SYNC_STACK_SANITIZED
// Sanitizers make every frame several times larger.
const size_t DOWNLOAD_STACK_SIZE = 512 * 1024;
#else
const size_t DOWNLOAD_STACK_SIZE = 40960;
#endif
const uint32_t BACKUP_BLOCK = 1024;

int64_t SystemClock() { return Zelk::GetTime(); }

} // namespace

const char* const ServerSync::LAST_SYNC_TIME_KEY = "/skirmer/lastsynctime";
const char* const ServerSync::TRIAL_FILE = "save/synctrial.dat";

namespace {

void LogToStandardError(const char* line) { fprintf(stderr, "tarnwick: %s\n", line); }

// Longest record read back; it holds a line per downloaded file.
const int32_t MAX_TRIAL_RECORD = 64 * 1024;

} // namespace

ServerSync::LogFn ServerSync::s_log = &LogToStandardError;

ServerSync::SyncTask::SyncTask(const char* localFile, const char* remoteUrl, const char* fallbackFile)
    : m_localFile(localFile ? localFile : ""), m_backupFile(m_localFile + ".bkp"),
      m_remoteUrl(remoteUrl ? remoteUrl : ""), m_fallbackFile(fallbackFile ? fallbackFile : "")
{
}

ServerSync::ServerSync() : m_running(false), m_stopping(false), m_host(TARNWICK_SYNC_HOST), m_clock(&SystemClock)
{
    s_pInstance = this;
}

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
    if (now - last <= SYNC_INTERVAL_SECONDS) return false;
    Zelk::g_registry->SetInt(LAST_SYNC_TIME_KEY, static_cast<int32_t>(now));
    return true;
}

void ServerSync::Start()
{
    if (m_tasks.empty() || m_running.load()) return;
    if (!IsSyncDue()) return;
    DisposeThread();

    m_stopping.store(false);
    m_running.store(true);
    std::unique_ptr<DownloadThread> thread(new DownloadThread());
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, std::max<size_t>(DOWNLOAD_STACK_SIZE, PTHREAD_STACK_MIN));
    int failed = pthread_create(&thread->handle, &attributes, &ServerSync::DownloadEntry, this);
    pthread_attr_destroy(&attributes);
    if (failed) {
        m_running.store(false);
        return;
    }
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
    if (length <= 0 || !request->GetBody()) return false;

    std::lock_guard<std::mutex> lock(task.m_mutex);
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
    Zelk::SmartPtr<Zelk::File> source(Zelk::Vfs::Open(task.m_localFile.c_str()));
    if (!source) return;
    std::vector<uint8_t> bytes;
    uint8_t block[BACKUP_BLOCK];
    for (;;) {
        int32_t got = source->Read(block, BACKUP_BLOCK);
        if (got <= 0) break;
        bytes.insert(bytes.end(), block, block + got);
        if (static_cast<uint32_t>(got) < BACKUP_BLOCK) break;
    }
    if (bytes.empty()) return;
    Zelk::SafeWriteFile(task.m_backupFile.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool ServerSync::Identify(const std::string& file, Trial& identity)
{
    Zelk::SmartPtr<Zelk::File> stream(Zelk::Vfs::Open(file.c_str()));
    if (!stream) return false;
    std::vector<uint8_t> bytes(stream->Length());
    if (!bytes.empty() && !stream->ReadExact(bytes.data(), static_cast<uint32_t>(bytes.size()))) return false;
    identity.size = static_cast<uint32_t>(bytes.size());
    identity.checksum = Zelk::Crc32(bytes.data(), bytes.size());
    return true;
}

bool ServerSync::IsDownloadedCopy(const std::string& name, const std::string& file) const
{
    const SyncTask* task = FindTask(name);
    return task && (file == task->m_localFile || file == task->m_backupFile);
}

bool ServerSync::IsTaskFile(const std::string& file) const
{
    for (const auto& entry : m_tasks)
        if (file == entry.second->m_localFile || file == entry.second->m_backupFile) return true;
    return false;
}

// One line per copy: "trial" or "served", its size, its checksum and its
// path. Lines that do not read so are dropped.
void ServerSync::LoadTrials()
{
    if (m_trialsLoaded) return;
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
        Trial trial;
        if (!(fields >> state >> trial.size >> trial.checksum) || (state != "trial" && state != "served")) continue;
        fields >> std::ws;
        std::getline(fields, path);
        if (path.empty()) continue;
        trial.served = state == "served";
        m_trials[path] = trial;
    }
}

bool ServerSync::SaveTrials()
{
    std::string text;
    for (const auto& entry : m_trials)
        text += std::string(entry.second.served ? "served " : "trial ") + std::to_string(entry.second.size) + " " +
                std::to_string(entry.second.checksum) + " " + entry.first + "\n";
    return Zelk::SafeWriteFile(TRIAL_FILE, text.data(), static_cast<uint32_t>(text.size()));
}

void ServerSync::SetAsideUnfinishedTrials()
{
    std::lock_guard<std::mutex> lock(m_trialMutex);
    if (m_trialsChecked) return;
    m_trialsChecked = true;
    LoadTrials();
    bool changed = false;
    for (auto it = m_trials.begin(); it != m_trials.end();) {
        if (it->second.served) {
            ++it;
            continue;
        }
        // Only a file of a task, and only the very copy that was on trial:
        // a newer download in its place has not been tried yet.
        Trial now;
        const std::string file = it->first;
        if (IsTaskFile(file) && Identify(file, now) && now.size == it->second.size &&
            now.checksum == it->second.checksum) {
            const bool moved = Zelk::MoveAsideNumbered(file.c_str(), ".bad", KEPT_BAD_COPIES);
            const std::string line = file + (moved ? " set aside as " + file + ".bad" : " could not be set aside") +
                                     ": the game stopped while it was in use for the first time";
            s_log(line.c_str());
        }
        it = m_trials.erase(it);
        changed = true;
    }
    if (changed) SaveTrials();
}

bool ServerSync::BeginTrial(const std::string& file)
{
    Trial identity;
    if (!Identify(file, identity)) return false;
    std::lock_guard<std::mutex> lock(m_trialMutex);
    LoadTrials();
    auto same = [&identity](const Trial& trial) {
        return trial.size == identity.size && trial.checksum == identity.checksum;
    };
    auto found = m_trials.find(file);
    // Recorded already: it has served, or it is on trial in this very run
    // (what an earlier run left on trial is gone by now).
    if (found != m_trials.end() && same(found->second)) return true;
    // The same bytes that served under another name (a backup made of a
    // copy that served) need no trial either.
    bool served = false;
    for (const auto& other : m_trials) served = served || (other.second.served && same(other.second));
    const bool had = found != m_trials.end();
    const Trial previous = had ? found->second : Trial();
    Trial& entry = m_trials[file];
    entry = identity;
    entry.served = served;
    if (SaveTrials()) return true;
    if (had) m_trials[file] = previous;
    else m_trials.erase(file);
    if (!m_trialFailureSaid) s_log((file + " not used: its first use cannot be recorded").c_str());
    m_trialFailureSaid = true;
    return false;
}

void ServerSync::EndTrials()
{
    std::lock_guard<std::mutex> lock(m_trialMutex);
    bool changed = false;
    for (auto& entry : m_trials) {
        changed = changed || !entry.second.served;
        entry.second.served = true;
    }
    if (changed) SaveTrials();
}

Zelk::SmartPtr<Zelk::File> ServerSync::Open(const std::string& name) { return Open(name, nullptr); }

Zelk::SmartPtr<Zelk::File> ServerSync::Open(const std::string& name, std::string* openedFile)
{
    if (openedFile) openedFile->clear();
    SyncTask* task = FindTask(name);
    if (!task) return Zelk::SmartPtr<Zelk::File>();
    SetAsideUnfinishedTrials();
    task->m_mutex.lock();
    for (const std::string* copy : {&task->m_localFile, &task->m_backupFile}) {
        Zelk::SmartPtr<Zelk::File> stream(Zelk::Vfs::OpenEncrypted(copy->c_str(), Skirmer::CipherKeys::SYNC_KEY));
        if (stream && BeginTrial(*copy)) {
            task->m_holder.store(std::this_thread::get_id());
            if (openedFile) *openedFile = *copy;
            return stream;
        }
    }
    Zelk::SmartPtr<Zelk::File> fallback(Zelk::Vfs::Open(task->m_fallbackFile.c_str()));
    task->m_mutex.unlock();
    if (fallback && openedFile) *openedFile = task->m_fallbackFile;
    return fallback;
}

bool ServerSync::SetAside(const std::string& name, const std::string& file)
{
    SyncTask* task = FindTask(name);
    if (!task || (file != task->m_localFile && file != task->m_backupFile)) return false;
    std::lock_guard<std::mutex> lock(task->m_mutex);
    if (!Zelk::MoveAsideNumbered(file.c_str(), ".bad", KEPT_BAD_COPIES)) return false;
    std::lock_guard<std::mutex> trials(m_trialMutex);
    if (m_trials.erase(file)) SaveTrials();
    return true;
}

void ServerSync::Close(const std::string& name, Zelk::SmartPtr<Zelk::File>& stream)
{
    SyncTask* task = FindTask(name);
    if (!task) return;
    stream = nullptr;
    // After a fallback read the lock is already free; another reader's lock
    // is not this caller's to release.
    if (task->m_holder.load() == std::this_thread::get_id()) {
        task->m_holder.store(std::thread::id());
        task->m_mutex.unlock();
    }
}
