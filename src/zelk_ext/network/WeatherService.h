#pragma once
// The current weather at the device's location. A background fetch asks a
// public-address echo service for the device's address, then a weather feed
// for the conditions there, and copies nine values of the feed into the
// record that GetWeather hands out. Until a fetch succeeds the record holds
// fixed defaults, so there are always conditions to show.
//
// The services' hosts and the feed's keys are settings, empty by default:
// without them Refresh contacts nobody. Refresh and the destructor may run on
// one thread and GetWeather on another.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "zelk/base/RefCounter.h"

namespace Zelk {
class StreamSocket;
class Uri;
class Xml;
} // namespace Zelk

struct WeatherSettings {
    // "name" or "name:port" of each service (plain HTTP, port 80 by default).
    std::string echoHost;
    std::string feedHost;
    // The feed's keys. Secrets: never logged.
    std::string apiKey;
    std::string feedKey;

    // True when a fetch may contact the services.
    bool IsComplete() const;
};

class WeatherService {
public:
    struct WeatherData {
        int weatherCode = 113; // the feed's condition code
        int temperatureC = 24;
        int windSpeedKmph = 0;
        int windDirectionDegrees = 0;
        float precipitationMm = 0.0f;
        int humidity = 50;
        int visibility = 10;
        int pressure = 1000;
        int cloudCover = 0;
    };

    // Makes the new service the current instance.
    explicit WeatherService(const WeatherSettings& settings = WeatherSettings());
    // Never waits for the network: a running fetch is told to stop, its open
    // connection is shut down, and a fetch still busy (a name lookup cannot
    // be interrupted) is left to end by itself, holding only its own record;
    // it no longer touches the service. A fetch that has ended is joined.
    virtual ~WeatherService();
    WeatherService(const WeatherService&) = delete;
    WeatherService& operator=(const WeatherService&) = delete;

    static WeatherService* GetInstance() { return s_instance; }

    // Used by the next fetch.
    void SetSettings(const WeatherSettings& settings);

    // Starts a fetch on a thread of its own unless one is running or the
    // settings are incomplete. Never waits for the network.
    void Refresh();
    // The nine values of the last successful fetch, all from one feed.
    WeatherData GetWeather() const;

private:
    // One fetch: what its thread reads and writes, shared by the thread and
    // the service, so that it outlives whichever of them ends first.
    struct FetchRecord;

    static void* FetchThread(void* arg);
    static std::string FetchPublicAddress(FetchRecord& fetch);
    static Zelk::SmartPtr<Zelk::Xml> FetchWeather(FetchRecord& fetch, const std::string& address);
    void ParseCurrentCondition(const Zelk::Xml* document);
    // One GET whose connection the destructor can shut down. False on any
    // failure or when the service is stopping.
    static bool Get(FetchRecord& fetch, const Zelk::Uri& target, std::string& body);
    // Joins the last fetch thread (once) and frees the service's hold on its
    // record. Called with m_refreshMutex held.
    void DisposeFetchThread();

    WeatherData m_conditions;
    mutable std::mutex m_mutex; // guards m_conditions only
    mutable std::mutex m_refreshMutex; // guards m_thread, m_settings and m_stopping
    std::shared_ptr<FetchRecord> m_thread;
    bool m_stopping;
    WeatherSettings m_settings;

    static WeatherService* s_instance;
};
