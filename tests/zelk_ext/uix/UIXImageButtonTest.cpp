// Image buttons: the picture each touch leaves shown in the three modes,
// the normal picture set by the first SetImage, direct fires on a disabled
// button, and the caption and icon variants centred on the picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIDrawRecord.h"
#include "UIFontFixture.h"
#include "UITestWidgets.h"
#include "zelk/base/AssetDict.h"
#include "zelk_ext/uix/ImageChangeFunctor.h"
#include "zelk_ext/uix/UIXImageButton.h"
#include "zelk_ext/uix/UIXImageIconButton.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace {

using namespace ZelkExt;
using UITest::MakeSurface;
using Zelk::SmartPtr;
// The drawing fixtures name a function Box too.
using Leaf = class UITest::Box;

// A 64 x 32 button at the screen's top-left.
const UIPoint INSIDE(10, 10);
// Beyond the 64 x 32 button in both directions.
const UIPoint OUTSIDE(100, 100);

// Names the touch handler that Play calls for a step.
enum Action { DOWN, MOVE, UP };
struct Touch {
    Action action;
    UIPoint at;
    int id;
    int shown;     // the state whose picture is shown afterwards
    bool selected; // the selected flag afterwards
};
// Down, Move and Up keep the tables short: where, which picture should be shown, and whether the
// button should be selected. The finger is 0 unless given.
Touch Down(UIPoint at, int shown, bool selected, int id = 0) { return Touch{DOWN, at, id, shown, selected}; }
Touch Move(UIPoint at, int shown, bool selected, int id = 0) { return Touch{MOVE, at, id, shown, selected}; }
Touch Up(UIPoint at, int shown, bool selected, int id = 0) { return Touch{UP, at, id, shown, selected}; }

// The pictures are equal in size but separate objects, so a state can be recognised by pointer.
// The fixture's own references keep them alive for the whole test, whatever the button holds.
class ImageButtonTest : public ::testing::Test {
protected:
    // Distinct pictures for the normal, hover and pressed states.
    SmartPtr<Zelk::Surface> m_pictures[3] = {MakeSurface(64, 32), MakeSurface(64, 32), MakeSurface(64, 32)};

    // The state whose picture button shows, -1 for another picture.
    int Shown(const UIXImageButton& button) const
    {
        // Searches by identity, so the result is an index into m_pictures. It equals the button's
        // state only where each picture was given to the state of the same number, as Fill does.
        for (int state = 0; state < 3; ++state)
            if (button.GetImageChild()->GetImage() == m_pictures[state]) return state;
        return -1;
    }

    // States left out of the list stay without a picture, which changes what the button shows on
    // hovering or pressing.
    void Fill(UIXImageButton& button, std::initializer_list<int> states)
    {
        for (int state : states) button.SetStateImage(state, m_pictures[state]);
    }

    // Sends the touches in order to one button and checks picture and flag after each, since a
    // step depends on those before it. A failed check does not stop the sequence; the index in the
    // message tells where it first went wrong.
    void Play(UIXImageButton& button, const std::vector<Touch>& touches, const char* name)
    {
        for (size_t i = 0; i < touches.size(); ++i) {
            const Touch& t = touches[i];
            if (t.action == DOWN) button.OnTouchDown(&t.at, t.id);
            else if (t.action == MOVE) button.OnTouchMove(&t.at, t.id);
            else button.OnTouchUp(&t.at, t.id);
            EXPECT_EQ(Shown(button), t.shown) << name << ", touch " << i;
            EXPECT_EQ(button.IsSelected(), t.selected) << name << ", touch " << i;
        }
    }
};

TEST_F(ImageButtonTest, TouchesShowEachModesPictures)
{
    struct Case {
        const char* name;
        int mode;
        std::initializer_list<int> states;
        std::vector<Touch> touches;
    };
    // Mode 0 is push, 1 toggle and 2 radio. In push, selected means held: it stays true while the
    // finger is dragged outside, although the normal picture returns, and ends with the release.
    // In toggle and radio the flag changes only on a release inside: a first toggle click gives
    // Up(INSIDE, 2, true), a second Up(INSIDE, 0, false), while radio stays true.
    const Case cases[] = {
        {"push: pressed while held, back on release inside or outside", 0, {0, 2},
         {Down(INSIDE, 2, true), Up(INSIDE, 0, false), Down(INSIDE, 2, true), Move(OUTSIDE, 0, true),
          Move(INSIDE, 2, true), Move(OUTSIDE, 0, true), Up(OUTSIDE, 0, false)}},
        // A press alone does not count as entering: only the move in does.
        {"push: hover picture on entering and after a release inside", 0, {0, 1, 2},
         {Down(INSIDE, 2, true), Up(INSIDE, 0, false), Move(OUTSIDE, 0, false), Move(INSIDE, 1, false),
          Down(INSIDE, 2, true), Up(INSIDE, 1, false), Move(OUTSIDE, 0, false)}},
        // Finger 1 hovers in and out while finger 0 holds the button.
        {"push: hovering does not show while held", 0, {0, 1, 2},
         {Down(INSIDE, 2, true), Move(INSIDE, 2, true, 1), Move(OUTSIDE, 2, true, 1), Up(INSIDE, 0, false)}},
        {"push: dragging back in without a pressed picture shows the hover one", 0, {0, 1},
         {Down(INSIDE, 0, true), Move(OUTSIDE, 0, true), Move(INSIDE, 1, true), Up(INSIDE, 1, false)}},
        {"toggle: successive clicks alternate", 1, {0, 2},
         {Down(INSIDE, 0, false), Up(INSIDE, 2, true), Down(INSIDE, 2, true), Up(INSIDE, 0, false),
          Down(INSIDE, 0, false), Up(INSIDE, 2, true)}},
        {"toggle: hover, and the selection shown on leaving", 1, {0, 1, 2},
         {Move(INSIDE, 1, false), Move(OUTSIDE, 0, false), Down(INSIDE, 0, false), Up(INSIDE, 2, true),
          Move(OUTSIDE, 2, true), Move(INSIDE, 1, true), Move(OUTSIDE, 2, true)}},
        {"toggle: dragging out while held shows the selection, release outside keeps it", 1, {0, 1, 2},
         {Down(INSIDE, 0, false), Up(INSIDE, 2, true), Move(OUTSIDE, 2, true), Move(INSIDE, 1, true),
          Down(INSIDE, 1, true), Move(OUTSIDE, 2, true), Move(INSIDE, 2, true), Move(OUTSIDE, 2, true),
          Up(OUTSIDE, 2, true)}},
        {"radio: a click selects and further clicks keep it", 2, {0, 2},
         {Down(INSIDE, 0, false), Up(INSIDE, 2, true), Down(INSIDE, 2, true), Up(INSIDE, 2, true),
          Down(INSIDE, 2, true), Up(OUTSIDE, 2, true)}},
        {"radio: released outside it is not selected", 2, {0, 2},
         {Down(INSIDE, 0, false), Move(OUTSIDE, 0, false), Up(OUTSIDE, 0, false)}},
    };
    for (const Case& c : cases) {
        UIXImageButton button(c.mode);
        Fill(button, c.states);
        // Filling alone sizes the button from its pictures, before any touch.
        EXPECT_EQ(button.GetSize(), UISize(64, 32)) << c.name;
        Play(button, c.touches, c.name);
    }
}

TEST_F(ImageButtonTest, DisabledButtonSwapsPicturesOnDirectFiresOnly)
{
    UIXImageButton button(0);
    Fill(button, {0, 2});
    UITest::Log log;
    // The returned pointer is kept so that the deliveries can be read at the end.
    SmartPtr<UITest::Recorder> clicks = UITest::Watch(button, "button", &log);
    button.SetEnabled(false);

    button.OnTouchDown(&INSIDE, 0);
    EXPECT_EQ(Shown(button), 0) << "a disabled button tracks no touch";
    // FireEvent skips the touch tracking that ignores a disabled button. The picture still
    // changes, while the registered callbacks stay silent.
    button.FireEvent(UIComponent::EVENT_DOWN_INSIDE, 0, &INSIDE);
    EXPECT_EQ(Shown(button), 2);
    button.FireEvent(UIComponent::EVENT_CLICK, 0, &INSIDE);
    EXPECT_EQ(Shown(button), 0);
    EXPECT_TRUE(log.empty()) << "no callback while disabled";

    button.SetEnabled(true);
    button.OnTouchDown(&INSIDE, 0);
    button.OnTouchUp(&INSIDE, 0);
    // The log holds these two entries only, which also confirms that the fires before enabling
    // left nothing behind to be delivered later.
    EXPECT_EQ(log, (UITest::Log{"button down-inside", "button click"}));
    EXPECT_EQ(clicks->m_deliveries.back().sender, &button);
}

TEST_F(ImageButtonTest, FirstImageBecomesTheNormalPicture)
{
    // The position belongs to the picture inside the button, so the button's size becomes 4 + 64 =
    // 68 by 2 + 32 = 34.
    UIXImageButton button(UIPoint(4, 2), 0);
    button.SetImage(m_pictures[1]);
    EXPECT_EQ(button.GetSize(), UISize(68, 34)) << "the panel encloses the moved picture";
    // State 0 was still empty, so SetImage also stored the picture there. Later calls find it
    // taken and change only what is shown.
    EXPECT_EQ(button.GetStateImage(0).Lock(), m_pictures[1]);
    button.SetImage(m_pictures[0]);
    EXPECT_EQ(Shown(button), 0) << "a second image is shown";
    EXPECT_EQ(button.GetStateImage(0).Lock(), m_pictures[1]) << "but is not the normal picture";

    button.SetStateImage(2, m_pictures[2]);
    EXPECT_EQ(Shown(button), 0) << "the pressed picture waits for a press";
    const UIPoint inside(20, 20);
    button.OnTouchDown(&inside, 0);
    button.OnTouchUp(&inside, 0);
    // Shown returns 1 because m_pictures[1] became the normal picture above; the button is not in
    // its hover state.
    EXPECT_EQ(Shown(button), 1) << "back to the normal picture";

    button.SetStateImage(0, m_pictures[0]);
    EXPECT_EQ(Shown(button), 0) << "a new normal picture shows at once";
    // State 1 is valid but was never set, and 3 does not exist; both give an empty picture.
    EXPECT_FALSE(button.GetStateImage(1).Lock());
    EXPECT_FALSE(button.GetStateImage(3).Lock());
    button.SetStateImage(3, m_pictures[2]);
    button.SetStateImage(-1, m_pictures[2]);
    EXPECT_EQ(Shown(button), 0) << "states outside 0-2 are ignored";

    // Clears the picture shown without touching the button's size.
    button.SetImage(static_cast<const char*>(nullptr));
    EXPECT_FALSE(button.GetImageChild()->GetImage());
    EXPECT_EQ(button.GetSize(), UISize(68, 34)) << "a panel only grows";
}

TEST_F(ImageButtonTest, SetSelectedShowsThePictureWithoutCallbacks)
{
    UIXImageButton button(1);
    Fill(button, {0, 2});
    UITest::Log log;
    UITest::Watch(button, "button", &log);
    button.SetSelected(true);
    EXPECT_EQ(Shown(button), 2);
    // Puts up a picture that belongs to neither state, so that the next call can be seen to leave
    // it alone.
    button.SetImage(m_pictures[1]);
    button.SetSelected(true);
    EXPECT_EQ(Shown(button), 1) << "the present value shows nothing";
    // A real change of value shows the picture of the new state again, replacing the one set by
    // hand.
    button.SetSelected(false);
    EXPECT_EQ(Shown(button), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(ImageButtonTest, PictureFunctorChangesOnlyImageButtons)
{
    // The functor acts on whatever sender it is called with, so it can be tried without a button
    // firing anything.
    SmartPtr<UIFunctor> change(new ImageChangeFunctor(m_pictures[2]));
    UIXImageButton button(0);
    // A widget that is not an image button must pass through the functor unharmed; it has no
    // picture to change.
    Leaf box("box", nullptr, UIPoint(), UISize(10, 10));
    (*change)(&box, 1, -1, nullptr);
    (*change)(&button, 1, -1, nullptr);
    EXPECT_EQ(Shown(button), 2);
    // Shared by two buttons, it lives as long as either holds it.
    UIXImageButton other(0);
    button.SetCallback(UIComponent::EVENT_CLICK, change);
    other.SetCallback(UIComponent::EVENT_CLICK, change);
    // With the local reference dropped and the first button's callback removed, the second button
    // holds the last reference, and its click must still work.
    change = nullptr;
    button.SetCallback(UIComponent::EVENT_CLICK, nullptr);
    other.FireEvent(UIComponent::EVENT_CLICK, -1, nullptr);
    EXPECT_EQ(other.GetImageChild()->GetImage(), m_pictures[2]);
}

// The caption and icon variants over a 64 x 32 picture.
class CaptionButtonTest : public UITest::FontFixture {};

TEST_F(CaptionButtonTest, CaptionAndIconAreCentredOnThePicture)
{
    SmartPtr<Zelk::Surface> picture = MakeSurface(64, 32);
    UIXImageLabelButton label(UITest::BOX_FONT, 0, Zelk::Color(255, 255, 255));
    label.SetPosition(UIPoint(100, 50));
    label.SetImage(picture);
    label.SetText(U"AB");
    // The positions below rest on this size, so the test stops if it is wrong. Centred, the
    // caption lies 23 / 2 = 11 across and 15 / 2 = 7 down from 100,50.
    ASSERT_EQ(label.GetCaption()->GetSize(), UISize(41, UITest::BOX_HEIGHT));
    // (64 - 41) / 2 and (32 - 17) / 2, truncated.
    EXPECT_EQ(label.GetCaption()->GetScreenOrigin(), UIPoint(111, 57));

    // The first value is the vertical alignment and the second the horizontal one: y is 50 + 32 -
    // 17 = 65, and x stays at 100.
    label.SetTextAlignment(UIAlignment(ALIGN_END, ALIGN_START), false);
    EXPECT_EQ(label.GetCaption()->GetScreenOrigin(), UIPoint(100, 65)) << "aligned at once";

    label.SetTextAlignment(UIAlignment(ALIGN_CENTER, ALIGN_CENTER), false);
    // Four letters take 82 pixels, more than the picture's 64. Centring uses the widened button,
    // so the caption starts at 100 and not 9 pixels to its left.
    label.SetText(U"ABAB");
    EXPECT_EQ(label.GetSize(), UISize(82, 32)) << "a longer caption widens the button";
    EXPECT_EQ(label.GetCaption()->GetScreenOrigin(), UIPoint(100, 57));
    label.SetText(U"A");
    EXPECT_EQ(label.GetSize(), UISize(82, 32));
    // A is 20 wide and the button stays at 82, so the offset is 62 / 2 = 31. Centred on the
    // picture's 64 it would be 22.
    EXPECT_EQ(label.GetCaption()->GetScreenOrigin(), UIPoint(131, 57)) << "measured afresh";

    // Inserted under a name, the surface can be found by SetIcon without a file behind it.
    Zelk::g_assetDict->Insert<Zelk::Surface>("icons/star.png", MakeSurface(16, 16), true);
    UIXImageIconButton icon(0);
    icon.SetImage(picture);
    icon.SetIcon("icons/star.png");
    // (64 - 16) / 2 = 24 and (32 - 16) / 2 = 8.
    EXPECT_EQ(icon.GetIcon()->GetScreenOrigin(), UIPoint(24, 8));
    icon.SetIconAlignment(UIAlignment(ALIGN_END, ALIGN_END), false);
    // Against the right and bottom edges: 64 - 16 = 48 and 32 - 16 = 16.
    EXPECT_EQ(icon.GetIcon()->GetScreenOrigin(), UIPoint(48, 16));
    icon.SetIcon(static_cast<const char*>(nullptr));
    // The icon widget itself remains after its image is removed, so GetIcon can still be used.
    EXPECT_FALSE(icon.GetIcon()->GetImage());
}

TEST_F(CaptionButtonTest, PicturesByNameAndNamesThatDoNotLoad)
{
    Zelk::g_assetDict->Insert<Zelk::Surface>("buttons/up.png", MakeSurface(40, 20), true);
    UIXImageButton button(0);
    // Set before the normal picture. It must not count as the first image, so SetImage still fills
    // state 0 and sizes the button.
    button.SetStateImage(2, "buttons/missing.png");
    button.SetImage("buttons/up.png");
    EXPECT_EQ(button.GetSize(), UISize(40, 20));
    EXPECT_EQ(button.GetStateImage(0).Lock(), button.GetImageChild()->GetImage());
    EXPECT_FALSE(button.GetStateImage(2).Lock());
    const UIPoint inside(5, 5);
    button.OnTouchDown(&inside, 0);
    // A state that was given a name counts as set even if nothing loaded. A pressed state never
    // given a picture would leave the normal one showing instead.
    EXPECT_FALSE(button.GetImageChild()->GetImage()) << "an unloadable pressed picture clears the picture";
    button.OnTouchUp(&inside, 0);
    // The normal picture is unaffected by the failed one and returns on release.
    EXPECT_EQ(button.GetImageChild()->GetImage(), button.GetStateImage(0).Lock());
}

} // namespace
