// Quest items: reading a collectible and its drop rates, the register of
// wanted items, and the seeded roll a creature makes for each of them.
#include <gtest/gtest.h>

#include "../world/townsfolk/TownsfolkTestSupport.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/logic/Collectible.h"
#include "skirmer/logic/CollectibleManager.h"
#include "skirmer/world/factories/DropItemFactory.h"
#include "skirmer/world/objects/active_entities/CollectiblePickup.h"
#include "zelk/base/TextDict.h"
#include "zelk/base/Xml.h"

namespace {

using namespace TownsfolkTest;
using Skirmer::Logic::Collectible;
using Skirmer::Logic::CollectibleManager;

// Parses collectibles from inline XML, registers them with the manager and follows them from a
// creature's roll to the pickup and the event it sends. This helper builds a record from a string
// and optionally reports whether loading succeeded; the record is returned even on failure.
// Calling it twice with the same text gives two separate objects with one id, which the tests use
// to show that the manager compares ids and not pointers. The manager tests share a fixture, and
// an item must be registered before a roll can yield it.
Zelk::SmartPtr<Collectible> Load(const char* xml, bool* result = nullptr)
{
    Zelk::SmartPtr<Zelk::Xml> document(Zelk::Xml::CreateFromString(xml));
    Zelk::XmlIterator root = Zelk::XmlIterator::Root(document.Get());
    Zelk::SmartPtr<Collectible> c(new Collectible());
    const bool ok = c->LoadFromXml(root);
    if (result) *result = ok;
    return c;
}

// The children of dropRates have different tag names, and all four must be read. Rat appears twice
// with different rates, and the last record has no enemyId.
const char* const FEATHER = "<collectible id='feather'><name>IDS_FEATHER</name>"
                            "<animation>game/items/coin.anm</animation><dropRates>"
                            "<rate enemyId='Bear' rate='0.25'/><any enemyId='Rat' rate='1.0'/>"
                            "<rate enemyId='Rat' rate='0'/><broken rate='0.5'/></dropRates></collectible>";

TEST(CollectibleRecord, ReadsItsFields)
{
    bool ok = false;
    Zelk::SmartPtr<Collectible> c = Load(FEATHER, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(c->GetId(), "feather");
    EXPECT_EQ(c->GetAnimation(), "game/items/coin.anm");
    EXPECT_EQ(c->GetDropRateCount(), 4u); // a record without an enemy stays
    EXPECT_FLOAT_EQ(c->GetDropRate("Bear"), 0.25f);
    EXPECT_FLOAT_EQ(c->GetDropRate("Rat"), 1.0f); // the first record counts
    EXPECT_FLOAT_EQ(c->GetDropRate("Snot"), 0.0f);
    // The record without an enemy is found under the empty name.
    EXPECT_FLOAT_EQ(c->GetDropRate(""), 0.5f);

    // A record needs an id and at least one of name and animation; the last case shows that drop
    // rates may be absent.
    struct Case {
        const char* xml;
        bool ok;
    } cases[] = {
        {"<collectible id='x'><dropRates/></collectible>", false},      // neither name nor animation
        {"<collectible><name>IDS_X</name></collectible>", false},        // no id
        {"<collectible id='x'><animation>a.anm</animation></collectible>", true},
    };
    for (const Case& k : cases) {
        Load(k.xml, &ok);
        EXPECT_EQ(ok, k.ok) << k.xml;
    }
    // An iterator that points at no element counts as success, not as a failed load.
    Zelk::XmlIterator missing;
    EXPECT_TRUE(Collectible().LoadFromXml(missing));

    // A name missing from the locale shows as its id.
    Zelk::g_textDict = new Zelk::TextDict();
    EXPECT_EQ(c->GetLocalizedName(), Zelk::WideString(U"IDS_FEATHER"));
    // Cleared again because the dictionary is global and would otherwise stay set for later tests.
    Zelk::g_textDict = nullptr;
}

class CollectibleRolls : public TownsfolkFixture {};

TEST_F(CollectibleRolls, RegisterAndRoll)
{
    CollectibleManager* manager = CollectibleManager::Instance();
    Zelk::SmartPtr<Collectible> feather = Load(FEATHER);
    CollectibleManager::CollectibleList drops;
    manager->RollCollectibleDrop("Rat", drops);
    EXPECT_TRUE(drops.empty());

    EXPECT_TRUE(manager->AddCollectible(feather));
    // A different object with the same id is refused, so the register stays at one entry.
    EXPECT_FALSE(manager->AddCollectible(Load(FEATHER)));
    EXPECT_EQ(manager->GetCollectibles().size(), 1u);

    // A fixed seed makes the 200 rolls repeatable, so the bounds on the bear count cannot fail by
    // chance from run to run.
    CollectibleManager::SeedRandom(21);
    int rats = 0, bears = 0, snots = 0;
    for (int i = 0; i < 200; ++i) {
        CollectibleManager::CollectibleList d;
        manager->RollCollectibleDrop("Rat", d);
        rats += static_cast<int>(d.size());
        // Emptied between creatures so that each size counts a single roll.
        d.clear();
        manager->RollCollectibleDrop("Bear", d);
        bears += static_cast<int>(d.size());
        d.clear();
        manager->RollCollectibleDrop("Snot", d);
        snots += static_cast<int>(d.size());
    }
    EXPECT_EQ(rats, 200);
    EXPECT_EQ(snots, 0);
    // A rate of 0.25 over 200 rolls gives 50 on average; the bounds leave wide room around that,
    // while rates 1 and 0 must hit 200 and 0 exactly.
    EXPECT_GT(bears, 25);
    EXPECT_LT(bears, 80);

    // Two items roll independently: a rat carries both.
    Zelk::SmartPtr<Collectible> tooth = Load("<collectible id='tooth'><name>IDS_TOOTH</name>"
                                             "<dropRates><r enemyId='Rat' rate='1'/></dropRates></collectible>");
    EXPECT_TRUE(manager->AddCollectible(tooth));
    manager->RollCollectibleDrop("Rat", drops);
    ASSERT_EQ(drops.size(), 2u);
    // The drops come in the order of registration, feather first, so index 1 is the tooth.
    EXPECT_EQ(drops[1]->GetId(), "tooth");
    // A won item becomes a hidden pickup of that item.
    Zelk::SmartPtr<Skirmer::World::DropItem> drop =
        Skirmer::World::DropItemFactory::Instance()->SpawnCollectible(drops[1]);
    // The cast is unchecked and relies on SpawnCollectible having made the drop.
    auto* pickup = static_cast<Skirmer::World::CollectiblePickup*>(drop->GetPickup());
    EXPECT_EQ(pickup->GetCollectible()->GetId(), "tooth");
    EXPECT_FALSE(pickup->IsDropped());

    // A freshly loaded copy removes the registered feather, so removal also goes by id.
    manager->RemoveCollectible(Load(FEATHER));
    ASSERT_EQ(manager->GetCollectibles().size(), 1u);
    EXPECT_EQ(manager->GetCollectibles()[0]->GetId(), "tooth");
    manager->RemoveCollectible(feather); // no longer there: nothing
    EXPECT_EQ(manager->GetCollectibles().size(), 1u);
}

TEST_F(CollectibleRolls, CollectingSendsTheItemId)
{
    OfferCollectibleQuest("feather", 5);
    Zelk::SmartPtr<Collectible> feather = Load(FEATHER);
    Zelk::SmartPtr<Skirmer::World::DropItem> drop =
        Skirmer::World::DropItemFactory::Instance()->SpawnCollectible(feather);
    drop->Drop(Vec2(200, 200));
    drop->GetPickup()->ScheduleCollect();
    // Steps at most 30 frames of 1/30 s, about one second, and stops once collected; a pickup that
    // never finishes fails the checks below instead of hanging the test.
    for (int i = 0; i < 30 && !drop->GetPickup()->IsCollected(); ++i) drop->GetPickup()->Update(1.0f / 30);
    ASSERT_EQ(m_events->events.size(), 1u);
    EXPECT_EQ(m_events->events[0].type, Skirmer::Io::GameEvent::COLLECTIBLE_PICKED);
    EXPECT_EQ(m_events->events[0].text, "feather");
    EXPECT_FLOAT_EQ(m_events->events[0].value, 1);
}

} // namespace
