/*
 * Each fake overrides service calls and notes them in public vectors or counters, mostly as short
 * strings, so a test can drive the code under test and then compare the calls in order. Answers
 * are either fixed or set by the test beforehand through fields such as accept and total.
 * FakeFacebook also forwards to its base, so the desktop behaviour still runs. EventRecorder is
 * not called as a service; it registers itself and listens for as long as it exists.
 */
#pragma once
// Recording stand-ins for the services the game's service fronts drive, and
// a recorder of game events.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "skirmer/io/EventHandlers.h"
#include "skirmer/io/GameEvent.h"
#include "zelk_ext/monetization/Mopub.h"
#include "zelk_ext/monetization/PocketChange.h"
#include "zelk_ext/monetization/Tapjoy.h"
#include "zelk_ext/network/Analytics.h"
#include "zelk_ext/network/GameCenter.h"
#include "zelk_ext/network/Win32Facebook.h"

namespace SkirmerTest {

class RecordingAnalytics : public DummyAnalytics {
public:
    void LogEvent(const char* name) override { events.push_back(name); }
    // Joins the parts into one entry, so "buy", "item", "sword" is kept as "buy item=sword". All
    // three pointers must be non-null.
    void LogEvent(const char* name, const char* key, const char* value) override
    {
        events.push_back(std::string(name) + " " + key + "=" + value);
    }
    std::vector<std::string> events;
};

class FakeMopub : public ZelkExt::Win32Mopub {
public:
    // Creations and changes share one list, which keeps their relative order; a 320 by 50 unit
    // with id "a" reads "create a 320x50". The int argument is not recorded.
    void CreateBanner(const AdUnit& unit, int) override { units.push_back(Describe("create", unit)); }
    void ChangeAdUnit(const AdUnit& unit, int) override { units.push_back(Describe("change", unit)); }
    void LoadBanner() override { ++loads; }
    void SetBannerVisible(int visible) override { visibility.push_back(visible); }
    static std::string Describe(const char* what, const AdUnit& unit)
    {
        return std::string(what) + " " + unit.id + " " + std::to_string(unit.width) + "x" + std::to_string(unit.height);
    }
    void Reset()
    {
        units.clear();
        visibility.clear();
        loads = 0;
    }
    std::vector<std::string> units;
    std::vector<int> visibility;
    int loads = 0;
};

class FakePocketChange : public ZelkExt::DummyPocketChange {
public:
    // Only the exact name "Gems" yields the configured total; other names give 0.
    int GetRewardTotal(const char* name) override { return std::string(name) == "Gems" ? total : 0; }
    int total = 0;
};

class FakeTapjoy : public ZelkExt::Tapjoy {
public:
    bool Start() override { return true; }
    bool ShowOffers() override { return true; }
    bool ShowFeaturedApp() override { return true; }
    bool ShowVideoAd() override { return true; }
    // Reports success and counts the request, but delivers no points itself.
    bool RequestPoints() override
    {
        ++requests;
        return true;
    }
    void SpendPoints(int points) override { spent.push_back(points); }
    int requests = 0;
    std::vector<int> spent;
};

// The desktop social stand-in, counting retired requests.
class FakeFacebook : public Win32Facebook {
public:
    bool DeleteRequest(const std::string& id) override
    {
        // Noted before the base runs, so the id is listed whatever the base returns.
        retired.push_back(id);
        return Win32Facebook::DeleteRequest(id);
    }
    int fetches = 0;
    bool FetchRequests() override
    {
        ++fetches;
        return Win32Facebook::FetchRequests();
    }
    std::vector<std::string> retired;
};

class FakeGameCenter : public DummyGameCenter {
public:
    bool ReportAchievement(const char* id, float percent) override
    {
        // The cast drops the fraction, so 99.9 is logged as "@99". The report is logged even when
        // accept is false, so repeated attempts show up as repeated entries.
        reports.push_back(std::string(id) + "@" + std::to_string(static_cast<int>(percent)));
        return accept;
    }
    bool accept = true;
    std::vector<std::string> reports;
};

// Every game event sent while it lives, as "type text".
class EventRecorder : public Skirmer::Io::GameEventHandler {
public:
    // Registration happens here and is undone in the destructor, so the recorder's scope bounds
    // what it captures.
    EventRecorder() : GameEventHandler(false) { RegisterGame(); }
    ~EventRecorder() override { UnregisterGame(); }
    bool OnEvent(const Skirmer::Io::GameEvent& event) override
    {
        events.push_back(std::to_string(event.type) + " " + event.text);
        return false;
    }
    std::vector<std::string> events;
};

// Existence is judged by opening for reading, so a file that cannot be opened counts as absent.
inline bool FileExists(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

} // namespace SkirmerTest
