// The perk tile: its look for a perk owned, for sale and locked, in the grid
// and the detailed form, with the player's state read from the world's hero.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../logic/LogicTestSupport.h"
#include "HeroWorld.h"
#include "UiFixture.h"
#include "skirmer/logic/Perk.h"
#include "skirmer/logic/PerkGroup.h"
#include "skirmer/ui/PerksPanel.h"

using namespace ZelkExt;
using Skirmer::Logic::Perk;
using Skirmer::Logic::PerksDb;
using Skirmer::Ui::PerksPanel;

namespace {

// Puts perks on a single tile and reads its look back from the widget tree. The fixture creates
// the hero's world, loads two perks from one group with minimum level 5, and builds the tile. A
// test sets the hero's level and owned perks first and calls SetPerk afterwards, as the look is
// checked right after that call with no update between. Small helpers turn the tile's images into
// short names, so that a failed check is readable.
class PerksPanelTest : public UiTest::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        m_world.reset(new UiTest::HeroWorld());
        // A failure here is fatal, so the test body does not run without its perks. The price of
        // 149.6 is chosen to show rounding: the tile is expected to read 150.
        ASSERT_TRUE(LogicTest::LoadText(
            m_db, "<perks><perkGroup minLevel='5'>"
                  "<perk id='medic'><type>Medic</type><icon>test/perk.png</icon><iconDisabled>test/perk_off.png"
                  "</iconDisabled><cost type='soft_currency' value='149.6'/></perk>"
                  "<perk id='hulk'><type>Hulk</type><icon>test/perk.png</icon><iconDisabled>test/perk_off.png"
                  "</iconDisabled><cost type='hard_currency' value='30'/></perk>"
                  "</perkGroup></perks>"));
        // SetPerk has no effect on a tile that was not built, so this belongs in the setup.
        m_tile.Build();
    }
    void TearDown() override
    {
        // Released by hand because the member would otherwise live until the fixture's destructor,
        // which runs after the base's TearDown.
        m_world.reset();
        UiFixture::TearDown();
    }

    // Gives a bare pointer, good for as long as m_db holds the perk.
    const Perk* Find(const char* id) { return m_db.FindPerk(id).Get(); }

    // The tile's parts as its tree holds them: a panel with the icon, the
    // frame over it and the owned icon over both, then the price panel with
    // its bar and its figure.
    UIComponent* Part(size_t group, size_t part) const
    {
        // Group 0 is the panel of the icons and group 1 the price panel. An index out of range
        // throws.
        const auto* box = dynamic_cast<const UIContainer*>(m_tile.GetChildren().at(group));
        return box ? box->GetChildren().at(part) : nullptr;
    }
    UIImage* Icon() const { return dynamic_cast<UIImage*>(Part(0, 0)); }
    UIImage* Background() const { return dynamic_cast<UIImage*>(Part(0, 1)); }
    UIImage* OwnedIcon() const { return dynamic_cast<UIImage*>(Part(0, 2)); }
    UIComponent* PricePanel() const { return m_tile.GetChildren().at(1); }
    UIImage* PriceBar() const { return dynamic_cast<UIImage*>(Part(1, 0)); }
    UILabel* PriceLabel() const { return dynamic_cast<UILabel*>(Part(1, 1)); }

    // Which frame the tile shows.
    std::string Frame() const
    {
        const Zelk::SmartPtr<Zelk::Surface> shown = Background()->GetImage();
        // The two arrays run in parallel, so a frame added to one needs its name at the same place
        // in the other.
        const char* frames[] = { PerksPanel::FRAME_OWNED, PerksPanel::FRAME_FOR_SALE, PerksPanel::FRAME_LOCKED };
        const char* names[] = { "owned", "sale", "locked" };
        for (int i = 0; i < 3; ++i)
            if (shown == Zelk::AssetDict::Get<Zelk::Surface>(Zelk::NarrowString(frames[i]))) return names[i];
        return "other";
    }

    bool Shows(const UIImage* image, const char* name) const
    {
        return image->GetImage() == Zelk::AssetDict::Get<Zelk::Surface>(Zelk::NarrowString(name));
    }

    std::unique_ptr<UiTest::HeroWorld> m_world;
    PerksDb m_db;
    // Declared after m_db so that it is destroyed first, while the perks it was given still exist.
    PerksPanel m_tile;
};

} // namespace

TEST_F(PerksPanelTest, BuildMakesAFramedTileWithRoomForThePrice)
{
    EXPECT_TRUE(m_tile.IsBuilt());
    // Frame 40 x 40 above the 40 x 10 bar; the tile is then 10% taller.
    EXPECT_EQ(m_tile.GetSize(), UISize(40, static_cast<int>(40 * 1.1f)));
    // Before any perk is set, the tile already has the owned frame and the coin bar.
    EXPECT_EQ(Frame(), "owned");
    EXPECT_TRUE(Shows(PriceBar(), PerksPanel::BAR_COINS));
    // 4% of 40 is 1.6, cut to 1.
    EXPECT_EQ(PriceLabel()->GetPosition(), UIPoint(1, 0)) << "4% of 40 right, 2% of 10 up truncates to 0";
}

TEST_F(PerksPanelTest, EachStateShowsItsFrameIconAndPrice)
{
    struct Case {
        const char* what;
        const char* perk;
        // Compared with the group's level 5 after rounding: 4.6 counts as 5 and is for sale, 4.4
        // counts as 4 and is locked.
        float level;
        // The perk type the hero owns, or -1 for none.
        int owned;
        bool detailed;
        std::string frame;
        bool frameShown;
        const char* icon; // null: icon hidden
        float iconAlpha;
        bool ownedIcon;
        const char* bar;  // null: price hidden
        const char32_t* price;
    };
    // Owning a perk wins over the level: the medic at level 1 shows as owned although its group
    // starts at 5. The detailed form hides the frame and draws the icon of a perk for sale at full
    // strength instead of half.
    const Case cases[] = {
        { "for sale, grid", "medic", 5.0f, -1, false, "sale", true, "test/perk.png", 0.5f, false,
          PerksPanel::BAR_COINS, U"150" },
        { "for sale, detailed", "medic", 5.0f, -1, true, "sale", false, "test/perk.png", 1.0f, false,
          PerksPanel::BAR_COINS, U"150" },
        { "gems", "hulk", 4.6f, -1, false, "sale", true, "test/perk.png", 0.5f, false, PerksPanel::BAR_GEMS, U"30" },
        { "locked", "hulk", 4.4f, -1, false, "locked", true, "test/perk_off.png", 1.0f, false, nullptr, U"" },
        { "owned, grid", "medic", 1.0f, Perk::MEDIC, false, "owned", true, nullptr, 1.0f, true, nullptr, U"" },
        { "owned, detailed", "medic", 9.0f, Perk::MEDIC, true, "owned", false, nullptr, 1.0f, true, nullptr, U"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Comes before the level and the owned perk are set, so that a case starts from its own
        // hero state.
        m_world->Renew();
        m_world->SetLevel(c.level);
        if (c.owned >= 0) m_world->Own(c.owned, {1.0f});
        m_tile.SetPerk(Find(c.perk), c.detailed);
        EXPECT_EQ(Frame(), c.frame);
        EXPECT_EQ(Background()->IsVisible(), c.frameShown);
        EXPECT_EQ(Icon()->IsVisible(), c.icon != nullptr);
        // With the icon hidden, its image and alpha are not compared, so the alpha in the owned
        // rows has no effect.
        if (c.icon) {
            EXPECT_TRUE(Shows(Icon(), c.icon));
            EXPECT_FLOAT_EQ(Icon()->GetAlpha(), c.iconAlpha);
        }
        EXPECT_EQ(OwnedIcon()->IsVisible(), c.ownedIcon);
        if (c.ownedIcon) {
            EXPECT_TRUE(Shows(OwnedIcon(), "test/perk.png"));
        }
        EXPECT_EQ(PricePanel()->IsVisible(), c.bar != nullptr);
        // The price text is likewise compared only while the price panel is shown.
        if (c.bar) {
            EXPECT_TRUE(Shows(PriceBar(), c.bar));
            EXPECT_EQ(PriceLabel()->GetText(), Zelk::WideString(c.price));
        }
    }
}

TEST_F(PerksPanelTest, APerkWithoutAKnownCurrencyShowsNoPrice)
{
    Perk loose(Perk::BLOCK, {});
    m_world->SetLevel(1.0f);
    m_tile.SetPerk(&loose, false); // no group, no cost: for sale at any level
    EXPECT_EQ(Frame(), "sale");
    EXPECT_TRUE(PricePanel()->IsVisible()) << "a perk made in code defaults to coins";

    Perk odd(nullptr);
    // The load reports failure for the unknown type and currency, yet leaves a perk that can still
    // be put on the tile.
    EXPECT_FALSE(LogicTest::LoadText(odd, "<perk id='odd'><type>Ninja</type><cost type='gold' value='3'/></perk>"));
    // The case below means nothing unless the currency really is unknown, hence the fatal check.
    ASSERT_EQ(odd.GetCurrencyType(), -1);
    m_tile.SetPerk(&odd, false);
    EXPECT_EQ(Frame(), "sale");
    EXPECT_FALSE(PricePanel()->IsVisible());
    // Nothing happens for a null perk or before Build.
    m_tile.SetPerk(nullptr, true);
    PerksPanel unbuilt;
    unbuilt.SetPerk(&loose, false);
    // No children means that SetPerk did not build the tile on its own.
    EXPECT_EQ(unbuilt.GetChildren().size(), 0u);
}
