// Awards against a test registry (currencies, experience, level, the
// multiplier) and the event awards, and the two kind factories.
#include <memory>

#include "MissionTestSupport.h"
#include "skirmer/logic/missions/Awards.h"

using namespace MissionTest;
using Skirmer::Logic::Missions::Awards::Inventory;

namespace {

// Builds awards from XML through the factory, gives them, and reads the effect back from float
// keys in the registry or from recorded event lines. Inventory awards take the registry path and
// add an amount to one of five collectible items; the event awards post a line per Give instead.
// The order is load, then an optional multiplier, then Give. The factories are shared through
// Instance(), so a test that changes registrations puts them back.
class AwardsTest : public MissionFixture {
protected:
    // One award read from its element.
    std::unique_ptr<Mission::Award> Award(const std::string& xml, bool* result = nullptr)
    {
        Zelk::SmartPtr<Zelk::Xml> doc(Zelk::Xml::CreateFromString(xml));
        Zelk::XmlIterator root = Zelk::XmlIterator::Root(doc.Get());
        std::unique_ptr<Mission::Award> award(
            Skirmer::Logic::Missions::Awards::Factory::Instance()->Create(root.GetAttribute("id")));
        if (award) {
            // The result is written only when the factory knew the id; otherwise the caller's
            // variable keeps its old value and the returned pointer is null.
            bool ok = award->LoadFromXml(root);
            if (result) *result = ok;
        }
        return award;
    }
};

TEST_F(AwardsTest, InventoryAddsToItsCollectionItem)
{
    // The type picks the item number and is case sensitive: Coins is item 2, but coins leaves all
    // five keys alone though the summary still says +5. Values may be hexadecimal, so 0x10 gives 1
    // + 16 = 17; text that is no number and a missing value both read as 0.
    struct Case {
        const char* xml;
        const char* key; // null: nothing may be written
        float before;
        float after;
        const char* summary;
    } cases[] = {
        {"<award id='Inventory' value='30' type='Gems'/>", "/progress/inventory/collectible/3", 12.5f, 42.5f, "+30"},
        {"<award id='Inventory' value='50' type='Coins'/>", "/progress/inventory/collectible/2", 100, 150, "+50"},
        {"<award id='Inventory' value='0x10' type='Xp'/>", "/progress/inventory/collectible/0", 1, 17, "+16"},
        {"<award id='Inventory' value='1' type='Level'/>", "/progress/inventory/collectible/4", 7, 8, "+1"},
        {"<award id='Inventory' value='2' type='Energy'/>", "/progress/inventory/collectible/1", 99, 101, "+2"},
        {"<award id='Inventory' value='-5' type='Coins'/>", "/progress/inventory/collectible/2", 10, 5, "+-5"},
        {"<award id='Inventory' value='5' type='coins'/>", nullptr, 0, 0, "+5"},
        {"<award id='Inventory' value='five' type='Coins'/>", nullptr, 0, 0, "+0"},
        {"<award id='Inventory' type='Coins'/>", nullptr, 0, 0, "+0"},
        {"<award id='Inventory' value='5'/>", nullptr, 0, 0, "+5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        for (int item = 0; item < 5; ++item) {
            std::string key = "/progress/inventory/collectible/" + std::to_string(item);
            Registry().SetFloat(key.c_str(), -99.0f);
        }
        // Has to follow the -99 fill, which covers this key too. The other four keep the marker,
        // so an amount added to the wrong item shows up below.
        if (c.key) Registry().SetFloat(c.key, c.before);
        std::unique_ptr<Mission::Award> award = Award(c.xml);
        ASSERT_TRUE(award);
        EXPECT_EQ(Zelk::WideString(Zelk::NarrowString(c.summary)), award->GetSummary());
        award->Give();
        for (int item = 0; item < 5; ++item) {
            std::string key = "/progress/inventory/collectible/" + std::to_string(item);
            if (c.key && key == c.key) continue;
            EXPECT_EQ(-99.0f, FloatKey(key)) << key;
        }
        if (c.key) {
            EXPECT_EQ(c.after, FloatKey(c.key));
        }
    }
}

TEST_F(AwardsTest, InventoryCreatesAnAbsentKey)
{
    // An absent key counts as 0, not as the -1 FloatKey reports for it, so the first Give leaves
    // 30 and the second 60.
    std::unique_ptr<Mission::Award> award = Award("<award id='Inventory' value='30' type='Gems'/>");
    award->Give();
    EXPECT_EQ(30.0f, FloatKey("/progress/inventory/collectible/3"));
    award->Give();
    EXPECT_EQ(60.0f, FloatKey("/progress/inventory/collectible/3"));
}

TEST_F(AwardsTest, MultipliersScaleTheWrittenValueAfresh)
{
    // The product is rounded to the nearest integer, these halves going up: 15 x 1.5 = 22.5 gives
    // 23. 10 x 1e30 does not fit an int and gives 0.
    struct Case {
        int value;
        float multiplier;
        int amount;
    } cases[] = {{15, 1.5f, 23}, {15, 1.0f, 15}, {15, 0.1f, 2}, {25, 2.0f, 50}, {25, 0.0f, 0}, {10, 1e30f, 0}};
    for (const Case& c : cases) {
        std::unique_ptr<Mission::Award> award =
            Award("<award id='Inventory' value='" + std::to_string(c.value) + "' type='Coins'/>");
        // The 3 must leave no trace: the later multiplier applies to the loaded value, so 15
        // becomes 23 and not 45 x 1.5.
        award->SetMultiplier(3.0f);
        award->SetMultiplier(c.multiplier);
        auto* inventory = static_cast<Inventory*>(award.get());
        EXPECT_EQ(c.amount, inventory->GetAmount()) << c.value << " x " << c.multiplier;
    }
    std::unique_ptr<Mission::Award> award = Award("<award id='Inventory' value='25' type='Coins'/>");
    award->SetMultiplier(2.0f);
    EXPECT_EQ(Zelk::WideString(U"+50"), award->GetSummary());
    award->Give();
    EXPECT_EQ(50.0f, FloatKey("/progress/inventory/collectible/2"));
}

TEST_F(AwardsTest, LoadResultIsTheTextsAlone)
{
    // Starts true so that the false below must come from the load. The first award lacks only its
    // info texts; the second has a summary but neither value nor type, and still reports true.
    bool result = true;
    Award("<award id='Inventory' value='30' type='Gems'/>", &result);
    EXPECT_FALSE(result);
    Award("<award id='Inventory'><info><summary>s</summary></info></award>", &result);
    EXPECT_TRUE(result);
}

TEST_F(AwardsTest, EventAwardsPostOncePerGiveAndIgnoreMultipliers)
{
    struct Case {
        const char* id;
        const char* line;
    } cases[] = {
        {"PlayerLevelUp", "19 0"},
        {"TutorialStageComplete", "10 0"},
        {"TutorialComplete", "11 0"},
        {"LevelEnd", "3 1"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Mission::Award> award =
            Award(std::string("<award id='") + c.id + "'><info><icon>x</icon></info></award>");
        ASSERT_TRUE(award) << c.id;
        award->SetMultiplier(4.0f);
        award->Give();
        award->Give();
        // Take also empties the recorder, so a kind finds just its own two lines here.
        EXPECT_EQ((std::vector<std::string>{c.line, c.line}), m_events.Take()) << c.id;
        EXPECT_EQ(Zelk::WideString(U""), award->GetSummary());
    }
}

Mission::Award* MakeLevelEnd() { return new Skirmer::Logic::Missions::Awards::LevelEnd(); }
Mission::Award* MakeTutorial() { return new Skirmer::Logic::Missions::Awards::TutorialComplete(); }

TEST_F(AwardsTest, FactoriesKeepTheFirstRegistration)
{
    auto* awards = Skirmer::Logic::Missions::Awards::Factory::Instance();
    awards->Register("Custom", &MakeLevelEnd);
    // Ignored because the name is taken: the award made below posts LevelEnd's 3 1, not the 11 0
    // of TutorialComplete.
    awards->Register("Custom", &MakeTutorial);
    std::unique_ptr<Mission::Award> award(awards->Create("Custom"));
    award->Give();
    EXPECT_EQ((std::vector<std::string>{"3 1"}), m_events.Take());
    awards->Unregister("Custom");
    awards->Unregister("Custom");
    EXPECT_EQ(nullptr, awards->Create("Custom"));
    EXPECT_EQ(nullptr, Skirmer::Logic::Missions::Objectives::Factory::Instance()->Create("Custom"));

    // The loading screen's take-back leaves the other objective kinds.
    Skirmer::Logic::Missions::UnregisterKinds();
    auto* objectives = Skirmer::Logic::Missions::Objectives::Factory::Instance();
    EXPECT_FALSE(objectives->IsRegistered("KillEnemy"));
    EXPECT_FALSE(awards->IsRegistered("Inventory"));
    EXPECT_TRUE(objectives->IsRegistered("SendGift"));
    // Puts the removed kinds back, since the factories are shared beyond this test.
    Skirmer::Logic::Missions::RegisterKinds();
    EXPECT_TRUE(objectives->IsRegistered("KillEnemy"));
}

} // namespace
