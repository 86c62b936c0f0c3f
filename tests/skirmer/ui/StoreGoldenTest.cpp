// The store's body drawn on a headless GL context: the player card and a
// strip of equipment cards in every state, over flat-coloured stand-in art
// made here and the fonts of the built archive, compared with a checked-in
// screenshot. Cards scrolled out of the strip must not show. The herbalist's
// potion cards are drawn with the archive's own art at the game's size.
// TARNWICK_UPDATE_GOLDEN=1 writes it anew after an intended change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <list>
#include <string>

#include "ArchiveScreen.h"
#include "GoldenImage.h"
#include "WidgetTree.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/ui/store/InventoryStatus.h"
#include "skirmer/ui/store/PotionCell.h"
#include "skirmer/ui/store/StoreCell.h"
#include "skirmer/ui/store/StoreContent.h"
#include "skirmer/ui/store/StoreFileConstants.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/TextDict.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace {

using namespace Skirmer::Ui;
namespace SF = Skirmer::Ui::StoreFileConstants;

// Both the drawing surface and the page laid out on it take this size, so changing it means
// writing the golden picture anew.
const int WIDTH = 800, HEIGHT = 450;

class StoreGolden : public TestSupport::ArchiveScreenTest {
protected:
    StoreGolden() : ArchiveScreenTest(WIDTH, HEIGHT) {}
};

// Builds one equipment entry whose id doubles as its visible name, which lets a reader of the
// screenshot tell which card is which.
Zelk::SmartPtr<Skirmer::Logic::StoreData> Item(const char* id, int state, bool locked, unsigned coins, unsigned gems)
{
    Zelk::SmartPtr<Skirmer::Logic::StoreInventoryData> item = new Skirmer::Logic::StoreInventoryData(
        id, "ui/game/store/item.png@linear", Zelk::WideString(id), Zelk::WideString(), 0, state, coins, gems, locked);
    item->strength = 12;
    // State 0 gets a gain of 3 and the other states a loss of 2, so both signs appear in one
    // picture.
    item->strengthDifference = state == 0 ? 3 : -2;
    // Just the locked card asks for a level; 0 stands on the others.
    item->requiredLevel = locked ? 7 : 0;
    return item;
}

TEST_F(StoreGolden, PlayerCardAndCardsInEveryState)
{
    // A few flat colours are enough here: each card background that goes with a state has its own,
    // so a card drawn in the wrong state changes the picture plainly.
    const Zelk::Color grey(90, 90, 90, 255), green(60, 150, 60, 255), gold(200, 170, 40, 255),
        blue(60, 90, 170, 255), dark(40, 30, 20, 255), light(220, 210, 180, 255), red(170, 50, 50, 255);
    Paint(SF::PATH_CELL_BG_UP_NA, 16, 16, grey);
    Paint(SF::PATH_CELL_BG_UP_AVAILABLE, 16, 16, blue);
    Paint(SF::PATH_CELL_BG_UP_OWNED, 16, 16, green);
    Paint(SF::PATH_CELL_BG_UP_EQUIPED, 16, 16, gold);
    Paint(SF::PATH_CELL_BG_DOWN_NA, 16, 16, dark);
    Paint(SF::PATH_CELL_BG_DOWN_NORMAL, 16, 16, light);
    // The bars share one colour, so it is the backgrounds, captions and buttons that tell the
    // states apart.
    for (const char* bar : { SF::PATH_CELL_BAR_UP_NA, SF::PATH_CELL_BAR_UP_AVAILABLE, SF::PATH_CELL_BAR_UP_OWNED,
                             SF::PATH_CELL_BAR_UP_EQUIPED, SF::PATH_CELL_BAR_DOWN })
        Paint(bar, 100, 14, dark);
    Paint(SF::PATH_BORDER_CORNER, 20, 20, red);
    Paint(SF::PATH_BORDER_MIDDLE_UP, 10, 10, red);
    Paint(SF::PATH_BORDER_MIDDLE_DOWN, 10, 10, red);
    Paint(SF::PATH_ICON_OWNED, 14, 14, green);
    for (const char* icon : { SF::PATH_ICON_COIN, SF::PATH_ICON_CRISTAL, SF::PATH_ICON_SWORD, SF::PATH_ICON_SHIELD,
                              SF::PATH_ICON_HEART, SF::PATH_ICON_SKULL, SF::PATH_ICON_COMBO, SF::PATH_ICON_LEVEL })
        Paint(icon, 14, 14, gold);
    // The comparison is of addresses, not of text. It works because the loop's pointer comes from
    // the same constant. Only the idle Confirm picture turns out blue; its pressed picture and the
    // Buy and Equip ones are green.
    for (const char* button : { SF::PATH_BUTTON_BUY, SF::PATH_BUTTON_BUY_PRESSED, SF::PATH_BUTTON_CONFIRM,
                                SF::PATH_BUTTON_CONFIRM_PRESSED, SF::PATH_BUTTON_EQUIP, SF::PATH_BUTTON_EQUIP_PRESSED })
        Paint(button, 100, 30, button == SF::PATH_BUTTON_CONFIRM ? blue : green);
    Paint(SF::PATH_BUTTON_CATEGORY, 50, 40, light);
    Paint(SF::PATH_BUTTON_CATEGORY_PRESSED, 50, 40, gold);
    for (const char* tab : { "ui/game/store/sword.png@linear", "ui/game/store/helmet.png@linear",
                             "ui/game/store/armor.png@linear", "ui/game/store/boots.png@linear",
                             "ui/game/store/cash_icon.png@linear" })
        Paint(tab, 24, 24, dark);
    Paint(SF::PATH_INDICATOR_IDLE, 10, 10, grey);
    Paint(SF::PATH_INDICATOR_SELECTED, 10, 10, gold);
    Paint(SF::PATH_PANEL_USER_BACKGROUND, 220, 380, light);
    Paint(SF::PATH_PANEL_USER_BAR, 180, 26, grey);
    Paint("ui/game/store/item.png@linear", 48, 48, red);

    // The equipment kind has five tabs, and the five tab icons painted above are theirs.
    StoreContent content(StoreContent::KIND_EQUIPMENT);
    content.SetSize(ZelkExt::UISize(WIDTH, HEIGHT));
    content.Layout();
    // One locked entry, then states 0 to 3 in turn, with prices in coins, in gems and in both. The
    // last two entries lengthen the strip past its visible part, to show that cards outside it are
    // cut off.
    std::list<Zelk::SmartPtr<Skirmer::Logic::StoreData>> items = {
        Item("locked", 0, true, 900, 0), Item("for_sale", 0, false, 150, 5), Item("confirm", 1, false, 0, 20),
        Item("owned", 2, false, 80, 0),  Item("worn", 3, false, 60, 0),      Item("beyond", 0, false, 10, 0),
        Item("far", 0, false, 10, 0),
    };
    content.SetItems(items, true);
    content.SetPlayerName(L"12");
    content.SetPlayerStats(345, 12);
    content.SetPlayerCounters(12, 8, 300);

    // The clear gives the parts the page leaves uncovered a fixed colour, so they compare the same
    // on each run.
    m_screen->Clear(Zelk::Color(30, 60, 30));
    content.Render(m_screen.Get());
    // The batcher may still hold queued drawing. It must be flushed before the picture is
    // compared, or the last widgets could be absent from it.
    Zelk::g_batcher->Flush();
    EXPECT_TRUE(TestSupport::MatchesGolden(m_context, std::string(UI_GOLDEN_DIR) + "/store_content.png", 8, 300));
}

// Names the atlases to load from the archive: fonts, the common UI and the store's icons, which
// the flasks come from. Nothing is painted here, so a change to that art changes the golden
// picture too.
class PotionCardsGolden : public TestSupport::ArchiveScreenTest {
protected:
    PotionCardsGolden()
        : ArchiveScreenTest(1024, 600,
                            {"fonts/fonts_atlas.raw.xml@linear", "fonts/fonts_rgba_atlas.xml@linear",
                             "ui/ui_atlas.xml@linear", "ui/game/store/icons/store_icons_atlas.xml"})
    {
    }
};

// A potion entry as the store makes it; icon and name are the potion's own
// ("xp" draws potion_xp.png and reads IDS_POTION_XP_NAME).
Zelk::SmartPtr<Skirmer::Logic::StoreData> Potion(const std::string& kind, int state, unsigned coins, unsigned gems,
                                                 unsigned hours, unsigned left)
{
    // The kind must not be empty, since substr(1) below throws on an empty string.
    std::string upper = kind;
    // The cast to unsigned char is needed because toupper has no defined result for a negative
    // char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Upper case is used for the first letter alone: "xp" becomes "Potion_Xp", the id the test
    // looks up, while the text key takes the whole word in capitals.
    const std::string id = "Potion_" + std::string(1, upper[0]) + kind.substr(1);
    Zelk::SmartPtr<Skirmer::Logic::PotionInventoryData> potion = new Skirmer::Logic::PotionInventoryData(
        id, "ui/game/store/icons/potion_" + kind + ".png", Zelk::g_textDict->Get(("IDS_POTION_" + upper + "_NAME").c_str()),
        Zelk::WideString("the whole description"), 4, state, coins, gems, false);
    // Durations are kept in seconds, so 2 hours become 7200. The time left is already passed in
    // seconds.
    potion->duration = hours * 3600;
    potion->secondsLeft = left;
    return potion;
}

// Each potion card shows its flask, its name and its prices; a running
// potion counts its time down on the Equipped button. The Buy button looks
// the same whatever the price: the info button tells what a potion does.
TEST_F(PotionCardsGolden, ShowEachPotionsNamePricesAndTimeLeft)
{
    StoreContent content(StoreContent::KIND_POTIONS);
    content.SetSize(ZelkExt::UISize(1024, 600));
    content.Layout();
    // Three potions are for sale in state 0, and "health" runs in state 3 with 3725 seconds left
    // of its 7200.
    content.SetItems({ Potion("xp", 0, 200, 3, 2, 0), Potion("greed", 0, 250, 4, 2, 0), Potion("health", 3, 150, 2, 2, 3725),
                       Potion("speed", 0, 150, 2, 1, 0) },
                     true);
    content.SetPlayerName(L"Villager");

    // FindCell returns the general card type. The cast gives null both for a missing card and for
    // a card of another type, so the one assertion below covers both.
    PotionCell* xp = dynamic_cast<PotionCell*>(content.FindCell("Potion_Xp"));
    PotionCell* health = dynamic_cast<PotionCell*>(content.FindCell("Potion_Health"));
    ASSERT_TRUE(xp && health);
    // The expected name comes from the same dictionary the entry was built with, so the check
    // holds whatever the wording or language of the text.
    const Zelk::NarrowString name(Zelk::g_textDict->Get("IDS_POTION_XP_NAME"));
    EXPECT_NE(nullptr, UiTest::FindLabel(xp, name));
    // Its one image button without a caption.
    const std::vector<ZelkExt::UIXImageButton*> buttons = UiTest::FindAll<ZelkExt::UIXImageButton>(xp);
    // The search by type also returns the captioned buttons, which derive from the image button.
    // Those are left out of the count by the failed cast, and what remains is the info button.
    EXPECT_EQ(1, std::count_if(buttons.begin(), buttons.end(), [](ZelkExt::UIXImageButton* b) {
                  return dynamic_cast<ZelkExt::UIXImageLabelButton*>(b) == nullptr;
              })) << "a potion with a description has its info button";
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. The caption shows hours and minutes and
    // drops the seconds.
    EXPECT_EQ(Zelk::WideString("1H 2M"), health->GetButton(StoreCell::BUTTON_EQUIPPED)->GetCaption()->GetText());

    m_screen->Clear(Zelk::Color(30, 60, 30));
    content.Render(m_screen.Get());
    Zelk::g_batcher->Flush();
    EXPECT_TRUE(TestSupport::MatchesGolden(m_context, std::string(UI_GOLDEN_DIR) + "/store_potion_cards.png", 8, 300));
}

} // namespace
