// The menu widgets drawn from the built archive with the game's own art,
// fonts and texts: the location details of a boss the hero lacks strength
// for, over a popup of two compartments, and the perk tiles. Compared with a
// checked-in screenshot within a small tolerance; TARNWICK_UPDATE_GOLDEN=1
// writes it anew after an intended change of the art.
#include <gtest/gtest.h>

#include <string>

#include "../logic/LogicTestSupport.h"
#include "ArchiveScreen.h"
#include "GoldenImage.h"
#include "skirmer/logic/Perk.h"
#include "skirmer/logic/PerkGroup.h"
#include "skirmer/ui/LocationDetails.h"
#include "skirmer/ui/PerksPanel.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/PopupListContent.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/TextDict.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk_ext/ui/UILabel.h"

using namespace ZelkExt;
using Zelk::SmartPtr;

namespace {

// The screen and the root panel share this size. It makes 204,800 pixels, of which 200 are about
// 0.1 per cent.
const int WIDTH = 640, HEIGHT = 320;
const int TOLERANCE = 8;
const int MAX_MISMATCHES = 200;

// Gives the three perks of the test a state each: medic owned, hulk for sale and any other type,
// here ninja, locked. One picture thus covers all three looks of a tile.
int OwnedState(const Skirmer::Logic::Perk& perk)
{
    return perk.GetType() == Skirmer::Logic::Perk::MEDIC ? Skirmer::Ui::PerksPanel::STATE_OWNED
           : perk.GetType() == Skirmer::Logic::Perk::HULK ? Skirmer::Ui::PerksPanel::STATE_FOR_SALE
                                                           : Skirmer::Ui::PerksPanel::STATE_LOCKED;
}

class MenuArtGoldenTest : public TestSupport::ArchiveScreenTest {
protected:
    MenuArtGoldenTest()
        : ArchiveScreenTest(WIDTH, HEIGHT,
                            {"fonts/fonts_atlas.raw.xml@linear", "fonts/fonts_rgba_atlas.xml@linear",
                             "ui/ui_atlas.xml@linear", "ui/game/perks/perks_atlas.xml"},
                            NO_APP)
    {
    }

    void SetUp() override
    {
        ArchiveScreenTest::SetUp();
        // A failed ASSERT in the base SetUp ends only that function, so without this check the
        // next line could use a screen that was not set up.
        if (HasFatalFailure()) return;
        // Everything is drawn over this one colour, so blended edges come out against a known
        // background.
        m_screen->Clear(Zelk::Color(52, 70, 60));
    }
};

} // namespace

TEST_F(MenuArtGoldenTest, LocationDetailsCompartmentsAndPerkTiles)
{
    // The root lives on the stack, while the widgets below are made with new and handed over to it
    // or to their container, so the test deletes none of them.
    UIPanel root(UIPoint(0, 0), UISize(WIDTH, HEIGHT));

    Skirmer::Ui::LocationDetails* details = new Skirmer::Ui::LocationDetails();
    details->SetAlignment(UIAlignment(ALIGN_CENTER, ALIGN_END), false);
    details->SetPosition(UIPoint(-16, 0));
    root.AddChild(details);
    SmartPtr<Skirmer::Ui::MapLocation> boss(new Skirmer::Ui::MapLocation());
    boss->type = Skirmer::Ui::MapLocation::TYPE_BOSS;
    boss->energyMin = 8;
    boss->description = U"The Snake King waits in the marsh.";
    boss->rewardAmount = 250;
    // With the place locked as well, the lacking strength is given as the reason and GET is
    // offered instead of GO.
    boss->requiredStrength = 4;
    boss->locked = true;
    details->SetLocation(boss);

    Skirmer::Ui::Popup* popup = new Skirmer::Ui::Popup(Skirmer::Ui::Popup::ALL_CORNERS);
    popup->SetAlignment(UIAlignment(ALIGN_END, ALIGN_START), false);
    popup->SetPosition(UIPoint(24, -24));
    Skirmer::Logic::PerksDb perks;
    // This has to be an assertion, because the loop below dereferences what FindPerk returns and
    // needs the three perks to have loaded.
    ASSERT_TRUE(LogicTest::LoadText(
        perks, "<perks><perkGroup minLevel='1'>"
               "<perk id='medic'><type>Medic</type><icon>ui/game/perks/perk_medic.png</icon></perk>"
               "<perk id='hulk'><type>Hulk</type><icon>ui/game/perks/perk_hulk.png</icon>"
               "<cost type='hard_currency' value='30'/></perk>"
               "<perk id='ninja'><type>Ninja</type><iconDisabled>ui/game/perks/perk_ninja_disabled.png</iconDisabled>"
               "<cost type='soft_currency' value='149.6'/></perk></perkGroup></perks>"));
    Skirmer::PopupListContent* list = new Skirmer::PopupListContent(1, 3);
    const char* ids[] = { "medic", "hulk", "ninja" };
    for (int i = 0; i < 3; ++i) {
        Skirmer::Ui::PerksPanel* tile = new Skirmer::Ui::PerksPanel();
        tile->Build();
        const Skirmer::Logic::Perk* perk = perks.FindPerk(ids[i]).Get();
        tile->SetPerk(perk, false, OwnedState(*perk));
        list->SetItem(i, tile, 16);
        }
    popup->SetContent(list, 16);
    root.AddChild(popup);

    root.Render(m_screen.Get());
    // Drawing goes through the batcher, which may still hold queued work after Render. The flush
    // brings it to the screen before the comparison reads the picture.
    Zelk::g_batcher->Flush();
    EXPECT_TRUE(TestSupport::MatchesGolden(m_context, std::string(UI_GOLDEN_DIR) + "/menu_art.png", TOLERANCE,
                                           MAX_MISMATCHES));
}
