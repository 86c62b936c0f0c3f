#include "zelk_ext/network/WeatherService.h"

#include <pthread.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "zelk/base/Xml.h"
#include "zelk/network/HttpRequest.h"
#include "zelk/network/Network.h"
#include "zelk_ext/network/UrlEncode.h"

using Zelk::SmartPtr;

namespace {

// The C library's name lookup needs far more than a minimal stack.
const size_t FETCH_STACK_SIZE = 512 * 1024;
// How often the destructor repeats its shutdown of a running fetch.
const int STOP_POLL_MS = 5;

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
    WeatherService* service = nullptr;
    WeatherSettings settings; // a copy: the fetch never reads the service's
    pthread_t thread{};
    bool joined = false;
};

WeatherService* WeatherService::s_instance = nullptr;

bool WeatherSettings::IsComplete() const
{
    return !echoHost.empty() && !feedHost.empty() && !apiKey.empty() && !feedKey.empty();
}

WeatherService::WeatherService(const WeatherSettings& settings)
    : m_busy(false), m_stopping(false), m_settings(settings), m_connection(nullptr)
{
    s_instance = this;
}

WeatherService::~WeatherService()
{
    std::lock_guard<std::mutex> lock(m_refreshMutex);
    m_stopping.store(true);
    // Shutting the connection down ends a blocked connect, send or receive;
    // repeated, because the fetch may open its connection just after.
    while (m_thread && !m_thread->joined && m_busy.load()) {
        {
            std::lock_guard<std::mutex> connectionLock(m_connectionMutex);
            if (m_connection) m_connection->Shutdown();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(STOP_POLL_MS));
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
    if (m_busy.load() || m_stopping.load()) return;
    // A fresh install has no settings and contacts nobody.
    if (!m_settings.IsComplete()) return;
    DisposeFetchThread();

    std::unique_ptr<FetchRecord> record(new FetchRecord());
    record->service = this;
    record->settings = m_settings;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, FETCH_STACK_SIZE);
    m_busy.store(true);
    int failed = pthread_create(&record->thread, &attributes, &FetchThread, record.get());
    pthread_attr_destroy(&attributes);
    if (failed) {
        // No thread: nothing to join, and the next Refresh may try again.
        m_busy.store(false);
        return;
    }
    m_thread = std::move(record);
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
    FetchRecord* record = static_cast<FetchRecord*>(arg);
    WeatherService* service = record->service;
    Zelk::Network::Acquire();
    std::string address = service->FetchPublicAddress(record->settings);
    if (!address.empty()) {
        SmartPtr<Zelk::Xml> document = service->FetchWeather(record->settings, address);
        if (document && !service->m_stopping.load()) service->ParseCurrentCondition(document.Get());
    }
    Zelk::Network::Unacquire();
    // The last touch of the service and the record: the destructor and the
    // next Refresh wait for it.
    service->m_busy.store(false);
    return nullptr;
}

std::string WeatherService::FetchPublicAddress(const WeatherSettings& settings)
{
    Zelk::Uri target;
    std::string body;
    if (!MakeTarget(settings.echoHost, ECHO_PATH, target) || !Get(target, body)) return std::string();
    // Used exactly as received: the encoding below keeps it a single value.
    return body;
}

SmartPtr<Zelk::Xml> WeatherService::FetchWeather(const WeatherSettings& settings, const std::string& address)
{
    Zelk::Uri target;
    if (!MakeTarget(settings.feedHost, FEED_PATH, target)) return SmartPtr<Zelk::Xml>();
    // Every value is encoded, so nothing in them (the echo's answer least of
    // all) can add parameters or change the request line.
    std::string query = "key=" + ZelkExt::UrlEncode(settings.apiKey) +
                        "&feedkey=" + ZelkExt::UrlEncode(settings.feedKey) + "&format=xml" +
                        "&q=" + ZelkExt::UrlEncode(address);
    target.SetQuery(query);
    std::string body;
    if (!Get(target, body) || body.empty()) return SmartPtr<Zelk::Xml>();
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

bool WeatherService::Get(const Zelk::Uri& target, std::string& body)
{
    SmartPtr<Zelk::Network> network = Zelk::Network::GetShared();
    uint16_t port = 0;
    if (!network || m_stopping.load() || !TargetPort(target, port)) return false;
    uint32_t address = network->Resolve(target);
    if (address == 0) return false;
    SmartPtr<Zelk::StreamSocket> connection(network->CreateStreamSocket(true));
    if (!connection || !AttachConnection(connection.Get())) return false;

    bool ok = false;
    if (connection->Connect(address, port) != Zelk::SOCKET_FAILED && !m_stopping.load()) {
        // The client's limits and the network's time-outs bound the reply.
        Zelk::HttpRequest request(target);
        request.Exchange(connection.Get());
        if (!request.HasError()) request.ReadBody();
        ok = !request.HasError() && !m_stopping.load();
        if (ok && request.GetContentLength() > 0)
            body.assign(reinterpret_cast<const char*>(request.GetBody()),
                        static_cast<size_t>(request.GetContentLength()));
    }
    DetachConnection();
    return ok;
}

bool WeatherService::AttachConnection(Zelk::StreamSocket* connection)
{
    std::lock_guard<std::mutex> lock(m_connectionMutex);
    if (m_stopping.load()) return false;
    m_connection = connection;
    return true;
}

void WeatherService::DetachConnection()
{
    std::lock_guard<std::mutex> lock(m_connectionMutex);
    m_connection = nullptr;
}
