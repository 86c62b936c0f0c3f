// The loading state: its advert phases against scripted services with time
// limits driven by the frame times, and a start on a real file system with
// the loader thread held back by its last step, the creature script's read.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "GameStorage.h"
#include "TestHttpServer.h"
#include "skirmer/app_states/AppStateLoad.h"
#include "skirmer/scene/AtlasUploads.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/common/CipherKeys.h"
#include "skirmer/common/DataConstants.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/server/ServerSync.h"
#include "zelk/base/Registry.h"
#include "zelk/network/Network.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/VfsMount.h"
#include "zelk_ext/network/WeatherService.h"

namespace {

using Skirmer::AppState;
using Skirmer::AppStateLoad;
using Skirmer::AppStateMachine;
using Skirmer::SkirmerApplication;
typedef std::vector<std::string> Log;

// Answers each state query with the next scripted value; the last repeats.
class ScriptedAdverts : public AppStateLoad::Adverts {
public:
    ScriptedAdverts(Log& log, std::vector<int> content, std::vector<int> interstitial, bool enabled = true)
        : m_log(&log), m_content(std::move(content)), m_interstitial(std::move(interstitial)), m_enabled(enabled)
    {
    }
    bool AdsEnabled() override { return m_enabled; }
    bool CanShowAds() override { return m_enabled; }
    void PrepareBanner() override { m_log->push_back("banner hidden"); }
    void ShowContent(const char* placement) override { m_log->push_back(std::string("show ") + placement); }
    int GetContentState() override { return Next(m_content, m_contentAt); }
    void CancelContent() override { m_log->push_back("cancel content"); }
    void ShowInterstitial() override { m_log->push_back("show interstitial"); }
    int GetInterstitialState() override { return Next(m_interstitial, m_interstitialAt); }
    void CancelInterstitial() override { m_log->push_back("cancel interstitial"); }

private:
    static int Next(const std::vector<int>& script, size_t& at)
    {
        if (script.empty()) return 0;
        int value = script[std::min(at, script.size() - 1)];
        ++at;
        return value;
    }
    Log* m_log;
    std::vector<int> m_content;
    std::vector<int> m_interstitial;
    size_t m_contentAt = 0;
    size_t m_interstitialAt = 0;
    bool m_enabled;
};

// The new-version state's stand-in.
class NextState : public AppState {
public:
    void OnEnter(SkirmerApplication*, AppStateMachine&, const int&) override {}
    void Update(SkirmerApplication*, AppStateMachine&, int) override {}
    void Render(Zelk::Surface&) override {}
    void OnResize(int, int) override {}
};

TEST(AppStateLoadAdverts, PhasesFollowTheServicesAndTheTimeLimits)
{
    struct Case {
        const char* name;
        bool playhavenFirst;
        std::vector<int> content;
        std::vector<int> interstitial;
        int dt;                   // milliseconds per frame
        std::vector<int> phases;  // after each frame
        Log calls;                // after the content request
    };
    const std::vector<Case> cases = {
        {"closed at once", false, {0}, {}, 25, {4, 5}, {}},
        {"shown, then closed", false, {1, 2, 2, 0}, {}, 25, {3, 4, 4, 5}, {}},
        {"nothing to show", false, {3}, {}, 25, {5}, {}},
        {"nothing to show, interstitial next", true, {3}, {3}, 25, {1, 5}, {"show interstitial"}},
        {"interstitial shown", true, {3}, {1, 2, 1, 0}, 25, {1, 1, 2, 2, 5}, {"show interstitial"}},
        // Limits: still waiting after nine seconds, given up at ten.
        {"content too slow", false, {1}, {}, 1000, {3, 3, 3, 3, 3, 3, 3, 3, 3, 5}, {"cancel content"}},
        {"both too slow", true, {1}, {1}, 5000, {3, 1, 1, 5},
         {"cancel content", "show interstitial", "cancel interstitial"}},
        // A showing advert has no limit.
        {"content shown for long", false, {2, 2, 2, 0}, {}, 8000, {4, 4, 4, 5}, {}},
    };
    for (const Case& c : cases) {
        Log log;
        AppStateLoad state(std::unique_ptr<AppStateLoad::Adverts>(new ScriptedAdverts(log, c.content, c.interstitial)));
        AppStateMachine machine(-1);
        machine.Register(2, new NextState());
        state.SetPlayhavenFirst(c.playhavenFirst);
        state.SetAdPhase(AppStateLoad::PHASE_CONTENT_REQUESTED);
        EXPECT_FLOAT_EQ(state.GetAdvertTimer(), 10.0f) << c.name;
        ASSERT_EQ(log, Log{"show launch"}) << c.name;
        log.clear();

        std::vector<int> phases;
        for (size_t frame = 0; frame < c.phases.size(); ++frame) {
            state.Update(nullptr, machine, c.dt);
            phases.push_back(state.GetPhase());
        }
        EXPECT_EQ(phases, c.phases) << c.name;
        EXPECT_EQ(log, c.calls) << c.name;
        // Phase 5 with nothing loading hands over to the new-version check.
        state.Update(nullptr, machine, c.dt);
        machine.Process(nullptr, 0);
        EXPECT_EQ(machine.GetCurrentId(), 2) << c.name;
        machine.Unregister(2);
    }
}

TEST(AppStateLoadAdverts, TheInterstitialGetsAFreshLimit)
{
    Log log;
    AppStateLoad state(std::unique_ptr<AppStateLoad::Adverts>(new ScriptedAdverts(log, {1}, {1})));
    AppStateMachine machine(-1);
    state.SetPlayhavenFirst(true);
    state.SetAdPhase(AppStateLoad::PHASE_CONTENT_REQUESTED);
    state.Update(nullptr, machine, 10000);
    ASSERT_EQ(state.GetPhase(), AppStateLoad::PHASE_INTERSTITIAL_REQUESTED);
    EXPECT_FLOAT_EQ(state.GetAdvertTimer(), 10.0f);
    state.Update(nullptr, machine, 9999);
    EXPECT_EQ(state.GetPhase(), AppStateLoad::PHASE_INTERSTITIAL_REQUESTED);
    // Asking for the phase it is in changes nothing.
    state.SetAdPhase(AppStateLoad::PHASE_INTERSTITIAL_REQUESTED);
    EXPECT_EQ(log, (Log{"show launch", "cancel content", "show interstitial"}));
}

TEST(AppStateLoadAdverts, WithoutServicesTheAdvertsAreOverAtOnce)
{
    AppStateLoad state;
    state.SetAdPhase(AppStateLoad::PHASE_CONTENT_REQUESTED);
    EXPECT_EQ(state.GetPhase(), AppStateLoad::PHASE_DONE);
}

TEST(AppStateLoadDots, ALogoFourHundredWideGivesDotsThirtyApartOfRadiusThreeToSix)
{
    EXPECT_EQ(AppStateLoad::DotUnit(400), 3);
    float smallest = 100.0f, largest = 0.0f;
    for (int ms = 0; ms < 2000; ms += 5) {
        for (int k = 0; k < 3; ++k) {
            float r = AppStateLoad::DotRadius(3, k, ms * 0.001f);
            smallest = std::min(smallest, r);
            largest = std::max(largest, r);
        }
    }
    EXPECT_FLOAT_EQ(smallest, 3.0f);
    EXPECT_NEAR(largest, 6.0f, 0.01f);
    // Each dot swells a tenth of a second after the one on its left.
    EXPECT_FLOAT_EQ(AppStateLoad::DotRadius(3, 1, 0.3f), AppStateLoad::DotRadius(3, 0, 0.2f));
}

// A start on the built-in data and an empty save directory; the loader
// thread's last step, the creature load, waits for its script until the
// test lets it go.
class AppStateLoadStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        new Skirmer::Io::SaveManager();
        s_release = std::promise<void>();
        s_released = s_release.get_future().share();
        s_scriptRead = false;
        m_held = new HeldScript();
        Zelk::Vfs::Mount(m_held);
        m_machine.Register(2, new NextState());
    }
    void TearDown() override
    {
        m_machine.Unregister(2);
        Zelk::Vfs::Unmount(m_held);
        Skirmer::Logic::EntityParamsDb::DeleteInstance();
        ServerSync::DeleteInstance();
        Skirmer::Io::SaveManager::DeleteInstance();
    }

    // In front of the built-in data: the creature script is opened only once
    // the test lets the loader go, and then comes from the data behind.
    class HeldScript : public Zelk::VfsMount {
    public:
        HeldScript() : VfsMount("", FLAG_FALL_THROUGH) {}
        Zelk::File* OpenRead(const char* path) override
        {
            if (std::string(path) == Skirmer::DataConstants::ENTITY_DB_DATA_SCRIPT) {
                s_released.wait();
                s_scriptRead = true;
            }
            return nullptr;
        }
        Zelk::File* OpenWrite(const char*) override { return nullptr; }
        Zelk::File* OpenAppend(const char*) override { return nullptr; }
    };

    // The script was read and the creature database answers from it. The
    // database is asked only once the script has been read and the loader
    // has finished.
    static bool CreaturesLoaded()
    {
        if (!s_scriptRead) return false;
        Skirmer::Logic::EntityParamsDb* creatures = Skirmer::Logic::EntityParamsDb::s_pInstance;
        return creatures && creatures->GetMaxPlayerLevel() > 0;
    }

    std::unique_ptr<AppStateLoad> MakeState(bool adsEnabled = true)
    {
        return std::unique_ptr<AppStateLoad>(
            new AppStateLoad(std::unique_ptr<AppStateLoad::Adverts>(new ScriptedAdverts(m_log, {0}, {0}, adsEnabled))));
    }
    // Updates until the state asks for state 2 (at most frames times).
    bool RunUntilChanged(AppStateLoad& state, int frames)
    {
        for (int i = 0; i < frames && m_machine.GetCurrentId() != 2; ++i) {
            state.Update(nullptr, m_machine, 25);
            m_machine.Process(nullptr, 0);
        }
        return m_machine.GetCurrentId() == 2;
    }
    void SaveSettings(const std::string& keys)
    {
        TestSupport::WriteFileText(
            m_storage.SavePath("settings.xml"),
            SkirmerTest::Encipher("<registry><node name=\"/settings\"><key name=\"versionSettings\" type=\"int\">2</key>" +
                                      keys + "</node></registry>",
                                  Skirmer::CipherKeys::SAVE_KEY));
    }

    static std::promise<void> s_release;
    static std::shared_future<void> s_released;
    static std::atomic<bool> s_scriptRead;
    SkirmerTest::GameStorage m_storage;
    HeldScript* m_held = nullptr; // owned by the file system's mount list
    AppStateMachine m_machine{-1};
    Log m_log;
};

std::promise<void> AppStateLoadStart::s_release;
std::shared_future<void> AppStateLoadStart::s_released;
std::atomic<bool> AppStateLoadStart::s_scriptRead;

TEST_F(AppStateLoadStart, AFirstStartShowsNoAdvertAndLeavesWhenTheLoaderHasFinished)
{
    std::unique_ptr<AppStateLoad> state = MakeState();
    state->OnEnter(nullptr, m_machine, -1);
    EXPECT_EQ(state->GetPhase(), AppStateLoad::PHASE_DONE);
    EXPECT_EQ(m_log, Log{"banner hidden"});
    // The main thread read the configuration and the settings meanwhile.
    int32_t version = 0;
    EXPECT_TRUE(Zelk::g_registry->GetInt("/configuration/version", &version));
    EXPECT_TRUE(Zelk::g_registry->GetInt("/settings/versionSettings", &version));

    EXPECT_FALSE(RunUntilChanged(*state, 20));
    EXPECT_TRUE(state->IsLoading());
    s_release.set_value();
    // The loader has no frame count to keep to; wait for it by its flag.
    while (state->IsLoading()) std::this_thread::yield();
    EXPECT_TRUE(RunUntilChanged(*state, 1));
    EXPECT_TRUE(CreaturesLoaded());
    // Saved data came in on the loader thread.
    EXPECT_TRUE(Zelk::g_registry->GetInt("/missions/version", &version));
    EXPECT_TRUE(Zelk::g_registry->GetInt("/gifts/version", &version));
    state->OnExit(nullptr, m_machine, 2);
    EXPECT_FALSE(state->IsLoading());
}

// The fonts are decoded while the data lane is still busy (its creature step
// held here), and the loading screen's atlas is named only once both lanes
// are done: the loading flag is the one sign of the end.
TEST_F(AppStateLoadStart, TheFontsAreDecodedWhileTheDataLaneWorksAndTheUiAtlasIsNamedAtTheEnd)
{
    static std::mutex addedLock;
    static std::vector<std::string> added;
    added.clear();
    Skirmer::AtlasManager::Dictionary recording = {
        [](const Zelk::NarrowString& file) {
            std::lock_guard<std::mutex> hold(addedLock);
            added.push_back(file.c_str());
        },
        [](const Zelk::NarrowString&) {}};
    new Skirmer::AtlasManager(recording);
    auto fontsAdded = [] {
        std::lock_guard<std::mutex> hold(addedLock);
        return added.size() >= 2;
    };
    {
        std::unique_ptr<AppStateLoad> state = MakeState();
        state->OnEnter(nullptr, m_machine, -1);
        for (int i = 0; i < 2000 && !fontsAdded(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(fontsAdded());
        EXPECT_TRUE(state->IsLoading());
        EXPECT_FALSE(CreaturesLoaded());
        {
            // The UI atlas is not named while the data lane is held.
            std::lock_guard<std::mutex> hold(addedLock);
            EXPECT_EQ(added.size(), 2u);
        }
        s_release.set_value();
        while (state->IsLoading()) std::this_thread::yield();
        EXPECT_TRUE(RunUntilChanged(*state, 1));
        EXPECT_EQ(Skirmer::AtlasManager::Instance()->GetAtlasFile(Skirmer::AtlasConstants::GAME_UI_ID),
                  Skirmer::AtlasConstants::GAME_UI_PATH);
        std::lock_guard<std::mutex> hold(addedLock);
        EXPECT_EQ(added, (std::vector<std::string>{Skirmer::AtlasConstants::GAME_FONTS_PATH,
                                                   Skirmer::AtlasConstants::GAME_FONTS_RGBA_PATH,
                                                   Skirmer::AtlasConstants::GAME_UI_PATH}));
        state->OnExit(nullptr, m_machine, 2);
    }
    Skirmer::AtlasManager::DeleteInstance();
}

// The lanes hand their atlases to the main thread as each step ends: the
// fonts' and the village's while the data lane is still held; the screens'
// atlases are only decoded. Each logo frame takes one of them for upload;
// what is left outlives the state's exit (for the loading screen's frames)
// and goes with a new start or the state's destruction.
TEST_F(AppStateLoadStart, TheLanesHandTheirAtlasesOverAndEachLogoFrameUploadsOne)
{
    using Skirmer::AtlasConstants::GAME_FONTS_PATH;
    using Skirmer::AtlasConstants::GAME_UI_PATH;
    const std::vector<std::string> village = {"game/worlds/world_01/isometrics_atlas.xml@linear",
                                              Skirmer::AtlasConstants::GAME_EFFECTS_PATH};
    auto waiting = [] { return Skirmer::Scene::AtlasUploads::Waiting(); };
    auto has = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    std::unique_ptr<AppStateLoad> state = MakeState(false);
    state->OnEnter(nullptr, m_machine, -1);
    // Two font atlases, the UI atlas, five village ones.
    for (int i = 0; i < 2000 && waiting().size() < 8; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::vector<std::string> before = waiting();
    ASSERT_EQ(before.size(), 8u);
    EXPECT_TRUE(has(before, GAME_FONTS_PATH));
    EXPECT_TRUE(has(before, GAME_UI_PATH));
    EXPECT_FALSE(has(before, Skirmer::AtlasConstants::PERKS_ICONS_PATH));
    for (const std::string& name : village) EXPECT_TRUE(has(before, name)) << name;
    EXPECT_TRUE(state->IsLoading());

    EXPECT_FALSE(RunUntilChanged(*state, 3));
    EXPECT_EQ(waiting(), std::vector<std::string>(before.begin() + 3, before.end()));

    s_release.set_value();
    while (state->IsLoading()) std::this_thread::yield();
    EXPECT_TRUE(RunUntilChanged(*state, 1));
    state->OnExit(nullptr, m_machine, 2);
    EXPECT_EQ(waiting(), std::vector<std::string>(before.begin() + 4, before.end()));
    // Without a GL context the rest is taken without an upload.
    EXPECT_EQ(Skirmer::Scene::AtlasUploads::UploadNext(true), 4);
    EXPECT_TRUE(waiting().empty());
    EXPECT_EQ(Skirmer::Scene::AtlasUploads::UploadNext(true), 0);

    // A new start forgets what an earlier one left; so does destruction.
    state->OnEnter(nullptr, m_machine, -1);
    while (state->IsLoading()) std::this_thread::yield();
    EXPECT_EQ(waiting().size(), 8u);
    state->OnExit(nullptr, m_machine, 2);
    state.reset();
    EXPECT_TRUE(waiting().empty());
}

TEST_F(AppStateLoadStart, ARunKeyedToFramesHandsOverInTheFirstFrameOfTheLastPhase)
{
    std::unique_ptr<AppStateLoad> state = MakeState();
    state->SetWaitForLoader(true);
    state->OnEnter(nullptr, m_machine, -1);
    ASSERT_EQ(state->GetPhase(), AppStateLoad::PHASE_DONE);
    std::thread release([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        s_release.set_value();
    });
    EXPECT_TRUE(RunUntilChanged(*state, 1));
    EXPECT_TRUE(CreaturesLoaded());
    release.join();
    state->OnExit(nullptr, m_machine, 2);
}

TEST_F(AppStateLoadStart, KeptSettingsRequestTheLaunchContentUnlessAdsAreOff)
{
    struct Case {
        std::string keys;
        int phase;
        Log calls;
    };
    const std::vector<Case> cases = {
        {"", AppStateLoad::PHASE_CONTENT_REQUESTED, {"show launch", "banner hidden"}},
        {"<key name=\"ads-disabled\" type=\"bool\">true</key>", AppStateLoad::PHASE_DONE, {}},
    };
    s_release.set_value();
    for (const Case& c : cases) {
        SaveSettings(c.keys);
        m_log.clear();
        std::unique_ptr<AppStateLoad> state = MakeState(c.keys.empty());
        state->OnEnter(nullptr, m_machine, -1);
        EXPECT_EQ(state->GetPhase(), c.phase) << c.keys;
        EXPECT_EQ(m_log, c.calls) << c.keys;
        state->OnExit(nullptr, m_machine, 2);
    }
}

TEST_F(AppStateLoadStart, OnlyAnEnteredStateSavesTheSettingsWhenDeleted)
{
    s_release.set_value();
    MakeState().reset();
    EXPECT_TRUE(TestSupport::ReadFileText(m_storage.SavePath("settings.xml")).empty());

    std::unique_ptr<AppStateLoad> state = MakeState();
    state->OnEnter(nullptr, m_machine, -1);
    state->OnExit(nullptr, m_machine, 2);
    std::remove(m_storage.SavePath("settings.xml").c_str());
    state.reset();
    EXPECT_FALSE(TestSupport::ReadFileText(m_storage.SavePath("settings.xml")).empty());
}

} // namespace

// The loader's weather step gives the service the hosts and keys of the
// configuration: with them the start-up fetches the real conditions.
TEST_F(AppStateLoadStart, TheWeatherStepFetchesWithTheConfiguredHostsAndKeys)
{
    const std::string feedXml = "<data><current_condition><temp_C>-3</temp_C><weatherCode>308</weatherCode>"
                                "</current_condition></data>";
    TestHttpServer echo("HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n203.0.113.7");
    TestHttpServer feed("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(feedXml.size()) + "\r\n\r\n" +
                        feedXml);
    ASSERT_NE(Zelk::g_registry, nullptr);
    const std::string branch = std::string(AppStateLoad::SERVICES_BRANCH) + "/";
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"weather-echo-host", "127.0.0.1:" + std::to_string(echo.Port())},
        {"weather-feed-host", "127.0.0.1:" + std::to_string(feed.Port())},
        {"weather-api-key", "0123456789abcdef012345"},
        {"weather-feed-key", "fedcba9876543210fedcba"}};
    for (const auto& key : keys) Zelk::g_registry->SetString((branch + key.first).c_str(), key.second.c_str());
    Zelk::Network::Acquire();
    {
        WeatherService service;
        for (const AppStateLoad::LoaderStep& step : AppStateLoad::LoaderSteps())
            if (std::string(step.name) == "weather") step.run();
        // The fetch writes all its values at once; the bound is generous.
        for (int i = 0; i < 6000 && service.GetWeather().weatherCode != 308; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(service.GetWeather().weatherCode, 308);
        EXPECT_EQ(service.GetWeather().temperatureC, -3);
        const std::string request = feed.LastRequest();
        EXPECT_EQ(request.substr(0, request.find("\r\n")),
                  "GET /feed/premium-weather-v2.ashx?key=0123456789abcdef012345&feedkey=fedcba9876543210fedcba"
                  "&format=xml&q=203.0.113.7 HTTP/1.1");
    }
    Zelk::Network::Unacquire();
}
