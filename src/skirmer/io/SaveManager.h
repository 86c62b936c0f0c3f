#pragma once
// Moves the saved registry branches between the registry and enciphered save
// files, and loads the configuration from the synchronised data.
//
// | branch       | save file          | defaults                               | version key             | current |
// | "/settings"  | save/settings.xml  | data/save/settings_defaults.xml        | /settings/versionSettings | 2     |
// | "/progress"  | save/progress.xml  | data-premium/save/progress_defaults.xml | /progress/version       | 2       |
// | "/missions"  | save/missions.xml  | data/save/missions_defaults.xml        | /missions/version       | 2       |
// | "/gifts"     | save/gifts.xml     | data/save/gifts_defaults.xml           | /gifts/version          | 1       |
//
// Saves go through a temporary sibling that is renamed over the old file.
// Each save's document is sealed with its SHA-256 (SaveSeal). A save file is
// judged whole before any of it is loaded: one that does not decipher or
// parse, whose seal does not match, that names another branch or is newer
// than this build understands is refused, and nothing of it reaches the
// registry. It is moved aside to "<file>.bad" (then "<file>.bad.1" and on,
// the oldest dropped beyond MAX_BAD_FILES) before the defaults are written,
// never overwritten; so is a save file over MAX_SAVE_FILE bytes or anything
// that is not a regular file in a save file's place. Before a branch is
// loaded, the temporaries of interrupted saves of its file are settled: a
// complete one newer than the file takes its place, the others are removed.
// When a file cannot be moved aside, nothing is written over it for the rest
// of the run. A save whose seal cannot be checked (the crypto library fails
// to make the digest) may be whole: it is neither set aside nor loaded, no
// defaults take its place, nothing is written over it for the rest of the
// run, and the game is to end (HasUncheckedSave). Every operation
// serialises with the others, so the main thread's and the loader thread's
// loads never run into each other.
//
// A branch whose save fails (a full or read-only folder, a seal the crypto
// library cannot make for the moment) is owed: every later save, of any
// branch, writes it again; so does a retry of its own every RETRY_MS on a
// thread of its own while anything owed may be written
// (a file that could not be moved aside may not), and SaveOwed at the
// game's orderly end, until it reaches the disk. A save folder made again
// under the game holds nothing of what was saved before: every branch saved
// or loaded in this run is owed there. From the first failure until nothing
// is owed any more the saves are failing; the game tells the player once
// for each such spell, and why (TakeFailureNotice).
//
// What a branch's save writes is taken from the registry by the caller of
// the save, at a point where the game's state is whole; the retry thread
// writes those documents as they were taken, never reading the registry.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <pthread.h>
#include <set>
#include <string>
#include <vector>

#include "pellux/patterns/Singleton.h"
#include "zelk/vfs/SafeWrite.h"

namespace Skirmer {
namespace Io {

class SaveManager : public Pellux::Patterns::Singleton<SaveManager, Pellux::Patterns::ExplicitCreation> {
public:
    // Save files are a few kilobytes; a larger one is treated as damaged.
    static const uint32_t MAX_SAVE_FILE = 4 * 1024 * 1024;
    // Unusable save files kept for each save file.
    static const int MAX_BAD_FILES = 5;

    // How often owed saves are tried again on their own.
    static const int RETRY_MS = 2000;

    // Why the saves of a spell of failures fail, as the player is told.
    enum Failure {
        FAILURE_NONE,
        FAILURE_NO_ROOM,      // the disk is full
        FAILURE_READ_ONLY,    // the folder refuses writes
        FAILURE_FOLDER_TAKEN, // something else has taken the save folder's place
        FAILURE_IN_THE_WAY,   // an unusable save file could not be moved aside
        FAILURE_OTHER,        // any other error of the disk
    };

    SaveManager();
    // Ends the retries first.
    ~SaveManager() override;

    void SetSaveEnabled(bool enabled) { m_saveEnabled = enabled; }
    bool IsSaveEnabled() const { return m_saveEnabled; }

    // The branch's document, sealed, enciphered into file, as every save of
    // the branch (owed when it fails); false when the branch does not exist,
    // file is not its save file, or the write fails. Ignores the enabled flag.
    bool Save(const char* file, const char* branch);
    bool SaveSettings();
    bool SaveGifts();
    // Write version 2 first; nothing at all while saving is disabled.
    void SaveMissions();
    void SaveProgress();
    // SaveProgress, true only when the branch reached the disk: what must
    // not be done before the progress holding it is safe waits for this.
    bool CommitProgress();

    // Writes every owed branch; true when none is owed afterwards.
    bool SaveOwed();
    // The number of branches owed.
    int OwedCount();
    // Why the branches owed are not written, in words for a message ("the
    // disk is full"); empty when none is owed.
    std::string OwedFailureText();
    // True once for each spell of failing saves, when it begins: the
    // player is to be told that progress is not being kept, and failure
    // (when given) why.
    bool TakeFailureNotice(Failure* failure = nullptr);
    // Ends the retries of owed saves for good, waiting for one under way;
    // the saves that follow (the game's last ones) are tried only at once.
    void StopRetries();

    // Enciphered first, then plain; true when either loaded.
    bool Load(const char* file);
    bool Load(const char* file, bool notify, const char* targetPath);

    // True only when the save file was kept; otherwise the defaults are
    // loaded (and saved when enabled), unless the save could not be checked:
    // then nothing is loaded or saved.
    bool LoadSettings();
    bool LoadProgress();
    bool LoadMissions();
    bool LoadGifts();
    // Loads "/configuration" from the synchronised configuration, then the
    // built-in file over a version 2 or older; the result is the first load's.
    bool LoadConfiguration();
    // Loads the downloaded version document into "/app-version"; false when
    // nothing was downloaded.
    bool LoadAppVersion();

    // A save file could not be checked this run, so the game must not go
    // on: problem then holds the message naming the first such file and why.
    // Read each frame, without waiting for a load under way.
    bool HasUncheckedSave(std::string* problem = nullptr);

    bool ResetSettings();
    bool ResetGifts();
    void ResetMissions();
    void ResetProgress();

    // One saved branch: its path, files and version rule.
    struct Branch;

private:
    struct SaveDocument;
    static SaveDocument ReadSave(const Branch& branch, const char* file);
    static Zelk::TemporaryVerdict CompleteSave(const char* tempPath, void* branch);

    // What the save folder is to hold of a branch.
    struct Written {
        // As the registry wrote it, sealed at each write; empty when none
        // was taken.
        std::string document;
        unsigned generation = 0; // of the save folder it was last written to
        int error = 0;           // why its last write failed
    };

    bool LoadBranch(const Branch& branch);
    bool SaveBranch(const Branch& branch);
    // Takes the branch's document from the registry and writes it.
    bool WriteBranch(const Branch& branch);
    // One write of the branch's document; a failed one leaves the branch
    // owed, a kept one settles it.
    bool WriteDocument(const Branch& branch);
    // fresh: the owed branches' documents are taken anew from the registry
    // first (at a save point of the game), else written as they were taken.
    void RetryOwed(const Branch* except, bool fresh);
    // Every branch whose document is not in the save folder there now (made
    // again since it was written) is owed.
    void OweWhatTheFolderLacks();
    // Whether an owed branch may still be written this run.
    bool RetriesCanWrite() const;
    void StartRetries();
    static void* RetryEntry(void* saves);
    void RetryLoop();
    static const Branch* FindBranch(const char* file, const char* branch);
    bool LoadLocked(const char* file, bool notify, const char* targetPath);
    bool LoadSynchronised(const char* taskName, const char* branch, bool* hadStream);

    // Moves an unusable save file aside; false (and the file protected from
    // then on) when it cannot be moved.
    bool SetAside(const char* file);
    // Leaves a save whose seal could not be checked as it is for the run;
    // interrupted: it was a temporary of it that could not be checked.
    void LeaveUnchecked(const Branch& branch, bool interrupted);

    std::atomic<bool> m_saveEnabled;
    std::recursive_mutex m_mutex;
    // Save files whose seal could not be checked: neither read nor written
    // again this run; the first one's message.
    std::set<std::string> m_uncheckedFiles;
    std::string m_uncheckedProblem;
    std::atomic<bool> m_unchecked;
    // Save files that could not be moved aside: never written this run.
    std::set<std::string> m_protected;
    std::map<const Branch*, Written> m_written;
    // Branches owed, in the order they became owed.
    std::vector<const Branch*> m_owed;
    // A save failed since nothing was last owed: a spell of failures.
    bool m_failing;
    // A spell of failures began and the player has not been told yet; read
    // each frame without waiting for a load that holds the lock.
    std::atomic<bool> m_failureNoticeDue;
    std::atomic<int> m_failure;
    // The retry thread: running, to be joined, and asked to end.
    bool m_retrying;
    bool m_retryJoinable;
    bool m_retriesEnded;
    std::atomic<bool> m_stopRetries;
    pthread_t m_retryThread;
};

} // namespace Io
} // namespace Skirmer
