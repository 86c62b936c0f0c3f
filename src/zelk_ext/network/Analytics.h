#pragma once
// Event logging for usage statistics. One process-wide instance, created on
// first use; DummyAnalytics, the back-end of this build, discards everything.
#include <list>
#include <string>
#include <utility>

class Analytics {
public:
    // An event's parameters as key-value pairs.
    typedef std::list<std::pair<std::string, std::string>> Parameters;

    static Analytics* GetInstance();
    static void Release();

    virtual ~Analytics() = default;

    // applicationKey is a setting of the statistics service (empty here).
    virtual void Start(const char* applicationKey) = 0;
    virtual void Stop() = 0;
    virtual void LogEvent(const char* name) = 0;
    virtual void LogEvent(const char* name, const char* key, const char* value) = 0;
    virtual void LogEvent(const char* name, const Parameters& parameters) = 0;
    virtual void SetUserId(const char* userId) = 0;
    virtual void EndTimedEvent(const char* name) = 0;

protected:
    Analytics() = default;

private:
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    static Analytics* s_instance;
};

class DummyAnalytics : public Analytics {
public:
    void Start(const char*) override {}
    void Stop() override {}
    void LogEvent(const char*) override {}
    void LogEvent(const char*, const char*, const char*) override {}
    void LogEvent(const char*, const Parameters&) override {}
    void SetUserId(const char*) override {}
    void EndTimedEvent(const char*) override {}
};
