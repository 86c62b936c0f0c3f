// The widget base: touch sequences to events, the enabled flag, callbacks,
// alpha, alignment setters and the relative layout.
#include <gtest/gtest.h>

#include <utility>

#include "UITestWidgets.h"
#include "zelk/application/AbstractApp.h"
#include "zelk/graphics/doruvori/DoruvoriDisplay.h"
#include "zelk/graphics/surface/Surface.h"

namespace {

using namespace UITest;
using ZelkExt::UIComponent;
using ZelkExt::UIPoint;
using ZelkExt::UISize;

enum { DOWN, MOVE, UP };

struct Touch {
    int kind, x, y, id;
};

typedef std::vector<std::pair<int, int>> Events;  // (event, touch id)

// Plays one scripted step on the widget. The point lives only for this call, so a position pointer
// recorded from it dangles afterwards and must not be read.
void Apply(UIComponent& widget, const Touch& t)
{
    UIPoint p(t.x, t.y);
    if (t.kind == DOWN) widget.OnTouchDown(&p, t.id);
    else if (t.kind == MOVE) widget.OnTouchMove(&p, t.id);
    else widget.OnTouchUp(&p, t.id);
}

TEST(UIComponentTouch, SequencesDeliverTheirEvents)
{
    // The widget covers x 10..40 and y 20..60, edges included.
    struct Case {
        const char* name;
        std::vector<Touch> touches;
        Events expected;
    };
    // Read off the rows, 0 is a press inside and 10 one outside. A release is 1 when both ends are
    // inside, 13 when only the press was, 12 when only the release was and 11 when neither was.
    // With the finger down a move gives 5 on entering, 6 inside, 7 on leaving and 8 outside;
    // without a press the same four are 2, 3, 4 and 9.
    const Case cases[] = {
        {"tap inside", {{DOWN, 20, 30, 0}, {UP, 21, 31, 0}}, {{0, 0}, {1, 0}}},
        {"edges count as inside", {{DOWN, 40, 60, 0}, {UP, 10, 20, 0}}, {{0, 0}, {1, 0}}},
        {"just past the edges is outside", {{DOWN, 41, 30, 0}, {UP, 20, 61, 0}}, {{10, 0}, {11, 0}}},
        {"drag out and back", {{DOWN, 20, 30, 0}, {MOVE, 5, 30, 0}, {MOVE, 20, 30, 0}, {UP, 20, 30, 0}},
         {{0, 0}, {7, 0}, {5, 0}, {1, 0}}},
        {"drag inside and outside", {{DOWN, 20, 30, 0}, {MOVE, 22, 30, 0}, {MOVE, 0, 0, 0}, {MOVE, 1, 0, 0}},
         {{0, 0}, {6, 0}, {7, 0}, {8, 0}}},
        {"down outside, up inside", {{DOWN, 0, 0, 3}, {MOVE, 20, 30, 3}, {UP, 20, 30, 3}}, {{10, 3}, {5, 3}, {12, 3}}},
        {"down outside, up outside", {{DOWN, 0, 0, 0}, {UP, 0, 0, 0}}, {{10, 0}, {11, 0}}},
        {"down inside, up outside", {{DOWN, 20, 30, 0}, {UP, 100, 100, 0}}, {{0, 0}, {13, 0}}},
        {"up without down", {{UP, 20, 30, 0}}, {}},
        {"second up does nothing", {{DOWN, 20, 30, 0}, {UP, 20, 30, 0}, {UP, 20, 30, 0}}, {{0, 0}, {1, 0}}},
        {"hover without down", {{MOVE, 0, 0, 0}, {MOVE, 20, 30, 0}, {MOVE, 21, 30, 0}, {MOVE, 50, 30, 0}},
         {{9, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"over stays after an up inside", {{DOWN, 20, 30, 0}, {UP, 20, 30, 0}, {MOVE, 25, 30, 0}},
         {{0, 0}, {1, 0}, {3, 0}}},
        {"fingers are tracked apart",
         {{DOWN, 20, 30, 0}, {DOWN, 0, 0, 9}, {MOVE, 20, 30, 9}, {UP, 20, 30, 0}, {MOVE, 0, 0, 0}, {UP, 30, 40, 9}},
         {{0, 0}, {10, 9}, {5, 9}, {1, 0}, {4, 0}, {12, 9}}},
        {"ids outside 0-9 are ignored",
         {{DOWN, 20, 30, -1}, {DOWN, 20, 30, 10}, {MOVE, 0, 0, 10}, {UP, 20, 30, 10}, {UP, 20, 30, 0}},
         {}},
    };
    for (const Case& c : cases) {
        // Touch state builds up per widget, so a fresh one per row keeps a finger left down in one
        // row out of the next.
        Box widget("w", nullptr, UIPoint(10, 20), UISize(30, 40));
        Zelk::SmartPtr<Recorder> recorder = Watch(widget, "w", nullptr);
        for (const Touch& t : c.touches) Apply(widget, t);
        Events got;
        for (const Delivery& d : recorder->m_deliveries) {
            EXPECT_EQ(d.sender, &widget) << c.name;
            got.push_back({d.event, d.touchId});
        }
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// Addresses are compared, not coordinates: the callback must get the caller's own pointer, not one
// to a copy.
TEST(UIComponentTouch, EventCarriesTheIncomingPositionPointer)
{
    Box widget("w", nullptr, UIPoint(0, 0), UISize(10, 10));
    Zelk::SmartPtr<Recorder> recorder = Watch(widget, "w", nullptr);
    UIPoint p(5, 5);
    widget.OnTouchDown(&p, 2);
    ASSERT_EQ(recorder->m_deliveries.size(), 1u);
    EXPECT_EQ(recorder->m_deliveries[0].position, &p);
    // A press inside sets all three bits for its own touch id. Where it began has to be
    // remembered, because a release inside is event 1 after a press inside but 12 after one
    // outside.
    EXPECT_EQ(widget.GetTouchState(2), uint32_t(UIComponent::TOUCH_OVER | UIComponent::TOUCH_DOWN |
                                               UIComponent::TOUCH_BEGAN_INSIDE));
}

// Both edges count as inside, so with no size they meet and leave the one point (7, 8): (8, 8)
// misses on x and (7, 7) on y.
TEST(UIComponentTouch, EmptyWidgetContainsOnlyItsCorner)
{
    Box widget("w", nullptr, UIPoint(7, 8), UISize(0, 0));
    EXPECT_TRUE(widget.HitTest(UIPoint(7, 8)));
    EXPECT_FALSE(widget.HitTest(UIPoint(8, 8)));
    EXPECT_FALSE(widget.HitTest(UIPoint(7, 7)));
}

// A press, a move and a directly fired event are tried while disabled, the press and the move on
// separate touch ids so that each id's state is checked by itself.
TEST(UIComponentTouch, DisabledWidgetKeepsNoStateAndFiresNothing)
{
    Box widget("w", nullptr, UIPoint(0, 0), UISize(10, 10));
    Zelk::SmartPtr<Recorder> recorder = Watch(widget, "w", nullptr);
    widget.SetEnabled(false);
    UIPoint p(5, 5);
    widget.OnTouchDown(&p, 0);
    widget.OnTouchMove(&p, 1);
    widget.FireEvent(UIComponent::EVENT_CLICK, -1, &p);
    EXPECT_TRUE(recorder->m_deliveries.empty());
    EXPECT_EQ(widget.GetTouchState(0), 0u);
    EXPECT_EQ(widget.GetTouchState(1), 0u);

    // Enabled again, the touch that went down while disabled is not down.
    widget.SetEnabled(true);
    // This release finds no press on record, so it is as silent as the table's release without a
    // press.
    widget.OnTouchUp(&p, 0);
    EXPECT_TRUE(recorder->m_deliveries.empty());
    widget.FireEvent(UIComponent::EVENT_CLICK, -1, &p);
    EXPECT_EQ(recorder->m_deliveries.size(), 1u);
}

// The death count follows ownership: 0 while a slot still holds the first functor, 1 once its last
// slot is overwritten, 3 after two strays are refused, and 4 when the widget dies holding the
// second.
TEST(UIComponentCallbacks, SlotsHoldReleaseAndClear)
{
    int deaths = 0;
    Log log;
    UIPoint p(1, 1);
    {
        Box widget("w", nullptr, UIPoint(0, 0), UISize(10, 10));
        Zelk::SmartPtr<ZelkExt::UIFunctor> first(new Recorder("first", &log, &deaths));
        widget.SetCallback(UIComponent::EVENT_DOWN_INSIDE, first);
        widget.SetCallback(UIComponent::EVENT_CLICK, first);
        first = nullptr;
        EXPECT_EQ(deaths, 0) << "the widget holds it";

        widget.OnTouchDown(&p, 0);
        widget.SetCallback(UIComponent::EVENT_DOWN_INSIDE, nullptr);
        widget.OnTouchDown(&p, 0);
        EXPECT_EQ(log, (Log{"first down-inside"})) << "a cleared slot calls nothing";

        widget.SetCallback(UIComponent::EVENT_CLICK, new Recorder("second", &log, &deaths));
        EXPECT_EQ(deaths, 1) << "replacing the last holder deletes it";

        // Event ids outside 0-13 neither store nor fire.
        widget.SetCallback(14, new Recorder("stray", &log, &deaths));
        widget.SetCallback(-1, new Recorder("stray", &log, &deaths));
        // A refused functor must still be freed: each stray came in as a bare new with no other
        // owner, taking the count from 1 to 3.
        EXPECT_EQ(deaths, 3);
        widget.FireEvent(14, 0, &p);
        widget.FireEvent(-1, 0, &p);
        EXPECT_EQ(log.size(), 1u);
    }
    EXPECT_EQ(deaths, 4) << "the destructor releases the callbacks";
}

// A functor that clears its own slot: the call must finish on a live object.
class SelfClearing : public ZelkExt::UIFunctor {
public:
    explicit SelfClearing(int* deaths) : m_deaths(deaths) {}
    ~SelfClearing() override { ++*m_deaths; }
    void operator()(UIComponent* sender, int event, int, const UIPoint*) override
    {
        sender->SetCallback(event, nullptr);
        // Writes to a member after the slot has been emptied, which would touch freed memory if
        // the slot had been the last owner. Whoever makes the call has to hold a reference until
        // it returns.
        m_calls++;
    }
    int* m_deaths;
    int m_calls = 0;
};

TEST(UIComponentCallbacks, CallbackMayClearItsOwnSlot)
{
    int deaths = 0;
    Box widget("w", nullptr, UIPoint(0, 0), UISize(10, 10));
    widget.SetCallback(UIComponent::EVENT_DOWN_INSIDE, new SelfClearing(&deaths));
    UIPoint p(1, 1);
    widget.OnTouchDown(&p, 0);
    // One death, not zero: the reference that kept the functor alive during the call is released
    // by the time the touch returns.
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(widget.GetCallback(UIComponent::EVENT_DOWN_INSIDE).IsNull());
}

// Alpha is held to 0..1, so -0.5 reads back as 0 and 1.7 as 1, while 0.25 passes unchanged. With
// no parent there is nothing to multiply by; nested panels are covered by the container tests.
TEST(UIComponentAlpha, ClampedAndMultipliedDownTheTree)
{
    const std::pair<float, float> cases[] = {{-0.5f, 0.0f}, {1.7f, 1.0f}, {0.25f, 0.25f}};
    for (const auto& c : cases) {
        Box widget("w", nullptr);
        widget.SetAlpha(c.first);
        EXPECT_FLOAT_EQ(widget.GetAlpha(), c.second) << c.first;
        EXPECT_FLOAT_EQ(widget.GetAbsoluteAlpha(), c.second) << "a root's own alpha";
    }
}

// Logs the order of the alignment setters.
class AlignLog : public Box {
public:
    AlignLog(Log* log) : Box("a", log, UIPoint(5, 6)) {}
    void SetHorizontalAlignment(int value, bool keep) override
    {
        m_log->push_back("h " + std::to_string(value));
        Box::SetHorizontalAlignment(value, keep);
    }
    void SetVerticalAlignment(int value, bool keep) override
    {
        m_log->push_back("v " + std::to_string(value));
        Box::SetVerticalAlignment(value, keep);
    }
};

// Each setter touches its own axis only: from (5, 6), horizontal 2 without keep gives (0, 6), and
// with keep leaves (5, 6). The vertical widget starts at (6, 5), so the same expected number
// serves for its y.
TEST(UIComponentAlignment, SettersZeroThePositionUnlessKeptOrNone)
{
    struct Case {
        int value;
        bool keep;
        int x;
    };
    const Case cases[] = {{2, false, 0}, {3, false, 0}, {1, false, 0}, {0, false, 5}, {2, true, 5}};
    for (const Case& c : cases) {
        Box h("h", nullptr, UIPoint(5, 6));
        h.SetHorizontalAlignment(c.value, c.keep);
        EXPECT_EQ(h.GetHorizontalAlignment(), c.value);
        EXPECT_EQ(h.GetPosition(), UIPoint(c.x, 6)) << c.value << " " << c.keep;
        Box v("v", nullptr, UIPoint(6, 5));
        v.SetVerticalAlignment(c.value, c.keep);
        EXPECT_EQ(v.GetVerticalAlignment(), c.value);
        EXPECT_EQ(v.GetPosition(), UIPoint(6, c.x)) << c.value << " " << c.keep;
    }

    Log log;
    AlignLog pair(&log);
    // Both lines appear in the log only if SetAlignment goes through the virtual setters rather
    // than storing the pair directly.
    pair.SetAlignment(ZelkExt::UIAlignment(3, 2), false);
    EXPECT_EQ(log, (Log{"h 2", "v 3"})) << "vertical first in the pair, horizontal set first";
    EXPECT_EQ(pair.GetVerticalAlignment(), 3);
    EXPECT_EQ(pair.GetHorizontalAlignment(), 2);
}

TEST(UIComponentRelativeLayout, FractionsOfTheParentWithLimits)
{
    Box parent("p", nullptr, UIPoint(), UISize(101, 51));
    struct Case {
        uint32_t mask;
        float fraction;
        int32_t minimum, maximum;
        UISize size;
        UIPoint position;
    };
    // The mask bits select width (1), height (2), x (4) and y (8). Products are rounded, not
    // truncated: 101 * 0.5 = 50.5 gives 51 and 51 * 0.5 = 25.5 gives 26. A maximum of 0 means no
    // limit. With a minimum of 30, 101 * 0.1 comes up from 10 to 30.
    const Case cases[] = {
        {1, 0.5f, 0, 0, {51, 7}, {3, 4}},
        {1, 0.5f, 0, 40, {40, 7}, {3, 4}},
        {1, 0.5f, 20, 10, {20, 7}, {3, 4}},  // the minimum wins over the maximum
        {1, 0.1f, 30, 0, {30, 7}, {3, 4}},
        {2, 0.5f, 0, 0, {9, 26}, {3, 4}},
        {2, 0.5f, 0, 12, {9, 12}, {3, 4}},
        {3, 1.0f, 0, 0, {101, 51}, {3, 4}},
        {4, 0.5f, 0, 0, {9, 7}, {51, 4}},
        {8, 0.5f, 500, 1, {9, 7}, {3, 26}},  // positions are not clamped
        {0, 0.5f, 0, 0, {9, 7}, {3, 4}},
    };
    for (const Case& c : cases) {
        Box child("c", nullptr, UIPoint(3, 4), UISize(9, 7));
        child.m_relativeMask = c.mask;
        // All four fractions are equal, so only the mask decides which fields change.
        child.m_relativeX = child.m_relativeY = child.m_relativeWidth = child.m_relativeHeight = c.fraction;
        child.m_minWidth = child.m_minHeight = c.minimum;
        child.m_maxWidth = child.m_maxHeight = c.maximum;
        child.ApplyRelativeLayout(&parent);
        EXPECT_EQ(child.GetSize(), c.size) << "mask " << c.mask << " fraction " << c.fraction;
        EXPECT_EQ(child.GetPosition(), c.position) << "mask " << c.mask;

        child.SetSize(UISize(9, 7));
        child.SetPosition(UIPoint(3, 4));
        child.ApplyRelativeLayout(&child);
        EXPECT_EQ(child.GetSize(), UISize(9, 7)) << "against itself: untouched";
    }
}

// Nothing but a concrete application to hang a display on; the widget is never handed it and has
// to find it by itself.
class ScreenApp : public Zelk::AbstractApp {
public:
    ScreenApp() : AbstractApp(0) {}
};

TEST(UIComponentRelativeLayout, RootMeasuresAgainstTheScreen)
{
    Box root("r", nullptr, UIPoint(), UISize(9, 7));
    root.m_relativeMask = 1 | 8;
    root.m_relativeWidth = 1.0f;
    root.m_relativeY = 0.5f;
    root.ApplyRelativeLayout(nullptr);
    EXPECT_EQ(root.GetSize(), UISize(9, 7)) << "no application: nothing to measure";

    Zelk::SmartPtr<ScreenApp> app(new ScreenApp());
    Zelk::Display* display = new Zelk::Display();
    display->m_surface = new Zelk::Surface();
    display->m_surface->m_width = 320;
    display->m_surface->m_height = 200;
    app->SetDisplay(display);
    // A null parent stands for the screen: 320 * 1.0 gives the width and 200 * 0.5 the y of 100.
    // Height and x have no mask bit set and keep their values.
    root.ApplyRelativeLayout(nullptr);
    EXPECT_EQ(root.GetSize(), UISize(320, 7));
    EXPECT_EQ(root.GetPosition(), UIPoint(0, 100));
}

} // namespace
