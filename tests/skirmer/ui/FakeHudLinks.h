#pragma once
// The heads-up display's calls as a test sees them, in one ordered list: the
// store's preparation (the one call the display makes up to the screens,
// through a fake HudLinks) and, with HudServiceCalls, the analytics events
// (through the analytics service the game's log forwards to) and the offer
// wall (the monetization manager's, a recording stand-in).
#include <string>
#include <vector>

#include "ServiceFakes.h"
#include "skirmer/common/Services.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/ui/game/HudLinks.h"

namespace UiTest {

struct FakeHudLinks : Skirmer::Ui::HudLinks {
    std::vector<std::string> calls;

    void PrepareStore(int kind, bool visit) override
    {
        calls.push_back("store " + std::to_string(kind) + (visit ? " visit" : ""));
    }
};

// Analytics events written down among the calls as "log name key=value".
class CallAnalytics : public DummyAnalytics {
public:
    explicit CallAnalytics(std::vector<std::string>& calls) : m_calls(calls) {}
    using DummyAnalytics::LogEvent;
    void LogEvent(const char* name) override { m_calls.push_back(std::string("log ") + name); }
    void LogEvent(const char* name, const char* key, const char* value) override
    {
        m_calls.push_back(std::string("log ") + name + " " + key + "=" + value);
    }

private:
    std::vector<std::string>& m_calls;
};

// An offer wall that writes "offers" among the calls when it is shown.
class CallOfferWall : public SkirmerTest::FakeTapjoy {
public:
    explicit CallOfferWall(std::vector<std::string>& calls) : m_calls(calls) {}
    bool ShowOffers() override
    {
        m_calls.push_back("offers");
        return true;
    }

private:
    std::vector<std::string>& m_calls;
};

// A fake installed for as long as the holder lives.
struct ScopedFakeHudLinks {
    FakeHudLinks links;
    Skirmer::Services::Scope<Skirmer::Ui::HudLinks> scope{links};
};

// The analytics service and a monetization manager with the offer wall,
// writing into the given calls for as long as the holder lives.
struct HudServiceCalls {
    explicit HudServiceCalls(std::vector<std::string>& calls) : analytics(calls), offerWall(calls)
    {
        Skirmer::Io::AnalyticsManager::SetService(&analytics);
        Skirmer::Io::MonetizationManager::Services services;
        services.offerWall = &offerWall;
        new Skirmer::Io::MonetizationManager(services);
    }
    ~HudServiceCalls()
    {
        Skirmer::Io::MonetizationManager::DeleteInstance();
        Skirmer::Io::AnalyticsManager::SetService(nullptr);
    }
    HudServiceCalls(const HudServiceCalls&) = delete;
    HudServiceCalls& operator=(const HudServiceCalls&) = delete;

    CallAnalytics analytics;
    CallOfferWall offerWall;
};

} // namespace UiTest
