/*
 * Drives a Director singleton through named effects and cameras and checks the order of the calls
 * that reach them. The fixture builds a new director with one camera for each test, and its
 * effects append their start, stop, update and destruction to one log, so a test compares the
 * whole sequence since it last emptied that log. The shake and trace tests use real effects
 * instead and read the result from the fixture's camera after each Director update.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skirmer/scene/CameraShake.h"
#include "skirmer/scene/CameraTrace.h"
#include "skirmer/scene/Director.h"
#include "skirmer/scene/RenderQueue.h"

using namespace Skirmer::Scene;
typedef Pellux::Math::Vector2<float> Vec2;

namespace {

// An effect that writes what happens to it into a shared log.
class LoggingEffect : public Effect {
public:
    LoggingEffect(std::string name, std::vector<std::string>& log, bool* destroyed = nullptr)
        : Effect(6), m_name(std::move(name)), m_log(log), m_destroyed(destroyed)
    {
    }
    // The entry written here is how a test sees that removal deletes the effect. The log is held
    // by reference, so it must outlive the effect.
    ~LoggingEffect() override
    {
        m_log.push_back(m_name + " destroyed");
        if (m_destroyed) *m_destroyed = true;
    }
    void Draw(Zelk::Surface&) override {}
    // std::to_string prints six decimals, so a step of 0.5 is logged as "0.500000"; the expected
    // strings depend on that.
    void Update(const float& dt) override { m_log.push_back(m_name + " update " + std::to_string(dt)); }
    void Start() override { m_log.push_back(m_name + " start"); }
    void Stop() override { m_log.push_back(m_name + " stop"); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    bool* m_destroyed;
};

class DirectorTest : public ::testing::Test {
protected:
    DirectorTest()
    {
        // The pointer is not kept: the lines below reach the object through Instance(), so
        // constructing it has to be enough to install it.
        new Director();
        m_camera = new Camera();
        // The 100 wide view gives the half width of 50 that the shake test subtracts from the
        // camera's x.
        m_camera->SetViewSize(100, 60);
        Director::Instance()->AddCamera("CameraMain", m_camera);
    }
    // The destructor body runs before the members go, so m_log still exists if an effect is
    // deleted along with the director.
    ~DirectorTest() override { Director::DeleteInstance(); }

    Director& D() { return *Director::Instance(); }
    LoggingEffect* Make(const std::string& name) { return new LoggingEffect(name, m_log); }
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log;
        // Swapping empties the shared log, so the next check sees only what happened after this
        // call.
        log.swap(m_log);
        return log;
    }

    Camera* m_camera;
    std::vector<std::string> m_log;
};

TEST_F(DirectorTest, EffectsUpdateByOrderThenRegistrationAndStartOnAdd)
{
    Effect* a = Make("a");
    EXPECT_TRUE(D().AddEffect("A", a, 2));
    EXPECT_TRUE(D().AddEffect("B", Make("b"), 2));
    EXPECT_TRUE(D().AddEffect("C", Make("c"), -1));
    EXPECT_TRUE(D().AddEffect("Z", Make("z"), 0));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a start", "b start", "c start", "z start"}));
    D().Update(0.5f);
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"c update 0.500000", "z update 0.500000", "a update 0.500000", "b update 0.500000"}));

    // The order becomes the depth; order 0 leaves the effect unsorted.
    EXPECT_TRUE(a->m_depthSorted);
    EXPECT_FLOAT_EQ(a->GetDepth(), 2.0f);
    EXPECT_TRUE(D().GetEffect("C")->m_depthSorted);
    EXPECT_FLOAT_EQ(D().GetEffect("C")->GetDepth(), -1.0f);
    EXPECT_FALSE(D().GetEffect("Z")->m_depthSorted);
    EXPECT_FLOAT_EQ(D().GetEffect("Z")->GetDepth(), 0.0f);

    // A taken name is refused: the first keeps its state, the new one is
    // neither started nor destroyed and stays with the caller.
    D().StopEffect("A");
    // Drops the "a stop" entry; otherwise the empty-log check below could not show that the
    // refused add called nothing.
    TakeLog();
    bool destroyed = false;
    LoggingEffect* refused = new LoggingEffect("dup", m_log, &destroyed);
    EXPECT_FALSE(D().AddEffect("A", refused, 0));
    EXPECT_EQ(D().GetEffect("A"), a);
    EXPECT_FALSE(D().IsEffectEnabled("A"));
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FALSE(destroyed);
    // The director never took this one, so the test frees it, while the log and the local flag its
    // destructor writes to are still alive.
    delete refused;
}

TEST_F(DirectorTest, StartStopAndRemoveByName)
{
    D().AddEffect("RAIN", Make("rain"), 1);
    D().AddEffect("FOG", Make("fog"), 0);
    TakeLog();
    struct Step {
        const char* op;
        const char* name;
        bool result;
        std::vector<std::string> log;
        bool enabled;
    };
    // The rows run in order on the same two effects, so each relies on the state the previous one
    // left. Moving a row changes what the later ones should expect.
    const Step steps[] = {
        {"start", "RAIN", true, {}, true}, // already enabled: not started again
        {"stop", "RAIN", true, {"rain stop"}, false},
        {"stop", "RAIN", true, {}, false},
        {"start", "RAIN", true, {"rain start"}, true},
        {"start", "NONE", false, {}, false},
        {"stop", "NONE", false, {}, false},
        {"remove", "RAIN", true, {"rain stop", "rain destroyed"}, false}, // enabled: stopped first
        {"remove", "RAIN", false, {}, false},
        {"stop", "FOG", true, {"fog stop"}, false},
        {"remove", "FOG", true, {"fog destroyed"}, false}, // disabled: not stopped again
    };
    for (const Step& s : steps) {
        const std::string op = s.op;
        // Any op other than "start" or "stop" is taken as a removal.
        bool result = op == "start" ? D().StartEffect(s.name) : op == "stop" ? D().StopEffect(s.name) : D().RemoveEffect(s.name);
        EXPECT_EQ(result, s.result) << op << " " << s.name;
        EXPECT_EQ(TakeLog(), s.log) << op << " " << s.name;
        EXPECT_EQ(D().IsEffectEnabled(s.name), s.enabled) << op << " " << s.name;
    }
    EXPECT_TRUE(D().GetEffectList().empty());
    EXPECT_EQ(D().GetEffect("RAIN"), nullptr);

    // Only enabled effects are updated and queued.
    RenderQueue::s_pInstance = new RenderQueue();
    D().AddEffect("ON", Make("on"), 0);
    D().AddEffect("OFF", Make("off"), 0);
    D().StopEffect("OFF");
    TakeLog();
    D().Update(0.25f);
    D().QueueEffects();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"on update 0.250000"}));
    // Both effects are still registered, so a count of 1 shows that the stopped one was skipped.
    EXPECT_EQ(RenderQueue::Instance()->GetCount(), 1u);
    RenderQueue::DeleteInstance();
}

TEST_F(DirectorTest, CamerasByNameAndTheCurrentOne)
{
    EXPECT_EQ(D().GetCurrentCamera(), m_camera);
    // B is registered before A, so the later switch to A shows that the successor is picked by
    // name, not by age.
    Camera* b = new Camera();
    Camera* a = new Camera();
    EXPECT_TRUE(D().AddCamera("B", b));
    EXPECT_TRUE(D().AddCamera("A", a));
    Camera* taken = new Camera();
    EXPECT_FALSE(D().AddCamera("A", taken));
    delete taken;
    EXPECT_EQ(D().GetCurrentCamera(), m_camera);
    EXPECT_FALSE(D().SetCurrentCamera("CameraMain")); // already current
    EXPECT_FALSE(D().SetCurrentCamera("NONE"));

    D().SetViewportSize(1023, 600);
    // B is not the current camera, yet it gets the new size. The odd width shows the half is not
    // rounded: 1023 / 2 = 511.5.
    EXPECT_FLOAT_EQ(b->m_localView.m_min.x, -511.5f);
    EXPECT_FLOAT_EQ(b->m_localView.m_max.y, 300.0f);

    EXPECT_TRUE(D().RemoveCamera("CameraMain"));
    EXPECT_EQ(D().GetCurrentCamera(), a); // the first remaining name
    EXPECT_EQ(D().GetCurrentCameraName(), "A");
    EXPECT_TRUE(D().SetCurrentCamera("B"));
    EXPECT_TRUE(D().RemoveCamera("A"));
    EXPECT_EQ(D().GetCurrentCamera(), b);
    EXPECT_TRUE(D().RemoveCamera("B"));
    EXPECT_FALSE(D().RemoveCamera("B"));
    EXPECT_EQ(D().GetCurrentCamera(), nullptr);
}

// The generator's first draws, to know the offsets the shake takes.
std::vector<float> Draws(uint32_t seed, int count)
{
    // A second generator with the same seed yields the same sequence without using up draws from
    // the one the shake holds.
    Zelk::RNG rng;
    rng.Seed(seed);
    std::vector<float> out;
    for (int i = 0; i < count; ++i) out.push_back(static_cast<float>(rng.GetDouble()));
    return out;
}

TEST_F(DirectorTest, ShakeStrengthFallsToZeroAndALaterShakeShakesAgain)
{
    CameraShake* shake = new CameraShake(10.0f, 0.5f);
    Zelk::SmartPtr<Zelk::RNG> rng(new Zelk::RNG());
    rng->Seed(7);
    shake->SetRandom(rng);
    D().AddEffect("EFFECT_CAMERA_SHAKE", shake, 0);
    // Adding already started the shake, and starting an enabled effect does nothing, so it is
    // stopped first to make the start below a real one.
    D().StopEffect("EFFECT_CAMERA_SHAKE");
    const std::vector<float> r = Draws(7, 8);

    EXPECT_TRUE(D().StartEffect("EFFECT_CAMERA_SHAKE"));
    // Strength is 10 times the remaining share of 0.5 seconds: after one step of 0.125, 10 * 0.375
    // / 0.5 = 7.5.
    const float strengths[] = {7.5f, 5.0f, 2.5f, 0.0f};
    for (int frame = 0; frame < 4; ++frame) {
        m_camera->SetPosition(Vec2(100, 200)); // the frame puts the camera on the player
        D().Update(0.125f);
        EXPECT_NEAR(shake->GetStrength(), strengths[frame], 1e-5f) << frame;
        // Each frame takes two draws, x first and then y, so frame 2 uses r[4] and r[5].
        EXPECT_NEAR(m_camera->m_position.x, 100 + r[2 * frame] * strengths[frame], 1e-4f) << frame;
        EXPECT_NEAR(m_camera->m_position.y, 200 + r[2 * frame + 1] * strengths[frame], 1e-4f) << frame;
        EXPECT_NEAR(m_camera->m_worldView.m_min.x, m_camera->m_position.x - 50, 1e-4f);
    }
    EXPECT_EQ(shake->GetRemaining(), 0.0f);
    // The shake switches itself off when it runs out, which is what lets the next StartEffect
    // start it again.
    EXPECT_FALSE(D().IsEffectEnabled("EFFECT_CAMERA_SHAKE"));

    // A second request later in the level shakes again; a long frame ends
    // it at once without moving the camera.
    EXPECT_TRUE(D().StartEffect("EFFECT_CAMERA_SHAKE"));
    EXPECT_FLOAT_EQ(shake->GetStrength(), 10.0f);
    m_camera->SetPosition(Vec2(100, 200));
    D().Update(0.6f);
    EXPECT_EQ(shake->GetStrength(), 0.0f);
    EXPECT_EQ(m_camera->m_position, Vec2(100, 200));
    EXPECT_FALSE(D().IsEffectEnabled("EFFECT_CAMERA_SHAKE"));
}

TEST_F(DirectorTest, TraceFliesToTheTargetAndHoldsTheCamera)
{
    CameraTrace* trace = new CameraTrace(3.0f);
    D().AddEffect("EFFECT_CAMERA_TRACE", trace, 0);
    D().StopEffect("EFFECT_CAMERA_TRACE");
    trace->SetDuration(2.0f);
    trace->SetTarget(Vec2(100, 50));
    // Duration and target are set before this call because the flight is planned on start, from
    // the camera's position at that moment.
    D().StartEffect("EFFECT_CAMERA_TRACE");

    // Each step is 0.5 of 2 seconds, a quarter of the way from (0, 0). The fifth entry lies past
    // the end and repeats the target.
    const Vec2 path[] = {{25, 12.5f}, {50, 25}, {75, 37.5f}, {100, 50}, {100, 50}};
    for (const Vec2& expected : path) {
        m_camera->SetPosition(Vec2(-30, -30)); // overridden while the trace runs
        D().Update(0.5f);
        EXPECT_EQ(m_camera->m_position, expected);
    }
    EXPECT_EQ(trace->GetRemainingTime(), 0.0f);

    // Re-planned from where the camera is, with the full duration.
    trace->SetTarget(Vec2(0, 0));
    // Called on the effect itself: it is still enabled after arriving, so StartEffect would not
    // start it again.
    trace->Start();
    EXPECT_EQ(trace->GetRemainingTime(), 2.0f);
    D().Update(1.0f);
    EXPECT_EQ(m_camera->m_position, Vec2(50, 25));

    // A zero-length flight holds the camera where it was.
    trace->SetDuration(0.0f);
    trace->Start();
    D().Update(0.5f);
    // The target is still (0, 0), so this also shows that a zero duration does not jump there.
    EXPECT_EQ(m_camera->m_position, Vec2(50, 25));

    D().StopEffect("EFFECT_CAMERA_TRACE");
    m_camera->SetPosition(Vec2(-30, -30));
    D().Update(0.5f);
    EXPECT_EQ(m_camera->m_position, Vec2(-30, -30));
}

} // namespace
