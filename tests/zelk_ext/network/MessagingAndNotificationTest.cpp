// Messaging, analytics and local notifications with this build's back-ends:
// each scenario's calls, what the listeners hear and what the registry holds,
// in one log; and the notification switch surviving a save and a load.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "zelk/base/Registry.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/VfsMount.h"
#include "zelk_ext/network/Analytics.h"
#include "zelk_ext/network/LocalNotification.h"
#include "zelk_ext/network/MessageServices.h"

namespace ZelkExt {
namespace {

typedef std::vector<std::string> Log;
namespace Notice = LocalNotification;

// One object listens to all three senders. The log does not say which sender reported, so the
// scenarios add a note after each Send to tell them apart by position.
class Listener : public EmailServiceListener, public SmsServiceListener, public TwitterServiceListener {
public:
    explicit Listener(Log& log) : m_log(log) {}
    void Note(const std::string& text) { m_log.push_back(text); }
    // std::to_string has no bool overload, so true is promoted to int and logged as "result 1".
    void OnSendResult(bool success) override { Note("result " + std::to_string(success)); }

private:
    // Held by reference, so the log must outlive the listener; the test declares the log first for
    // that reason.
    Log& m_log;
};

// The notification switch as the registry holds it.
std::string Switch()
{
    bool value = false;
    // A failed read is reported apart from a stored false: "switch absent" means that no value was
    // found, "switch off" that false was found.
    if (!Zelk::g_registry->GetBool(Notice::ENABLED_KEY, &value)) return "switch absent";
    return value ? "switch on" : "switch off";
}

// The steps run against a listener that writes to an empty log, and the whole log must then equal
// expected, in content and in order.
struct Scenario {
    const char* name;
    std::function<void(Listener&)> steps;
    Log expected;
};

class Services : public ::testing::Test {
protected:
    void SetUp() override { Zelk::g_registry = new Zelk::Registry(); }
    // Both pieces of global state are given up here. The analytics scenario ends by creating an
    // instance again, so without the Release it would remain after the test.
    void TearDown() override
    {
        Zelk::g_registry = nullptr;
        Analytics::Release();
    }
};

TEST_F(Services, CallsGiveTheseResultsAndRegistryChanges)
{
    const Scenario scenarios[] = {
        {"each sender reports success once, before Send returns",
         [](Listener& l) {
             Zelk::SmartPtr<EmailServiceBase> email = new DummyEmailService;
             Zelk::SmartPtr<SmsServiceBase> sms = new DummySmsService;
             Zelk::SmartPtr<TwitterServiceBase> twitter = new DummyTwitterService;
             EXPECT_TRUE(email->IsAvailable() && sms->IsAvailable() && twitter->IsAvailable());
             email->SetListener(&l);
             sms->SetListener(&l);
             twitter->SetListener(&l);
             email->Send("Join me", "<b>Come and play</b>", 1);
             // This note fixes the moment of the report: "result 1" stands before "email sent"
             // only if the listener was called inside Send.
             l.Note("email sent");
             sms->Send("Come and play");
             l.Note("sms sent");
             twitter->Send("I reached the village");
             l.Note("post sent");
         },
         {"result 1", "email sent", "result 1", "sms sent", "result 1", "post sent"}},
        {"without a listener, or once it is detached, sending tells nobody",
         [](Listener& l) {
             Zelk::SmartPtr<EmailServiceBase> email = new DummyEmailService;
             Zelk::SmartPtr<SmsServiceBase> sms = new DummySmsService;
             // The e-mail sender never had a listener and the SMS sender loses its own before
             // sending, so both cover a null listener. The one entry expected is the note made at
             // the end.
             email->Send("s", "b", 1);
             sms->SetListener(&l);
             sms->SetListener(nullptr);
             sms->Send("t");
             l.Note("sent");
         },
         {"sent"}},
        {"notifications: the switch is absent, then on, then off; scheduling follows it",
         [](Listener& l) {
             l.Note(Switch());
             // Schedule's result goes into the log as 0 or 1. With no switch stored it must be 0,
             // so an absent switch counts as off.
             l.Note("scheduled " + std::to_string(Notice::Schedule("Energy is full", "Play", 0, 3600)));
             Notice::Enable("Reminders", "Tell you when energy is full?", "Yes", "No");
             l.Note(Switch());
             l.Note("scheduled " + std::to_string(Notice::Schedule("Energy is full", "Play", 0, 3600)));
             // Cancelling must leave the switch alone, which is why "switch on" is expected a
             // second time.
             Notice::CancelAll();
             l.Note(Switch());
             // The player's switch off, as the stored settings hold it.
             Zelk::g_registry->SetBool(Notice::ENABLED_KEY, false);
             l.Note(Switch());
             l.Note("scheduled " + std::to_string(Notice::Schedule("Energy is full", "Play", 0, 3600)));
         },
         {"switch absent", "scheduled 0", "switch on", "scheduled 1", "switch on", "switch off", "scheduled 0"}},
        {"analytics keeps one instance until it is released and accepts every event",
         [](Listener& l) {
             Analytics* analytics = Analytics::GetInstance();
             l.Note(Analytics::GetInstance() == analytics ? "same instance" : "another instance");
             analytics->Start("");
             // Nothing is logged by these calls and no result is checked; each form of LogEvent
             // just has to run through.
             analytics->LogEvent("level_started");
             analytics->LogEvent("item_bought", "item", "sword");
             analytics->LogEvent("quest_done", Analytics::Parameters{{"quest", "3"}, {"time", "120"}});
             analytics->SetUserId("");
             analytics->EndTimedEvent("level_started");
             analytics->Stop();
             Analytics::Release();
             // The old pointer is not used after Release. GetInstance is expected to make an
             // instance on demand, so "created again" means a non-null result.
             l.Note(Analytics::GetInstance() ? "created again" : "none");
         },
         {"same instance", "created again"}},
    };

    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // The framework has already run SetUp once for the whole test. Running it again gives each
        // scenario an empty registry; otherwise a switch stored by one scenario would still be
        // there in the next.
        SetUp();
        Log log;
        Listener listener(log);
        scenario.steps(listener);
        EXPECT_EQ(log, scenario.expected);
    }
}

TEST_F(Services, TheNotificationSwitchPersistsWithTheSettings)
{
    TestSupport::ScopedTempDir dir;
    Zelk::Vfs::Init();
    Zelk::Vfs::MountSaveFolder("data", "save/", 0);
    // The pass with false writes over the file saved by the pass with true, so it also shows that
    // an old "on" does not survive a later save.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        Zelk::g_registry = new Zelk::Registry();
        if (on) Notice::Enable("", "", "", "");
        else Zelk::g_registry->SetBool(Notice::ENABLED_KEY, false);
        ASSERT_TRUE(Zelk::g_registry->Save("save/settings.xml", "/settings"));

        // A new registry replaces the one just saved, so the value checked below can come from
        // nowhere but the file.
        Zelk::g_registry = new Zelk::Registry();
        // Before the load the switch is absent, so scheduling must fail in both passes. This
        // proves that the new registry did not start with the saved value.
        EXPECT_FALSE(Notice::Schedule("m", "b", 0, 0));
        ASSERT_TRUE(Zelk::g_registry->Load("save/settings.xml", false));
        EXPECT_EQ(Switch(), on ? "switch on" : "switch off");
        EXPECT_EQ(Notice::Schedule("m", "b", 0, 0), on);
    }
    Zelk::Vfs::Shutdown();
}

// Uses TEST and not the Services fixture, whose SetUp would put a registry in place. Enable and
// Schedule must both cope with the null pointer.
TEST(LocalNotification, WithoutARegistryNothingIsEnabled)
{
    Zelk::g_registry = nullptr;
    Notice::Enable("", "", "", "");
    EXPECT_FALSE(Notice::Schedule("m", "b", 0, 0));
}

} // namespace
} // namespace ZelkExt
