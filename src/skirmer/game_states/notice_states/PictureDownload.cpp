/*
 * Runs each picture download as a Job with its own thread and its own copies of the input. Start
 * creates the job, the thread walks the friends and calls Fetch for pictures not yet cached, and
 * TakeDone picks up the result. Two flags flow from thread to owner: done reports a completed
 * walk, finished allows a join without waiting. A job stopped while running moves to a
 * process-wide list, where it stays alive until its thread is joined.
 */
#include "skirmer/game_states/notice_states/PictureDownload.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <cctype>
#include <climits>
#include <cstdio>

#include "skirmer/common/ThreadStack.h"
#include "zelk/base/Crc32.h"
#include "zelk/base/Registry.h"
#include "zelk/graphics/image/ImageLoader.h"
#include "zelk/network/HttpRequest.h"
#include "zelk/network/Network.h"
#include "zelk/network/Uri.h"
#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/SafeWrite.h"
#include "zelk/vfs/Vfs.h"

namespace Skirmer {

const char* const PictureDownload::HOSTS_KEY = "/configuration/picture-hosts";
const char* const PictureDownload::CACHE_PREFIX = "save/fb-";

struct PictureDownload::Job {
    std::vector<FaceBook::Friend> friends;
    std::string allowList;
    Settings settings;
    pthread_t handle{};
    bool started = false; // a thread runs it and must be joined
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    // The thread's last store: after it the thread touches nothing of the
    // job, so joining it does not wait.
    std::atomic<bool> finished{false};
    // The request in progress, for Stop to cancel.
    std::mutex requestMutex;
    Zelk::SmartPtr<Zelk::HttpRequest> request;
};

namespace {

std::string Lower(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool Is2xx(int32_t status) { return status >= 200 && status < 300; }

} // namespace

size_t PictureDownload::DefaultStack() { return ThreadStackSize(40960, 512 * 1024); }

// Stopped downloads whose threads have not been joined yet. A job stays
// here until its thread is joined, so the thread never outlives its job.
struct PictureDownload::StoppedJobs {
    std::mutex mutex;
    std::vector<std::unique_ptr<Job>> jobs;
    // Counts the current downloads as well as the stopped ones, unlike the list above.
    std::atomic<int> running{0};
};

PictureDownload::StoppedJobs& PictureDownload::Stopped()
{
    // Never destroyed: a screen may be stopped during the program's exit.
    static StoppedJobs* stopped = new StoppedJobs();
    return *stopped;
}

PictureDownload::PictureDownload() {}

PictureDownload::~PictureDownload() { Stop(); }

std::string PictureDownload::GetPictureCacheName(const std::string& url)
{
    // The prefix takes 8 characters, the CRC at most 8 and the terminator 1, so 17 of the 32 bytes
    // are used. The CRC is not padded: 0x1A gives "save/fb-1A".
    char name[32];
    std::snprintf(name, sizeof(name), "%s%X", CACHE_PREFIX,
                  static_cast<unsigned>(Zelk::Crc32(url.data(), url.size())));
    return name;
}

bool PictureDownload::IsAllowed(const Zelk::Uri& uri, const std::string& allowList)
{
    if (Lower(uri.GetScheme()) != "http" || uri.GetHost().empty() || !uri.GetUserInfo().empty()) return false;
    const std::string host = Lower(uri.GetHost());
    // An address without a port counts as port 80, so the entry "pics:80" matches it.
    const std::string port = uri.GetPort().empty() ? std::string("80") : std::string(uri.GetPort());
    size_t start = 0;
    while (start < allowList.size()) {
        // Splits at either separator: "pics:8080, img" yields "pics:8080", an empty entry that is
        // skipped, and "img". Host "pics" then passes with port 8080 alone, host "img" with any
        // port.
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
    // Afterwards m_job is either empty or a finished, joined job, so replacing it below never
    // destroys a job whose thread still runs.
    Retire();
    JoinFinished();
    m_friends = friends;

    std::unique_ptr<Job> job(new Job());
    job->friends = friends;
    const char* hosts = nullptr;
    job->allowList = Zelk::g_registry && Zelk::g_registry->GetString(HOSTS_KEY, &hosts) && hosts ? hosts : "";
    job->settings = m_settings;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // pthread_attr_setstacksize rejects sizes below PTHREAD_STACK_MIN, so a smaller setting is
    // raised to it.
    pthread_attr_setstacksize(&attributes, std::max<size_t>(m_settings.stackBytes, PTHREAD_STACK_MIN));
    // Counted before the thread exists: a short download could otherwise subtract itself first and
    // bring the count below zero.
    Stopped().running.fetch_add(1);
    const int failed = pthread_create(&job->handle, &attributes, &PictureDownload::DownloadEntry, job.get());
    pthread_attr_destroy(&attributes);
    if (failed) {
        // Never joined; the rows are built at once, with placeholders where
        // no picture is cached.
        Stopped().running.fetch_sub(1);
        job->finished.store(true);
        job->done.store(true, std::memory_order_release);
    } else {
        // Written while the thread may already run, which works because the thread never reads
        // this field.
        job->started = true;
    }
    m_job = std::move(job);
}

void PictureDownload::Stop()
{
    Retire();
    JoinFinished();
}

void PictureDownload::Retire()
{
    if (!m_job) return;
    Job& job = *m_job;
    if (job.finished.load(std::memory_order_acquire)) {
        // Nothing runs any more; the job stays, so that a done it reported
        // is still taken by the next TakeDone (a download that ended after
        // the screen's last update of a visit serves the next visit).
        if (job.started) pthread_join(job.handle, nullptr);
        job.started = false;
        return;
    }
    // Set before the lock is taken. Fetch checks the flag under the same mutex before publishing
    // its request, so either Fetch sees the stop or the request is found here and cancelled.
    job.stop.store(true);
    {
        std::lock_guard<std::mutex> lock(job.requestMutex);
        if (job.request) job.request->Cancel();
    }
    StoppedJobs& stopped = Stopped();
    std::lock_guard<std::mutex> lock(stopped.mutex);
    stopped.jobs.push_back(std::move(m_job));
}

void PictureDownload::JoinFinished()
{
    StoppedJobs& stopped = Stopped();
    std::lock_guard<std::mutex> lock(stopped.mutex);
    std::vector<std::unique_ptr<Job>>& jobs = stopped.jobs;
    for (size_t i = 0; i < jobs.size();) {
        if (!jobs[i]->finished.load(std::memory_order_acquire)) {
            ++i;
            continue;
        }
        // Jobs on this list have a started thread, since Retire keeps a finished or never started
        // one. After the erase the next job sits at index i, so i is not advanced.
        pthread_join(jobs[i]->handle, nullptr);
        jobs.erase(jobs.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void PictureDownload::JoinStopped()
{
    std::vector<std::unique_ptr<Job>> jobs;
    {
        StoppedJobs& stopped = Stopped();
        std::lock_guard<std::mutex> lock(stopped.mutex);
        // Takes the jobs out so that the mutex is not held during the waits. A download that has
        // not been stopped is not on the list, so Stop has to come first.
        jobs.swap(stopped.jobs);
    }
    for (std::unique_ptr<Job>& job : jobs) pthread_join(job->handle, nullptr);
}

int PictureDownload::RunningThreads() { return Stopped().running.load(); }

bool PictureDownload::HasThread() const { return m_job && m_job->started; }

bool PictureDownload::TakeDone()
{
    JoinFinished();
    // The exchange clears the flag as it reads it, so a second call gives false. The thread may
    // still be in its last steps here; joining it is left to Retire.
    return m_job && m_job->done.exchange(false, std::memory_order_acq_rel);
}

void* PictureDownload::DownloadEntry(void* argument)
{
    Job& job = *static_cast<Job*>(argument);
    DownloadPictures(job);
    // Stored before finished, so that whoever sees finished also sees done. The other way round,
    // the job could be joined and freed while this store was still to come.
    if (!job.stop.load()) job.done.store(true, std::memory_order_release);
    Stopped().running.fetch_sub(1);
    job.finished.store(true, std::memory_order_release);
    return nullptr;
}

void PictureDownload::DownloadPictures(Job& job)
{
    Zelk::Network::Acquire();
    for (const FaceBook::Friend& person : job.friends) {
        // Leaves the loop, not the function, so that the network is still released below.
        if (job.stop.load()) break;
        const std::string cacheName = GetPictureCacheName(person.pictureUrl);
        {
            // Opening the file is the test for a cached picture, and the inner scope lets go of it
            // before Fetch may write that name. A second friend with the same address finds the
            // file stored for the first.
            Zelk::SmartPtr<Zelk::File> cached = Zelk::Vfs::Open(cacheName.c_str());
            if (cached) continue;
        }
        Fetch(job, person.pictureUrl, cacheName);
    }
    Zelk::Network::Unacquire();
}

void PictureDownload::Fetch(Job& job, const std::string& url, const std::string& cacheName)
{
    Zelk::Uri uri;
    uri.Parse(url.c_str());
    if (!IsAllowed(uri, job.allowList)) return;

    Zelk::HttpLimits limits = Zelk::HttpRequest::GetLimits();
    // The job's settings can tighten the general size limits but not widen them; the timeout
    // replaces the general one.
    limits.maxBody = std::min(limits.maxBody, job.settings.maxBytes);
    limits.maxHeaderBytes = std::min(limits.maxHeaderBytes, job.settings.maxBytes);
    limits.maxHeaderLine = std::min(limits.maxHeaderLine, job.settings.maxBytes);
    limits.requestTimeoutMs = job.settings.timeoutMs;
    Zelk::SmartPtr<Zelk::HttpRequest> request = new Zelk::HttpRequest(uri);
    request->SetRequestLimits(limits);
    {
        // Published before it runs, and cancelled here when Stop came first.
        std::lock_guard<std::mutex> lock(job.requestMutex);
        if (job.stop.load()) return;
        job.request = request;
    }
    request->Run();
    // The body is read for a 2xx reply only. Reading can fail too, hence the second error check
    // below.
    if (!request->HasError() && Is2xx(request->GetStatusCode())) request->ReadBody();
    {
        std::lock_guard<std::mutex> lock(job.requestMutex);
        job.request = nullptr;
    }
    if (request->HasError() || !Is2xx(request->GetStatusCode())) return;
    // Rules out zero and negative lengths before the unsigned cast, which would turn -1 into
    // 4294967295.
    if (!request->GetBody() || request->GetContentLength() <= 0) return;

    const uint32_t length = static_cast<uint32_t>(request->GetContentLength());
    Zelk::SmartPtr<Zelk::CachedFile> body = new Zelk::CachedFile(request->GetBody(), length, false);
    if (!Zelk::ImageLoader::IsImage(body.Get())) return;
    // A stopped download stores nothing more.
    if (job.stop.load()) return;
    Zelk::SafeWriteFile(cacheName.c_str(), request->GetBody(), length);
}

} // namespace Skirmer
