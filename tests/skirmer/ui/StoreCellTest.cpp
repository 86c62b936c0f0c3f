// The store's cards over blank surfaces: the state table of buttons and
// images, the factory per entry type, the kinds' lower halves, the potion
// countdown, the click wiring and the culling of cards outside the clip
// rectangle. Also the icon-and-number status they are built from.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "UiTestSupport.h"
#include "WidgetTree.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/ui/store/CashCell.h"
#include "skirmer/ui/store/InventoryCell.h"
#include "skirmer/ui/store/InventoryStatus.h"
#include "skirmer/ui/store/PotionCell.h"
#include "skirmer/ui/store/StoreCellFactory.h"
#include "skirmer/ui/store/StoreFileConstants.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace {

using namespace Skirmer::Ui;
using Skirmer::Logic::StoreData;
namespace SF = Skirmer::Ui::StoreFileConstants;

// Converts character by character to char, so a comparison is faithful for plain ASCII texts such
// as the ones expected here.
std::string Narrow(const Zelk::WideString& text) { return std::string(text.begin(), text.end()); }

// A child's left edge within its parent.
int Left(const ZelkExt::UIComponent* widget) { return widget->GetX() + widget->GetAlignmentOffset().x; }

// A status's change: the label standing straight in it (the figure has an
// area of its own); its icon's area: the panel holding the icon.
ZelkExt::UILabel* ChangeLabel(const InventoryStatus& status)
{
    // Stays null when the status has no label as a direct child. A label nested in the value area
    // is not looked at, which is what keeps the figure from being taken for the change.
    ZelkExt::UILabel* change = nullptr;
    for (ZelkExt::UIComponent* child : status.GetChildren())
        if (auto* label = dynamic_cast<ZelkExt::UILabel*>(child)) change = label;
    return change;
}
// The icon's direct parent, so a status that wraps its icon in a further panel would change what
// the position checks compare.
ZelkExt::UIComponent* IconArea(const InventoryStatus& status) { return status.GetIconImage()->GetParent(); }

// Stands in for a store callback: it ignores its arguments and counts the calls, so a test can
// tell which callback a click reached and how often.
class CountingFunctor : public ZelkExt::UIFunctor {
public:
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override { ++calls; }
    int calls = 0;
};

// Registers every image the cards ask for, each with its own surface, so a
// widget's image tells which asset it shows.
class StoreFixture : public ::testing::Test {
protected:
    // Fills the asset dictionary before a test body builds its first card, and records which
    // surface belongs to which name for ImageOf.
    StoreFixture()
    {
        const char* images[] = {
            SF::PATH_ICON_HEART, SF::PATH_ICON_SHIELD, SF::PATH_ICON_SWORD, SF::PATH_ICON_COIN, SF::PATH_ICON_CRISTAL,
            SF::PATH_ICON_OWNED, SF::PATH_ICON_LEVEL, SF::PATH_BORDER_CORNER, SF::PATH_BORDER_MIDDLE_UP,
            SF::PATH_BORDER_MIDDLE_DOWN, SF::PATH_CELL_BAR_DOWN, SF::PATH_CELL_BAR_UP_NA, SF::PATH_CELL_BAR_UP_AVAILABLE,
            SF::PATH_CELL_BAR_UP_OWNED, SF::PATH_CELL_BAR_UP_EQUIPED, SF::PATH_CELL_BG_UP_NA,
            SF::PATH_CELL_BG_UP_AVAILABLE, SF::PATH_CELL_BG_UP_OWNED, SF::PATH_CELL_BG_UP_EQUIPED,
            SF::PATH_CELL_BG_DOWN_NA, SF::PATH_CELL_BG_DOWN_NORMAL, SF::PATH_BUTTON_INFO, SF::PATH_BUTTON_INFO_PRESSED,
            SF::PATH_BUTTON_BUY, SF::PATH_BUTTON_BUY_PRESSED, SF::PATH_BUTTON_CONFIRM, SF::PATH_BUTTON_CONFIRM_PRESSED,
            SF::PATH_BUTTON_EQUIP, SF::PATH_BUTTON_EQUIP_PRESSED, "ui/game/store/item.png@linear",
        };
        // The map holds raw pointers that are compared and never followed; keeping the surfaces
        // alive is left to the assets.
        for (const char* name : images) m_images[name] = m_assets.Image(name, 20, 20).Get();
        // The corner and the Buy button need sizes other than 20 x 20. Registering a name again
        // may put another surface behind it, so the map entry is written again too; a stale
        // pointer would make ImageOf answer "" for a widget showing the new surface.
        m_assets.Image(SF::PATH_BORDER_CORNER, 50, 50);
        m_images[SF::PATH_BORDER_CORNER] = Zelk::g_assetDict->Get<Zelk::Surface>(SF::PATH_BORDER_CORNER).Get();
        m_images[SF::PATH_BUTTON_BUY] = m_assets.Image(SF::PATH_BUTTON_BUY, 120, 40).Get();
        m_assets.Font(Skirmer::FontConstants::STORE_FONT_DEFAULT);
        m_assets.Font(Skirmer::FontConstants::BUTTON_LABEL_FONT);
    }

    // The asset name a widget shows, or "" for none.
    std::string ImageOf(const ZelkExt::UIImage* image) const
    {
        // Looks the surface up by address, not by content. This works because each name was
        // registered with a surface of its own; two names sharing one would both read as the
        // alphabetically first.
        for (const auto& entry : m_images)
            if (entry.second == image->GetImage().Get()) return entry.first;
        return "";
    }

    // Builds an entry of the given kind with a soft price of 150 and a hard price of 0, which
    // tests then override field by field. An empty description is the default and leaves the card
    // without an info button.
    template <class Data> Zelk::SmartPtr<Data> Entry(int state, bool locked, const char* description = "")
    {
        Zelk::SmartPtr<Data> data = new Data("sword_1", "ui/game/store/item.png@linear", Zelk::WideString("Blade"),
                                             Zelk::WideString(description), 0, state, 150, 0, locked);
        // The four counters belong to the fixture, so the calls of several cards in one test add
        // up in them.
        data->selectCallback = m_select;
        data->buyCallback = m_buy;
        data->useCallback = m_use;
        data->infoCallback = m_info;
        return data;
    }

    // Returns the index of the visible button, or -1 when none shows. It also checks on the way
    // that visibility and enabling agree for each button and that no two show at once, so calling
    // it is a test in itself.
    static int ShownButton(const StoreCell& cell)
    {
        int shown = -1;
        for (int i = 0; i < StoreCell::BUTTON_COUNT; ++i) {
            ZelkExt::UIXImageLabelButton* button = cell.GetButton(i);
            EXPECT_EQ(button->IsVisible(), button->IsEnabled()) << "button " << i;
            if (button->IsVisible()) {
                EXPECT_EQ(-1, shown) << "two buttons shown";
                shown = i;
            }
        }
        return shown;
    }

    // The card's parts as its tree holds them: a grid of two halves, the
    // upper holding its background, the bar (the upper bar, then the owned
    // mark), the picture and the info button, the lower its background and
    // a grid of three rows (the kind's line, the prices on the dark bar, the
    // action buttons).
    static ZelkExt::UIContainer* Half(StoreCell& cell, int half)
    {
        // Relies on the search meeting the outer grid before the one nested in its lower half. Any
        // count other than two means the tree has another shape, and the answer is null; half 0 is
        // the upper one, half 1 the lower.
        const std::vector<ZelkExt::UIGrid*> grids = UiTest::FindAll<ZelkExt::UIGrid>(&cell);
        return grids.size() == 2 ? grids[0]->GetCell(half) : nullptr;
    }
    static ZelkExt::UIContainer* LowerRow(StoreCell& cell, int row)
    {
        // The second grid found is the one inside the lower half, so row 0 is the kind's line, row
        // 1 the dark bar with the prices and row 2 the action buttons.
        const std::vector<ZelkExt::UIGrid*> grids = UiTest::FindAll<ZelkExt::UIGrid>(&cell);
        return grids.size() == 2 ? grids[1]->GetCell(row) : nullptr;
    }
    static ZelkExt::UIImage* Background(StoreCell& cell, int half)
    {
        // The background is the first child in either half, ahead of whatever is laid over it.
        return dynamic_cast<ZelkExt::UIImage*>(Half(cell, half)->GetChildren().front());
    }
    static ZelkExt::UIPanel* BarPanel(StoreCell& cell)
    {
        // Found by position: the bar panel comes right after the background, so a child inserted
        // between them would shift this lookup. The two helpers that follow depend on child order
        // in the same way.
        return dynamic_cast<ZelkExt::UIPanel*>(Half(cell, 0)->GetChildren()[1]);
    }
    static ZelkExt::UIImage* UpperBar(StoreCell& cell)
    {
        return dynamic_cast<ZelkExt::UIImage*>(BarPanel(cell)->GetChildren()[0]);
    }
    static ZelkExt::UIImage* OwnedMark(StoreCell& cell)
    {
        return dynamic_cast<ZelkExt::UIImage*>(BarPanel(cell)->GetChildren()[1]);
    }
    static ZelkExt::UIImage* LowerBar(StoreCell& cell)
    {
        // The dark bar is an image standing first in the price row, with the prices after it.
        return dynamic_cast<ZelkExt::UIImage*>(LowerRow(cell, 1)->GetChildren().front());
    }
    // The one image button that has no caption; null when none.
    static ZelkExt::UIXImageButton* InfoButton(StoreCell& cell)
    {
        ZelkExt::UIXImageButton* info = nullptr;
        for (ZelkExt::UIXImageButton* button : UiTest::FindAll<ZelkExt::UIXImageButton>(&cell)) {
            // The search for image buttons also yields those with a caption, since they derive
            // from the same class; they are passed over so that the four action buttons do not
            // count.
            if (dynamic_cast<ZelkExt::UIXImageLabelButton*>(button)) continue;
            EXPECT_EQ(nullptr, info) << "two info buttons";
            info = button;
        }
        return info;
    }
    // The price showing the icon (coin or gem); null when the card has none.
    InventoryStatus* Price(StoreCell& cell, const char* icon) const
    {
        // Prices and the stat are the same widget type, so the icon is what tells them apart. A
        // price that is hidden but still in the tree is found too, hence tests check IsVisible
        // separately from null.
        InventoryStatus* price = nullptr;
        for (InventoryStatus* status : UiTest::FindAll<InventoryStatus>(&cell))
            if (ImageOf(status->GetIconImage()) == icon) price = status;
        return price;
    }
    InventoryStatus* SoftPrice(StoreCell& cell) const { return Price(cell, SF::PATH_ICON_COIN); }
    InventoryStatus* HardPrice(StoreCell& cell) const { return Price(cell, SF::PATH_ICON_CRISTAL); }
    // An equipment card's stat, in the kind's line.
    static InventoryStatus* Stat(StoreCell& cell)
    {
        // Searches the first lower row and not the whole card, because the prices in the next row
        // are statuses as well.
        return UiTest::FindOnly<InventoryStatus>(LowerRow(cell, 0));
    }
    // A cash card's discount: the figure beside its caption; null without one.
    static ZelkExt::UILabel* DiscountLabel(StoreCell& cell)
    {
        // The caption is recognised by its text id with a trailing space; the figure is then the
        // last child of the same parent, as in "IDS_STORE_DISCOUNT " followed by "20%".
        for (ZelkExt::UILabel* label : UiTest::FindAll<ZelkExt::UILabel>(&cell))
            if (UiTest::TextOf(label) == "IDS_STORE_DISCOUNT ")
                return dynamic_cast<ZelkExt::UILabel*>(label->GetParent()->GetChildren().back());
        return nullptr;
    }

    // Declared first, so the assets exist before the constructor body registers images and are
    // destroyed after the other members.
    UiTest::Assets m_assets;
    std::map<std::string, const Zelk::Surface*> m_images;
    Zelk::SmartPtr<CountingFunctor> m_select = new CountingFunctor();
    Zelk::SmartPtr<CountingFunctor> m_buy = new CountingFunctor();
    Zelk::SmartPtr<CountingFunctor> m_use = new CountingFunctor();
    Zelk::SmartPtr<CountingFunctor> m_info = new CountingFunctor();
};

using StoreCellTest = StoreFixture;

TEST_F(StoreCellTest, StateTableSetsButtonImagesAndOwnedMark)
{
    // One row per reachable look of a card: lock flag and state going in, then the button, the
    // three images and the owned mark coming out. The locked row differs from the unlocked one in
    // its images, not in its button, which is Buy in both.
    struct Case {
        bool locked;
        int state;
        int button;
        const char* upper;
        const char* lower;
        const char* bar;
        bool owned;
    } cases[] = {
        { true, 0, StoreCell::BUTTON_BUY, SF::PATH_CELL_BG_UP_NA, SF::PATH_CELL_BG_DOWN_NA, SF::PATH_CELL_BAR_UP_NA,
          false },
        { false, 0, StoreCell::BUTTON_BUY, SF::PATH_CELL_BG_UP_AVAILABLE, SF::PATH_CELL_BG_DOWN_NORMAL,
          SF::PATH_CELL_BAR_UP_AVAILABLE, false },
        { false, 1, StoreCell::BUTTON_CONFIRM, SF::PATH_CELL_BG_UP_AVAILABLE, SF::PATH_CELL_BG_DOWN_NORMAL,
          SF::PATH_CELL_BAR_UP_AVAILABLE, false },
        { false, 2, StoreCell::BUTTON_EQUIP, SF::PATH_CELL_BG_UP_OWNED, SF::PATH_CELL_BG_DOWN_NORMAL,
          SF::PATH_CELL_BAR_UP_OWNED, true },
        { false, 3, StoreCell::BUTTON_EQUIPPED, SF::PATH_CELL_BG_UP_EQUIPED, SF::PATH_CELL_BG_DOWN_NORMAL,
          SF::PATH_CELL_BAR_UP_EQUIPED, true },
    };
    for (const Case& c : cases) {
        // Names the failing row as lock flag and state, for example "1/0" for the locked card and
        // "0/2" for an owned one.
        SCOPED_TRACE(std::to_string(c.locked) + "/" + std::to_string(c.state));
        // Bound in state 0, then switched, as the store page does.
        InventoryCell cell;
        cell.SetData(Entry<Skirmer::Logic::StoreInventoryData>(0, c.locked));
        cell.SetState(c.state);
        EXPECT_EQ(c.state, cell.GetState());
        EXPECT_EQ(c.button, ShownButton(cell));
        EXPECT_EQ(c.upper, ImageOf(Background(cell, 0)));
        EXPECT_EQ(c.lower, ImageOf(Background(cell, 1)));
        EXPECT_EQ(c.bar, ImageOf(UpperBar(cell)));
        // The mark carries its image in each row of the table; ownership shows in its visibility
        // alone.
        EXPECT_EQ(SF::PATH_ICON_OWNED, ImageOf(OwnedMark(cell)));
        EXPECT_EQ(c.owned, OwnedMark(cell)->IsVisible());
        // The panel holding the bar shows for two reasons, ownership or a lock. In the locked row
        // it is visible while the owned mark inside it is not; for an unlocked card in state 0 or
        // 1 it is hidden, though its bar image is still set.
        EXPECT_EQ(c.owned || c.locked, BarPanel(cell)->IsVisible());
    }
}

TEST_F(StoreCellTest, ButtonsFireTheEntrysCallbacksAndInfoNeedsADescription)
{
    InventoryCell cell;
    cell.SetData(Entry<Skirmer::Logic::StoreInventoryData>(0, false, "A fine blade"));
    ASSERT_NE(nullptr, InfoButton(cell));
    EXPECT_EQ(SF::PATH_BUTTON_INFO, ImageOf(UiTest::FindOnly<ZelkExt::UIImage>(InfoButton(cell))));
    ZelkExt::UIPoint at(0, 0);
    // Only the button of the current state takes clicks.
    for (int state = 0; state < 4; ++state) {
        // Each state sends a click to all the buttons, the hidden ones included, because FireEvent
        // goes straight to the widget without a hit test. Had a hidden button answered, the counts
        // below would exceed one.
        cell.SetState(state);
        for (int i = 0; i < StoreCell::BUTTON_COUNT; ++i)
            cell.GetButton(i)->FireEvent(ZelkExt::UIComponent::EVENT_CLICK, 0, &at);
    }
    // Information is asked for by clicking the upper background, not just the info button.
    Background(cell, 0)->FireEvent(ZelkExt::UIComponent::EVENT_CLICK, 0, &at);
    // Over the four states Buy raises the select callback once and Confirm the buy callback once.
    // The use callback also comes to one, so one of the two remaining states raises nothing.
    EXPECT_EQ(1, m_select->calls);
    EXPECT_EQ(1, m_buy->calls);
    EXPECT_EQ(1, m_use->calls);
    EXPECT_EQ(1, m_info->calls);

    InventoryCell plain;
    plain.SetData(Entry<Skirmer::Logic::StoreInventoryData>(0, false));
    EXPECT_EQ(nullptr, InfoButton(plain));
    Background(plain, 0)->FireEvent(ZelkExt::UIComponent::EVENT_CLICK, 0, &at);
    // The counter is shared with the first card, so staying at 1 means that the card without a
    // description added no call.
    EXPECT_EQ(1, m_info->calls);
}

// The store's answer to a Buy press, made at once as the store page makes
// it: the card turns to Confirm.
class SelectTurnsToConfirm : public ZelkExt::UIFunctor {
public:
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override
    {
        ++calls;
        // Switches the state while the click on Buy is still being handled, so the button under
        // the finger changes between the press and the end of the release.
        cell->SetState(1);
    }
    // Not owned. It must be set before the first click, and the card must live as long as clicks
    // can arrive.
    StoreCell* cell = nullptr;
    int calls = 0;
};

// A card enabled as a whole (the tutorial's focus on it) keeps the buttons
// its state hides switched off, so one tap on Buy only turns it to Confirm
// and the next one buys.
TEST_F(StoreCellTest, EnablingTheCardLeavesTheHiddenButtonsOff)
{
    for (int state = 0; state < 4; ++state) {
        SCOPED_TRACE(state);
        InventoryCell cell;
        cell.SetData(Entry<Skirmer::Logic::StoreInventoryData>(state, false));
        // Off and on again: enabling passes down to the children, and the buttons hidden by the
        // state must not come back on with the rest.
        cell.SetEnabled(false);
        cell.SetEnabled(true);
        // For an unlocked card the button index equals the state: 0 Buy, 1 Confirm, 2 Equip, 3
        // Equipped.
        EXPECT_EQ(state, ShownButton(cell));
        cell.SetEnabled(false);
        // Switching the card off takes the state's own button with it, so none is left enabled.
        for (int i = 0; i < StoreCell::BUTTON_COUNT; ++i) EXPECT_FALSE(cell.GetButton(i)->IsEnabled()) << i;
    }

    Zelk::SmartPtr<SelectTurnsToConfirm> select = new SelectTurnsToConfirm();
    using Skirmer::Logic::StoreInventoryData;
    Zelk::SmartPtr<StoreInventoryData> entry = Entry<StoreInventoryData>(0, false);
    // Replaces the shared counter before the entry is bound, so a press on Buy runs the state
    // change instead of merely being counted.
    entry->selectCallback = select;
    InventoryCell cell;
    select->cell = &cell;
    cell.SetData(entry);
    cell.SetSize(ZelkExt::UISize(120, 200));
    // The taps below go through real hit testing, which needs sizes and positions; the width check
    // that follows guards against tapping an empty button.
    cell.Layout();
    cell.SetEnabled(true);
    const ZelkExt::UIXImageLabelButton* buy = cell.GetButton(StoreCell::BUTTON_BUY);
    ASSERT_GT(buy->GetWidth(), 0);
    const ZelkExt::UIPoint corner = buy->GetScreenOrigin();
    ZelkExt::UIPoint at(corner.x + buy->GetWidth() / 2, corner.y + buy->GetHeight() / 2);
    // Confirm must cover the tapped point even while hidden. Otherwise the zero count of purchases
    // after the first tap would hold merely because the finger missed it.
    ASSERT_TRUE(cell.GetButton(StoreCell::BUTTON_CONFIRM)->HitTest(at)) << "Confirm sits where Buy was";
    cell.OnTouchDown(&at, 0);
    cell.OnTouchUp(&at, 0);
    EXPECT_EQ(1, select->calls);
    EXPECT_EQ(StoreCell::BUTTON_CONFIRM, ShownButton(cell));
    EXPECT_EQ(0, m_buy->calls) << "the tap that showed Confirm does not buy";
    // The same point again, now on Confirm: this second tap makes the purchase, bringing the count
    // from 0 to 1.
    cell.OnTouchDown(&at, 0);
    cell.OnTouchUp(&at, 0);
    EXPECT_EQ(1, m_buy->calls);
    EXPECT_EQ(0, m_use->calls);
}

TEST_F(StoreCellTest, FactoryMakesTheKindOfEachEntryTypeAndSkipsUnknownTypes)
{
    StoreCellFactory factory;
    // The factory knows the kinds only once they are registered, so this comes before the first
    // card is made.
    RegisterStoreCells(factory);
    // The factory hands over a raw pointer that the caller must delete; the unique_ptr takes it at
    // once.
    std::unique_ptr<StoreCell> item(MakeStoreCell(factory, Entry<Skirmer::Logic::StoreInventoryData>(0, false)));
    std::unique_ptr<StoreCell> cash(MakeStoreCell(factory, Entry<Skirmer::Logic::CashInventoryData>(0, false)));
    std::unique_ptr<StoreCell> potion(MakeStoreCell(factory, Entry<Skirmer::Logic::PotionInventoryData>(0, false)));
    EXPECT_NE(nullptr, dynamic_cast<InventoryCell*>(item.get()));
    EXPECT_NE(nullptr, dynamic_cast<CashCell*>(cash.get()));
    EXPECT_NE(nullptr, dynamic_cast<PotionCell*>(potion.get()));
    EXPECT_EQ(0, item->GetState());

    struct Unknown : StoreData {
        using StoreData::StoreData;
        // A value none of the registered kinds answers to. The inherited constructors let Entry
        // build this type like the others.
        Type GetType() const override { return static_cast<Type>(3); }
    };
    EXPECT_EQ(nullptr, MakeStoreCell(factory, Entry<Unknown>(0, false)));
    // A null entry gives a null card, just as an unknown type does.
    EXPECT_EQ(nullptr, MakeStoreCell(factory, Zelk::SmartPtr<StoreData>()));
}

TEST_F(StoreCellTest, InventoryCellShowsStatChangeAndRequiredLevel)
{
    Zelk::SmartPtr<Skirmer::Logic::StoreInventoryData> data = Entry<Skirmer::Logic::StoreInventoryData>(0, true);
    // Strength makes the stat show the sword, with 12 as the figure and the difference of 3
    // written as "(+3)".
    data->strength = 12;
    data->strengthDifference = 3;
    data->requiredLevel = 7;
    InventoryCell cell;
    cell.SetData(data);
    InventoryStatus* stat = Stat(cell);
    ASSERT_NE(nullptr, stat);
    EXPECT_EQ("12", Narrow(stat->GetValueLabel()->GetText()));
    EXPECT_EQ("(+3)", Narrow(ChangeLabel(*stat)->GetText()));
    EXPECT_EQ(SF::PATH_ICON_SWORD, ImageOf(stat->GetIconImage()));
    EXPECT_TRUE(BarPanel(cell)->IsVisible());
    EXPECT_EQ(StoreCell::BUTTON_BUY, ShownButton(cell));
    ASSERT_NE(nullptr, SoftPrice(cell));
    ASSERT_NE(nullptr, HardPrice(cell));
    EXPECT_TRUE(UiTest::Holds(LowerRow(cell, 1), SoftPrice(cell))) << "the prices stand on the dark bar";
    EXPECT_TRUE(UiTest::Holds(LowerRow(cell, 1), HardPrice(cell)));
    EXPECT_TRUE(SoftPrice(cell)->IsVisible());
    // An inventory card holds both price widgets and hides the one whose amount is zero, so the
    // hard price is found but not visible.
    EXPECT_FALSE(HardPrice(cell)->IsVisible());
    EXPECT_EQ("150", Narrow(SoftPrice(cell)->GetValueLabel()->GetText()));

    // Setting the stat without a difference clears the earlier "(+3)", and does not leave it
    // beside the new figure.
    cell.SetStat(9);
    EXPECT_EQ("", Narrow(ChangeLabel(*stat)->GetText()));
    // Both prices zero: no price shows.
    Zelk::SmartPtr<Skirmer::Logic::StoreInventoryData> free = Entry<Skirmer::Logic::StoreInventoryData>(0, false);
    // The hard price is already 0 from Entry, so this leaves the item with no price at all.
    free->softPrice = 0;
    InventoryCell freeCell;
    freeCell.SetData(free);
    EXPECT_FALSE(SoftPrice(freeCell)->IsVisible());
    EXPECT_FALSE(HardPrice(freeCell)->IsVisible());
}

TEST_F(StoreCellTest, CashCellShowsGrantsDiscountAndAdsBar)
{
    Zelk::SmartPtr<Skirmer::Logic::CashInventoryData> coins = Entry<Skirmer::Logic::CashInventoryData>(0, false);
    coins->softPrice = 500;
    coins->discount = 20;
    CashCell coinCell;
    coinCell.SetData(coins);
    ASSERT_NE(nullptr, SoftPrice(coinCell));
    EXPECT_EQ("+500", Narrow(SoftPrice(coinCell)->GetValueLabel()->GetText()));
    // Unlike an inventory card, a cash card builds no widget for a currency it does not grant, so
    // the lookup gives null.
    EXPECT_EQ(nullptr, HardPrice(coinCell));
    ASSERT_NE(nullptr, DiscountLabel(coinCell));
    EXPECT_EQ("20%", Narrow(DiscountLabel(coinCell)->GetText()));
    EXPECT_EQ("IDS_BUTTON_GET", Narrow(coinCell.GetButton(StoreCell::BUTTON_BUY)->GetCaption()->GetText()));
    EXPECT_FALSE(BarPanel(coinCell)->IsVisible());
    EXPECT_EQ(SF::PATH_CELL_BAR_DOWN, ImageOf(LowerBar(coinCell)));
    EXPECT_TRUE(LowerBar(coinCell)->IsVisible());

    Zelk::SmartPtr<Skirmer::Logic::CashInventoryData> both = Entry<Skirmer::Logic::CashInventoryData>(0, false);
    // The soft amount keeps the 150 from Entry, so this card grants both currencies. It then shows
    // no discount although one of 20 is set.
    both->hardPrice = 10;
    both->discount = 20;
    both->removesAds = true;
    CashCell bothCell;
    bothCell.SetData(both);
    ASSERT_NE(nullptr, HardPrice(bothCell));
    EXPECT_EQ("+10", Narrow(HardPrice(bothCell)->GetValueLabel()->GetText()));
    EXPECT_EQ(nullptr, DiscountLabel(bothCell));
    EXPECT_FALSE(LowerBar(bothCell)->IsVisible());
    EXPECT_EQ(SF::PATH_CELL_BAR_UP_EQUIPED, ImageOf(UpperBar(bothCell)));
    // Returns to 0 last, to show that no state switch hides the bar of this card; an ordinary
    // unlocked card would hide it in states 0 and 1.
    for (int state : { 1, 2, 0 }) {
        bothCell.SetState(state);
        EXPECT_TRUE(BarPanel(bothCell)->IsVisible()) << state;
    }
}

TEST_F(StoreCellTest, PotionCountdownRefreshesAndOffersThePotionAgain)
{
    Zelk::SmartPtr<Skirmer::Logic::PotionInventoryData> data = Entry<Skirmer::Logic::PotionInventoryData>(3, false);
    data->secondsLeft = 10;
    data->duration = 600;
    PotionCell cell;
    cell.SetData(data);
    ZelkExt::UILabel* caption = cell.GetButton(StoreCell::BUTTON_EQUIPPED)->GetCaption();
    // Ten seconds left read as nine at once: the count starts one second down, as 600 reads 599
    // further on.
    EXPECT_EQ("9S", Narrow(caption->GetText()));
    ASSERT_NE(nullptr, UiTest::FindLabel(LowerRow(cell, 0), "Blade")) << "the name in the kind's line";
    EXPECT_EQ("IDS_BUTTON_USE", Narrow(cell.GetButton(StoreCell::BUTTON_EQUIP)->GetCaption()->GetText()));
    cell.Update(0.25f);
    // A quarter second has passed, leaving 8.75, yet the caption still says 9: it is rewritten at
    // intervals, not on each update. The next quarter reaches the refresh, and 8.5 is cut to "8S".
    EXPECT_EQ("9S", Narrow(caption->GetText()));
    cell.Update(0.25f);
    EXPECT_EQ("8S", Narrow(caption->GetText()));
    // Forty steps of 0.25 are ten seconds, more than the 8.5 that remain; the bound keeps the loop
    // from running on if the potion never expires.
    for (int i = 0; i < 40 && cell.GetState() == 3; ++i) cell.Update(0.25f);
    EXPECT_EQ(0, cell.GetState());
    EXPECT_EQ(StoreCell::BUTTON_BUY, ShownButton(cell));

    // Used in the store: counts from the full duration; a second use does not restart.
    cell.SetState(3);
    EXPECT_FLOAT_EQ(599.0f, cell.GetRemaining());
    EXPECT_EQ("9M", Narrow(caption->GetText()));
    cell.Update(30.0f);
    EXPECT_EQ("9M", Narrow(caption->GetText())); // slow refresh above a minute
    cell.SetState(3);
    // 599 less the 30 seconds just passed. Setting state 3 again while the count runs must leave
    // it alone, where a restart would give 599.
    EXPECT_FLOAT_EQ(569.0f, cell.GetRemaining());
    cell.Update(30.0f);
    // 569 less 30 is 539 seconds, which is 8 minutes and 59 seconds; the odd seconds are dropped.
    EXPECT_EQ("8M", Narrow(caption->GetText()));
}

TEST(PotionCellTime, FormatsHoursMinutesOrSeconds)
{
    // The largest unit decides the form and the rest is cut, not rounded: 3725 is 1 hour, 2
    // minutes and 5 seconds and reads "1H 2M", and 59.7 reads "59S". With zero minutes the hour
    // keeps its trailing space.
    struct Case {
        float seconds;
        const char* text;
    } cases[] = { { 3725.0f, "1H 2M" }, { 3600.0f, "1H " }, { 300.0f, "5M" }, { 59.7f, "59S" }, { 0.0f, "0S" } };
    for (const Case& c : cases) EXPECT_EQ(c.text, Narrow(PotionCell::FormatTime(c.seconds))) << c.seconds;
}

TEST_F(StoreCellTest, CellsOutsideTheClipRectangleDrawNothing)
{
    UiTest::QuadRecord record;
    Zelk::SmartPtr<Zelk::Surface> screen = UiTest::MakeSurface(640, 480);
    // Left edge 100 and width 200, so the visible strip runs from 100 up to but not including 300.
    screen->m_clipRect = Zelk::Rect{ 100, 0, 200, 480 };
    InventoryCell cell;
    cell.SetData(Entry<Skirmer::Logic::StoreInventoryData>(0, false));
    // At 100 wide, a card at x = 0 ends exactly where the strip begins and draws nothing, while at
    // x = 1 one column overlaps and it draws. On the right, 299 still overlaps and 300 does not.
    cell.SetSize(ZelkExt::UISize(100, 200));
    struct Case {
        int x;
        bool draws;
    } cases[] = { { 0, false }, { 1, true }, { 150, true }, { 299, true }, { 300, false }, { 900, false } };
    for (const Case& c : cases) {
        cell.SetPosition(ZelkExt::UIPoint(c.x, 0));
        cell.Render(screen.Get());
        // Taking the record also empties it, so each position is judged by its own quads; the
        // empty result at 300 follows a drawing one at 299.
        EXPECT_EQ(c.draws, !record.Take().empty()) << c.x;
    }
}

TEST(InventoryStatusTest, WritesValuesAndColouredDeltas)
{
    UiTest::Assets assets;
    assets.Font(Skirmer::FontConstants::STORE_FONT_DEFAULT);
    assets.Image("narrow.png", 10, 10);
    assets.Image("wide.png", 30, 10);
    // False puts the icon before the number; the status built with true further down has it after.
    InventoryStatus status(false);
    status.SetValue(-5);
    EXPECT_EQ("-5", Narrow(status.GetValueLabel()->GetText()));
    status.SetValue(1250);
    EXPECT_EQ("1250", Narrow(status.GetValueLabel()->GetText()));
    status.SetPrefixedValue(300, "+");
    EXPECT_EQ("+300", Narrow(status.GetValueLabel()->GetText()));
    status.SetValues(3, 5, '/');
    EXPECT_EQ("3/5", Narrow(status.GetValueLabel()->GetText()));

    // A gain gets a plus sign, zero stands without a sign, and a loss carries its own minus.
    struct Case {
        int change;
        const char* text;
        Zelk::Color colour;
    } cases[] = { { 4, "(+4)", Zelk::Color(0, 255, 10, 255) },
                  { 0, "(0)", Skirmer::FontConstants::DEFAULT_FONT_COLOR },
                  { -4, "(-4)", Skirmer::FontConstants::RED_FONT_COLOR } };
    for (const Case& c : cases) {
        status.SetDelta(c.change);
        EXPECT_EQ(c.text, Narrow(ChangeLabel(status)->GetText()));
        EXPECT_TRUE(c.colour == ChangeLabel(status)->GetColor()) << c.change;
    }
    // Measured with the last case, "(-4)", still showing, so clearing it must make the status
    // narrower.
    const int withDelta = status.GetWidth();
    status.ClearDelta();
    EXPECT_EQ("", Narrow(ChangeLabel(status)->GetText()));
    EXPECT_LT(status.GetWidth(), withDelta);

    // Icon last: the icon stands right of the number.
    InventoryStatus last(true);
    last.SetIcon("narrow.png");
    last.SetValue(42);
    EXPECT_GT(Left(IconArea(last)), Left(last.GetValueArea()));

    // A shared icon area lines the numbers up whatever the icons' widths.
    InventoryStatus a(false), b(false);
    a.SetIcon("narrow.png");
    b.SetIcon("wide.png");
    // Both areas take the width of the wider icon, 30, so the number after the 10 pixel icon
    // starts as far right as the one after the 30 pixel icon.
    a.SetIconAreaSize(30, 10);
    b.SetIconAreaSize(30, 10);
    a.SetValue(1);
    b.SetValue(1);
    EXPECT_EQ(Left(a.GetValueArea()), Left(b.GetValueArea()));
    EXPECT_GT(Left(a.GetValueArea()), 0);

    // A shared value area: figures of any width centred in one size, which
    // only a figure larger than it widens.
    a.SetValue(1);
    b.SetValue(1250);
    // Eight more than the wider of the two figures, so neither "1" nor "1250" has to widen the
    // area and both keep the requested size.
    const int area = b.GetValueLabel()->GetWidth() + 8;
    a.SetValueWidth(area, area);
    b.SetValueWidth(area, area);
    EXPECT_EQ(a.GetValueArea()->GetWidth(), area);
    EXPECT_EQ(b.GetValueArea()->GetWidth(), area);
    EXPECT_GE(a.GetValueArea()->GetHeight(), area);
    EXPECT_EQ(a.GetWidth(), b.GetWidth());
    const int middle = a.GetValueArea()->GetScreenOrigin().x + area / 2;
    // Halving whole pixels can lose one, hence the tolerance of 1 around the middle.
    EXPECT_NEAR(a.GetValueLabel()->GetScreenOrigin().x + a.GetValueLabel()->GetWidth() / 2, middle, 1);
    // Two pixels are less than the figure needs, so the area falls back to the width of the label.
    a.SetValueWidth(2, 2);
    EXPECT_EQ(a.GetValueArea()->GetWidth(), a.GetValueLabel()->GetWidth()) << "never narrower than its figure";
}

} // namespace
