#pragma once
// Copies of updatable game data (tuning, the creature script, the published
// version) downloaded from the data server into save storage, at most once
// every eight hours, on a thread of its own. Readers ask for the best copy by
// task name: the downloaded file, else its backup, else the built-in file,
// and read it between Open and Close under the task's lock, so a download
// never replaces a file that is being read.
//
// The data server's host is a setting, empty by default: with no host there
// is no network traffic at all. Only complete 2xx bodies are written, and
// through a temporary sibling, so a failed, truncated or refused download
// leaves the old copy and its backup as they were.
//
// Every use of a downloaded copy is on trial: before Open hands a copy out
// it records on disk that the copy (told by the SHA-256 of its stored
// bytes) is in use, and the record is cleared when the use ends: at Close,
// or, when the reader keeps using what it read (the creature script, a
// level load), at the end of its UseScope. A start that finds a copy still
// marked in use is one the program died or was killed with, whatever the
// cause and however often the copy served before: every file of a task with
// those bytes is moved aside to ".bad" with one line, and the next copy in
// line (the backup or the built-in file) is read instead. Bytes once set
// aside are not written again by a later download. Any crash or stall,
// foreseen or not, thus costs one start at most.
//
// Before a copy is used at all it must keep its data set's bounds (size,
// nesting, records, the range of every value; SyncBounds): one outside
// them is set aside before anything of it is applied.
#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "pellux/patterns/Singleton.h"
#include "zelk/base/IOStream.h"
#include "zelk/base/RefCounter.h"
#include "zelk/base/Sha256.h"

class ServerSync : public Pellux::Patterns::Singleton<ServerSync, Pellux::Patterns::LazyCreation> {
public:
    class SyncTask : public Zelk::RefCounter {
    public:
        SyncTask(const char* localFile, const char* remoteUrl, const char* fallbackFile);

        std::string m_localFile;
        std::string m_backupFile;
        std::string m_remoteUrl;
        std::string m_fallbackFile;
        std::mutex m_mutex;
        // The reader thread to which Open handed a downloaded copy or a
        // backup, leaving the lock held until its Close, and that copy.
        std::atomic<std::thread::id> m_holder;
        std::string m_heldFile;
    };

    // While a scope is open on a thread, the downloaded copies that thread
    // reads stay marked in use after their Close, until the outermost scope
    // ends: the reader goes on running or applying what it read. Scopes
    // nest; they belong to the thread that made them.
    class UseScope {
    public:
        UseScope();
        ~UseScope();
        UseScope(const UseScope&) = delete;
        UseScope& operator=(const UseScope&) = delete;

    private:
        friend class ServerSync;
        UseScope* m_outer;
        std::vector<std::string> m_files;
    };

    // Seconds since 1970; tests replace it.
    typedef int64_t (*Clock)();

    static const int32_t SYNC_INTERVAL_SECONDS = 28800;
    static const char* const LAST_SYNC_TIME_KEY;

    ServerSync();
    // Stops and joins a running download, then releases the tasks.
    ~ServerSync() override;

    // Backup = localFile + ".bkp". A name already registered keeps its task.
    // remoteUrl is a full http URL or a path on the data server's host.
    void AddTask(const std::string& name, const char* localFile, const char* remoteUrl, const char* fallbackFile);
    // Starts a download thread when tasks exist, none is running and the
    // last download decision is more than eight hours old.
    void Start();
    // The eight-hour test; stores the current time when it answers true.
    bool IsSyncDue();
    static void* DownloadEntry(void* sync);
    // Downloads every task in name order; true when a file was written.
    bool SyncAll();
    // Copies a well-formed local copy over the task's backup.
    void BackupFile(const std::string& name);
    // The best copy; empty when none opens. A downloaded copy or backup
    // comes with the task's lock held until Close.
    Zelk::SmartPtr<Zelk::File> Open(const std::string& name);
    // The same; openedFile receives the path of the copy that opened.
    Zelk::SmartPtr<Zelk::File> Open(const std::string& name, std::string* openedFile);
    void Close(const std::string& name, Zelk::SmartPtr<Zelk::File>& stream);

    // Moves a downloaded copy or backup of the task that turned out unusable
    // to its name + ".bad" (then ".bad.1" and on, the oldest of
    // KEPT_BAD_COPIES giving way), so that it is not read again; the
    // built-in file is never moved. True when file is no longer read for the task. Call
    // it outside Open and Close.
    bool SetAside(const std::string& name, const std::string& file);
    static const int KEPT_BAD_COPIES = 5;

    // True when file is the task's downloaded copy or its backup, not the
    // built-in file.
    bool IsDownloadedCopy(const std::string& name, const std::string& file) const;
    // Moves every downloaded copy an earlier run left marked in use aside,
    // one line each. Runs once, by the first Open at the latest; call it at
    // start-up once the tasks are added.
    void SetAsideUnfinishedTrials();
    // The record of copies in use and of bytes set aside.
    static const char* const TRIAL_FILE;
    // Receives the lines about copies set aside; standard error by default.
    typedef void (*LogFn)(const char* line);
    static LogFn s_log;

    // "host" or "host:port" of the data server; empty: never download.
    void SetServerHost(const std::string& host);
    std::string GetServerHost() const;
    void SetClock(Clock clock) { m_clock = clock; }
    bool IsRunning() const { return m_running.load(); }
    // Asks a running download to skip its remaining tasks and waits for it;
    // a request in progress ends within its time-outs.
    void Join();

private:
    SyncTask* FindTask(const std::string& name) const;
    bool Download(SyncTask& task);
    void BackupFile(SyncTask& task);
    void DisposeThread();

    typedef Zelk::Sha256::Digest Digest;
    // A copy marked in use: its identity (a record from an earlier build
    // names it by size and CRC-32 instead) and the uses open in this run.
    struct Mark {
        Digest digest{};
        bool legacy = false;
        uint32_t size = 0;
        uint32_t crc = 0;
        int uses = 0;
    };
    // A file's stored bytes, or false when it cannot be read; a file over
    // the stored-size bound is not read (tooLarge).
    static bool ReadStored(const std::string& file, std::vector<uint8_t>& bytes, bool* tooLarge);
    // Reads the record once; m_trialMutex held.
    void LoadTrials();
    bool SaveTrials();
    // Marks the copy in use (durably when it was not yet); false when that
    // cannot be recorded, and the copy is then not to be used.
    bool BeginUse(const std::string& file, const Digest& digest);
    // Ends uses of copies; the record is written once.
    void EndUses(const std::vector<std::string>& files);
    // Moves a task's file aside and remembers its bytes as bad; the task's
    // lock is the caller's.
    bool MoveAside(const std::string& file, const Digest* digest);
    bool IsKnownBad(const Digest& digest);
    // The task's downloaded copy, checked against its data set's bounds
    // once per run and per identity; false (and set aside) when outside.
    bool CheckBounds(const std::string& name, const std::string& file, const Digest& digest,
                     Zelk::File& stream);

    std::map<std::string, Zelk::SmartPtr<SyncTask>> m_tasks;
    std::mutex m_trialMutex;
    bool m_trialsLoaded = false;
    bool m_trialsChecked = false;
    bool m_trialFailureSaid = false;
    std::map<std::string, Mark> m_marks;
    // Identities of copies set aside, newest last, at most MAX_BAD kept.
    std::vector<Digest> m_bad;
    std::vector<std::pair<std::string, Digest>> m_checked;
    std::atomic<bool> m_running;
    std::atomic<bool> m_stopping;
    struct DownloadThread {
        pthread_t handle;
        bool joined = false;
    };
    std::unique_ptr<DownloadThread> m_thread;
    mutable std::mutex m_hostMutex;
    std::string m_host;
    Clock m_clock;
};
