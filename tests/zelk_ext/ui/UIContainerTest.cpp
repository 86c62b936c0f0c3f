// Containers, panels and lists: what reaches the children, change
// notifications, removal in both ownership modes, and the layouts.
#include <gtest/gtest.h>

#include "UITestWidgets.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"

namespace {

using namespace UITest;
using ZelkExt::UIComponent;
using ZelkExt::UIContainer;
using ZelkExt::UIList;
using ZelkExt::UIPanel;
using ZelkExt::UIPoint;
using ZelkExt::UISize;

// A panel that can render its children in reverse and logs the changes its
// children report.
class TestPanel : public UIPanel {
public:
    explicit TestPanel(const UIPoint& position = UIPoint(), const UISize& size = UISize()) : UIPanel(position, size) {}
    void SetReverse(bool reverse) { m_reverseRender = reverse; }
    // Records the change before forwarding it, so the panel still reacts as it normally would.
    // Reports are kept in call order, and the tests clear the list before each step they measure.
    void OnChildChanged(int change, UIComponent* child) override
    {
        changes.push_back(change);
        UIPanel::OnChildChanged(change, child);
    }
    std::vector<int> changes;
};

TEST(UIContainer, RenderAndUpdateReachTheChildren)
{
    Log log;
    TestPanel panel;
    panel.AddChild(new Box("a", &log));
    Box* hidden = new Box("b", &log);
    hidden->m_visible = 0;
    panel.AddChild(hidden);
    panel.AddChild(new Box("c", &log));

    panel.Render(nullptr);
    EXPECT_EQ(log, (Log{"render a", "render c"}));
    log.clear();
    panel.SetReverse(true);
    panel.Render(nullptr);
    EXPECT_EQ(log, (Log{"render c", "render a"})) << "the first child is drawn last";
    log.clear();
    panel.m_visible = 0;
    panel.Render(nullptr);
    EXPECT_TRUE(log.empty()) << "a hidden container draws no child";
    // The panel and b are both still hidden here, so the update must ignore the container's flag
    // as well as the child's.
    panel.Update(0.1f);
    EXPECT_EQ(log, (Log{"update a", "update b", "update c"})) << "updates reach hidden widgets";
}

// The panel at (50, 50) shifts each child's area: far covers 50..55 and misses 58, while hidden
// and off cover 50..60 and contain it. Hidden widgets still take touches; disabled ones do not. A
// container is told before its children.
TEST(UIContainer, TouchesReachEveryWidgetOfEveryLevel)
{
    Log log;
    UIPanel root(UIPoint(), UISize(100, 100));
    UIPanel* inner = new UIPanel(UIPoint(50, 50), UISize(20, 20));
    Box* far = new Box("far", nullptr, UIPoint(0, 0), UISize(5, 5));
    Box* hidden = new Box("hidden", nullptr, UIPoint(0, 0), UISize(10, 10));
    hidden->m_visible = 0;
    Box* off = new Box("off", nullptr, UIPoint(0, 0), UISize(10, 10));
    inner->AddChild(far);
    inner->AddChild(hidden);
    inner->AddChild(off);
    root.AddChild(inner);
    off->SetEnabled(false);
    Watch(root, "root", &log);
    Watch(*inner, "inner", &log);
    Watch(*far, "far", &log);
    Watch(*hidden, "hidden", &log);
    Watch(*off, "off", &log);

    UIPoint p(58, 58);
    root.OnTouchDown(&p, 0);
    EXPECT_EQ(log, (Log{"root down-inside", "inner down-inside", "far down-outside", "hidden down-inside"}));
    log.clear();
    root.OnTouchUp(&p, 0);
    EXPECT_EQ(log, (Log{"root click", "inner click", "far up-outside", "hidden click"}));

    // Disabling a container disables its subtree.
    log.clear();
    root.SetEnabled(false);
    root.OnTouchDown(&p, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(far->IsEnabled());
}

// A widget's absolute origin is the sum of its ancestors' positions without its own: at (5, 5)
// inside mid, leaf reports mid's (10, 10). Once mid moves to (20, 30) and root to (100, 0), leaf
// reports (120, 30), and its own position puts its corner at (125, 35).
TEST(UIContainer, MovesAndResizesFollowDownTheTree)
{
    TestPanel root(UIPoint(), UISize(10, 10));
    UIPanel* mid = new UIPanel(UIPoint(10, 10));
    Box* leaf = new Box("leaf", nullptr, UIPoint(5, 5), UISize(4, 4));
    mid->AddChild(leaf);
    root.AddChild(mid);
    EXPECT_EQ(leaf->GetAbsoluteOrigin(), UIPoint(10, 10));

    mid->SetPosition(UIPoint(20, 30));
    EXPECT_EQ(leaf->GetAbsoluteOrigin(), UIPoint(20, 30));
    root.SetPosition(UIPoint(100, 0));
    EXPECT_EQ(mid->GetAbsoluteOrigin(), UIPoint(100, 0));
    EXPECT_EQ(leaf->GetAbsoluteOrigin(), UIPoint(120, 30));
    EXPECT_TRUE(leaf->HitTest(UIPoint(125, 35)));

    // A resize re-applies the children's relative layout, level by level.
    Box* fill = new Box("fill", nullptr);
    fill->m_relativeMask = UIComponent::RELATIVE_WIDTH;
    fill->m_relativeWidth = 1.0f;
    mid->AddChild(fill);
    EXPECT_EQ(fill->GetWidth(), mid->GetWidth());
    root.changes.clear();
    // The new width reaches fill, yet root hears of just one change: laying out fill adds no
    // second report.
    mid->SetSize(UISize(300, 40));
    EXPECT_EQ(fill->GetWidth(), 300);
    EXPECT_EQ(root.changes, (std::vector<int>{UIComponent::CHANGE_SIZE})) << "a size change goes up";

    // A leaf's size change travels up to the root.
    root.changes.clear();
    // At (5, 5) the leaf now ends at 13, well inside mid's 300 x 40, so mid has no need to grow.
    // Root gets its report all the same, and once.
    leaf->SetSize(UISize(8, 8));
    EXPECT_EQ(root.changes, (std::vector<int>{UIComponent::CHANGE_SIZE}));

    // Alpha multiplies down the tree.
    root.SetAlpha(0.5f);
    mid->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(leaf->GetAbsoluteAlpha(), 0.25f);
}

// Without destroy, the panel lets go of the children: parent and origin are reset, the latter from
// (7, 7) to (0, 0), and the caller has to delete them. With destroy, a and b dangle after the
// call, so only the count is read.
TEST(UIContainer, RemoveAllChildrenInBothOwnershipModes)
{
    for (bool destroy : {false, true}) {
        int deaths = 0;
        UIPanel panel(UIPoint(7, 7));
        Box* a = new Box("a", nullptr, UIPoint(1, 1), UISize(3, 3), &deaths);
        Box* b = new Box("b", nullptr, UIPoint(2, 2), UISize(3, 3), &deaths);
        panel.AddChild(a);
        panel.AddChild(b);
        panel.RemoveAllChildren(destroy);
        EXPECT_TRUE(panel.GetChildren().empty());
        if (destroy) {
            EXPECT_EQ(deaths, 2);
        } else {
            EXPECT_EQ(deaths, 0);
            for (Box* child : {a, b}) {
                EXPECT_EQ(child->GetParent(), nullptr);
                EXPECT_EQ(child->GetAbsoluteOrigin(), UIPoint(0, 0));
            }
            delete a;
            delete b;
        }
        panel.RemoveAllChildren(true);  // on an empty list: only a layout
    }

    int deaths = 0;
    {
        UIPanel panel;
        panel.AddChild(new Box("a", nullptr, UIPoint(), UISize(), &deaths));
        panel.AddChild(new Box("b", nullptr, UIPoint(), UISize(), &deaths));
    }
    EXPECT_EQ(deaths, 2) << "children die with the container";
}

// A button-like functor that clears the panel the touch is passing through.
class ClearOnClick : public ZelkExt::UIFunctor {
public:
    explicit ClearOnClick(UIContainer* target) : m_target(target) {}
    // May delete the widget whose slot holds this very functor, so nothing here may touch the
    // sender or a member afterwards.
    void operator()(UIComponent*, int, int, const UIPoint*) override { m_target->RemoveAllChildren(true); }
    UIContainer* m_target;
};

TEST(UIContainer, CallbackMayEmptyTheContainerDuringATouch)
{
    int deaths = 0;
    UIPanel panel(UIPoint(), UISize(50, 50));
    panel.AddChild(new Box("a", nullptr, UIPoint(), UISize(10, 10)));
    panel.AddChild(new Box("b", nullptr, UIPoint(), UISize(10, 10), &deaths));
    panel.AddChild(new Box("c", nullptr, UIPoint(), UISize(10, 10), &deaths));
    panel.SetCallback(UIComponent::EVENT_DOWN_INSIDE, new ClearOnClick(&panel));
    UIPoint p(5, 5);
    panel.OnTouchDown(&p, 0);
    // Two, although three children died: a was given no counter.
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(panel.GetChildren().empty());

    // A child's own callback (a close button) empties the panel mid-touch.
    deaths = 0;
    // The panel's own callback has to go, or it would empty the list before the touch reached the
    // close button.
    panel.SetCallback(UIComponent::EVENT_DOWN_INSIDE, nullptr);
    panel.AddChild(new Box("a", nullptr, UIPoint(), UISize(10, 10), &deaths));
    Box* close = new Box("close", nullptr, UIPoint(), UISize(10, 10), &deaths);
    close->SetCallback(UIComponent::EVENT_DOWN_INSIDE, new ClearOnClick(&panel));
    panel.AddChild(close);
    panel.AddChild(new Box("c", nullptr, UIPoint(), UISize(10, 10), &deaths));
    // The close button sits in the middle of the list, so a has already had the touch and c has
    // not. The three deaths include the sender itself.
    panel.OnTouchDown(&p, 1);
    EXPECT_EQ(deaths, 3);
    EXPECT_TRUE(panel.GetChildren().empty());
}

// A click that swaps its button for the one under it, as a store card turns
// Buy into Confirm: the sender hidden and switched off, the target shown
// and switched on.
class Swap : public ZelkExt::UIFunctor {
public:
    Swap(UIComponent* target, Log* log) : m_target(target), m_log(log) {}
    void operator()(UIComponent* sender, int, int, const UIPoint*) override
    {
        m_log->push_back("swap");
        sender->m_visible = 0;
        sender->SetEnabled(false);
        m_target->m_visible = 1;
        m_target->SetEnabled(true);
    }
    UIComponent* m_target;
    Log* m_log;
};

// One release acts on one button: what a callback shows or switches on
// under the finger while the release is handed out does not act on it, but
// a press kept across a switch made between touches (a focus renewed every
// frame) still clicks, and a widget hidden throughout still does.
TEST(UIContainer, OneReleaseActsOnlyOnWhatThePlayerPressed)
{
    enum Before {
        HIDDEN_ON,
        HIDDEN_IN_HIDDEN_PANEL,
        OFF_WITH_A_MISSED_PRESS,
        SWITCHED_BETWEEN_TOUCHES,
        HIDDEN_THROUGHOUT,
    };
    // In the first row b is hidden but enabled, so the press reaches it as well as a. On release a
    // clicks first and shows b, which then gets up-inside instead of a click. The second tap finds
    // a hidden and off, and b clicks alone.
    struct Case {
        const char* name;
        Before before;
        Log first;  // what the first tap fires
        Log second; // and a second tap at the same place
    } cases[] = {
        {"hidden but on", HIDDEN_ON, {"swap", "b up-inside"}, {"b click"}},
        {"inside a hidden panel", HIDDEN_IN_HIDDEN_PANEL, {"swap", "b up-inside"}, {"b click"}},
        {"off, with a press it missed", OFF_WITH_A_MISSED_PRESS, {"swap"}, {"b click"}},
        {"switched off and on between down and up", SWITCHED_BETWEEN_TOUCHES, {"b click"}, {"b click"}},
        {"hidden throughout", HIDDEN_THROUGHOUT, {"b click"}, {"b click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        UIPanel root(UIPoint(), UISize(100, 100));
        Box* a = new Box("a", nullptr, UIPoint(), UISize(20, 20));
        root.AddChild(a);
        UIPanel* holder = new UIPanel(UIPoint(), UISize(20, 20));
        Box* b = new Box("b", nullptr, UIPoint(), UISize(20, 20));
        holder->AddChild(b);
        root.AddChild(holder);
        // When only the holder hides b, the swap has to show the holder, since b's own flag is
        // already set. The cast gives both branches of the conditional a common type.
        UIComponent* revealed = c.before == HIDDEN_IN_HIDDEN_PANEL ? static_cast<UIComponent*>(holder) : b;
        a->SetCallback(UIComponent::EVENT_CLICK, new Swap(revealed, &log));
        // One recorder serves the three release events. Presses are not watched, so the log holds
        // what a release caused and nothing else.
        Zelk::SmartPtr<Recorder> recorder(new Recorder("b", &log));
        for (int event : {UIComponent::EVENT_CLICK, UIComponent::EVENT_UP_INSIDE,
                          UIComponent::EVENT_RELEASE_OUTSIDE})
            b->SetCallback(event, recorder);
        UIPoint p(10, 10);
        switch (c.before) {
        case HIDDEN_ON: b->m_visible = 0; break;
        case HIDDEN_IN_HIDDEN_PANEL: holder->m_visible = 0; break;
        case OFF_WITH_A_MISSED_PRESS:
            // Pressed, switched off before the release, which it never saw.
            a->SetEnabled(false);
            // Leaves b with a press whose release it never gets. If that press survived, the first
            // measured tap, which switches b on during its release, would wrongly click b.
            root.OnTouchDown(&p, 0);
            b->SetEnabled(false);
            root.OnTouchUp(&p, 0);
            b->m_visible = 0;
            a->SetEnabled(true);
            break;
        case SWITCHED_BETWEEN_TOUCHES:
        case HIDDEN_THROUGHOUT:
            // With a out of play the swap cannot run, and b is the sole button under the finger.
            a->m_visible = 0;
            a->SetEnabled(false);
            if (c.before == HIDDEN_THROUGHOUT) b->m_visible = 0;
            break;
        }
        ASSERT_TRUE(log.empty());

        root.OnTouchDown(&p, 0);
        if (c.before == SWITCHED_BETWEEN_TOUCHES) {
            // This switches the whole subtree off and then only b back on, with root itself left
            // disabled. The release, and the second tap, must still pass through root to b.
            root.SetEnabled(false);
            b->SetEnabled(true);
        }
        root.OnTouchUp(&p, 0);
        EXPECT_EQ(log, c.first);
        log.clear();
        root.OnTouchDown(&p, 0);
        root.OnTouchUp(&p, 0);
        EXPECT_EQ(log, c.second);
    }
}

// The size needed is the largest far edge of the children: 10 + 50 by 5 + 20 gives 60 x 25, then a
// 5 x 30 child at the corner raises only the height. The panel's own position plays no part.
TEST(UIPanel, GrowsAroundItsChildrenAndAlignsThem)
{
    UIPanel grow(UIPoint(3, 4));
    grow.AddChild(new Box("a", nullptr, UIPoint(10, 5), UISize(50, 20)));
    EXPECT_EQ(grow.GetSize(), UISize(60, 25));
    grow.AddChild(new Box("b", nullptr, UIPoint(0, 0), UISize(5, 30)));
    EXPECT_EQ(grow.GetSize(), UISize(60, 30)) << "grows, never shrinks";
    EXPECT_EQ(grow.GetChildren()[0]->GetAbsoluteOrigin(), UIPoint(3, 4));

    struct Case {
        int hAlign, vAlign;
        UIPoint offset;
    };
    // Alignment 2 centres, 3 goes to the far edge (100 - 51 = 49, 40 - 10 = 30), and 0 and 1 both
    // stay at the near edge.
    const Case cases[] = {
        {2, 2, {24, 15}},  // 50 - 25.5 = 24.5 truncated; 20 - 5
        {3, 3, {49, 30}},
        {1, 1, {0, 0}},
        {0, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        UIPanel panel(UIPoint(), UISize(100, 40));
        Box* child = new Box("c", nullptr, UIPoint(), UISize(51, 10));
        child->SetHorizontalAlignment(c.hAlign, false);
        child->SetVerticalAlignment(c.vAlign, false);
        panel.AddChild(child);
        EXPECT_EQ(child->GetAlignmentOffset(), c.offset) << c.hAlign << "," << c.vAlign;
        EXPECT_EQ(panel.GetAlignmentOffset(child), c.offset);
        // The offset counts in hit testing: this is the child's far corner, and edges are
        // inclusive.
        EXPECT_TRUE(child->HitTest(UIPoint(c.offset.x + 51, c.offset.y + 10)));
    }
}

// The children's offsets along the list.
std::vector<int> MainOffsets(const UIList& list)
{
    std::vector<int> offsets;
    // A list places children through their alignment offsets and treats their positions as
    // margins, so the offsets are where the stacking shows.
    for (const UIComponent* child : list.GetChildren())
        offsets.push_back(list.GetOrientation() == UIList::HORIZONTAL ? child->GetAlignmentOffset().x
                                                                       : child->GetAlignmentOffset().y);
    return offsets;
}

TEST(UIList, StacksWithFixedAndSpreadGaps)
{
    struct Case {
        const char* name;
        int orientation;
        std::vector<int> extents;
        int gap;
        std::vector<int> offsets;
        int mainSize;
    };
    // Each offset is the previous one plus that child's extent and the gap: 0, then 10 + 4 = 14,
    // then 14 + 20 + 4 = 38. The total is 38 + 30 = 68 with no gap after the last child, which is
    // why a lone child with gap 9 measures 7.
    const Case cases[] = {
        {"vertical", UIList::VERTICAL, {10, 20, 30}, 4, {0, 14, 38}, 68},
        {"horizontal", UIList::HORIZONTAL, {10, 20, 30}, 4, {0, 14, 38}, 68},
        {"no gap", UIList::VERTICAL, {5, 5}, 0, {0, 5}, 10},
        {"single child", UIList::VERTICAL, {7}, 9, {0}, 7},
    };
    for (const Case& c : cases) {
        UIList list;
        list.SetOrientation(c.orientation);
        list.SetSpacing(UIList::SPACING_FIXED, c.gap);
        // The orientation doubles as a true-or-false value here and below, which holds only while
        // VERTICAL is zero and HORIZONTAL is not.
        for (int extent : c.extents)
            list.AddChild(new Box("c", nullptr, UIPoint(), c.orientation ? UISize(extent, 3) : UISize(3, extent)));
        EXPECT_EQ(MainOffsets(list), c.offsets) << c.name;
        EXPECT_EQ(c.orientation ? list.GetWidth() : list.GetHeight(), c.mainSize) << c.name;
        EXPECT_EQ(c.orientation ? list.GetHeight() : list.GetWidth(), 3) << c.name;
        // The offsets above came from adding children one at a time; laying out everything afresh
        // must not move them.
        list.Layout();
        EXPECT_EQ(MainOffsets(list), c.offsets) << c.name << ": a full layout agrees";
    }

    // Spread: the gap fills the list's extent; the given gap is ignored.
    UIList spread;
    spread.SetSpacing(UIList::SPACING_FIXED, 4);
    for (int extent : {10, 20, 30}) spread.AddChild(new Box("c", nullptr, UIPoint(), UISize(3, extent)));
    spread.SetSize(UISize(3, 100));
    // The children take 60 of the 100, leaving 40 for two gaps of 20, so offsets run 0, 30, 70 and
    // the last child ends at 100. The 7 has no effect.
    spread.SetSpacing(UIList::SPACING_SPREAD, 7);
    EXPECT_EQ(spread.GetGap(), 20);
    EXPECT_EQ(MainOffsets(spread), (std::vector<int>{0, 30, 70}));
    EXPECT_EQ(spread.GetHeight(), 100);
}

TEST(UIList, PositionsAreMarginsAndAbsentChildrenTakeNoSpace)
{
    UIList list;
    list.SetSpacing(UIList::SPACING_FIXED, 4);
    list.AddChild(new Box("a", nullptr, UIPoint(0, 2), UISize(3, 10)));
    Box* absent = new Box("b", nullptr, UIPoint(), UISize(3, 20));
    absent->m_visible = 0;
    // Both flags have to be off for a child to give up its place; hiding it alone is not enough,
    // as the second half shows.
    absent->SetEnabled(false);
    list.AddChild(absent);
    list.AddChild(new Box("c", nullptr, UIPoint(), UISize(3, 30)));
    list.Layout();
    // a's margin of 2 counts in its extent (12); b sits where c starts.
    EXPECT_EQ(MainOffsets(list), (std::vector<int>{0, 16, 16}));

    // A hidden but enabled child still takes its place.
    absent->SetEnabled(true);
    list.Layout();
    // b now takes 20 plus a gap, moving c to 16 + 20 + 4 = 40 and the height to 40 + 30 = 70.
    EXPECT_EQ(MainOffsets(list), (std::vector<int>{0, 16, 40}));
    EXPECT_EQ(list.GetHeight(), 70);
}

TEST(UIList, AlignsChildrenAcrossTheStack)
{
    UIList list;
    list.SetSize(UISize(50, 0));
    Box* end = new Box("end", nullptr, UIPoint(), UISize(10, 5));
    end->SetHorizontalAlignment(3, false);
    Box* centre = new Box("centre", nullptr, UIPoint(), UISize(11, 5));
    centre->SetHorizontalAlignment(2, false);
    list.AddChild(end);
    list.AddChild(centre);
    EXPECT_EQ(end->GetAlignmentOffset(), UIPoint(40, 0));
    EXPECT_EQ(centre->GetAlignmentOffset(), UIPoint(19, 5));  // 25 - 5.5 truncated

    list.SetPosition(UIPoint(100, 200));
    list.Layout();
    EXPECT_EQ(centre->GetAbsoluteOrigin(), UIPoint(100, 200));
    // The screen position is origin plus alignment offset, 100 + 19 and 200 + 5, so one pixel
    // further left misses.
    EXPECT_TRUE(centre->HitTest(UIPoint(119, 205)));
    EXPECT_FALSE(centre->HitTest(UIPoint(118, 205)));
}

} // namespace
