#pragma once
// Fetches the friends' profile pictures on a thread of its own into save
// storage, one file per picture address ("save/fb-<CRC in hex>"), so that a
// picture is fetched once. The main thread polls TakeDone and builds its
// rows from the cached files afterwards.
//
// The addresses come from the social network, so they are outside input:
// only plain http to a host on the allow-list is asked, replies are capped,
// and only a 2xx body the image loader recognises is stored, written under
// a temporary name and renamed into place.
#include <atomic>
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
    ~PictureDownload();
    PictureDownload(const PictureDownload&) = delete;
    PictureDownload& operator=(const PictureDownload&) = delete;

    // Waits for a running download to end (it finishes its list), replaces
    // the list and starts over it. When the thread cannot start, the
    // download counts as ended at once: the rows then show placeholders.
    void Start(const std::vector<FaceBook::Friend>& friends);
    // Asks a running download to end after its current picture and waits
    // for it; it then does not report done.
    void Stop();
    // True once after a download went through its whole list.
    bool TakeDone();
    bool HasThread() const { return m_thread != nullptr; }

    const std::vector<FaceBook::Friend>& GetFriends() const { return m_friends; }
    void SetSettings(const Settings& settings) { m_settings = settings; }

    // The cache file of a picture address.
    static std::string GetPictureCacheName(const std::string& url);
    // Whether an address may be fetched under an allow-list text.
    static bool IsAllowed(const Zelk::Uri& uri, const std::string& allowList);
    static size_t DefaultStack();

private:
    struct Thread;

    static void* DownloadEntry(void* self);
    void DownloadPictures();
    void Fetch(const std::string& url, const std::string& cacheName);
    void Join();

    std::unique_ptr<Thread> m_thread;
    std::vector<FaceBook::Friend> m_friends;
    std::string m_allowList; // read on the main thread at each start
    Settings m_settings;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_stop{false};
};

} // namespace Skirmer
