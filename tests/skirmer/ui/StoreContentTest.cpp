// The store's body over blank surfaces: tabs per store kind and their
// once-only reports, the strip of cards and its pages, the lookups by id
// and the player card it forwards to.
#include <gtest/gtest.h>

#include <list>
#include <set>
#include <sstream>
#include <string>

#include "UiTestSupport.h"
#include "WidgetTree.h"
#include "support/TestSupport.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/ui/store/AvatarPanel.h"
#include "skirmer/ui/store/InventoryStatus.h"
#include "skirmer/ui/store/StoreCell.h"
#include "skirmer/ui/store/StoreContent.h"
#include "skirmer/ui/store/StoreFileConstants.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/uix/UIXImageIconButton.h"
#include "zelk_ext/uix/UIXPageIndicator.h"
#include "zelk_ext/uix/UIXRadioGroup.h"
#include "zelk_ext/uix/UIXScrolledComponent.h"

namespace {

using namespace Skirmer::Ui;
using Skirmer::Logic::StoreData;
using Items = std::list<Zelk::SmartPtr<StoreData>>;
namespace SF = Skirmer::Ui::StoreFileConstants;

// Copies wide characters into chars one by one, which keeps ASCII text whole. The tests here use
// it on figures and short names of digits and spaces.
std::string Narrow(const Zelk::WideString& text) { return std::string(text.begin(), text.end()); }

// Stands in for the page's tab handler. It ignores what it is passed and counts the calls, so a
// test can tell one report from two.
class CountingFunctor : public ZelkExt::UIFunctor {
public:
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override { ++calls; }
    int calls = 0;
};

// The pictures and fonts are registered in the constructor, before a test body builds its
// StoreContent, so the widgets find them when they ask.
class StoreContentTest : public ::testing::Test {
protected:
    StoreContentTest()
    {
        // These get one nominal size, as no number expected below is worked out from them. The
        // pictures whose sizes do matter are registered separately after the list.
        const char* images[] = {
            SF::PATH_ICON_HEART, SF::PATH_ICON_SHIELD, SF::PATH_ICON_SWORD, SF::PATH_ICON_COIN, SF::PATH_ICON_CRISTAL,
            SF::PATH_ICON_OWNED, SF::PATH_ICON_LEVEL, SF::PATH_ICON_SKULL, SF::PATH_ICON_COMBO,
            SF::PATH_BORDER_MIDDLE_UP, SF::PATH_BORDER_MIDDLE_DOWN, SF::PATH_CELL_BAR_DOWN, SF::PATH_CELL_BAR_UP_NA,
            SF::PATH_CELL_BAR_UP_AVAILABLE, SF::PATH_CELL_BAR_UP_OWNED, SF::PATH_CELL_BAR_UP_EQUIPED,
            SF::PATH_CELL_BG_UP_NA, SF::PATH_CELL_BG_UP_AVAILABLE, SF::PATH_CELL_BG_UP_OWNED,
            SF::PATH_CELL_BG_UP_EQUIPED, SF::PATH_CELL_BG_DOWN_NA, SF::PATH_CELL_BG_DOWN_NORMAL,
            SF::PATH_BUTTON_BUY_PRESSED, SF::PATH_BUTTON_CONFIRM, SF::PATH_BUTTON_CONFIRM_PRESSED,
            SF::PATH_BUTTON_EQUIP, SF::PATH_BUTTON_EQUIP_PRESSED, SF::PATH_INDICATOR_IDLE, SF::PATH_INDICATOR_SELECTED,
            SF::PATH_BUTTON_CATEGORY, SF::PATH_BUTTON_CATEGORY_PRESSED, "ui/game/store/sword.png@linear",
            "ui/game/store/helmet.png@linear", "ui/game/store/armor.png@linear", "ui/game/store/boots.png@linear",
            "ui/game/store/elixir.png@linear", "ui/game/store/cash_icon.png@linear", "ui/game/store/item.png@linear",
        };
        for (const char* name : images) m_assets.Image(name, 20, 20);
        m_assets.Image(SF::PATH_BORDER_CORNER, 50, 50); // insets 7
        m_assets.Image(SF::PATH_BUTTON_BUY, 125, 40);   // cards 150 wide
        m_assets.Image(SF::PATH_PANEL_USER_BACKGROUND, 300, 400);
        m_assets.Image(SF::PATH_PANEL_USER_BAR, 200, 30);
        m_assets.Font(Skirmer::FontConstants::STORE_FONT_DEFAULT);
        m_assets.Font(Skirmer::FontConstants::STORE_FONT_PLAYER_NAME);
        m_assets.Font(Skirmer::FontConstants::BUTTON_LABEL_FONT);
    }

    // An unlocked inventory entry priced at 10 coins and no gems. Just the id and the state vary,
    // because the tests look cards up by id and switch them by state.
    static Zelk::SmartPtr<StoreData> Item(const std::string& id, int state = 0)
    {
        return new Skirmer::Logic::StoreInventoryData(id.c_str(), "ui/game/store/item.png@linear",
                                                      Zelk::WideString("x"), Zelk::WideString(), 0, state, 10, 0,
                                                      false);
    }

    // The page's widgets found in its tree: the tab bar, the page dots, the
    // player card.
    static ZelkExt::UIXRadioGroup* TabBar(StoreContent& content)
    {
        return UiTest::FindOnly<ZelkExt::UIXRadioGroup>(&content);
    }
    static ZelkExt::UIXPageIndicator* Indicator(StoreContent& content)
    {
        return UiTest::FindOnly<ZelkExt::UIXPageIndicator>(&content);
    }
    static AvatarPanel* PlayerCard(StoreContent& content) { return UiTest::FindOnly<AvatarPanel>(&content); }
    // The card's counters in order (attack, defence, health); the figure
    // ending a stat's row, after its caption; the title standing straight
    // in the card.
    static InventoryStatus* Counter(AvatarPanel* card, int counter)
    {
        // The expectation records a wrong count but does not stop the helper, so the size is
        // tested again before indexing. With a wrong count the result is null instead of a read
        // past the end of the vector.
        const std::vector<InventoryStatus*> counters = UiTest::FindAll<InventoryStatus>(card);
        EXPECT_EQ(static_cast<size_t>(AvatarPanel::COUNTER_COUNT), counters.size());
        return counters.size() == AvatarPanel::COUNTER_COUNT ? counters[counter] : nullptr;
    }
    static ZelkExt::UILabel* StatFigure(AvatarPanel* card, int stat)
    {
        // The order must follow the STAT_ values, since the stat is used as the index. The
        // captions are searched by their text keys, so this relies on the labels showing the key
        // itself in these tests.
        const char* captions[AvatarPanel::STAT_COUNT] = { "IDS_STORE_STAT_KILLS",
                                                          "IDS_STORE_STAT_MAX_COMBO" };
        ZelkExt::UILabel* caption = UiTest::FindLabel(card, captions[stat]);
        // A missing caption gives null, which the callers assert on before they read the figure.
        if (!caption) return nullptr;
        // The caption's cell, then its row.
        return UiTest::FindAll<ZelkExt::UILabel>(caption->GetParent()->GetParent()).back();
    }
    static ZelkExt::UILabel* Title(AvatarPanel* card)
    {
        // Looks at direct children alone, so the labels nested inside the counters and the stat
        // rows are passed over. Should there be several direct labels, the last one wins; with
        // none the result is null.
        ZelkExt::UILabel* title = nullptr;
        for (ZelkExt::UIComponent* child : card->GetChildren())
            if (auto* label = dynamic_cast<ZelkExt::UILabel*>(child)) title = label;
        return title;
    }

    // Presses and releases at one point just inside the button's top left corner. The events go
    // straight to the button and not through its parents, so the page must have been laid out
    // first for the origin to mean anything.
    static void Tap(ZelkExt::UIXImageButton* button)
    {
        const ZelkExt::UIPoint at = button->GetScreenOrigin();
        const ZelkExt::UIPoint inside(at.x + 1, at.y + 1);
        button->OnTouchDown(&inside, 0);
        button->OnTouchUp(&inside, 0);
    }

    // A fixture member, so it outlives the StoreContent objects, which are locals of the test
    // bodies.
    UiTest::Assets m_assets;
};

TEST_F(StoreContentTest, TabsOfEachKindAndATapReportsOnlyANewSelection)
{
    // The lists are in ascending order because the loop below gathers the tabs by rising index,
    // and the two vectors are compared whole. Kind 9 is no known kind: it must give an empty bar
    // and not fail.
    struct Case {
        int kind;
        std::vector<int> tabs;
    } cases[] = { { 0, { 0, 1, 2, 3, 5 } }, { 1, { 4, 5 } }, { 2, { 5 } }, { 9, {} } };
    for (const Case& c : cases) {
        StoreContent content(c.kind);
        std::vector<int> tabs;
        for (int i = 0; i < StoreContent::CATEGORY_COUNT; ++i)
            if (content.HasCategoryButton(i)) tabs.push_back(i);
        EXPECT_EQ(c.tabs, tabs) << c.kind;
    }

    // The size and the layout are needed before the taps below, which aim at the buttons' places
    // on the screen.
    StoreContent potions(StoreContent::KIND_POTIONS);
    potions.SetSize(ZelkExt::UISize(1000, 500));
    potions.Layout();
    // Nothing has been tapped yet, so the elixir tab is selected from the start.
    EXPECT_TRUE(potions.GetCategoryButton(StoreContent::ELIXIR)->IsSelected());
    Zelk::SmartPtr<CountingFunctor> cash = new CountingFunctor();
    // The same functor goes to a tab that exists and to one that does not, so a stray report from
    // either would show in the one count.
    potions.SetCategoryCallback(StoreContent::CASH, cash);
    potions.SetCategoryCallback(StoreContent::SWORD, cash); // no tab: nothing
    Tap(potions.GetCategoryButton(StoreContent::CASH));
    // The first tap moves the selection from ELIXIR to CASH and reports once. The second lands on
    // the tab already selected, so the count must still be 1.
    EXPECT_EQ(1, cash->calls);
    EXPECT_TRUE(potions.GetCategoryButton(StoreContent::CASH)->IsSelected());
    EXPECT_FALSE(potions.GetCategoryButton(StoreContent::ELIXIR)->IsSelected());
    Tap(potions.GetCategoryButton(StoreContent::CASH));
    EXPECT_EQ(1, cash->calls);

    // Selecting from code moves the bar's selection too. The count stays at 1, so leaving CASH
    // this way does not call its functor again.
    potions.SelectCategory(StoreContent::ELIXIR);
    EXPECT_EQ(potions.GetCategoryButton(StoreContent::ELIXIR), TabBar(potions)->GetSelected());
    EXPECT_EQ(1, cash->calls);
}

// Follows one page through an empty list, twenty cards and a hundred, since SetItems replaces the
// strip's contents and must recompute padding and pages each time.
TEST_F(StoreContentTest, StripPlacesCardsAndCountsPages)
{
    StoreContent content(StoreContent::KIND_EQUIPMENT);
    // The player card's cell is fixed at 330, so the strip gets the other 600 pixels. The page
    // counts below are worked out from that width.
    content.SetSize(ZelkExt::UISize(600 + 330, 500));
    content.SetCellFixedSize(0, 330, true);
    content.Layout();

    // An empty strip has no padding, yet it still counts as one page, not none.
    content.SetItems(Items(), true);
    EXPECT_EQ(0, content.GetScroller()->GetPadding().x);
    EXPECT_EQ(0, content.GetScroller()->GetPadding().y);
    EXPECT_EQ(1, Indicator(content)->GetPageCount());

    Items twenty;
    for (int i = 0; i < 20; ++i) twenty.push_back(Item("item" + std::to_string(i)));
    content.SetItems(twenty, true);
    // Asserted and not just expected, because the page count further down makes no sense with
    // another strip width.
    ASSERT_EQ(600, content.GetScroller()->GetWidth());
    StoreCell* lastCell = content.FindCell("item19");
    ASSERT_NE(nullptr, lastCell);
    // Cards are 150 wide with a gap of 14, twice the border inset of 7, so card n starts at 164 *
    // n and card 1 at 164.
    EXPECT_EQ(164, content.FindCell("item1")->GetX());
    // Card 19 starts at 19 * 164 = 3116 and ends 150 further on, at 3266.
    EXPECT_EQ(3266, lastCell->GetX() + lastCell->GetWidth());
    EXPECT_EQ(7, content.GetScroller()->GetPadding().x);
    EXPECT_EQ(14, content.GetScroller()->GetPadding().y);
    // 3266 pixels over a strip of 600 make 5.4 screens, and the indicator shows 5: the part screen
    // at the end gets no dot of its own.
    EXPECT_EQ(5, Indicator(content)->GetPageCount());

    Items many;
    for (int i = 0; i < 100; ++i) many.push_back(Item("m" + std::to_string(i)));
    // A hundred cards reach to 99 * 164 + 150 = 16386 pixels, about 27 screens, so the count is
    // held at MAX_PAGES. The former cards are gone as well: an old id no longer finds anything.
    content.SetItems(many, false);
    EXPECT_EQ(nullptr, content.FindCell("item1"));
    EXPECT_EQ(StoreContent::MAX_PAGES, Indicator(content)->GetPageCount());
}

TEST_F(StoreContentTest, StatesSwitchByIdAndOnlyOneCardWaitsForConfirmation)
{
    StoreContent content(StoreContent::KIND_EQUIPMENT);
    // An entry whose type is forced to a value the strip makes no card for. It inherits the base
    // constructors, so it can be put in the list like the others.
    struct Unknown : StoreData {
        using StoreData::StoreData;
        Type GetType() const override { return static_cast<Type>(3); }
    };
    // The two "dup" entries start in different states, 2 and 0, so the state read back tells which
    // of them a lookup found.
    Items items = { Item("a"), Item("b"), Item("dup", 2), Item("dup", 0),
                    new Unknown("odd", "", Zelk::WideString(), Zelk::WideString(), 0, 0, 0, 0, false) };
    content.SetItems(items, true);
    // The entry of unknown type is skipped and the rest of the list still gets its cards. A lookup
    // that finds nothing returns null.
    EXPECT_EQ(nullptr, content.FindCell("odd"));
    EXPECT_EQ(nullptr, content.FindCell("missing"));
    // Switching a card that is not there must do nothing. The test passes this point simply by not
    // failing.
    content.SetCellState("missing", 3);

    // The order a page uses when a second card is chosen: reset the waiting card, then mark the
    // new one. The reset returns "a" from 1 to 0 before "b" goes to 1.
    content.SetCellState("a", 1);
    content.ResetSelectedCells();
    content.SetCellState("b", 1);
    EXPECT_EQ(0, content.FindCell("a")->GetState());
    EXPECT_EQ(1, content.FindCell("b")->GetState());
    // Of two cards under one id, the first is the one found and switched.
    EXPECT_EQ(2, content.FindCell("dup")->GetState());
    content.SetCellState("dup", 3);
    EXPECT_EQ(3, content.FindCell("dup")->GetState());
}

TEST_F(StoreContentTest, PlayerCardShowsWhatThePageWrites)
{
    StoreContent content(StoreContent::KIND_EQUIPMENT);
    AvatarPanel* panel = PlayerCard(content);
    ASSERT_NE(nullptr, panel);
    // Before the page writes anything, the counters and the kills figure read zero and the title
    // is empty.
    for (int i = 0; i < AvatarPanel::COUNTER_COUNT; ++i)
        EXPECT_EQ("0", Narrow(Counter(panel, i)->GetValueLabel()->GetText()));
    ASSERT_NE(nullptr, StatFigure(panel, AvatarPanel::STAT_KILLS));
    EXPECT_EQ("0", Narrow(StatFigure(panel, AvatarPanel::STAT_KILLS)->GetText()));
    ASSERT_NE(nullptr, Title(panel));
    EXPECT_EQ("", Narrow(Title(panel)->GetText()));

    // The width of the single "0", kept to compare with the five digits written next. No Layout
    // call comes between, so the label must grow as its text is set.
    const int narrow = StatFigure(panel, AvatarPanel::STAT_KILLS)->GetWidth();
    content.SetPlayerStats(12345, 7);
    content.SetPlayerCounters(12, 5, 300);
    content.SetPlayerName(L"12 345");
    EXPECT_EQ("12345", Narrow(StatFigure(panel, AvatarPanel::STAT_KILLS)->GetText()));
    EXPECT_GT(StatFigure(panel, AvatarPanel::STAT_KILLS)->GetWidth(), narrow);
    EXPECT_EQ("7", Narrow(StatFigure(panel, AvatarPanel::STAT_MAX_COMBO)->GetText()));
    // Counters are passed as attack, defence, health: the first argument must land in the attack
    // counter and the third in the health counter.
    EXPECT_EQ("12", Narrow(Counter(panel, AvatarPanel::COUNTER_ATTACK)->GetValueLabel()->GetText()));
    EXPECT_EQ("300", Narrow(Counter(panel, AvatarPanel::COUNTER_HEALTH)->GetValueLabel()->GetText()));
    EXPECT_EQ("12 345", Narrow(Title(panel)->GetText()));
}

} // namespace

namespace {

// The store's pictures are in the game's archive: the archive's check
// (tools/contentcheck) fails the build for a listed name the archive lacks,
// and a picture that is missing lays the page out at no size at all (the
// customer's paper sets the height of the strip of cells).
TEST(StorePictures, TheGameListsEveryPictureOfTheStorePage)
{
    // Read from the source tree, so the test checks the list itself and needs no built archive.
    const std::vector<std::string> manifest = TestSupport::ReadFileLines(TestSupport::SourceDir() + "/content/manifest.txt");
    // Stops here when the list could not be read or is empty; otherwise each picture below would
    // be reported as missing and hide the real cause.
    ASSERT_FALSE(manifest.empty());
    std::set<std::string> listed;
    for (const std::string& line : manifest) {
        std::istringstream in(line);
        std::string kind, name;
        // Takes the first two words of a line and ignores the rest. Lines with fewer than two
        // words, or of a kind other than "image", add nothing.
        if (in >> kind >> name && kind == "image") listed.insert(name);
    }
    namespace SF = Skirmer::Ui::StoreFileConstants;
    // Names are compared whole, so the manifest must spell each one exactly as the constant does,
    // with any suffix. A new picture constant has to be added here by hand to be checked.
    const char* const pictures[] = {
        SF::PATH_BORDER_CORNER,
        SF::PATH_BORDER_MIDDLE_DOWN,
        SF::PATH_BORDER_MIDDLE_UP,
        SF::PATH_BUTTON_BACK,
        SF::PATH_BUTTON_BACK_PRESSED,
        SF::PATH_BUTTON_BUY,
        SF::PATH_BUTTON_BUY_PRESSED,
        SF::PATH_BUTTON_CATEGORY,
        SF::PATH_BUTTON_CATEGORY_PRESSED,
        SF::PATH_BUTTON_CONFIRM,
        SF::PATH_BUTTON_CONFIRM_PRESSED,
        SF::PATH_BUTTON_EQUIP,
        SF::PATH_BUTTON_EQUIPED,
        SF::PATH_BUTTON_EQUIP_PRESSED,
        SF::PATH_BUTTON_GET,
        SF::PATH_BUTTON_GET_PRESSED,
        SF::PATH_BUTTON_INFO,
        SF::PATH_BUTTON_INFO_PRESSED,
        SF::PATH_BUTTON_YAY,
        SF::PATH_BUTTON_YAY_PRESSED,
        SF::PATH_CELL_BAR_DOWN,
        SF::PATH_CELL_BAR_UP_AVAILABLE,
        SF::PATH_CELL_BAR_UP_EQUIPED,
        SF::PATH_CELL_BAR_UP_NA,
        SF::PATH_CELL_BAR_UP_OWNED,
        SF::PATH_CELL_BG_DOWN_NA,
        SF::PATH_CELL_BG_DOWN_NORMAL,
        SF::PATH_CELL_BG_UP_AVAILABLE,
        SF::PATH_CELL_BG_UP_EQUIPED,
        SF::PATH_CELL_BG_UP_NA,
        SF::PATH_CELL_BG_UP_OWNED,
        SF::PATH_ICON_COIN,
        SF::PATH_ICON_COMBO,
        SF::PATH_ICON_CRISTAL,
        SF::PATH_ICON_HEART,
        SF::PATH_ICON_LEVEL,
        SF::PATH_ICON_OWNED,
        SF::PATH_ICON_SHIELD,
        SF::PATH_ICON_SKULL,
        SF::PATH_ICON_SWORD,
        SF::PATH_INDICATOR_IDLE,
        SF::PATH_INDICATOR_SELECTED,
        SF::PATH_PANEL_USER_BACKGROUND,
        SF::PATH_PANEL_USER_BAR
    };
    // The set holds a name once however often it is listed, so the count is 0 or 1. Expecting and
    // not asserting lets one run name each missing picture.
    for (const char* picture : pictures) EXPECT_EQ(listed.count(picture), 1u) << picture;
    // The tabs' icons: a missing one leaves its tab an empty paper button.
    for (int category = 0; category < Skirmer::Ui::StoreContent::CATEGORY_COUNT; ++category)
        EXPECT_EQ(listed.count(Skirmer::Ui::StoreContent::TabIcon(category)), 1u) << category;
}

} // namespace
