// The popup base: its tree and layout, the queued close, the rebuild on
// every showing, touch routing and number substitution.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopupFixture.h"
#include "PopupTree.h"
#include "skirmer/game_states/store_states/GameStatePopup.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/ui/Popup.h"
#include "zelk/base/AssetDict.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace {

using Skirmer::GameStatePopup;
using StoreTest::GLYPH_WIDTH;
using StoreTest::PopupMessage;
using StoreTest::PopupRows;

// The machine finds the popup by this id, so Register and RequestPush must use the same one or
// Show() would not bring this popup up.
const int POPUP_ID = 27;

// A concrete popup with one button, whose texts, last built button and press count are open to the
// tests. Pressing the button only asks for a close; the popup stays on the machine until a later
// frame runs the pop.
class TestPopup : public GameStatePopup {
public:
    // Holds the popup by plain pointer, so the popup has to outlive the button that carries this
    // functor.
    class Press : public ZelkExt::UIFunctor {
    public:
        explicit Press(TestPopup* owner) : m_owner(owner) {}
        void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override
        {
            ++m_owner->presses;
            m_owner->RequestClose();
        }
        TestPopup* m_owner;
    };

    Zelk::WideString GetTitle() override { return title; }
    Zelk::WideString GetMessage() override { return message; }
    // Runs anew on each showing, so `button` points at the widget of the latest tree. Read it
    // after Show(), not from a copy kept across a close.
    void BuildButtons(ZelkExt::UIPanel* panel) override
    {
        button = MakeButton("IDS_OK", "button.png", "button_push.png", ZelkExt::UIAlignment(2, 2), new Press(this));
        panel->AddChild(button);
    }

    // Both texts are read through the getters while the tree is built. Set them before Show();
    // once the popup is up, the visible labels change through SetTitleText and SetMessageText
    // instead.
    Zelk::WideString title = U"Title";
    Zelk::WideString message = U"Message";
    ZelkExt::UIComponent* button = nullptr;
    int presses = 0;
};

class GameStatePopupTest : public StoreTest::PopupFixture {
protected:
    GameStatePopupTest()
    {
        m_assets.Image("button.png", 60, 20);
        m_assets.Image("button_push.png", 60, 20);
        m_assets.Image("picture.png", 30, 40);
        m_popup = new TestPopup();
        m_machine.Register(POPUP_ID, m_popup);
    }

    // A push is only queued, so the frame after it is what makes the popup the top state and
    // builds its tree.
    void Show()
    {
        m_machine.RequestPush(POPUP_ID);
        Frame();
    }

    // Popping does not destroy the popup: it stays registered, and the same object can be shown
    // again.
    TestPopup* m_popup;
};

TEST_F(GameStatePopupTest, TheFrameIsCentredWithTitleMessageAndButtonsInOrder)
{
    Show();
    ASSERT_NE(m_popup->GetRoot(), nullptr);
    EXPECT_EQ(m_popup->GetRoot()->GetSize(), ZelkExt::UISize(1024, 600));
    const std::vector<ZelkExt::UIComponent*> rows = PopupRows(*m_popup);
    ASSERT_EQ(rows.size(), 3u) << "no picture's row";
    const ZelkExt::UILabel* title = UiTest::FindOnly<ZelkExt::UILabel>(rows[0]);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), Zelk::WideString(U"Title"));
    EXPECT_TRUE(UiTest::Holds(rows[1], PopupMessage(*m_popup)));
    EXPECT_TRUE(UiTest::Holds(rows[2], m_popup->button));
    EXPECT_EQ(PopupMessage(*m_popup)->GetWidth(), 512) << "half the screen, wider than the title";

    const ZelkExt::UIComponent* frame = StoreTest::PopupFrame(*m_popup);
    ASSERT_NE(frame, nullptr);
    const ZelkExt::UIPoint at = frame->GetScreenOrigin();
    // Half of the 1024 by 600 screen is (512, 300). The halving is in whole pixels, so an odd size
    // loses half a pixel, hence the tolerance of 1.
    EXPECT_NEAR(at.x + frame->GetWidth() / 2, 512, 1);
    EXPECT_NEAR(at.y + frame->GetHeight() / 2, 300, 1);
    const int gap = title->GetHeight();
    // One title height is added to the column's width in total, for both sides together, not one
    // per side.
    EXPECT_EQ(frame->GetWidth(), StoreTest::PopupColumn(*m_popup)->GetWidth() + gap)
        << "the title's height as margin";

    // The rows stack downwards inside the frame.
    int lastBottom = at.y;
    // Starting from the frame's top edge, each row must begin at or below the bottom of the one
    // before. Rows that touch pass, overlapping ones fail.
    for (ZelkExt::UIComponent* row : rows) {
        EXPECT_GE(row->GetScreenOrigin().y, lastBottom);
        lastBottom = row->GetScreenOrigin().y + row->GetHeight();
    }
    EXPECT_LE(lastBottom, at.y + frame->GetHeight());
}

TEST_F(GameStatePopupTest, TheMessageWrapsToTheWiderOfHalfTheScreenAndTheTitle)
{
    // 80 glyphs have to come out wider than 512, half the screen, for the title to decide the
    // width. That holds only while GLYPH_WIDTH is above 6.4.
    m_popup->title = Zelk::WideString(std::u32string(80, U'T'));
    m_popup->message = Zelk::WideString(std::u32string(100, U'm'));
    Show();
    const ZelkExt::UIXTextArea* message = PopupMessage(*m_popup);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetWidth(), 80 * GLYPH_WIDTH);

    // The same tree is laid out again: with a short title the half screen wins, so the message
    // shrinks back to 512. The pointer fetched before the change remains valid.
    m_popup->SetTitleText(U"Short");
    EXPECT_EQ(message->GetWidth(), 512);
    m_popup->SetMessageText(Zelk::WideString(std::u32string(200, U'm')));
    EXPECT_EQ(message->GetText().size(), 200u);
    EXPECT_GT(message->GetHeight(), StoreTest::GLYPH_HEIGHT) << "wrapped onto several lines";
    EXPECT_EQ(message->GetWidth(), 512);
}

TEST_F(GameStatePopupTest, APictureGoesBetweenTheTitleAndTheMessage)
{
    m_popup->SetImage("picture.png");
    EXPECT_EQ(m_popup->GetRoot(), nullptr) << "nothing before the tree exists";
    Show();
    const std::vector<ZelkExt::UIComponent*> before = PopupRows(*m_popup);
    ASSERT_EQ(before.size(), 3u) << "the picture set before the tree is lost";
    m_popup->SetImage("picture.png");
    // The title's, the picture's, the message's and the buttons' rows.
    const std::vector<ZelkExt::UIComponent*> rows = PopupRows(*m_popup);
    ASSERT_EQ(rows.size(), 4u);
    // The picture's row is inserted at index 1 and the old rows are kept as the same widgets, so
    // the message moves from 1 to 2 and the buttons from 2 to 3.
    EXPECT_EQ(rows[0], before[0]);
    EXPECT_EQ(rows[2], before[1]);
    EXPECT_EQ(rows[3], before[2]);
    ZelkExt::UIImage* image = StoreTest::PopupPicture(*m_popup);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetSize(), ZelkExt::UISize(30, 40));
    m_popup->SetImage("button.png");
    EXPECT_EQ(StoreTest::PopupPicture(*m_popup), image) << "the same widget shows the new picture";
    EXPECT_EQ(image->GetImage().Get(), Zelk::AssetDict::Get<Zelk::Surface>("button.png").Get());
    EXPECT_EQ(PopupRows(*m_popup).size(), 4u);
}

TEST_F(GameStatePopupTest, AButtonCloseQueuesOnePopThatRunsInTheNextFrame)
{
    Show();
    EXPECT_EQ(TouchHandlers(), 1u);
    Tap(m_popup->button);
    // The first frame delivers the tap and leaves one pop waiting in the queue; the second frame
    // carries it out. Checking after a single frame is what shows the delay.
    Frame();
    EXPECT_EQ(m_popup->presses, 1);
    EXPECT_EQ(m_machine.GetTop(), m_popup) << "still drawn in the frame of the press";
    ASSERT_EQ(m_machine.GetRequests().size(), 1u);
    EXPECT_EQ(m_machine.GetRequests().front().kind, Skirmer::GameStateMachine::REQUEST_POP);
    Frame();
    EXPECT_EQ(m_machine.GetTop(), nullptr);
    EXPECT_EQ(TouchHandlers(), 0u) << "the handler leaves with the popup";

    // Two requests before an update still make one pop; so does the back key.
    Show();
    m_popup->RequestClose();
    m_popup->OnBackKey();
    Frame();
    EXPECT_EQ(m_machine.GetRequests().size(), 1u);
    Frame();
    EXPECT_EQ(m_machine.GetTop(), nullptr);
    EXPECT_TRUE(m_machine.GetRequests().empty()) << "one pop, none left over";
}

TEST_F(GameStatePopupTest, EveryShowingRebuildsTheTreeWithTheTextsOfThatMoment)
{
    Show();
    // This changes only the label on screen, not the `title` field, and must not survive into the
    // next showing.
    m_popup->SetTitleText(U"Changed");
    m_popup->RequestClose();
    Frame();
    Frame();
    m_popup->title = U"Second";
    m_popup->message = U"Again";
    Show();
    EXPECT_EQ(StoreTest::PopupTitle(*m_popup)->GetText(), Zelk::WideString(U"Second"));
    EXPECT_EQ(PopupMessage(*m_popup)->GetText(), Zelk::WideString(U"Again"));
    // A close request left set from the first showing would surface here as a queued pop, so one
    // more frame is needed before the queue is checked.
    Frame();
    EXPECT_EQ(m_machine.GetTop(), m_popup) << "no close left over from the last showing";
    EXPECT_TRUE(m_machine.GetRequests().empty());
}

TEST_F(GameStatePopupTest, OnlyDownUpAndMoveReachTheWidgets)
{
    Show();
    const ZelkExt::UIPoint o = m_popup->button->GetScreenOrigin();
    // Both events hit the same spot, 2 pixels inside the button, so only their kind can explain
    // the different results. The odd one goes first, while the touch state is still 0; after the
    // down event that check would fail.
    Skirmer::Io::TouchEvent down{Skirmer::Io::TouchEvent::DOWN, o.x + 2, o.y + 2, 0};
    Skirmer::Io::TouchEvent odd{7, o.x + 2, o.y + 2, 0};
    EXPECT_FALSE(m_popup->OnEvent(odd));
    EXPECT_EQ(m_popup->button->GetTouchState(0), 0u);
    EXPECT_TRUE(m_popup->OnEvent(down));
    EXPECT_NE(m_popup->button->GetTouchState(0) & ZelkExt::UIComponent::TOUCH_DOWN, 0u);
}

TEST(SubstituteNumber, ReplacesEveryExactPlaceholder)
{
    // The text is edited in place and the return value counts the replacements: with -3 for
    // "coins", "$(coins) and $(coins)" becomes "-3 and -3" and gives 2. Names match by case, so
    // "price" leaves "$(PRICE)" untouched and gives 0.
    struct Case {
        const char32_t* text;
        const char* name;
        int value;
        const char32_t* expected;
        int count;
    } cases[] = {
        {U"Costs $(PRICE) coins", "PRICE", 250, U"Costs 250 coins", 1},
        {U"$(coins) and $(coins)", "coins", -3, U"-3 and -3", 2},
        {U"Costs $(PRICE)", "price", 1, U"Costs $(PRICE)", 0},
        {U"No placeholder", "PRICE", 7, U"No placeholder", 0},
    };
    for (const Case& c : cases) {
        Zelk::WideString text(c.text);
        EXPECT_EQ(Skirmer::SubstituteNumber(text, c.name, c.value), c.count) << c.name;
        EXPECT_EQ(text, Zelk::WideString(c.expected));
    }
}

} // namespace
