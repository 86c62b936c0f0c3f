#include "zelk_ext/network/WeatherService.h"

#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "zelk/base/Xml.h"
#include "zelk/network/HttpRequest.h"
#include "zelk/network/Network.h"
#include "zelk_ext/network/UrlEncode.h"

using Zelk::SmartPtr;

namespace {

// The C library's name lookup needs far more than a minimal stack.
const size_t FETCH_STACK_SIZE = 512 * 1024;

const char* const ECHO_PATH = "/ip/";
const char* const FEED_PATH = "/feed/premium-weather-v2.ashx";

// "http://" + host, with the path given; false when host names no host.
bool MakeTarget(const std::string& host, const char* path, Zelk::Uri& target)
{
    target.Parse("http://" + host);
    if (target.GetHost().empty()) return false;
    target.SetPath(path);
    target.SetQuery("");
    target.SetFragment("");
    return true;
}

// The port of target: 80 when it has none; false for anything but 1..65535.
bool TargetPort(const Zelk::Uri& target, uint16_t& port)
{
    const std::string& text = target.GetPort();
    if (text.empty()) {
        port = 80;
        return true;
    }
    if (text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    unsigned long value = std::strtoul(text.c_str(), nullptr, 10);
    if (value == 0 || value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

} // namespace

struct WeatherService::FetchRecord {
    WeatherSettings settings; // a copy: the fetch never reads the service's
    pthread_t thread{};
    bool joined = false; // the service's side only
    // Set until the thread's last step; the thread's own reference to the
    // record outlives it.
    std::atomic<bool> busy{true};
    std::atomic<bool> stopping{false};
    // Guards service and connection. The destructor clears service under
    // it, so the fetch reaches the service only while it exists.
    std::mutex mutex;
    WeatherService* service = nullptr;
    // The fetch's open connection, so the destructor can shut it down. The
    // fetch thread alone holds its reference.
    Zelk::StreamSocket* connection = nullptr;
};

WeatherService* WeatherService::s_instance = nullptr;

bool WeatherSettings::IsComplete() const
{
    return !echoHost.empty() && !feedHost.empty() && !apiKey.empty() && !feedKey.empty();
}

WeatherService::WeatherService(const WeatherSettings& settings) : m_stopping(false), m_settings(settings)
{
    s_instance = this;
}

WeatherService::~WeatherService()
{
    std::lock_guard<std::mutex> lock(m_refreshMutex);
    m_stopping = true;
    if (m_thread) {
        FetchRecord& fetch = *m_thread;
        {
            std::lock_guard<std::mutex> fetchLock(fetch.mutex);
            fetch.stopping.store(true);
            fetch.service = nullptr;
            // Ends a blocked send or receive; a lookup or a connect still
            // under way fails or ends on its own, and the fetch then stops.
            if (fetch.connection) fetch.connection->Shutdown();
        }
        // A fetch still busy keeps its record alive by its own reference and
        // ends by itself; one that has ended is joined.
        if (!fetch.joined && fetch.busy.load()) {
            pthread_detach(fetch.thread);
            fetch.joined = true;
        }
    }
    DisposeFetchThread();
    if (s_instance == this) s_instance = nullptr;
}

void WeatherService::SetSettings(const WeatherSettings& settings)
{
    std::lock_guard<std::mutex> lock(m_refreshMutex);
    m_settings = settings;
}

WeatherService::WeatherData WeatherService::GetWeather() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_conditions;
}

void WeatherService::Refresh()
{
    std::lock_guard<std::mutex> lock(m_refreshMutex);
    if (m_stopping || (m_thread && m_thread->busy.load())) return;
    // A fresh install has no settings and contacts nobody.
    if (!m_settings.IsComplete()) return;
    DisposeFetchThread();

    std::shared_ptr<FetchRecord> record = std::make_shared<FetchRecord>();
    record->service = this;
    record->settings = m_settings;
    // The thread's reference, handed over at its start.
    std::shared_ptr<FetchRecord>* threadsOwn = new std::shared_ptr<FetchRecord>(record);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, FETCH_STACK_SIZE);
    int failed = pthread_create(&record->thread, &attributes, &FetchThread, threadsOwn);
    pthread_attr_destroy(&attributes);
    if (failed) {
        // No thread: nothing to join, and the next Refresh may try again.
        delete threadsOwn;
        return;
    }
    m_thread = record;
}

void WeatherService::DisposeFetchThread()
{
    if (!m_thread) return;
    if (!m_thread->joined) {
        m_thread->joined = true;
        pthread_join(m_thread->thread, nullptr);
    }
    m_thread.reset();
}

void* WeatherService::FetchThread(void* arg)
{
    std::shared_ptr<FetchRecord>* handed = static_cast<std::shared_ptr<FetchRecord>*>(arg);
    std::shared_ptr<FetchRecord> record = std::move(*handed);
    delete handed;
    FetchRecord& fetch = *record;
    Zelk::Network::Acquire();
    std::string address = FetchPublicAddress(fetch);
    if (!address.empty()) {
        SmartPtr<Zelk::Xml> document = FetchWeather(fetch, address);
        if (document) {
            std::lock_guard<std::mutex> lock(fetch.mutex);
            if (fetch.service) fetch.service->ParseCurrentCondition(document.Get());
        }
    }
    Zelk::Network::Unacquire();
    // The last touch of the record but for the release of this thread's
    // reference: the service joins only after it.
    fetch.busy.store(false);
    return nullptr;
}

std::string WeatherService::FetchPublicAddress(FetchRecord& fetch)
{
    Zelk::Uri target;
    std::string body;
    if (!MakeTarget(fetch.settings.echoHost, ECHO_PATH, target) || !Get(fetch, target, body)) return std::string();
    // Used exactly as received: the encoding below keeps it a single value.
    return body;
}

SmartPtr<Zelk::Xml> WeatherService::FetchWeather(FetchRecord& fetch, const std::string& address)
{
    const WeatherSettings& settings = fetch.settings;
    Zelk::Uri target;
    if (!MakeTarget(settings.feedHost, FEED_PATH, target)) return SmartPtr<Zelk::Xml>();
    // Every value is encoded, so nothing in them (the echo's answer least of
    // all) can add parameters or change the request line.
    std::string query = "key=" + ZelkExt::UrlEncode(settings.apiKey) +
                        "&feedkey=" + ZelkExt::UrlEncode(settings.feedKey) + "&format=xml" +
                        "&q=" + ZelkExt::UrlEncode(address);
    target.SetQuery(query);
    std::string body;
    if (!Get(fetch, target, body) || body.empty()) return SmartPtr<Zelk::Xml>();
    char* buffer = new char[body.size()];
    std::memcpy(buffer, body.data(), body.size());
    return SmartPtr<Zelk::Xml>(Zelk::Xml::CreateFromBuffer(buffer, body.size()));
}

void WeatherService::ParseCurrentCondition(const Zelk::Xml* document)
{
    Zelk::XmlIterator root = Zelk::XmlIterator::Root(document);
    if (!root.IsValid()) return;
    Zelk::XmlIterator current(root, "current_condition");
    if (!current.IsValid()) return;

    // A value that is missing or does not convert keeps the one it had.
    WeatherData data = GetWeather();
    Zelk::XmlIterator(current, "weatherCode").ReadIntText(data.weatherCode);
    Zelk::XmlIterator(current, "temp_C").ReadIntText(data.temperatureC);
    Zelk::XmlIterator(current, "windspeedKmph").ReadIntText(data.windSpeedKmph);
    Zelk::XmlIterator(current, "winddirDegree").ReadIntText(data.windDirectionDegrees);
    Zelk::XmlIterator(current, "precipMM").ReadFloatText(data.precipitationMm);
    Zelk::XmlIterator(current, "humidity").ReadIntText(data.humidity);
    Zelk::XmlIterator(current, "visibility").ReadIntText(data.visibility);
    Zelk::XmlIterator(current, "pressure").ReadIntText(data.pressure);
    Zelk::XmlIterator(current, "cloudcover").ReadIntText(data.cloudCover);

    std::lock_guard<std::mutex> lock(m_mutex);
    m_conditions = data;
}

bool WeatherService::Get(FetchRecord& fetch, const Zelk::Uri& target, std::string& body)
{
    SmartPtr<Zelk::Network> network = Zelk::Network::GetShared();
    uint16_t port = 0;
    if (!network || fetch.stopping.load() || !TargetPort(target, port)) return false;
    const uint32_t address = network->Resolve(target);
    if (address == 0 || fetch.stopping.load()) return false;
    SmartPtr<Zelk::StreamSocket> connection(network->CreateStreamSocket(true));
    if (!connection) return false;
    {
        std::lock_guard<std::mutex> lock(fetch.mutex);
        if (fetch.stopping.load()) return false;
        fetch.connection = connection.Get();
    }

    bool ok = false;
    if (connection->Connect(address, port) != Zelk::SOCKET_FAILED && !fetch.stopping.load()) {
        // The client's limits and the network's time-outs bound the reply.
        Zelk::HttpRequest request(target);
        request.Exchange(connection.Get());
        if (!request.HasError()) request.ReadBody();
        ok = !request.HasError() && !fetch.stopping.load();
        if (ok && request.GetContentLength() > 0)
            body.assign(reinterpret_cast<const char*>(request.GetBody()),
                        static_cast<size_t>(request.GetContentLength()));
    }
    std::lock_guard<std::mutex> lock(fetch.mutex);
    fetch.connection = nullptr;
    return ok;
}
