// The location details popup: what it shows for each reason a location
// cannot be entered, the countdown of a daily location, the reward and the
// buttons.
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "WidgetTree.h"
#include "skirmer/ui/LocationDetails.h"

using namespace ZelkExt;
using Skirmer::Ui::LocationDetails;
using Skirmer::Ui::MapLocation;
using Zelk::SmartPtr;

namespace {

// The time in seconds, which the tests move by hand. SetUp resets it, as a test may leave it
// advanced.
int64_t g_now = 0;
int64_t FakeClock() { return g_now; }

class LocationDetailsTest : public UiTest::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        g_now = 1000000;
        m_root = new UIPanel(UIPoint(0, 0), UISize(320, 240));
        m_details = new LocationDetails();
        m_root->AddChild(m_details);
    }
    void TearDown() override
    {
        // Only the root is deleted, since the popup was added as its child and goes with it. The
        // widgets go before the base fixture is torn down, the reverse of the order in SetUp.
        delete m_root;
        UiFixture::TearDown();
    }

    // The test gets the reference to the place and so decides how long to hold it. Fields a test
    // does not change keep these values, such as the energy of 5 that the "energy" case expects as
    // its figure.
    static SmartPtr<MapLocation> Place(int type = MapLocation::TYPE_BOSS)
    {
        SmartPtr<MapLocation> place(new MapLocation());
        place->clock = &FakeClock;
        place->type = type;
        place->energyMin = 5;
        place->description = U"A dark wood";
        place->rewardAmount = 120;
        return place;
    }

    // The popup's rows, top to bottom: the title row (star, title, energy),
    // a separator, the description, a separator, the reward's caption, the
    // reward row (icon, figure), the requirement block (a separator, the
    // reason, the row of what is missing) and the button row.
    const std::vector<UIComponent*>& Rows() const
    {
        // The helpers below find widgets by position, so a change in the popup's rows has to be
        // followed here. A missing row makes at() throw, while a widget of another type comes back
        // as null.
        return dynamic_cast<UIContainer*>(m_details->GetContent())->GetChildren();
    }
    UIContainer* Row(size_t row) const { return dynamic_cast<UIContainer*>(Rows().at(row)); }
    UILabel* Title() const { return dynamic_cast<UILabel*>(Row(0)->GetChildren().at(1)); }
    UILabel* Energy() const { return dynamic_cast<UILabel*>(Row(0)->GetChildren().at(2)); }
    UIXTextArea* Description() const { return dynamic_cast<UIXTextArea*>(Rows().at(2)); }
    UIImage* RewardIcon() const { return dynamic_cast<UIImage*>(Row(5)->GetChildren().at(0)); }
    UILabel* RewardValue() const { return dynamic_cast<UILabel*>(Row(5)->GetChildren().at(1)); }
    UIContainer* RequirementBlock() const { return Row(6); }
    UILabel* RequirementText() const { return dynamic_cast<UILabel*>(Row(6)->GetChildren().at(1)); }
    UIContainer* RequirementRow() const { return dynamic_cast<UIContainer*>(Row(6)->GetChildren().at(2)); }
    // The figure ends the row of what is missing.
    UILabel* RequirementValue() const
    {
        return dynamic_cast<UILabel*>(RequirementRow()->GetChildren().back());
    }
    UIContainer* ButtonRow() const { return dynamic_cast<UIContainer*>(Rows().back()); }

    // The requirement icon's picture, told by its size; "none" when the row
    // holds the figure alone.
    std::string RequirementIcon() const
    {
        const std::vector<UIComponent*>& row = RequirementRow()->GetChildren();
        if (row.size() != 2) return "none";
        const UIImage* icon = dynamic_cast<const UIImage*>(row.front());
        if (!icon) return "not a picture";
        const UISize size = icon->GetSize();
        // This works only while the three icons keep different sizes.
        if (size == UISize(14, 12)) return "sword";
        if (size == UISize(12, 13)) return "shield";
        if (size == UISize(10, 12)) return "flash";
        return "other";
    }

    UIPanel* m_root = nullptr;
    LocationDetails* m_details = nullptr;
};

struct Flag : UIFunctor {
    int calls = 0;
    void operator()(UIComponent*, int, int, const UIPoint*) override { ++calls; }
};

} // namespace

// One popup is taken through all the cases, so each also checks that the one before left nothing
// behind: the icon goes away for "level" and has to be back for "strength and energy".
TEST_F(LocationDetailsTest, EachRequirementStateShowsItsReasonIconNumberAndButtons)
{
    struct Case {
        const char* what;
        int level, strength, defence;
        bool locked;
        int64_t lockedFor; // seconds until the daily location opens
        const char* reason; // null: block hidden
        int screen;
        const char* icon;
        const char* value;
        // Being visible does not put a button in the row: in the "level" case GET is visible, yet
        // the row holds BACK alone.
        bool go, get;
        size_t buttons;
    };
    // Where several things are lacking, one reason is shown, level before strength and strength
    // before defence or energy: "level" also needs strength 3, and "strength and energy" also
    // needs defence 2. The locked flag picks GET instead of GO, so "defence", which is not locked,
    // still offers GO. A running countdown offers neither.
    const Case cases[] = {
        { "free", 0, 0, 0, false, 0, nullptr, -1, "flash", "", true, false, 2 },
        { "level", 12, 3, 0, true, 0, "IDS_MAP_NO_LEVEL", -1, "none", "12", false, true, 1 },
        { "strength and energy", 0, 4, 2, true, 0, "IDS_MAP_NO_STRENGTH", 9, "sword", "4", false, true, 2 },
        { "defence", 0, 0, 6, false, 0, "IDS_MAP_NO_DEFENSE", 10, "shield", "6", true, false, 2 },
        { "energy", 0, 0, 0, true, 0, "IDS_MAP_NO_ENERGY", 3, "flash", "5", false, true, 2 },
        { "won today", 0, 0, 0, false, 30, "IDS_MAP_NOT_YET", -1, "none", "00:00:30", false, false, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmartPtr<MapLocation> place = Place();
        place->requiredLevel = c.level;
        place->requiredStrength = c.strength;
        place->requiredDefence = c.defence;
        place->locked = c.locked;
        // With lockedFor at 0 the lock ends exactly now, which counts as open; 30 starts a
        // countdown at 00:00:30.
        place->lockUntil = g_now + c.lockedFor;
        m_details->SetLocation(place);

        EXPECT_EQ(RequirementBlock()->IsVisible(), c.reason != nullptr);
        EXPECT_EQ(RequirementBlock()->IsEnabled(), c.reason != nullptr);
        if (c.reason) {
            EXPECT_EQ(RequirementText()->GetText(), Zelk::WideString(c.reason));
            EXPECT_EQ(RequirementText()->GetColor(), Zelk::Color(255, 26, 4, 255));
        }
        EXPECT_EQ(m_details->GetRequirementScreenId(), c.screen);
        EXPECT_EQ(RequirementIcon(), c.icon);
        ASSERT_NE(RequirementValue(), nullptr);
        EXPECT_EQ(RequirementValue()->GetText(), Zelk::WideString(c.value));
        EXPECT_EQ(m_details->GetButton(LocationDetails::BUTTON_GO)->IsVisible(), c.go);
        EXPECT_EQ(m_details->GetButton(LocationDetails::BUTTON_GET)->IsVisible(), c.get);
        EXPECT_EQ(ButtonRow()->GetChildren().size(), c.buttons);
        EXPECT_EQ(ButtonRow()->GetChildren().at(0), m_details->GetButton(LocationDetails::BUTTON_BACK));
        const bool goGetShown = c.buttons == 2;
        // GO and GET enter and leave the row together, so the row holds GO even in the cases where
        // GET is the visible one.
        EXPECT_EQ(UiTest::Holds(ButtonRow(), m_details->GetButton(LocationDetails::BUTTON_GO)), goGetShown);
        EXPECT_EQ(Title()->GetText(), U"IDS_MAP_BOSS_FIGHT");
        ASSERT_NE(Description(), nullptr);
        EXPECT_EQ(Description()->GetText(), U"A dark wood");
        // The box always fits its content.
        EXPECT_EQ(m_details->GetWidth(), m_details->GetContent()->GetWidth() + m_details->GetMargin());
        EXPECT_EQ(m_details->GetHeight(), m_details->GetContent()->GetHeight() + m_details->GetMargin());
    }
}

TEST_F(LocationDetailsTest, ADailyLocationCountsDownToMidnightAndOpens)
{
    SmartPtr<MapLocation> place = Place(MapLocation::TYPE_DAILY);
    place->lockUntil = g_now + 30;
    m_details->SetLocation(place);
    EXPECT_TRUE(m_details->IsCountdownRunning());
    EXPECT_EQ(RequirementValue()->GetText(), U"00:00:30");
    EXPECT_EQ(Title()->GetText(), U"IDS_MAP_DAILY_ADVENTURE");

    // The text is refreshed every quarter second, not in between.
    g_now += 1;
    m_details->Update(0.1f);
    EXPECT_EQ(RequirementValue()->GetText(), U"00:00:29") << "the first update refreshes at once";
    // The clock moves on, but only 0.1 s of the quarter second has passed, so the old text stays.
    // The next 0.15 s completes the 0.25 s, and the text jumps to what the clock says: 30 - 2 =
    // 28.
    g_now += 1;
    m_details->Update(0.1f);
    EXPECT_EQ(RequirementValue()->GetText(), U"00:00:29");
    m_details->Update(0.15f);
    EXPECT_EQ(RequirementValue()->GetText(), U"00:00:28");

    // Midnight: the location opens with GO.
    g_now = place->lockUntil;
    // At lockUntil itself nothing is left to wait for. The update is a full 0.25 s long, so it is
    // sure to include a refresh.
    m_details->Update(0.25f);
    EXPECT_FALSE(m_details->IsCountdownRunning());
    EXPECT_FALSE(RequirementBlock()->IsVisible());
    EXPECT_TRUE(m_details->GetButton(LocationDetails::BUTTON_GO)->IsVisible());
    EXPECT_EQ(ButtonRow()->GetChildren().size(), 2u);
}

TEST_F(LocationDetailsTest, ACountdownWhoseLocationIsGoneStops)
{
    SmartPtr<MapLocation> place = Place(MapLocation::TYPE_DAILY);
    place->lockUntil = g_now + 30;
    m_details->SetLocation(place);
    // Drops the reference the test holds. The popup must not keep the location alive, nor reach
    // for it once it is gone; the second update checks that a stopped countdown can still be
    // updated.
    place = nullptr;
    m_details->Update(0.25f);
    EXPECT_FALSE(m_details->IsCountdownRunning());
    m_details->Update(0.25f);
}

TEST_F(LocationDetailsTest, TheRewardAndEnergyFollowEveryLocation)
{
    struct Case {
        int currency;
        bool icon;
        UISize iconSize;
        bool get;
    };
    // Currencies 0 and 1 each have an icon of their own size. For 7 the icon is hidden and GET is
    // withheld although the place is locked, but the amount is still shown.
    const Case cases[] = { { 1, true, UISize(12, 14), true }, { 0, true, UISize(12, 12), true },
                           { 7, false, UISize(12, 12), false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency);
        SmartPtr<MapLocation> place = Place(MapLocation::TYPE_RANDOM);
        place->rewardCurrency = c.currency;
        place->locked = true;
        place->energyMin = 12;
        m_details->SetLocation(place);
        EXPECT_EQ(RewardIcon()->IsVisible(), c.icon);
        EXPECT_EQ(RewardIcon()->GetSize(), c.iconSize);
        EXPECT_EQ(RewardValue()->GetText(), U"+120");
        EXPECT_EQ(Energy()->GetText(), Zelk::WideString(U"-12\u0088"));
        EXPECT_EQ(m_details->GetButton(LocationDetails::BUTTON_GET)->IsVisible(), c.get)
            << "nothing to buy for an unknown currency";
    }
}

// The energy label is always a minus sign, the minimum and the mark, a free
// place's "-0" included.
TEST_F(LocationDetailsTest, TheEnergyLabelIsMinusTheMinimumAndTheMark)
{
    const struct {
        int energy;
        const char32_t* text;
    } cases[] = {{0, U"-0\u0088"}, {1, U"-1\u0088"}, {30, U"-30\u0088"}};
    for (const auto& c : cases) {
        SmartPtr<MapLocation> place = Place(MapLocation::TYPE_RANDOM);
        place->energyMin = c.energy;
        m_details->SetLocation(place);
        EXPECT_EQ(Energy()->GetText(), Zelk::WideString(c.text)) << c.energy;
    }
}

TEST_F(LocationDetailsTest, APressOnGoThatSlidesOffStillStartsTheLocation)
{
    m_details->SetLocation(Place(MapLocation::TYPE_RANDOM));
    Flag* flag = new Flag();
    SmartPtr<UIFunctor> callback(flag);
    m_details->SetButtonCallback(LocationDetails::BUTTON_GO, callback);
    UIXImageLabelButton* go = m_details->GetButton(LocationDetails::BUTTON_GO);
    // Two units in from the button's corner; the hit test below makes sure that the press really
    // starts on the button.
    const UIPoint inside(go->GetScreenOrigin().x + 2, go->GetScreenOrigin().y + 2);
    const UIPoint outside(300, 230);
    ASSERT_TRUE(go->HitTest(inside));
    // The touches enter at the root, which must keep sending them to the button pressed first even
    // after the finger has left it. Exactly one call may come from this press.
    m_root->OnTouchDown(&inside, 0);
    m_root->OnTouchMove(&outside, 0);
    m_root->OnTouchUp(&outside, 0);
    EXPECT_EQ(flag->calls, 1);
    // A second, plain press shows that the first release left the button ready again: the count
    // goes from 1 to 2.
    m_root->OnTouchDown(&inside, 0);
    m_root->OnTouchUp(&inside, 0);
    EXPECT_EQ(flag->calls, 2);
}
