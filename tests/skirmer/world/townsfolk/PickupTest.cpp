// Loot on the ground: hidden until dropped, the arming delay, collection by
// touch or pull, the off-screen expiry, the magnet's reach, the standard
// kinds' worth and texts, and the drop factory's bonuses.
#include <gtest/gtest.h>

#include <cmath>

#include "TownsfolkTestSupport.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/world/objects/active_entities/CollectiblePickup.h"
#include "skirmer/world/objects/active_entities/StandardPickup.h"
#include "zelk/base/Registry.h"

namespace {

using namespace TownsfolkTest;
using Skirmer::Io::GameEvent;
using Skirmer::World::DropItemFactory;
using Skirmer::Logic::LevelStats;
using Skirmer::Scene::RenderObject;
using Skirmer::World::Pickup;
using Skirmer::World::StandardPickup;

// Fixture for driving single pickups by hand: tests create one, drop it, set its culled flag and
// step its time with Run, then read the recorded events and the level statistics. Nothing moves
// unless a test calls Update.
class Pickups : public TownsfolkFixture {
protected:
    void SetUp() override
    {
        TownsfolkFixture::SetUp();
        // A fixed seed makes the random part of the pickups' behaviour the same on each run.
        Pickup::SeedRandom(3);
        LevelStats::Instance()->RegisterStatsId(1, "Coin");
        // The statistics id is "XP" while the pickup kind is "Xp"; the two spellings are not
        // interchangeable in these tests.
        LevelStats::Instance()->RegisterStatsId(1, "XP");
        LevelStats::Instance()->RegisterStatsId(1, "Gem");
    }

    // A pickup in the world, owned by it.
    StandardPickup* Coin(float value, bool magnetic, float bonus = 0)
    {
        // The constructor takes the bonus before the magnetic flag, the reverse of this helper's
        // parameters.
        StandardPickup* p = new StandardPickup(Vec2(0, 0), "Coin", value, bonus, magnetic);
        World()->AddEntity(p);
        return p;
    }
    static void Run(Pickup* p, float seconds, float dt = 1.0f / 30)
    {
        // The small tolerance stops rounding in the summed time from adding a frame: 0.2 seconds
        // at 30 frames a second gives 6 updates. The loop also ends once the pickup is disabled,
        // so long runs can be asked for without updating a removed one.
        for (float t = 0; t < seconds - 1e-4f && p->IsEnabled(); t += dt) p->Update(dt);
    }
    static bool Hidden(Pickup* p) { return (p->GetRenderObject()->m_flags & RenderObject::HIDDEN) != 0; }
    static void SetCulled(Pickup* p, bool culled)
    {
        uint32_t& f = p->GetRenderObject()->m_flags;
        // Only the culled bit changes; the hidden bit in the same word must survive, since tests
        // read it separately.
        f = culled ? (f | RenderObject::CULLED) : (f & ~static_cast<uint32_t>(RenderObject::CULLED));
    }
};

TEST_F(Pickups, InertUntilDropped)
{
    AddPlayer(Vec2(100, 100));
    StandardPickup* p = Coin(5, false);
    SetCulled(p, true);
    // Thirty seconds out of view would remove a dropped pickup, so surviving them shows that the
    // expiry clock waits for the drop.
    Run(p, 30);
    EXPECT_TRUE(p->IsEnabled());
    EXPECT_TRUE(Hidden(p));
    EXPECT_FALSE(p->IsArmed());
    EXPECT_FALSE(p->IsCollected());
    EXPECT_EQ(p->GetOffScreenTime(), 0);
}

// Follows one coin from creation to removal, with each wait chosen to fall just before or just
// after a time limit.
TEST_F(Pickups, ArmsAfterOneSecondAndIsCollectedOnce)
{
    TestPlayer* player = AddPlayer(Vec2(100, 100));
    StandardPickup* p = Coin(25, false, 5);
    // The worth is counted into the level as soon as the coin exists, before any drop: 25 plus a
    // bonus of 5.
    EXPECT_EQ(LevelStats::Instance()->GetCurrent(1, "Coin"), 30);
    p->Drop(Vec2(300, 200));
    EXPECT_FALSE(Hidden(p));
    EXPECT_EQ(p->m_position, Vec2(300, 200));

    Run(p, 0.9f);
    EXPECT_FALSE(p->IsArmed()); // a touch now would not be seen
    // Together with the 0.9 seconds above this makes 1.1, just past the arming delay.
    Run(p, 0.2f);
    ASSERT_TRUE(p->IsArmed());

    // A touch by anything but the player is ignored.
    Skirmer::Scene::CollisionObject stranger{Pellux::Scene::Sphere2(5)};
    p->GetCollisionObject()->Touch(&stranger);
    EXPECT_EQ(p->GetCollectTimer(), 0);

    p->GetCollisionObject()->Touch(player->m_body);
    // A touch does not collect at once; it starts a countdown of a quarter second.
    EXPECT_FLOAT_EQ(p->GetCollectTimer(), 0.25f);
    EXPECT_FALSE(p->IsArmed()); // no second collection can start
    player->Place(Vec2(900, 900)); // walking away does not cancel it
    // 0.2 seconds is short of the 0.25 countdown; the next 0.1 carries it over.
    Run(p, 0.2f);
    EXPECT_FALSE(p->IsCollected());
    Run(p, 0.1f);
    ASSERT_TRUE(p->IsCollected());
    p->GetCollisionObject()->Touch(player->m_body);
    // Both ways into collection, the touch and the direct call, must do nothing once the coin is
    // collected, or it would pay twice.
    p->ScheduleCollect();
    Run(p, 5);

    EXPECT_EQ(m_events->Count(GameEvent::COINS_PICKED), 1);
    EXPECT_FLOAT_EQ(m_events->events.front().value, 30);
    // Collecting takes the 30 back out of the count, so the number stands for what is still to be
    // picked up.
    EXPECT_EQ(LevelStats::Instance()->GetCurrent(1, "Coin"), 0);
    EXPECT_EQ(std::count(Sounds().begin(), Sounds().end(), "SFX_COMMON_PICKUP"), 1);
    EXPECT_FALSE(p->IsEnabled()); // removed when "disturb" ended
}

TEST_F(Pickups, OffScreenTimeAddsUpAcrossPeriods)
{
    // The periods out of view are summed: 15 and 6 make 21 and remove the pickup, while 15 and 4.5
    // make 19.5 and leave it. The second in view between them pauses the clock without resetting
    // it. The last case reaches 21 in one stretch.
    struct Case {
        float first, seen, second;
        bool removed;
    } cases[] = {{15, 1, 6, true}, {15, 1, 4.5f, false}, {21, 0, 0, true}};
    for (const Case& c : cases) {
        StandardPickup* p = Coin(1, false);
        p->Drop(Vec2(200, 200));
        SetCulled(p, true);
        Run(p, c.first);
        SetCulled(p, false);
        Run(p, c.seen);
        SetCulled(p, true);
        Run(p, c.second);
        EXPECT_EQ(!p->IsEnabled(), c.removed) << c.first << " + " << c.second;
    }
}

// A pickup something waits for (a tutorial step's star) lies out of view
// as long as it takes, and is still collected once.
TEST_F(Pickups, AKeptPickupNeverExpiresOutOfView)
{
    TestPlayer* player = AddPlayer(Vec2(100, 100));
    StandardPickup* p = Coin(1, false);
    p->SetExpires(false);
    p->Drop(Vec2(200, 200));
    SetCulled(p, true);
    Run(p, 3 * Pickup::OFF_SCREEN_LIMIT);
    ASSERT_TRUE(p->IsEnabled());
    // The time out of view is still measured; SetExpires(false) only stops it from removing the
    // pickup.
    EXPECT_GT(p->GetOffScreenTime(), Pickup::OFF_SCREEN_LIMIT);
    SetCulled(p, false);
    p->GetCollisionObject()->Touch(player->m_body);
    Run(p, 5);
    EXPECT_EQ(m_events->Count(GameEvent::COINS_PICKED), 1);
    EXPECT_FALSE(p->IsEnabled());
}

TEST_F(Pickups, CollectedPickupOffScreenStillEndsItsAnimation)
{
    StandardPickup* p = Coin(1, false);
    p->Drop(Vec2(200, 200));
    // Collection is started directly, without a touch and without waiting for the arming delay.
    p->ScheduleCollect();
    Run(p, 0.3f);
    ASSERT_TRUE(p->IsCollected());
    SetCulled(p, true);
    // Five seconds is well below the off-screen limit, so the removal must come from the animation
    // ending and not from expiry.
    Run(p, 5);
    EXPECT_FALSE(p->IsEnabled());
}

// The reach is a multiple of the pickup's own radius: none for a plain one, 5 times for a magnetic
// one, and 5 * 1.5 = 7.5 times with the 50 percent perk. It is settled at creation, so the order
// of the lines below matters.
TEST_F(Pickups, MagnetReachWithAndWithoutThePerk)
{
    StandardPickup* plain = Coin(1, false);
    // Created before the hero has the perk, this one must keep the factor 5 although it is
    // measured afterwards.
    StandardPickup* magnetic = Coin(1, true);
    // A hero with the magnet perk at 50 percent.
    AddPlayer(Vec2(900, 900))->AddPerk(new Skirmer::Logic::Perk(Skirmer::Logic::Perk::MAGNETIC, {50}));
    StandardPickup* boosted = Coin(1, true);
    // The plain pickup's area is not enlarged by a magnet, so its radius serves as the unit for
    // the other two.
    const float base = Pellux::Scene::Sphere2(*plain->GetCollisionObject()->GetLocalBoundingArea()).m_radius;
    ASSERT_GT(base, 1);
    EXPECT_EQ(plain->GetAttractionRadius(), 0);
    EXPECT_NEAR(magnetic->GetAttractionRadius(), 5 * base, 1e-3f);
    EXPECT_NEAR(boosted->GetAttractionRadius(), 7.5f * base, 1e-3f);
    // The collision area itself must have grown, since a touch on it is what starts the pull.
    EXPECT_NEAR(Pellux::Scene::Sphere2(*boosted->GetCollisionObject()->GetBoundingArea()).m_radius, 7.5f * base,
                1e-3f);
}

TEST_F(Pickups, MagneticPickupFliesToThePlayer)
{
    TestPlayer* player = AddPlayer(Vec2(400, 200));
    StandardPickup* p = Coin(3, true);
    p->Drop(Vec2(200, 200));
    // Waits for the hop to end, with a cap of 900 frames, or 30 seconds, so a body that never
    // settles fails the next check instead of hanging the test.
    for (int frame = 0; frame < 900 && !p->GetBody().IsAtRest(); ++frame) p->Update(1.0f / 30); // lands
    ASSERT_TRUE(p->GetBody().IsAtRest());
    EXPECT_NE(p->m_position, Vec2(200, 200)); // the hop carried it
    const float start = (player->m_position - p->m_position).Length();
    p->GetCollisionObject()->Touch(player->m_body);
    ASSERT_FALSE(p->IsArmed());
    // One frame is enough to show the direction of flight; the run below then lets it arrive and
    // be collected.
    p->Update(1.0f / 30);
    EXPECT_LT((player->m_position - p->m_position).Length(), start);
    Run(p, 2);
    EXPECT_TRUE(p->IsCollected());
    EXPECT_EQ(m_events->Count(GameEvent::COINS_PICKED), 1);
}

TEST_F(Pickups, ValueTextsAndEvents)
{
    struct Case {
        const char* kind;
        float value, bonus;
        const char* text;
        int event;
        const char* stats;
    } cases[] = {
        {"Coin", 25, 5, "+25+5", GameEvent::COINS_PICKED, "Coin"},
        {"Gem", 1, 0, "+1", GameEvent::GEMS_PICKED, "Gem"},
        {"Xp", 10, 0.4f, "+10", GameEvent::EXPERIENCE_PICKED, "XP"},
        {"Xp", 0.4f, 0, "+0", GameEvent::EXPERIENCE_PICKED, "XP"},
    };
    for (const Case& c : cases) {
        m_events->events.clear();
        StandardPickup* p = new StandardPickup(Vec2(0, 0), c.kind, c.value, c.bonus, false);
        World()->AddEntity(p);
        EXPECT_EQ(p->GetValueText(), c.text);
        // The cast drops the fraction. Each round must return the count to zero, because the two
        // "Xp" cases share one id.
        EXPECT_EQ(LevelStats::Instance()->GetCurrent(1, c.stats), static_cast<int>(c.value + c.bonus));
        p->Drop(Vec2(100, 100));
        p->ScheduleCollect();
        Run(p, 0.3f);
        ASSERT_EQ(m_events->events.size(), 1u) << c.kind;
        EXPECT_EQ(m_events->events[0].type, c.event);
        EXPECT_FLOAT_EQ(m_events->events[0].value, c.value + c.bonus);
        EXPECT_EQ(LevelStats::Instance()->GetCurrent(1, c.stats), 0);
    }
}

TEST_F(Pickups, RefusedDropsStayHidden)
{
    // A star drops only while the hero can gain experience: not at the
    // script's level cap, nor once his level has reached the due boss's,
    // and the boss's fall in the running level does not change that before
    // the map records the win.
    Zelk::g_registry = new Zelk::Registry();
    // The bare new is enough for Instance() to find the manager below. The registry is put in
    // place first and cleared last.
    new Skirmer::Io::ProgressManager();
    LevelStats* stats = LevelStats::Instance();
    stats->RegisterStatsId(LevelStats::CATEGORY_ENEMIES, "Boss");
    const struct {
        const char* what;
        float level;
        int bossLevel;
        bool bossFallen;
        bool drops;
    } cases[] = {
        {"below the due boss's level", 4, 5, false, true},
        {"at the level cap", LEVEL_CAP, 0, false, false},
        {"at the due boss's level", 5, 5, false, false},
        {"the boss fallen, the win not yet recorded", 5, 5, true, false},
    };
    TestPlayer* hero = AddPlayer(Vec2(900, 900));
    int lying = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hero->SetLevel(c.level);
        Skirmer::Io::ProgressManager::Instance()->SetBossFight(0, c.bossLevel, false);
        if (c.bossFallen) {
            // Counting the boss in and out again plays his appearance and fall in the running
            // level, while the map's own record stays unwon.
            stats->Change("Boss", 1);
            stats->Change("Boss", -1);
        }
        StandardPickup* xp = new StandardPickup(Vec2(0, 0), "Xp", 5, 0, true);
        World()->AddEntity(xp);
        xp->Drop(Vec2(100, 100));
        EXPECT_EQ(Hidden(xp), !c.drops);
        EXPECT_EQ(xp->IsDropped(), c.drops);
        // The assignment is part of the check: nothing is collected here, so the total must grow
        // by 5 each round, to 5, 10, 15 and 20.
        EXPECT_EQ(stats->GetCurrent(1, "XP"), lying += 5) << "dropped or not, still counted";
    }
    Skirmer::Io::ProgressManager::DeleteInstance();
    Zelk::g_registry = nullptr;

    // A quest item drops only while its quest wants more.
    Zelk::SmartPtr<Skirmer::Logic::Collectible> item(new Skirmer::Logic::Collectible());
    Zelk::SmartPtr<Skirmer::World::DropItem> drop = DropItemFactory::Instance()->SpawnCollectible(item);
    drop->Drop(Vec2(100, 100));
    EXPECT_FALSE(drop->GetPickup()->IsDropped());
    // The same drop is tried again after the quest is offered, so a refusal must not use it up.
    OfferCollectibleQuest("amulet", 3);
    drop->Drop(Vec2(100, 100));
    EXPECT_TRUE(drop->GetPickup()->IsDropped());
}

TEST_F(Pickups, FactoryBonusesAreFixedAtCreation)
{
    DropItemFactory* factory = DropItemFactory::Instance();
    // The cast is unchecked, so this may only be given drops whose pickup is a StandardPickup, as
    // those from SpawnPickups are here.
    auto bonusOf = [](const Zelk::SmartPtr<Skirmer::World::DropItem>& d) {
        return static_cast<StandardPickup*>(d->GetPickup())->GetBonus();
    };
    EXPECT_FLOAT_EQ(bonusOf(factory->SpawnPickups("Coin", 5)), 0);
    factory->AddBonus("Xp", 0.5f, "XpPotionBonus");
    factory->AddBonus("Xp", 0.1f, "FastLearnerPerkBonus");
    Zelk::SmartPtr<Skirmer::World::DropItem> early = factory->SpawnPickups("Xp", 10);
    // The named bonuses add up to 0.6 and are multiplied by the worth: 10 * 0.6 = 6.
    EXPECT_FLOAT_EQ(bonusOf(early), 6);
    EXPECT_FLOAT_EQ(bonusOf(factory->SpawnPickups("Coin", 10)), 0);
    // Setting a bonus again under the same name replaces it, so zero removes the potion's share
    // and leaves 0.1. The earlier drop keeps its 6.
    factory->AddBonus("Xp", 0, "XpPotionBonus");
    EXPECT_FLOAT_EQ(factory->GetBonus("Xp"), 0.1f);
    EXPECT_FLOAT_EQ(bonusOf(early), 6);
    EXPECT_TRUE(early->GetPickup()->IsEnabled());
    EXPECT_FALSE(early->GetPickup()->IsDropped());
    EXPECT_EQ(early->GetPickup()->GetKind(), "Pickup");
}

} // namespace
