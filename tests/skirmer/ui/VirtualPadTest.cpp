// The virtual pad driven by touch records: stick vectors and button presses
// reported to both observers in each of the three modes, the halves of the
// pad area, hiding, observers and the stick's radius.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "skirmer/common/ImageConstants.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/ui/game/VirtualPad.h"
#include "zelk_ext/ui/UIContainer.h"
#include "zelk_ext/ui/UIImage.h"

namespace {

using Skirmer::Io::TouchEvent;
using Skirmer::Ui::VirtualPad;
namespace Img = Skirmer::ImageConstants;
typedef VirtualPad::Vec2 Vec2;

// A pad's base image: the strip holding the knobs holds, in order, the
// attack knob, the attack base, the stick's base and the stick's knob.
ZelkExt::UIImage* PadBase(const Skirmer::Ui::VirtualPad& pad, int index)
{
    const ZelkExt::UIContainer* strip = pad.GetKnobImage(0)->GetParent();
    return dynamic_cast<ZelkExt::UIImage*>(strip->GetChildren().at(index == 0 ? 1 : 2));
}

// The last report of each pad and the number of calls of each kind.
class RecordingObserver : public VirtualPad::Observer {
public:
    explicit RecordingObserver(int* deleted = nullptr) : m_deleted(deleted) {}
    ~RecordingObserver() override
    {
        if (m_deleted) ++*m_deleted;
    }
    void OnPadShown(int pad, const Vec2& v, bool pressed) override { Record(pad, v, pressed, shown); }
    void OnPadMoved(int pad, const Vec2& v, bool pressed) override { Record(pad, v, pressed, moved); }
    void OnPadHidden(int pad, const Vec2& v, bool pressed) override { Record(pad, v, pressed, hidden); }

    Vec2 vector[2] = { Vec2(0, 0), Vec2(0, 0) };
    bool pressed[2] = { false, false };
    int shown[2] = { 0, 0 };
    int moved[2] = { 0, 0 };
    int hidden[2] = { 0, 0 };
    std::vector<char> order; // 's', 'm', 'h'

private:
    void Record(int pad, const Vec2& v, bool p, int* counter)
    {
        vector[pad] = v;
        pressed[pad] = p;
        ++counter[pad];
        order.push_back(counter == shown ? 's' : counter == moved ? 'm' : 'h');
    }
    int* m_deleted;
};

// Pad images: a 64-pixel button, a 100-pixel base and a 40-pixel knob. In
// the area (0, 60, 800, 540) the strip lies 21 pixels above the bottom, the
// radius is (100 - 40) / 2 - 8 = 22, the stick's centre is (100, 529) and
// the button spans x 656..720, y 497..561.
class VirtualPadTest : public ::testing::Test {
protected:
    VirtualPadTest() { InsertImages(100); }

    void InsertImages(int baseWidth)
    {
        m_assets.Image(Img::GAME_VPAD_HIT_PAD_BG, 64, 64);
        m_assets.Image(Img::GAME_VPAD_HIT_PAD_BTN, 64, 64);
        m_assets.Image(Img::GAME_VPAD_MOVE_PAD_BG, baseWidth, baseWidth);
        m_assets.Image(Img::GAME_VPAD_MOVE_PAD_BTN, 40, 40);
    }

    static VirtualPad::Area PlayArea() { return VirtualPad::Area{ 0, 60, 800, 540 }; }

    UiTest::Assets m_assets;
};

struct Step {
    int type;
    int x, y, id;
    float stickX, stickY;
    bool stickPressed;
    bool hitPressed;
};

const int D = TouchEvent::DOWN;
const int M = TouchEvent::MOVE;
const int U = TouchEvent::UP;

void RunSteps(VirtualPad& pad, RecordingObserver& stick, RecordingObserver& hit, const std::vector<Step>& steps)
{
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i << " at " << s.x << "," << s.y);
        int stickCalls = stick.moved[1];
        int hitCalls = hit.moved[0];
        EXPECT_TRUE(pad.OnEvent(TouchEvent{ s.type, s.x, s.y, s.id }));
        // Every record taken reaches both observers, whichever pad it moved.
        EXPECT_EQ(stickCalls + 1, stick.moved[1]);
        EXPECT_EQ(hitCalls + 1, hit.moved[0]);
        EXPECT_NEAR(s.stickX, stick.vector[1].x, 1e-5);
        EXPECT_NEAR(s.stickY, stick.vector[1].y, 1e-5);
        EXPECT_EQ(s.stickPressed, stick.pressed[1]);
        EXPECT_EQ(s.hitPressed, hit.pressed[0]);
    }
}

TEST_F(VirtualPadTest, LaysTheStickAndButtonOutOnEitherSide)
{
    struct Case {
        bool mirrored;
        int knobX, buttonX;
    } cases[] = { { false, 80, 656 }, { true, 680, 80 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mirrored);
        VirtualPad pad(VirtualPad::MODE_EASY, PlayArea(), c.mirrored);
        EXPECT_EQ(22, pad.GetRadius());
        EXPECT_EQ(c.knobX, pad.GetKnobImage(1)->GetScreenOrigin().x);
        EXPECT_EQ(509, pad.GetKnobImage(1)->GetScreenOrigin().y);
        // Base and knob share their centre.
        EXPECT_EQ(c.knobX - 30, PadBase(pad, 1)->GetScreenOrigin().x);
        EXPECT_EQ(479, PadBase(pad, 1)->GetScreenOrigin().y);
        EXPECT_EQ(c.buttonX, pad.GetKnobImage(0)->GetScreenOrigin().x);
        EXPECT_EQ(497, pad.GetKnobImage(0)->GetScreenOrigin().y);
        EXPECT_EQ(0.0f, pad.GetVector(1).x);
    }
}

TEST_F(VirtualPadTest, TouchSequencesGiveStickVectorsAndButtonPresses)
{
    const float r = 22.0f;
    struct Case {
        int mode;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        { VirtualPad::MODE_EASY,
          {
              // A press on the base pulls the knob toward the finger at once.
              { D, 110, 529, 0, 10 / r, 0, true, false },
              { M, 100, 519, 0, 0, -10 / r, true, false },
              // Leaving the base in one move is a drag like moving on outside:
              // the knob stops on the radius while the finger leaves it.
              { M, 200, 529, 0, 1, 0, false, false },
              { M, 220, 529, 0, 1, 0, false, false },
              // A second finger takes the button while the first holds the stick.
              { D, 688, 529, 1, 1, 0, false, true },
              { M, 690, 530, 1, 1, 0, false, true },
              { U, 690, 530, 1, 1, 0, false, false },
              { U, 220, 529, 0, 0, 0, false, false },
          } },
        { VirtualPad::MODE_FREE,
          {
              // The stick appears centred under a press anywhere in its half.
              { D, 200, 400, 0, 0, 0, true, false },
              { M, 205, 400, 0, 5 / r, 0, true, false }, // enters the moved base
              { M, 215, 400, 0, 15 / r, 0, true, false },
              { M, 215, 300, 0, 3 / r, -21 / r, false, false }, // leaves the base
              { M, 200, 290, 0, 0, -1, false, false },
              { D, 688, 529, 1, 0, -1, false, true },
              // Sliding off the button releases it.
              { M, 600, 529, 1, 0, -1, false, false },
              { U, 600, 529, 1, 0, -1, false, false },
              { U, 200, 290, 0, 0, 0, false, false },
          } },
        { VirtualPad::MODE_INVISIBLE,
          {
              // Any touch in the right half presses the undrawn button.
              { D, 600, 300, 1, 0, 0, false, true },
              { D, 100, 300, 0, 0, 0, true, true },
              { M, 110, 300, 0, 10 / r, 0, true, true },
              { M, 120, 300, 0, 20 / r, 0, true, true },
              { M, 160, 300, 0, 1, 0, false, true }, // leaves the base
              { M, 170, 300, 0, 1, 0, false, true },
              { U, 600, 300, 1, 1, 0, false, false },
              { U, 170, 300, 0, 0, 0, false, false },
          } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        VirtualPad pad(c.mode, PlayArea(), false);
        RecordingObserver stick, hit;
        pad.SetObserver(1, &stick, false);
        pad.SetObserver(0, &hit, false);
        RunSteps(pad, stick, hit, c.steps);
        pad.SetObserver(1, nullptr, false);
        pad.SetObserver(0, nullptr, false);
    }
}

TEST_F(VirtualPadTest, AreaHalvesDecideWhichPadAPressTakes)
{
    // x = w / 2 belongs to the stick; the area's own edges to neither.
    struct Case {
        int x;
        bool stick, hit;
    } cases[] = { { 0, false, false }, { 1, true, false }, { 400, true, false },
                  { 401, false, true }, { 799, false, true }, { 800, false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        VirtualPad pad(VirtualPad::MODE_INVISIBLE, PlayArea(), false);
        RecordingObserver stick, hit;
        pad.SetObserver(1, &stick, false);
        pad.SetObserver(0, &hit, false);
        EXPECT_TRUE(pad.OnEvent(TouchEvent{ D, c.x, 300, 0 }));
        EXPECT_EQ(c.stick, stick.pressed[1]);
        EXPECT_EQ(c.hit, hit.pressed[0]);
        pad.SetObserver(1, nullptr, false);
        pad.SetObserver(0, nullptr, false);
    }
}

TEST_F(VirtualPadTest, HiddenPadIgnoresDownsButStillEndsPresses)
{
    VirtualPad pad(VirtualPad::MODE_EASY, PlayArea(), false);
    RecordingObserver hit;
    pad.SetObserver(0, &hit, false);
    EXPECT_EQ(std::vector<char>{ 's' }, hit.order);

    // Outside the area a down is not taken.
    EXPECT_FALSE(pad.OnEvent(TouchEvent{ D, 688, 20, 0 }));
    EXPECT_FALSE(pad.OnEvent(TouchEvent{ 7, 688, 529, 0 }));
    EXPECT_EQ(0, hit.moved[0]);

    ASSERT_TRUE(pad.OnEvent(TouchEvent{ D, 688, 529, 0 }));
    EXPECT_TRUE(hit.pressed[0]);
    EXPECT_TRUE(PadBase(pad, 0)->IsVisible());

    EXPECT_TRUE(pad.SetVisible(false));
    EXPECT_EQ(1, hit.hidden[0]);
    EXPECT_TRUE(hit.pressed[0]);
    EXPECT_FALSE(pad.OnEvent(TouchEvent{ D, 100, 529, 1 }));
    // The up still reaches the button, silently.
    EXPECT_TRUE(pad.OnEvent(TouchEvent{ U, 688, 529, 0 }));
    EXPECT_EQ(1, hit.moved[0]);
    EXPECT_FALSE(PadBase(pad, 0)->IsVisible());
    EXPECT_TRUE(pad.GetKnobImage(0)->IsVisible());

    EXPECT_FALSE(pad.SetVisible(true));
    EXPECT_EQ(1, hit.shown[0] - 1);
    EXPECT_FALSE(hit.pressed[0]);
    EXPECT_TRUE(pad.SetVisible(true));
    pad.SetObserver(0, nullptr, false);
}

TEST_F(VirtualPadTest, ReplacingObserversNotifiesAndDeletesOnlyAnotherOne)
{
    int deleted = 0;
    VirtualPad pad(VirtualPad::MODE_EASY, PlayArea(), false);
    RecordingObserver* first = new RecordingObserver(&deleted);
    pad.SetObserver(1, first, false);
    // Attaching the same observer again hides and shows it; it survives
    // even when the caller asks for the old one to be deleted.
    pad.SetObserver(1, first, true);
    EXPECT_EQ((std::vector<char>{ 's', 'h', 's' }), first->order);
    EXPECT_EQ(0, deleted);
    EXPECT_EQ(first, pad.GetObserver(1));

    RecordingObserver second;
    pad.SetObserver(1, &second, true);
    EXPECT_EQ(1, deleted); // through the observer interface
    EXPECT_EQ(&second, pad.GetObserver(1));
    pad.SetObserver(1, nullptr, false);
    EXPECT_EQ(1, second.hidden[1]);
}

TEST_F(VirtualPadTest, ModeChangesRebuildControlsAndForgetCapturedTouches)
{
    VirtualPad pad(VirtualPad::MODE_EASY, PlayArea(), false);
    RecordingObserver stick;
    pad.SetObserver(1, &stick, false);
    ASSERT_TRUE(pad.OnEvent(TouchEvent{ D, 110, 529, 0 }));
    EXPECT_NEAR(10 / 22.0f, stick.vector[1].x, 1e-5);

    // The same mode keeps the press; another puts the images back in place.
    pad.SetMode(VirtualPad::MODE_EASY);
    EXPECT_NEAR(10 / 22.0f, pad.GetVector(1).x, 1e-5);
    pad.SetMode(VirtualPad::MODE_FREE);
    EXPECT_EQ(VirtualPad::MODE_FREE, pad.GetMode());
    EXPECT_FALSE(PadBase(pad, 1)->IsVisible());
    EXPECT_TRUE(pad.GetKnobImage(0)->IsVisible());
    // The old touch belongs to no control now.
    ASSERT_TRUE(pad.OnEvent(TouchEvent{ M, 130, 529, 0 }));
    ASSERT_TRUE(pad.OnEvent(TouchEvent{ U, 130, 529, 0 }));
    EXPECT_NEAR(0.0f, stick.vector[1].x, 1e-5);

    // A value outside the modes keeps the controls and the stored mode.
    pad.SetMode(9);
    EXPECT_EQ(VirtualPad::MODE_FREE, pad.GetMode());
    ASSERT_TRUE(pad.OnEvent(TouchEvent{ D, 300, 300, 2 }));
    EXPECT_TRUE(stick.pressed[1]);
    pad.SetObserver(1, nullptr, false);
}

TEST_F(VirtualPadTest, PlayScreenMovesTheKnobAndSwapsTheButtonImages)
{
    VirtualPad pad(VirtualPad::MODE_EASY, PlayArea(), false);
    RecordingObserver stick;
    pad.SetObserver(1, &stick, false);
    const int restX = pad.GetKnobImage(1)->GetX();
    pad.OnControlMoved(1, Vec2(0.5f, -1.0f));
    EXPECT_EQ(restX + 11, pad.GetKnobImage(1)->GetX());
    EXPECT_EQ(1, stick.moved[1]);
    EXPECT_FLOAT_EQ(-1.0f, stick.vector[1].y);
    EXPECT_FLOAT_EQ(-1.0f, pad.GetVector(1).y);
    // Hidden, the knob moves but nobody hears of it.
    pad.SetVisible(false);
    pad.OnControlMoved(1, Vec2(0, 0));
    EXPECT_EQ(1, stick.moved[1]);
    EXPECT_EQ(restX, pad.GetKnobImage(1)->GetX());
    pad.SetObserver(1, nullptr, false);

    // The talk button replaces the attack button's pictures and gives them back.
    Zelk::SmartPtr<Zelk::Surface> talk = UiTest::MakeSurface(64, 64);
    Zelk::SmartPtr<Zelk::Surface> attack = pad.SetKnobImage(0, talk);
    EXPECT_EQ(pad.GetKnobImage(0)->GetImage(), talk);
    EXPECT_EQ(talk, pad.SetKnobImage(0, attack));
    EXPECT_EQ(attack, pad.GetKnobImage(0)->GetImage());
}

TEST_F(VirtualPadTest, ZeroRadiusReportsNoMovement)
{
    // Base as wide as the knob plus less than the margin: radius <= 0.
    Zelk::g_assetDict = new Zelk::AssetDict();
    InsertImages(40);
    VirtualPad pad(VirtualPad::MODE_EASY, PlayArea(), false);
    ASSERT_LE(pad.GetRadius(), 0);
    RecordingObserver stick;
    pad.SetObserver(1, &stick, false);
    ASSERT_TRUE(pad.OnEvent(TouchEvent{ D, 100, 529, 0 }));
    ASSERT_TRUE(pad.OnEvent(TouchEvent{ M, 140, 529, 0 }));
    EXPECT_EQ(0.0f, stick.vector[1].x);
    EXPECT_EQ(0.0f, stick.vector[1].y);
    // The play screen's centring call reports what it was given.
    pad.OnControlMoved(1, Vec2(0, 0));
    EXPECT_EQ(0.0f, stick.vector[1].x);
    pad.SetObserver(1, nullptr, false);
}

} // namespace
