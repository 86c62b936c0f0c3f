// The scrolled view: drags, velocity samples, gliding, clamping, smoothing,
// the cancelling of the content's touches, content changes and clipping.
// Sequences of touches and frames are tables of steps with the offsets they
// must leave.
#include <gtest/gtest.h>

#include <cmath>

#include "UITestWidgets.h"
#include "zelk/application/AbstractApp.h"
#include "zelk/graphics/doruvori/DoruvoriDisplay.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXScrolledComponent.h"

namespace {

using namespace UITest;
using ZelkExt::UIComponent;
using ZelkExt::UIPanel;
using ZelkExt::UIPoint;
using ZelkExt::UISize;
using ZelkExt::UIXScrolledComponent;
using ZelkExt::UIXVector;

class ScreenApp : public Zelk::AbstractApp {
public:
    ScreenApp() : AbstractApp(0) {}
};

// A 1024 x 600 screen: drags start beyond 5.12 pixels across, 3 down.
class ScrollTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_app = new ScreenApp();
        Zelk::Display* display = new Zelk::Display();
        display->m_surface = new Zelk::Surface();
        display->m_surface->m_width = 1024;
        display->m_surface->m_height = 600;
        m_app->SetDisplay(display);
    }
    void TearDown() override { m_app = nullptr; }

    // A view at (100, 50), 100 x 100 with padding 10, showing a panel of
    // contentWidth x 80 with a 50 x 50 button at its top-left: the content
    // starts at (110, 60) and scrolls across [-(contentWidth - 80), 0].
    void Build(int contentWidth)
    {
        m_view.reset(new UIXScrolledComponent());
        m_view->SetPosition(UIPoint(100, 50));
        m_view->SetSize(UISize(100, 100));
        m_view->SetPadding(UIPoint(10, 10));
        m_content = new UIPanel(UIPoint(), UISize(contentWidth, 80));
        m_button = new Box("button", nullptr, UIPoint(), UISize(50, 50));
        m_content->AddChild(m_button);
        EXPECT_EQ(m_view->SetContent(m_content, true), nullptr);
        m_presses = Watch(*m_button, "button", &m_log);
    }

    Zelk::SmartPtr<ScreenApp> m_app;
    std::unique_ptr<UIXScrolledComponent> m_view;
    UIPanel* m_content = nullptr;
    Box* m_button = nullptr;
    Log m_log;
    Zelk::SmartPtr<Recorder> m_presses;
};

// One step of a sequence: a touch of finger 0, a frame, or a check of the
// x components after the steps before it.
enum Kind { DOWN, MOVE, UP, FRAME, TARGET, OFFSET, INERTIA, SAMPLED };
struct Step {
    Kind kind;
    float a;  // x of a touch, seconds of a frame, or the value a check expects
    float y;  // y of a touch
};
Step Down(int x) { return Step{DOWN, static_cast<float>(x), 100}; }
Step Move(int x) { return Step{MOVE, static_cast<float>(x), 100}; }
Step Up(int x) { return Step{UP, static_cast<float>(x), 100}; }
Step Frame(float dt) { return Step{FRAME, dt, 0}; }
Step Target(float x) { return Step{TARGET, x, 0}; }
Step Offset(float x) { return Step{OFFSET, x, 0}; }
Step Inertia(float x) { return Step{INERTIA, x, 0}; }
Step Sampled(float x) { return Step{SAMPLED, x, 0}; }

void Play(UIXScrolledComponent& view, const std::vector<Step>& steps, const char* name)
{
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        UIPoint p(static_cast<int>(s.a), static_cast<int>(s.y));
        switch (s.kind) {
        case DOWN: view.OnTouchDown(&p, 0); break;
        case MOVE: view.OnTouchMove(&p, 0); break;
        case UP: view.OnTouchUp(&p, 0); break;
        case FRAME: view.Update(s.a); break;
        case TARGET: EXPECT_NEAR(view.GetTargetOffset().x, s.a, 1e-3) << name << ", step " << i; break;
        case OFFSET: EXPECT_NEAR(view.GetCurrentOffset().x, s.a, 0.1) << name << ", step " << i; break;
        case INERTIA: EXPECT_NEAR(view.GetInertia().x, s.a, 1e-2) << name << ", step " << i; break;
        case SAMPLED: EXPECT_NEAR(view.GetSampledVelocity().x, s.a, 1e-2) << name << ", step " << i; break;
        }
    }
}

std::vector<Step> Repeat(const Step& step, int times) { return std::vector<Step>(static_cast<size_t>(times), step); }

std::vector<Step> Join(std::initializer_list<std::vector<Step>> parts)
{
    std::vector<Step> all;
    for (const std::vector<Step>& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(ScrollTest, SequencesOfTouchesAndFramesMoveTheOffsets)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"the content follows the finger, halving the distance each frame",
         {Down(150), Move(140), Target(-10), Offset(0), Frame(0.01f), Offset(-5), Frame(0.01f), Offset(-7.5f),
          Frame(0.01f), Offset(-8.75f), Up(140), Target(-10)}},
        {"clamped at the start", {Down(150), Move(190), Target(0), Move(145), Target(-5), Up(199), Target(0)}},
        // Leaving the view (drag exit) does not move the target; dragging
        // outside does.
        {"clamped at the end",
         {Down(190), Move(150), Target(-40), Move(-100), Target(-40), Move(-110), Target(-220), Up(-100),
          Target(-220)}},
        {"a quick flick takes its speed from the whole drag",
         {Down(190), Frame(0.02f), Move(170), Up(170), Target(-20), Inertia(-1000),
          // 1000 px/s slows to 975 before it moves the target 24.375.
          Frame(0.025f), Inertia(-975), Target(-44.375f)}},
        {"a longer drag keeps the last full sample",
         {Down(190), Move(180), Frame(0.03f), Sampled(-400), Move(175), Frame(0.01f), Sampled(-400), Frame(0.02f),
          Sampled(-200), Up(175), Inertia(-200), Frame(0.025f), Target(-15 - 195 * 0.025f)}},
        {"a glide stops at the end of the range",
         Join({{Down(190), Frame(0.02f), Move(100), Up(100), Inertia(-4500)}, Repeat(Frame(0.025f), 40),
               {Target(-220), Offset(-220)}})},
        {"a new touch stops a glide where the content is",
         {Down(190), Frame(0.02f), Move(170), Up(170), Frame(0.025f), Target(-44.375f), Offset(-22.1875f),
          Down(150), Inertia(0), Target(-22.1875f), Frame(0.025f), Offset(-22.1875f)}},
        {"a long frame stops the glide instead of turning it",
         {Down(190), Frame(0.02f), Move(170), Up(170), Frame(2.0f), Inertia(0), Target(-20)}},
    };
    for (const Case& c : cases) {
        Build(300);
        Play(*m_view, c.steps, c.name);
    }
}

TEST_F(ScrollTest, ContentAndItsChildrenFollowTheOffset)
{
    Build(300);
    m_view->ScrollTo(UIXVector(-500, 40), false);
    EXPECT_FLOAT_EQ(m_view->GetCurrentOffset().x, -220.0f) << "jumps to the end of the range";
    EXPECT_FLOAT_EQ(m_view->GetCurrentOffset().y, 0.0f) << "the content fits vertically";
    EXPECT_FLOAT_EQ(m_view->GetScrollOffset().x, -220.0f);
    EXPECT_EQ(m_content->GetAlignmentOffset(), UIPoint(10 - 220, 10));
    EXPECT_EQ(m_button->GetAbsoluteOrigin(), UIPoint(100 - 210, 60)) << "the content's children follow";

    // Clamp-only glides there, halving the distance each frame.
    m_view->ScrollTo(UIXVector(0, 0), true);
    EXPECT_FLOAT_EQ(m_view->GetCurrentOffset().x, -220.0f);
    for (float expected : {-110.0f, -55.0f, -27.5f}) {
        m_view->Update(0.025f);
        EXPECT_FLOAT_EQ(m_view->GetCurrentOffset().x, expected);
    }
    EXPECT_EQ(m_button->GetAbsoluteOrigin(), UIPoint(100 + 10 - 27, 60));

    // Moving the view carries the content along.
    m_view->SetPosition(UIPoint(0, 0));
    m_view->ScrollTo(UIXVector(0, 0), false);
    EXPECT_EQ(m_button->GetAbsoluteOrigin(), UIPoint(10, 10));

    // Padding and the content's alignment place it inside the view.
    UIComponent* narrow = new Box("narrow", nullptr, UIPoint(), UISize(40, 20));
    narrow->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_END, ZelkExt::ALIGN_CENTER), false);
    std::unique_ptr<UIComponent> old(m_view->SetContent(narrow, true));
    EXPECT_EQ(old.get(), m_content);
    EXPECT_EQ(narrow->GetAlignmentOffset(), UIPoint(10 + 30, 10 + 80));
}

TEST_F(ScrollTest, DragsCancelTheContentsTouches)
{
    struct Case {
        const char* name;
        int contentWidth;
        std::vector<Step> steps;
        Log events;
    };
    const Case cases[] = {
        {"within the threshold the button keeps its press", 300, {Down(120), Move(115), Up(115)},
         {"button down-inside", "button drag-inside", "button click"}},
        // The move to 114 carries the target 6 pixels: the next move cancels.
        {"beyond it the next move cancels", 300, {Down(120), Move(115), Move(114), Move(113), Up(113)},
         {"button down-inside", "button drag-inside", "button drag-inside", "button release-outside"}},
        {"content that fits never drags", 80, {Down(120), Move(170), Move(180), Up(180)},
         {"button down-inside", "button drag-exit", "button drag-outside", "button release-outside"}},
        {"leaving the view cancels without a drag", 80, {Down(120), Move(250), Move(120), Up(120)},
         {"button down-inside", "button release-outside", "button enter"}},
        {"a touch that goes down outside the view never presses the content", 300,
         {Down(90), Move(120), Up(120)}, {"button enter"}},
    };
    for (const Case& c : cases) {
        Build(c.contentWidth);
        Play(*m_view, c.steps, c.name);
        EXPECT_EQ(m_log, c.events) << c.name;
        m_log.clear();
    }

    // Touch ids outside 0-9 are ignored.
    Build(300);
    for (int id : {-1, 10}) {
        UIPoint p(120, 100);
        m_view->OnTouchDown(&p, id);
        m_view->OnTouchMove(&p, id);
        m_view->OnTouchUp(&p, id);
    }
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(m_view->GetDraggingTouch(), -1);
}

TEST_F(ScrollTest, ContentChangesAndInnerSize)
{
    Build(300);
    m_view->ScrollTo(UIXVector(-200, 0), false);
    EXPECT_EQ(m_view->SetContent(m_content, false), nullptr) << "the same content again";
    EXPECT_FLOAT_EQ(m_view->GetCurrentOffset().x, -200.0f);

    // The previous offset stays, clamped to the new range [-70, 0].
    int deaths = 0;
    Box* smaller = new Box("smaller", nullptr, UIPoint(), UISize(150, 80), &deaths);
    std::unique_ptr<UIComponent> old(m_view->SetContent(smaller, false));
    EXPECT_EQ(old.get(), m_content);
    EXPECT_FLOAT_EQ(m_view->GetCurrentOffset().x, -70.0f);
    EXPECT_EQ(m_view->GetChildren(), (std::vector<UIComponent*>{smaller}));

    // A stretching content measures against the view less its padding, also
    // after the view is resized.
    Box* stretch = new Box("stretch", nullptr);
    stretch->m_relativeMask = UIComponent::RELATIVE_WIDTH | UIComponent::RELATIVE_HEIGHT;
    stretch->m_relativeWidth = stretch->m_relativeHeight = 1.0f;
    std::unique_ptr<UIComponent> second(m_view->SetContent(stretch, true));
    EXPECT_EQ(stretch->GetSize(), UISize(80, 80));
    m_view->SetSize(UISize(200, 60));
    EXPECT_EQ(stretch->GetSize(), UISize(180, 40));
    EXPECT_EQ(m_view->GetSize(), UISize(200, 60));

    // Other children stay the view's when the content changes; the contents
    // it holds die with it.
    m_view->AddChild(new Box("extra", nullptr, UIPoint(), UISize(), &deaths));
    second.reset();
    EXPECT_EQ(deaths, 1);
    old.reset(m_view->SetContent(nullptr, true));
    EXPECT_EQ(old.get(), stretch);
    EXPECT_EQ(m_view->GetChildren().size(), 1u);
    m_view.reset();
    EXPECT_EQ(deaths, 2);
}

TEST_F(ScrollTest, RemovingAllChildrenForgetsTheContent)
{
    for (bool destroy : {true, false}) {
        Build(300);
        Box* extra = new Box("extra", nullptr);
        m_view->AddChild(extra);
        m_view->RemoveAllChildren(destroy);
        EXPECT_EQ(m_view->GetContent(), nullptr);
        // Nothing is drawn, updated or touched through a stale content.
        Zelk::SmartPtr<Zelk::Surface> target(new Zelk::Surface());
        m_view->Render(target.Get());
        m_view->Update(0.025f);
        UIPoint p(120, 70);
        m_view->OnTouchDown(&p, 0);
        m_view->OnTouchUp(&p, 0);
        EXPECT_TRUE(m_log.empty());
        if (!destroy) {
            EXPECT_EQ(m_content->GetParent(), nullptr);
            delete m_content;
            delete extra;
        }
    }
}

// Keeps the clip rectangle the target had while the content drew.
class ClipProbe : public UIComponent {
public:
    explicit ClipProbe(const UISize& size) : UIComponent(UIPoint(), size) {}
    void Reserved() override {}
    void Render(Zelk::Surface* target) override { clips.push_back(target->m_clipRect); }
    std::vector<Zelk::Rect> clips;
};

TEST_F(ScrollTest, ClipsTheContentToTheViewAndItsMargins)
{
    Zelk::SmartPtr<Zelk::Surface> target(new Zelk::Surface());
    target->m_width = 400;
    target->m_height = 200;
    target->m_clipRect = Zelk::Rect{0, 0, 400, 200};

    struct Case {
        UIPoint position;
        int left, top, right, bottom;
        Zelk::Rect clip;
    };
    const Case cases[] = {
        {{100, 50}, 0, 0, 0, 0, {100, 50, 100, 100}},
        {{100, 50}, 0, -20, 0, 0, {100, 30, 100, 120}},  // shows 20 pixels above the view
        {{100, 50}, 5, 5, -5, -5, {105, 55, 90, 90}},
        {{-30, 150}, 0, 0, 0, 0, {0, 150, 70, 50}},      // kept on the surface
        {{500, 50}, 0, 0, 0, 0, {500, 50, 0, 100}},
    };
    for (const Case& c : cases) {
        UIXScrolledComponent view;
        view.SetPosition(c.position);
        view.SetSize(UISize(100, 100));
        ClipProbe* probe = new ClipProbe(UISize(300, 300));
        view.SetContent(probe, true);
        view.m_clipLeft = c.left;
        view.m_clipTop = c.top;
        view.m_clipRight = c.right;
        view.m_clipBottom = c.bottom;
        view.Render(target.Get());
        ASSERT_EQ(probe->clips.size(), 1u);
        EXPECT_EQ(probe->clips[0], c.clip) << c.position.x << "," << c.top;
        EXPECT_EQ(target->m_clipRect, (Zelk::Rect{0, 0, 400, 200})) << "restored";
        probe->m_visible = 0;
        view.Render(target.Get());
        EXPECT_EQ(probe->clips.size(), 1u) << "a hidden content draws nothing";
    }

    // Only the content is drawn, not other children.
    Log log;
    UIXScrolledComponent view;
    view.SetSize(UISize(100, 100));
    view.AddChild(new Box("extra", &log));
    view.Render(target.Get());
    view.SetContent(new Box("content", &log), true);
    view.Render(target.Get());
    EXPECT_EQ(log, (Log{"render content"}));
}

} // namespace
