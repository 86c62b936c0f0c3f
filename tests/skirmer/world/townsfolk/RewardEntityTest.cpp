// Pots and chests: the prepared coins, the break with its books and event,
// the pot's wreck and removal out of view, the chest's sound and comment.
#include <gtest/gtest.h>

#include "TownsfolkTestSupport.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/world/objects/active_entities/StandardPickup.h"
#include "skirmer/world/objects/static_entities/Chest.h"
#include "skirmer/world/objects/static_entities/DestructibleEntity.h"

namespace {

using namespace TownsfolkTest;
using Skirmer::Io::GameEvent;
using Skirmer::Logic::LevelEntities;
using Skirmer::Logic::LevelStats;
using Skirmer::Scene::RenderObject;
using Skirmer::World::Chest;
using Skirmer::World::DestructibleEntity;
using Skirmer::World::RewardEntity;
using Skirmer::World::StandardPickup;

// The tests build pots and chests, strike them with Hit() and read the outcome from what the base
// fixture renews for each test: the event log, the sound log and the level's statistics.
class Rewards : public TownsfolkFixture {
protected:
    void SetUp() override
    {
        TownsfolkFixture::SetUp();
        // The prepared coins are drawn at random, so a fixed seed gives each run the same ones.
        RewardEntity::SeedRandom(11);
        // The base tear-down deletes the statistics, so the ids are registered again for each
        // test. Destructible and Chest share the number 2 and are told apart by name.
        LevelStats::Instance()->RegisterStatsId(1, "Coin");
        LevelStats::Instance()->RegisterStatsId(2, "Destructible");
        LevelStats::Instance()->RegisterStatsId(2, "Chest");
    }
    // The pot is handed to the world and the tests do not delete it. Equal bounds fix the number
    // of coins (3, 3 gives three); otherwise the maximum is left out, so the default 0 to 8 gives
    // 0 to 7 coins, each worth 1 or 2.
    DestructibleEntity* Pot(const Vec2& at, int countMin = 0, int countMax = 8)
    {
        DestructibleEntity* pot = new DestructibleEntity(at, 25, "game/effects/pot_1.anm", "SFX_COMMON_BREAK_POT",
                                                         countMin, countMax, 1, 3);
        World()->AddEntity(pot);
        return pot;
    }
    // Updates this one entity, not the world, and stops early once it is disabled. The tolerance
    // absorbs the rounding of the summed steps: 0.5 s at 1/30 s is 15 updates, and a sum just
    // under 0.5 must not add a sixteenth.
    static void Run(Skirmer::World::ActiveEntity* e, float seconds, float dt = 1.0f / 30)
    {
        for (float t = 0; t < seconds - 1e-4f && e->IsEnabled(); t += dt) e->Update(dt);
    }
    // Puts the entity in or out of view by hand; its other render flags keep their values.
    static void SetCulled(Skirmer::World::ActiveEntity* e, bool culled)
    {
        uint32_t& f = e->GetRenderObject()->m_flags;
        f = culled ? (f | RenderObject::CULLED) : (f & ~static_cast<uint32_t>(RenderObject::CULLED));
    }
};

// Counts are only held within their range, since an extreme may not come up in 40 draws, but the
// lowest and highest values must both appear: in the last case coins of 1 and of 2, none of 3.
TEST_F(Rewards, PreparedCoinsFollowTheBounds)
{
    struct Case {
        int countMin, countMax, valueMin, valueMax;
        int fewest, most, lowest, highest;
    } cases[] = {
        {6, 10, 25, 25, 6, 9, 25, 25},
        {0, 0, 1, 3, 0, 0, 0, 0},
        {0, 8, 1, 3, 0, 7, 1, 2},
    };
    for (const Case& c : cases) {
        // These start beyond the expected ranges so that the first result replaces them. Without
        // coins lowest stays 100 and highest -1, which is why the value checks are skipped when
        // most is 0.
        int fewest = 100, most = -1, lowest = 100, highest = -1;
        for (int i = 0; i < 40; ++i) {
            std::unique_ptr<RewardEntity> e(new DestructibleEntity(Vec2(100, 100), 25, "game/effects/pot_1.anm", "",
                                                                   c.countMin, c.countMax, c.valueMin, c.valueMax));
            const int n = static_cast<int>(e->GetDrops().size());
            fewest = std::min(fewest, n);
            most = std::max(most, n);
            for (const auto& d : e->GetDrops()) {
                const int v = static_cast<int>(static_cast<StandardPickup*>(d->GetPickup())->GetValue());
                lowest = std::min(lowest, v);
                highest = std::max(highest, v);
                EXPECT_FALSE(d->GetPickup()->IsDropped());
            }
        }
        EXPECT_GE(fewest, c.fewest);
        EXPECT_LE(most, c.most);
        if (c.most > 0) {
            EXPECT_EQ(lowest, c.lowest);
            EXPECT_EQ(highest, c.highest);
        }
    }
}

TEST_F(Rewards, BreakingAPotReleasesItsCoinsOnce)
{
    DestructibleEntity* pot = Pot(Vec2(200, 150), 3, 3);
    ASSERT_EQ(pot->GetDrops().size(), 3u);
    // Gathered before the blow, because the blow empties GetDrops() and the coins could not be
    // reached through the pot afterwards.
    std::vector<Skirmer::World::Pickup*> coins;
    for (const auto& d : pot->GetDrops()) coins.push_back(d->GetPickup());
    EXPECT_EQ(LevelStats::Instance()->GetCurrent(2, "Destructible"), 1);
    EXPECT_EQ(LevelEntities::Instance()->GetEntities("RewardEntity").size(), 1u);
    Pellux::Scene::Sphere2 area;
    ASSERT_TRUE(pot->GetHitArea(area));
    EXPECT_TRUE(pot->GetCollisionObject()->IsBlocking());

    pot->Hit();
    EXPECT_TRUE(pot->IsBroken());
    EXPECT_FALSE(pot->GetHitArea(area));
    EXPECT_FALSE(pot->GetCollisionObject()->IsBlocking()); // the shards can be walked over
    EXPECT_TRUE(pot->GetDrops().empty());
    for (Skirmer::World::Pickup* c : coins) {
        EXPECT_TRUE(c->IsDropped());
        EXPECT_EQ(c->m_position, Vec2(200, 150));
    }
    EXPECT_EQ(m_events->Count(GameEvent::REWARD_HIT), 1);
    EXPECT_EQ(m_events->events.back().text, "Destructible");
    // The break takes the pot off the current count, from 1 to 0, while the total still includes
    // it.
    EXPECT_EQ(LevelStats::Instance()->GetCurrent(2, "Destructible"), 0);
    EXPECT_EQ(LevelStats::Instance()->GetTotal(2, "Destructible"), 1);
    EXPECT_TRUE(LevelEntities::Instance()->GetEntities("RewardEntity").empty());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"SFX_COMMON_BREAK_POT"});

    // The "hit" animation ends, the wreck plays and stays.
    Run(pot, 3);
    EXPECT_TRUE(pot->IsWrecked());
    // The pot was not marked as culled, so the wreck stays although more than two seconds have
    // passed.
    EXPECT_TRUE(pot->IsEnabled());
}

// The cases lie on both sides of two seconds out of view. Time in view must not count: the second
// pot is updated for 0.5 + 1.9 = 2.4 seconds after its blow and still has to stay.
TEST_F(Rewards, OnlyBrokenPotsAreRemovedOutOfView)
{
    struct Case {
        bool broken;
        float offScreen;
        bool removed;
    } cases[] = {{true, 2.1f, true}, {true, 1.9f, false}, {false, 10, false}};
    for (const Case& c : cases) {
        DestructibleEntity* pot = Pot(Vec2(100, 100));
        if (c.broken) pot->Hit();
        Run(pot, 0.5f);
        SetCulled(pot, true);
        Run(pot, c.offScreen);
        EXPECT_EQ(!pot->IsEnabled(), c.removed) << c.broken << " " << c.offScreen;
    }
    // A whole pot out of view pauses, and idles again when seen.
    DestructibleEntity* pot = Pot(Vec2(100, 100));
    SetCulled(pot, true);
    Run(pot, 3);
    // Read only after three seconds out of view, so the pause need not be immediate; from here on
    // the progress may not move at all.
    const float paused = pot->GetBody()->GetProgress();
    Run(pot, 0.5f);
    EXPECT_EQ(pot->GetBody()->GetProgress(), paused);
    SetCulled(pot, false);
    Run(pot, 0.1f);
    EXPECT_NE(pot->GetBody()->GetProgress(), paused);
}

TEST_F(Rewards, ChestSoundIsChosenOnceAndTheChestStaysSolid)
{
    // The hero has to be in the world before the first blow, as he speaks the second of the two
    // sounds expected from it.
    TestPlayer* hero = AddPlayer(Vec2(200, 300));
    std::set<std::string> sounds;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        Chest::SeedRandom(seed);
        Chest* chest = new Chest(Vec2(300, 300));
        World()->AddEntity(chest);
        sounds.insert(chest->GetSoundId());
        const std::string chosen = chest->GetSoundId();
        // Another seed between the choice and the blow: a sound drawn again on opening could
        // differ from the chosen one.
        Chest::SeedRandom(seed + 100);
        Sounds().clear();
        chest->Hit();
        // The chest opens, then the hero says one of his chest lines on the
        // voice channel and, at his next update, talks.
        ASSERT_EQ(Sounds().size(), 2u);
        EXPECT_EQ(Sounds()[0], chosen);
        // rfind with position 0 matches only at the start, so this checks the prefix and leaves
        // open which line he says.
        EXPECT_EQ(Sounds()[1].rfind("voice:VO_PLAYER_CHEST_", 0), 0u) << Sounds()[1];
        hero->Update(0.025f);
        EXPECT_EQ(hero->GetCurrentStateId(), Skirmer::World::Player::STATE_TALK);
        EXPECT_TRUE(chest->GetCollisionObject()->IsBlocking());
        EXPECT_GE(chest->GetDrops().size(), 0u);
        Sounds().clear();
        chest->Hit(); // a second blow does nothing
        EXPECT_TRUE(Sounds().empty());
        // Back to idle for the next chest.
        hero->GetMachine().RequestChange(Skirmer::World::Player::STATE_IDLE);
        // The requested state takes effect in an update, so without this one he would still be
        // talking when the next chest opens.
        hero->Update(0.025f);
    }
    EXPECT_EQ(sounds, (std::set<std::string>{"SFX_COMMON_CHEST_OPEN_1", "SFX_COMMON_CHEST_OPEN_2"}));
    // Eight chests took sixteen blows, so the second blow on each sent no event.
    EXPECT_EQ(m_events->Count(GameEvent::REWARD_HIT), 8);

    // The picture is centred on the requested point.
    Chest centred(Vec2(500, 500));
    // This chest is a local that never joins the world; the middle of its box is compared with the
    // point given to the constructor.
    const Pellux::Scene::AABB2* box = centred.GetBody()->GetBoundingArea();
    EXPECT_NEAR((box->m_min.x + box->m_max.x) / 2, 500, 0.5f);
    EXPECT_NEAR((box->m_min.y + box->m_max.y) / 2, 500, 0.5f);
}

} // namespace
