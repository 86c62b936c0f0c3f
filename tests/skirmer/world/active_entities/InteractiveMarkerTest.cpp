// Tappable markers: presses inside the visual reach the observer once, other
// touches and presses outside do not, and pausing the world stops touches
// without ever listing the marker twice.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CreatureTestSupport.h"
#include "skirmer/scene/AnimObject.h"
#include "skirmer/io/InputDispatchers.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/world/objects/active_entities/InteractiveMarker.h"

namespace {

using namespace CreatureTest;
using Skirmer::Io::TouchEventDispatcher;
using Skirmer::World::InteractiveMarker;

// One log shared by all recorders. It lies outside them because a recorder still writes its own
// deletion here, which a log inside the object could not outlive.
std::vector<std::string> g_calls;

class Recorder : public InteractiveMarker::Observer {
public:
    explicit Recorder(const char* name) : m_name(name) {}
    ~Recorder() override { g_calls.push_back(m_name + " deleted"); }
    void OnAttached() override { g_calls.push_back(m_name + " attached"); }
    void OnDetached() override { g_calls.push_back(m_name + " detached"); }
    void OnMarkerTouched(const Vec2& p) override
    {
        g_calls.push_back(m_name + " touched " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
    std::string m_name;
};

class Tappable : public CreatureFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, as the marker needs what it sets up. The log is emptied
        // next, since the marker of the previous test wrote to it while being torn down.
        CreatureFixture::SetUp();
        g_calls.clear();
        m_dispatcher.reset(new TouchEventDispatcher());
        // The view starts at (0, 0), so screen and world points agree.
        m_marker.reset(new InteractiveMarker(SAMPLE[1], Vec2(200, 200), 4, true, SAMPLE_ATLAS));
        // Poses the animation without advancing it, so that the bounding box read below is that of
        // a real pose and its centre lies inside the visual.
        m_marker->Update(0);
        m_marker->SetObserver(new Recorder("a"), true);
        Pellux::Scene::AABB2* box = m_marker->GetVisual()->GetBoundingArea();
        m_inside = (box->m_min + box->m_max) * 0.5f;
    }
    void TearDown() override
    {
        // The marker goes before the dispatcher, so that it can take itself off the dispatcher's
        // list while that still exists.
        m_marker.reset();
        m_dispatcher.reset();
        CreatureFixture::TearDown();
    }
    void Touch(int type, const Vec2& p)
    {
        // Coordinates are cut to whole pixels, and Inside() cuts them the same way so that the
        // expected text matches. Flushing at once lets a test check the outcome on its next line.
        m_dispatcher->Push(Skirmer::Io::TouchEvent{type, int(p.x), int(p.y), 0});
        m_dispatcher->Flush();
    }
    std::string Inside() const { return "a touched " + std::to_string(int(m_inside.x)) + "," + std::to_string(int(m_inside.y)); }

    std::unique_ptr<TouchEventDispatcher> m_dispatcher;
    std::unique_ptr<InteractiveMarker> m_marker;
    Vec2 m_inside;
};

TEST_F(Tappable, OnlyPressesInsideReachTheObserver)
{
    Touch(0, m_inside);
    // The single entry is "a attached" from SetUp.
    EXPECT_TRUE(g_calls.size() == 1u) << "not listening until touch is enabled";
    m_marker->SetTouchEnabled(true);
    Touch(0, m_inside);
    Touch(1, m_inside);
    Touch(2, m_inside);
    Touch(0, Vec2(400, 20));
    // Of the four touches only the first is logged: types 1 and 2 are not presses, and (400, 20)
    // lies outside the visual.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a attached", Inside()}));
}

TEST_F(Tappable, PauseAndResumeListOnce)
{
    m_marker->OnPause();
    m_marker->SetTouchEnabled(true); // while paused: listens at once
    m_marker->OnResume();            // already listed: no second entry
    Touch(0, m_inside);
    // The attachment plus one touch. A marker listed twice would have logged the touch twice,
    // making 3.
    EXPECT_EQ(g_calls.size(), 2u);
    m_marker->OnPause();
    Touch(0, m_inside);
    EXPECT_EQ(g_calls.size(), 2u);
    m_marker->OnResume();
    Touch(0, m_inside);
    EXPECT_EQ(g_calls.size(), 3u);
    m_marker->SetTouchEnabled(false);
    Touch(0, m_inside);
    EXPECT_EQ(g_calls.size(), 3u);
}

TEST_F(Tappable, ObserversAreToldAndOwned)
{
    m_marker->SetTouchEnabled(true);
    Recorder* kept = new Recorder("b");
    m_marker->SetObserver(kept, true);
    // The flag speaks about the observer being replaced, not the new one: true on the line above
    // deleted "a", while false here only detaches "b", which the test must then delete itself.
    m_marker->SetObserver(nullptr, false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a attached", "a detached", "a deleted", "b attached", "b detached"}));
    delete kept;
    m_marker->SetObserver(new Recorder("c"), true);
    // The marker deletes the observer it still holds when it is destroyed.
    m_marker.reset();
    EXPECT_EQ(g_calls.back(), "c deleted");
    Touch(0, m_inside); // the dispatcher no longer lists it
}

} // namespace
