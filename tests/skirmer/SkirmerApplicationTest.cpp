// The application object without a window: how it maps touch ids, clamps
// frame times, chooses its first state, orders its singletons and holds
// frames to 40 a second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skirmer/SkirmerApplication.h"
#include "skirmer/managers/EventNotifier.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/InputDispatchers.h"
#include "skirmer/scene/Director.h"
#include "skirmer/scene/RenderQueue.h"
#include "skirmer/world/WorldMap.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk_ext/network/WeatherService.h"

namespace {

using Skirmer::AppState;
using Skirmer::AppStateMachine;
using Skirmer::FrameLimiter;
using Skirmer::SkirmerApplication;

// Time moves only when the limiter sleeps or the test says so.
class FakeClock : public FrameLimiter::Clock {
public:
    uint64_t NowMs() override { return now; }
    void SleepUntilMs(uint64_t deadline) override
    {
        // The wait is recorded before the clock moves, since afterwards the difference would be 0.
        // The subtraction is unsigned, so a deadline already past would be recorded as a huge
        // number and fail the comparison of sleeps, and one exactly due would add a 0.
        sleeps.push_back(deadline - now);
        if (deadline > now) now = deadline;
    }
    uint64_t now = 1000;
    std::vector<uint64_t> sleeps;
};

class StepRecorder : public AppState {
public:
    void OnEnter(SkirmerApplication*, AppStateMachine&, const int&) override {}
    void Update(SkirmerApplication*, AppStateMachine&, int dt) override { steps.push_back(dt); }
    void Render(Zelk::Surface&) override {}
    void OnResize(int, int) override {}
    std::vector<int> steps;
};

// Asks for the next state on its second update.
class HandOver : public StepRecorder {
public:
    explicit HandOver(int next) : m_next(next) {}
    void Update(SkirmerApplication* app, AppStateMachine& machine, int dt) override
    {
        // Recording comes first so that the size is already 2 during the second update. The test
        // for equality, not for at least 2, makes the request once even if updates go on.
        StepRecorder::Update(app, machine, dt);
        if (steps.size() == 2) machine.RequestChange(m_next);
    }

private:
    int m_next;
};

TEST(SkirmerApplication, TouchIdsMapToPointers)
{
    // The expected values agree with the remainder by ten, except that 256 to 511 give -1: 17
    // gives 7, 1024 gives 4 and 512, just past the range, gives 2. A negative id keeps its sign,
    // as % does in C++, so -3 stays -3.
    const int cases[][2] = {{5, 5}, {17, 7}, {13, 3}, {1024, 4}, {300, -1}, {256, -1}, {511, -1}, {512, 2}, {-3, -3}};
    for (const auto& c : cases) EXPECT_EQ(SkirmerApplication::MapTouchId(c[0]), c[1]) << c[0];
}

TEST(SkirmerApplication, FrameTimesAreClampedBeforeTheStatesSeeThem)
{
    FakeClock clock;
    SkirmerApplication app(clock);
    StepRecorder* state = new StepRecorder();
    app.GetMachine().Register(7, state);
    app.GetMachine().RequestChange(7);
    // Seconds go in and whole milliseconds reach the state, held within 1 to 100: 0.5 becomes 100,
    // 0.04 becomes 40, and zero or negative time becomes 1. Four steps for four frames also show
    // that the requested state is updated in the very first frame.
    const float frames[] = {0.5f, 0.0f, 0.04f, -1.0f};
    for (float dt : frames) app.Update(dt);
    EXPECT_EQ(state->steps, (std::vector<int>{100, 1, 40, 1}));
    EXPECT_FLOAT_EQ(SkirmerApplication::ClampFrameTime(0.5f), 0.1f);
    EXPECT_FLOAT_EQ(SkirmerApplication::ClampFrameTime(0.0f), 0.001f);
    app.GetMachine().Unregister(7);
}

TEST(SkirmerApplication, DisplaysWithASmallerSideBelow320StartUnsupported)
{
    // The smaller side decides, whichever way the display is turned, and 320 itself is enough:
    // 480x320 gives state 1, 480x300 and 300x480 give 0.
    struct Case {
        int width, height, state;
    } cases[] = {{1024, 600, 1}, {600, 1024, 1}, {480, 320, 1}, {480, 300, 0}, {300, 480, 0}, {0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(SkirmerApplication::FirstState(c.width, c.height), c.state) << c.width << "x" << c.height;
}

TEST(SkirmerApplication, SingletonsAreDeletedInTheExactReverseOfTheirCreation)
{
    FakeClock clock;
    SkirmerApplication app(clock);
    // One that exists already is kept, not made again.
    Skirmer::Scene::Director* director = new Skirmer::Scene::Director();
    app.CreateSingletons();
    EXPECT_EQ(Skirmer::Scene::Director::Instance(), director);
    EXPECT_NE(Skirmer::Scene::RenderQueue::Instance(), nullptr);
    EXPECT_NE(Skirmer::Io::TouchEventDispatcher::Instance(), nullptr);
    EXPECT_NE(WeatherService::GetInstance(), nullptr);
    const std::vector<std::string> created = app.GetSingletonLog();
    // Director keeps its second place and its "create" line although the test made the instance
    // beforehand.
    const std::vector<std::string> order = {"RenderQueue",         "Director",           "TouchEventDispatcher",
                                            "KeyEventDispatcher",  "GameCenterManager",  "GameEventDispatcher",
                                            "SaveManager",         "ProgressManager",     "MonetizationManager", "AtlasManager",
                                            "DaylightManager",
                                            "NetworkListener",     "WeatherManager",     "WeatherService",
                                            "EventNotifier",       "WorldMap"};
    // Stops the test on a mismatch, so that the loop below cannot index past the end of created.
    ASSERT_EQ(created.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(created[i], "create " + order[i]);
    app.DeleteSingletons();
    std::vector<std::string> log = app.GetSingletonLog();
    // The log goes on growing, with the deletions after the creations, so the first 16 lines are
    // skipped.
    std::vector<std::string> deleted(log.begin() + static_cast<long>(order.size()), log.end());
    // SoundManager goes before the others and has no "create" line to match.
    std::vector<std::string> expected = {"delete SoundManager"};
    for (std::size_t i = order.size(); i-- > 0;) expected.push_back("delete " + order[i]);
    EXPECT_EQ(deleted, expected);
    EXPECT_EQ(Skirmer::Scene::Director::Instance(), nullptr);
    EXPECT_EQ(Skirmer::EventNotifier::Instance(), nullptr);
    EXPECT_EQ(WeatherService::GetInstance(), nullptr);
    EXPECT_EQ(Skirmer::World::WorldMap::Instance(), nullptr) << "the current world goes with the others";
}

TEST(SkirmerApplication, TheLimiterHoldsEveryFrameButTheFirstTo25Ms)
{
    FakeClock clock;
    FrameLimiter limiter(clock);
    limiter.EndFrame(); // first frame: never held
    EXPECT_TRUE(clock.sleeps.empty());
    clock.now += 10;    // a quick frame waits for the rest of its period
    limiter.EndFrame();
    // The late frame ends at 1065, past its deadline of 1050, and the next period counts from
    // 1065. The following deadlines are therefore 1090, met exactly, and 1115, which the last
    // frame reaches 1 ms early.
    clock.now += 40;    // a slow one does not wait
    limiter.EndFrame();
    clock.now += 25;    // exactly on time: no wait
    limiter.EndFrame();
    clock.now += 24;
    limiter.EndFrame();
    EXPECT_EQ(clock.sleeps, (std::vector<uint64_t>{15, 1}));
    EXPECT_EQ(clock.now, 1000u + 25 + 40 + 25 + 25) << "deadlines are absolute: no drift";
}

TEST(SkirmerApplication, AFrameThatHandsOverToTheNextStateIsNotHeldBack)
{
    FakeClock clock;
    SkirmerApplication app(clock);
    HandOver* first = new HandOver(8);
    StepRecorder* second = new StepRecorder();
    app.GetMachine().Register(7, first);
    app.GetMachine().Register(8, second);
    app.GetMachine().RequestChange(7);
    Zelk::Surface target;
    // The frames end at 1000, 1005 and 1010. The unheld second frame starts a new period at 1005,
    // so the third waits until 1030, which is 20 ms; counted from the first frame it would be 15.
    for (int frame = 0; frame < 3; ++frame) {
        app.Update(0.005f);
        app.Render(target);
        clock.now += 5;
    }
    // The first frame is never held, the second asked for state 8 and went
    // at once, the third (state 8's first) waits out its period.
    EXPECT_EQ(first->steps.size(), 2u);
    EXPECT_EQ(second->steps.size(), 1u);
    EXPECT_EQ(clock.sleeps, (std::vector<uint64_t>{20}));
    app.GetMachine().Unregister(7);
    app.GetMachine().Unregister(8);
}

} // namespace
