// The game UI drawn on a headless GL context and compared with checked-in
// screenshots: a popup box holding two compartments, the perk tiles in their
// three states and a quest panel. Fonts and images are the fixture's flat
// blocks. A pixel matches when red, green and blue each differ by at most
// GOLDEN_TOLERANCE; run with TARNWICK_UPDATE_GOLDEN=1 to rewrite the shots.
#include <gtest/gtest.h>

#include <string>

#include "../logic/LogicTestSupport.h"
#include "GoldenImage.h"
#include "HeroWorld.h"
#include "UiFixture.h"
#include "skirmer/logic/Perk.h"
#include "skirmer/logic/PerkGroup.h"
#include "skirmer/ui/PerksPanel.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/PopupListContent.h"
#include "skirmer/ui/QuestPanel.h"
#include "zelk_ext/ui/UIFrame.h"
#include "zelk_ext/ui/UILabel.h"

using namespace ZelkExt;
using Skirmer::PopupListContent;
using Skirmer::Logic::Perk;
using Skirmer::Logic::PerksDb;
using Skirmer::Ui::PerksPanel;
using Skirmer::Ui::Popup;
using Skirmer::Ui::QuestPanel;
using Skirmer::Ui::QuestRecord;

namespace {

const int GOLDEN_TOLERANCE = 3;
const int GOLDEN_MAX_MISMATCHES = 4;

class UiGoldenTest : public UiTest::UiFixture {
protected:
    void SetUp() override { Start(true, 160, 120); }

    void ExpectGolden(const std::string& name)
    {
        Zelk::g_batcher->Flush();
        EXPECT_TRUE(TestSupport::MatchesGolden(*m_context, std::string(UI_GOLDEN_DIR) + "/" + name, GOLDEN_TOLERANCE,
                                               GOLDEN_MAX_MISMATCHES));
    }
};

} // namespace

TEST_F(UiGoldenTest, PopupWithTwoCompartments)
{
    UIPanel root(UIPoint(0, 0), UISize(160, 120));
    Popup* popup = new Popup(Popup::ALL_CORNERS);
    popup->SetAlignment(UIAlignment(ALIGN_CENTER, ALIGN_CENTER), false);
    PopupListContent* list = new PopupListContent(1, 2);
    list->SetItem(0, new UIFrame(UIPoint(0, 0), UISize(40, 30), Zelk::Color(200, 60, 60)), 16);
    UILabel* label = new UILabel(UIPoint(0, 0), "fonts/font_normal.xml@linear", Zelk::Color(248, 236, 198));
    label->SetText(U"LEVEL UP");
    list->SetItem(1, label, 16);
    popup->SetContent(list, 12);
    root.AddChild(popup);
    root.Render(m_display.Get());
    ExpectGolden("popup_compartments.png");
}

TEST_F(UiGoldenTest, PerkTilesOwnedForSaleAndLocked)
{
    // A hero of level 3 who owns the medic perk.
    UiTest::HeroWorld world;
    world.SetLevel(3.0f);
    world.Own(Perk::MEDIC, {1.0f});
    PerksDb db;
    ASSERT_TRUE(LogicTest::LoadText(
        db, "<perks><perkGroup minLevel='1'>"
            "<perk id='medic'><type>Medic</type><icon>test/perk.png</icon><cost type='soft_currency' value='10'/></perk>"
            "<perk id='hulk'><type>Hulk</type><icon>test/perk.png</icon><cost type='hard_currency' value='25'/></perk>"
            "</perkGroup><perkGroup minLevel='8'>"
            "<perk id='ninja'><type>Ninja</type><icon>test/perk.png</icon><iconDisabled>test/perk_off.png</iconDisabled>"
            "<cost type='soft_currency' value='900'/></perk></perkGroup></perks>"));
    UIList row;
    row.SetOrientation(UIList::HORIZONTAL);
    row.SetSpacing(UIList::SPACING_FIXED, 8);
    row.SetPosition(UIPoint(12, 30));
    for (const char* id : { "medic", "hulk", "ninja" }) {
        PerksPanel* tile = new PerksPanel();
        tile->Build();
        tile->SetPerk(db.FindPerk(id).Get(), false);
        row.AddChild(tile);
    }
    row.Render(m_display.Get());
    ExpectGolden("perk_tiles.png");
}

TEST_F(UiGoldenTest, QuestPanelWithRewardsAndProgress)
{
    QuestPanel panel;
    panel.SetPosition(UIPoint(4, 40));
    panel.SetSize(UISize(150, 0));
    QuestRecord quest;
    quest.name = "q_rats";
    quest.pending.push_back({ U"KILL 3 RATS", U"1/3", "test/quest.png" });
    quest.awards.push_back({ U"50", "test/coin.png" });
    quest.awards.push_back({ U"2", "ui/game/hud/icon_cristal.png" });
    panel.SetQuest(&quest);
    panel.Render(m_display.Get());
    ExpectGolden("quest_panel.png");
}
