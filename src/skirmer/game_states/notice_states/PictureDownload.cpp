#include "skirmer/game_states/notice_states/PictureDownload.h"

#include <pthread.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

#include "zelk/base/Crc32.h"
#include "zelk/base/Registry.h"
#include "zelk/graphics/image/ImageLoader.h"
#include "zelk/network/HttpRequest.h"
#include "zelk/network/Network.h"
#include "zelk/network/Uri.h"
#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/SafeWrite.h"
#include "zelk/vfs/Vfs.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PICTURE_STACK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PICTURE_STACK_SANITIZED 1
#endif
#endif

namespace Skirmer {

const char* const PictureDownload::HOSTS_KEY = "/configuration/picture-hosts";
const char* const PictureDownload::CACHE_PREFIX = "save/fb-";

struct PictureDownload::Thread {
    pthread_t handle;
    bool joined = false;
};

namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool Is2xx(int32_t status) { return status >= 200 && status < 300; }

} // namespace

size_t PictureDownload::DefaultStack()
{
#ifdef PICTURE_STACK_SANITIZED
    return 512 * 1024;
#else
    return 40960;
#endif
}

PictureDownload::PictureDownload() {}

PictureDownload::~PictureDownload() { Stop(); }

std::string PictureDownload::GetPictureCacheName(const std::string& url)
{
    char name[32];
    std::snprintf(name, sizeof(name), "%s%X", CACHE_PREFIX,
                  static_cast<unsigned>(Zelk::Crc32(url.data(), url.size())));
    return name;
}

bool PictureDownload::IsAllowed(const Zelk::Uri& uri, const std::string& allowList)
{
    if (Lower(uri.GetScheme()) != "http" || uri.GetHost().empty() || !uri.GetUserInfo().empty()) return false;
    const std::string host = Lower(uri.GetHost());
    const std::string port = uri.GetPort().empty() ? std::string("80") : std::string(uri.GetPort());
    size_t start = 0;
    while (start < allowList.size()) {
        size_t end = allowList.find_first_of(", ", start);
        if (end == std::string::npos) end = allowList.size();
        const std::string entry = Lower(allowList.substr(start, end - start));
        start = end + 1;
        if (entry.empty()) continue;
        const size_t colon = entry.find(':');
        if (colon == std::string::npos) {
            if (entry == host) return true;
        } else if (entry.compare(0, colon, host) == 0 && colon == host.size() && entry.substr(colon + 1) == port) {
            return true;
        }
    }
    return false;
}

void PictureDownload::Start(const std::vector<FaceBook::Friend>& friends)
{
    // The running download keeps its list until it has gone through it.
    Join();
    m_friends = friends;
    const char* hosts = nullptr;
    m_allowList = Zelk::g_registry && Zelk::g_registry->GetString(HOSTS_KEY, &hosts) && hosts ? hosts : "";
    m_stop.store(false);

    std::unique_ptr<Thread> thread(new Thread());
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, std::max<size_t>(m_settings.stackBytes, PTHREAD_STACK_MIN));
    const int failed = pthread_create(&thread->handle, &attributes, &PictureDownload::DownloadEntry, this);
    pthread_attr_destroy(&attributes);
    if (failed) {
        // Never joined; the rows are built at once, with placeholders where
        // no picture is cached.
        m_done.store(true, std::memory_order_release);
        return;
    }
    m_thread = std::move(thread);
}

void PictureDownload::Stop()
{
    if (!m_thread) return;
    m_stop.store(true);
    Join();
}

void PictureDownload::Join()
{
    if (!m_thread) return;
    if (!m_thread->joined) {
        m_thread->joined = true;
        pthread_join(m_thread->handle, nullptr);
    }
    m_thread.reset();
}

bool PictureDownload::TakeDone() { return m_done.exchange(false, std::memory_order_acq_rel); }

void* PictureDownload::DownloadEntry(void* self)
{
    PictureDownload* download = static_cast<PictureDownload*>(self);
    download->DownloadPictures();
    if (!download->m_stop.load()) download->m_done.store(true, std::memory_order_release);
    return nullptr;
}

void PictureDownload::DownloadPictures()
{
    Zelk::Network::Acquire();
    for (const FaceBook::Friend& person : m_friends) {
        if (m_stop.load()) break;
        const std::string cacheName = GetPictureCacheName(person.pictureUrl);
        {
            Zelk::SmartPtr<Zelk::File> cached = Zelk::Vfs::Open(cacheName.c_str());
            if (cached) continue;
        }
        Fetch(person.pictureUrl, cacheName);
    }
    Zelk::Network::Unacquire();
}

void PictureDownload::Fetch(const std::string& url, const std::string& cacheName)
{
    Zelk::Uri uri;
    uri.Parse(url.c_str());
    if (!IsAllowed(uri, m_allowList)) return;

    Zelk::HttpLimits limits = Zelk::HttpRequest::GetLimits();
    limits.maxBody = std::min(limits.maxBody, m_settings.maxBytes);
    limits.maxHeaderBytes = std::min(limits.maxHeaderBytes, m_settings.maxBytes);
    limits.maxHeaderLine = std::min(limits.maxHeaderLine, m_settings.maxBytes);
    limits.requestTimeoutMs = m_settings.timeoutMs;
    Zelk::SmartPtr<Zelk::HttpRequest> request = new Zelk::HttpRequest(uri);
    request->SetRequestLimits(limits);
    request->Run();
    if (request->HasError() || !Is2xx(request->GetStatusCode())) return;
    request->ReadBody();
    if (request->HasError() || !request->GetBody() || request->GetContentLength() <= 0) return;

    const uint32_t length = static_cast<uint32_t>(request->GetContentLength());
    Zelk::SmartPtr<Zelk::CachedFile> body = new Zelk::CachedFile(request->GetBody(), length, false);
    if (!Zelk::ImageLoader::IsImage(body.Get())) return;
    Zelk::SafeWriteFile(cacheName.c_str(), request->GetBody(), length);
}

} // namespace Skirmer
