// The widget-screen base: it hands down, move and up to the screen's tree
// (and other events nowhere), takes touches without a tree only when the
// screen claims them, steps and draws the tree, and owns it: a new tree
// replaces the old one, and the tree goes with the screen.
#include <gtest/gtest.h>

#include "skirmer/game_states/WidgetScreen.h"
#include "zelk_ext/ui/UIPanel.h"

#include "skirmer/io/TouchEvent.h"

namespace {

using Skirmer::Io::TouchEvent;

// A root that counts what reaches it and marks its own end.
class CountingRoot : public ZelkExt::UIPanel {
public:
    explicit CountingRoot(int* ends) : m_ends(ends) {}
    ~CountingRoot() override { ++*m_ends; }
    void OnTouchDown(const ZelkExt::UIPoint*, int) override { ++touches; }
    void OnTouchUp(const ZelkExt::UIPoint*, int) override { ++touches; }
    void OnTouchMove(const ZelkExt::UIPoint*, int) override { ++touches; }
    void Update(float dt) override { stepped += dt; }
    int touches = 0;
    float stepped = 0.0f;

private:
    int* m_ends;
};

class TestScreen : public Skirmer::WidgetScreen<CountingRoot> {
public:
    explicit TestScreen(bool claims) : WidgetScreen(claims) {}
    void OnEnter(Skirmer::ScreenHost*, Machine&, const int&) override {}
    CountingRoot* Build(int* ends) { return SetRoot(new CountingRoot(ends)); }
    void Drop() { DropRoot(); }
};

TEST(WidgetScreenTest, TouchesReachTheTreeAndAreClaimedWithoutOneOnlyWhenAsked)
{
    const struct {
        bool claims;
        bool tree;
        int type;
        bool taken;
    } cases[] = {
        {false, true, TouchEvent::DOWN, true},  {false, true, TouchEvent::MOVE, true},
        {false, true, TouchEvent::UP, true},    {false, true, 7, false},
        {false, false, TouchEvent::DOWN, false}, {true, false, TouchEvent::DOWN, true},
        {true, false, TouchEvent::MOVE, true},  {true, false, TouchEvent::UP, true},
        {true, false, 7, false},                {true, true, 7, false},
    };
    for (const auto& c : cases) {
        int ends = 0;
        TestScreen screen(c.claims);
        CountingRoot* root = c.tree ? screen.Build(&ends) : nullptr;
        const TouchEvent event{c.type, 10, 20, 0};
        EXPECT_EQ(c.taken, screen.OnEvent(event)) << c.claims << c.tree << c.type;
        if (root) {
            EXPECT_EQ(c.taken ? 1 : 0, root->touches) << c.claims << c.type;
        }
    }
}

TEST(WidgetScreenTest, TheScreenOwnsItsTreeAndStepsItInSeconds)
{
    int ends = 0;
    {
        TestScreen screen(false);
        Skirmer::GameStateMachine machine(-1);
        screen.Update(nullptr, machine, 16);  // nothing to step yet
        CountingRoot* first = screen.Build(&ends);
        screen.Update(nullptr, machine, 250);
        EXPECT_FLOAT_EQ(0.25f, first->stepped);
        screen.Build(&ends);
        EXPECT_EQ(1, ends) << "a new tree replaces the old one";
        screen.Drop();
        EXPECT_EQ(2, ends);
        EXPECT_EQ(nullptr, screen.GetRoot());
        screen.OnResize(800, 600);  // no tree, no display: nothing to do
        screen.Build(&ends);
    }
    EXPECT_EQ(3, ends) << "the tree goes with the screen";
}

} // namespace
