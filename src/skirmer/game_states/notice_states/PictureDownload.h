#pragma once
// Fetches the friends' profile pictures on a thread of its own into save
// storage, one file per picture address ("save/fb-<CRC in hex>"), so that a
// picture is fetched once. The main thread polls TakeDone and builds its
// rows from the cached files afterwards.
//
// Stopping never waits for the network: the request in progress is
// cancelled and the thread ends on its own.
//
// The addresses come from the social network, so they are outside input:
// only plain http to a host on the allow-list is asked, replies are capped,
// and only a 2xx body the image loader recognises is stored, written under
// a temporary name and renamed into place.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zelk_ext/network/FaceBook.h"

namespace Zelk {
class Uri;
}

namespace Skirmer {

class PictureDownload {
public:
    // Registry key of the allow-list: host names or "host:port", separated
    // by commas or spaces; a name without a port allows every port. Empty
    // or missing: no picture is fetched.
    static const char* const HOSTS_KEY;
    static const char* const CACHE_PREFIX; // "save/fb-"

    struct Settings {
        // Header lines and the body each stay below this many bytes.
        uint32_t maxBytes = 1024 * 1024;
        // The whole of one request, connecting included.
        uint32_t timeoutMs = 20000;
        // The thread's stack (raised under the sanitizers, whose frames are
        // larger).
        size_t stackBytes = DefaultStack();
    };

    PictureDownload();
    // Stops a running download (it ends on its own thread).
    ~PictureDownload();
    PictureDownload(const PictureDownload&) = delete;
    PictureDownload& operator=(const PictureDownload&) = delete;

    // Replaces the list and starts a download over it. A download still
    // running is stopped as Stop does: the new list supersedes it. When the
    // thread cannot start, the download counts as ended at once: the rows
    // then show placeholders.
    void Start(const std::vector<FaceBook::Friend>& friends);
    // Ends a running download without waiting for it: the request in
    // progress is cancelled (its connection shut down), nothing more is
    // fetched or stored, it never reports done, and its thread finishes on
    // its own and is joined later. A download that had already gone through
    // its list keeps its done for the next TakeDone.
    void Stop();
    // True once after a download went through its whole list.
    bool TakeDone();
    // A download was started and its thread is not yet known to be joined.
    bool HasThread() const;

    const std::vector<FaceBook::Friend>& GetFriends() const { return m_friends; }
    void SetSettings(const Settings& settings) { m_settings = settings; }

    // Joins the threads of stopped downloads that have finished; never
    // waits. Start, Stop and TakeDone do it too.
    static void JoinFinished();
    // Waits for every stopped download's thread to end and joins it. Their
    // requests are cancelled, so this is short; it is for shut-down (before
    // the file system goes) and for tests.
    static void JoinStopped();
    // Download threads that have not ended yet, stopped ones included.
    static int RunningThreads();

    // The cache file of a picture address.
    static std::string GetPictureCacheName(const std::string& url);
    // Whether an address may be fetched under an allow-list text.
    static bool IsAllowed(const Zelk::Uri& uri, const std::string& allowList);
    static size_t DefaultStack();

private:
    // One download: everything its thread reads, so that the thread never
    // touches this object, which may be gone before the thread ends.
    struct Job;
    struct StoppedJobs;
    static StoppedJobs& Stopped();

    static void* DownloadEntry(void* job);
    static void DownloadPictures(Job& job);
    static void Fetch(Job& job, const std::string& url, const std::string& cacheName);
    // Stops the current job and hands it to the stopped list.
    void Retire();

    std::unique_ptr<Job> m_job;
    std::vector<FaceBook::Friend> m_friends;
    Settings m_settings;
};

} // namespace Skirmer
