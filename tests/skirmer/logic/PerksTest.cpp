// Perks, perk groups and the perk file.
#include <gtest/gtest.h>

#include "LogicTestSupport.h"
#include "skirmer/logic/PerkGroup.h"
#include "zelk/base/TextDict.h"

using namespace Skirmer::Logic;
using LogicTest::LoadText;

namespace {
// "twin" appears in both groups with different types, so a lookup by id shows which one wins.
// There are three perks in all, counting both twins.
const char* const PERK_FILE =
    "<perks>"
    "<perkGroup minLevel='1'>"
    "<perk id='block'><type>Block</type><cost type='soft_currency' value='100'/>"
    "<values><value>10</value></values></perk>"
    "<perk id='twin'><type>Ninja</type></perk>"
    "</perkGroup>"
    "<perkGroup minLevel='3'>"
    "<perk id='twin'><type>GearBrylls</type><cost type='hard_currency' value='12.5'/></perk>"
    "</perkGroup>"
    "</perks>";
} // namespace

TEST(Perk, ReadsKindCostAndValues)
{
    // An unknown type name still loads and gives NONE, and a perk without a cost is priced at 0 in
    // soft currency. An unknown currency fails the load, but the type and the cost are still
    // filled in, with -1 as the currency.
    struct Case {
        const char* xml;
        bool result;
        int type;
        int currency;
        float cost;
    } cases[] = {
        {"<perk id='p'><type>GearBrylls</type><cost type='hard_currency' value='12.5'/></perk>", true,
         Perk::GEAR_BRYLLS, Perk::HARD_CURRENCY, 12.5f},
        {"<perk id='p'><type>consumer</type></perk>", true, Perk::NONE, Perk::SOFT_CURRENCY, 0.0f},
        {"<perk id='p'><type>Consumer</type><cost type='gold' value='3'/></perk>", false, Perk::CONSUMER, -1, 3.0f},
    };
    for (const Case& c : cases) {
        Perk perk(nullptr);
        EXPECT_EQ(LoadText(perk, c.xml), c.result) << c.xml;
        EXPECT_EQ(perk.GetType(), c.type) << c.xml;
        EXPECT_EQ(perk.GetCurrencyType(), c.currency) << c.xml;
        EXPECT_EQ(perk.GetCost(), c.cost) << c.xml;
    }
    EXPECT_EQ(Perk::TypeFromName("Block"), 0);
    EXPECT_EQ(Perk::TypeFromName("NightOwl"), 24);
    // The name must match as a whole; a longer one that merely begins with "Block" is not
    // accepted.
    EXPECT_EQ(Perk::TypeFromName("Blocks"), Perk::NONE);
}

TEST(Perk, DescriptionFillsTheValuePlaceholdersRounded)
{
    // The smart pointer keeps the old dictionary alive while the global points to another one.
    Zelk::SmartPtr<Zelk::TextDict> previous = Zelk::g_textDict;
    Zelk::g_textDict = new Zelk::TextDict; // the id stands in for its text
    Perk perk(nullptr);
    ASSERT_TRUE(LoadText(perk, "<perk id='p'><description>+$(VALUE_0) hp, $(VALUE_1) s, $(VALUE_2)</description>"
                               "<values><value>2.5</value><value>3.49</value></values></perk>"));
    // 2.5 rounds up to 3 and 3.49 down to 3. VALUE_2 has no third value to draw on, so its
    // placeholder stays in the text.
    EXPECT_EQ(perk.GetLocalizedDescription(), Zelk::WideString(U"+3 hp, 3 s, $(VALUE_2)"));
    EXPECT_EQ(perk.GetValue(1), 3.49f);
    EXPECT_EQ(perk.GetValue(5), 0.0f); // an index the data did not give
    Zelk::g_textDict = previous;
}

TEST(PerksDb, FindsTheFirstPerkOfAnIdAndReloadsWithoutDoubling)
{
    PerksDb db;
    // The second pass loads into the same database, so the counts of 2 and 3 hold only if a load
    // replaces the groups instead of adding to them.
    for (int load = 0; load < 2; ++load) {
        EXPECT_TRUE(LoadText(db, PERK_FILE));
        ASSERT_EQ(db.GetGroups().size(), 2u);
        EXPECT_EQ(db.CountPerks(), 3);
        Zelk::SmartPtr<Perk> twin = db.FindPerk("twin");
        ASSERT_TRUE(twin);
        // NINJA comes from the first group in file order; the twin in the second group is a
        // GEAR_BRYLLS.
        EXPECT_EQ(twin->GetType(), Perk::NINJA);
        EXPECT_EQ(twin->GetGroup(), db.GetGroups()[0].Get());
        // Ids are compared with case.
        EXPECT_FALSE(db.FindPerk("Twin"));
    }
}

TEST(PerksDb, CountsUnlockedPerksByGroupLevel)
{
    PerksDb db;
    EXPECT_TRUE(LoadText(db, "<perks><perkGroup minLevel='1'><perk id='a'/><perk id='b'/><perk id='c'/></perkGroup>"
                             "<perkGroup minLevel='5'><perk id='d'/><perk id='e'/></perkGroup>"
                             "<perkGroup minLevel='10'><perk id='f'/><perk id='g'/><perk id='h'/><perk id='i'/>"
                             "</perkGroup></perks>"));
    // The groups hold 3, 2 and 4 perks and open at 1, 5 and 10. The minimum itself is enough:
    // level 5 gives 3 + 2 = 5, while 4.9 gives only the first 3.
    struct Case {
        float level;
        int unlocked;
    } cases[] = {{5.0f, 5}, {4.9f, 3}, {10.0f, 9}, {0.0f, 0}};
    for (const Case& c : cases) EXPECT_EQ(db.CountUnlockedPerks(c.level), c.unlocked) << c.level;
    EXPECT_EQ(db.CountPerks(), 9);

    // A group without a minimum level opens at any level, and the load says so.
    PerksDb open;
    // A false result does not mean an empty database: the group is kept with a minimum of 0.
    EXPECT_FALSE(LoadText(open, "<perks><perkGroup><perk id='x'/></perkGroup></perks>"));
    EXPECT_EQ(open.GetGroups()[0]->GetMinLevel(), 0);
    EXPECT_EQ(open.CountUnlockedPerks(0.0f), 1);
}

TEST(PerksDb, HeldPerkKeepsItsGroupAcrossAReload)
{
    PerksDb db;
    ASSERT_TRUE(LoadText(db, PERK_FILE));
    Zelk::SmartPtr<Perk> owned = db.FindPerk("block");
    // The copy is made before the reload, so it too refers to the old group and has to keep it
    // alive.
    Perk copy(*owned);
    ASSERT_TRUE(LoadText(db, "<perks><perkGroup minLevel='7'><perk id='block'/></perkGroup></perks>"));
    ASSERT_NE(owned->GetGroup(), nullptr);
    EXPECT_EQ(owned->GetGroup()->GetMinLevel(), 1);
    ASSERT_NE(copy.GetGroup(), nullptr);
    EXPECT_EQ(copy.GetGroup()->GetMinLevel(), 1);
    // A new lookup gives the reloaded perk at level 7, while the two held ones above still report
    // 1. Code that holds a perk across a reload sees the old data until it looks it up again.
    EXPECT_EQ(db.FindPerk("block")->GetGroup()->GetMinLevel(), 7);
}

TEST(PerksDb, HostilePerksAreRefusedAndTheRestKept)
{
    PerksDb db;
    // Five of the seven perks are dropped: one without an id, two whose ids contain path
    // characters, one with a negative cost and one with an unknown currency. "also_ok" stands last
    // to show that reading goes on past them, though the load as a whole returns false.
    EXPECT_FALSE(LoadText(db, "<perks><perkGroup minLevel='1'>"
                              "<perk id='ok'><cost type='hard_currency' value='3'/></perk>"
                              "<perk><type>Block</type></perk>"
                              "<perk id='../owned'/>"
                              "<perk id='a/b'/>"
                              "<perk id='free'><cost type='soft_currency' value='-100'/></perk>"
                              "<perk id='gold'><cost type='gold' value='3'/></perk>"
                              "<perk id='also_ok'/>"
                              "</perkGroup></perks>"));
    EXPECT_EQ(db.CountPerks(), 2);
    EXPECT_TRUE(db.FindPerk("ok"));
    EXPECT_TRUE(db.FindPerk("also_ok"));
    EXPECT_FALSE(db.FindPerk("free"));
    EXPECT_FALSE(db.FindPerk("gold"));
}
