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
#include <atomic>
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
    // Stops a running fetch without waiting for the network (its connection
    // is shut down) and joins its thread.
    virtual ~WeatherService();
    WeatherService(const WeatherService&) = delete;
    WeatherService& operator=(const WeatherService&) = delete;

    static WeatherService* GetInstance() { return s_instance; }

    // Used by the next fetch.
    void SetSettings(const WeatherSettings& settings);

    // Starts a fetch on a thread of its own unless one is running or the
    // settings are incomplete. Never waits for the network.
    void Refresh();
    // True while a fetch runs.
    bool IsBusy() const { return m_busy.load(); }
    // The nine values of the last successful fetch, all from one feed.
    WeatherData GetWeather() const;

private:
    struct FetchRecord;

    static void* FetchThread(void* arg);
    std::string FetchPublicAddress(const WeatherSettings& settings);
    Zelk::SmartPtr<Zelk::Xml> FetchWeather(const WeatherSettings& settings, const std::string& address);
    void ParseCurrentCondition(const Zelk::Xml* document);
    // One GET whose connection the destructor can shut down. False on any
    // failure or when the service is stopping.
    bool Get(const Zelk::Uri& target, std::string& body);
    bool AttachConnection(Zelk::StreamSocket* connection);
    void DetachConnection();
    // Joins the last fetch thread (once) and frees its record. Called with
    // m_refreshMutex held.
    void DisposeFetchThread();

    WeatherData m_conditions;
    mutable std::mutex m_mutex; // guards m_conditions only
    std::unique_ptr<FetchRecord> m_thread;
    std::atomic<bool> m_busy;
    std::atomic<bool> m_stopping;
    std::mutex m_refreshMutex; // guards m_thread and m_settings
    WeatherSettings m_settings;
    // The fetch's open connection, so the destructor can shut it down. The
    // fetch thread alone holds its reference.
    std::mutex m_connectionMutex;
    Zelk::StreamSocket* m_connection;

    static WeatherService* s_instance;
};
