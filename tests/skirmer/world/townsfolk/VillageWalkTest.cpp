// A scripted walk through the village of the built archive: the hero walks
// up to the captain and talks, taps the cloud, walks away, breaks a pot and
// walks over its coins until every one is collected. The townsfolk come from
// the level file through a small citizen creator; frames are fixed steps.
#include <gtest/gtest.h>

#include <cmath>

#include "TownsfolkTestSupport.h"
#include "skirmer/common/AnimConstants.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/world/factories/EntityFactory.h"
#include "skirmer/world/factories/ObjectFactory.h"
#include "skirmer/world/factories/SceneCreators.h"
#include "skirmer/world/objects/active_entities/StandardPickup.h"
#include "skirmer/world/objects/active_entities/StandingCitizen.h"
#include "skirmer/world/objects/active_entities/WalkingCitizen.h"
#include "skirmer/world/objects/static_entities/DestructibleEntity.h"
#include "zelk/base/Xml.h"

namespace {

using namespace TownsfolkTest;
using Skirmer::Io::GameEvent;
using Skirmer::World::Citizen;
using Skirmer::World::EntityFactory;
namespace Anim = Skirmer::AnimConstants;

const float DT = 1.0f / 30;

// Builds the townsfolk of a level by their data id, named by their kind.
class CitizenCreator : public EntityFactory::Creator {
public:
    bool Create(const Zelk::XmlIterator& element, Skirmer::World::WorldMap* world,
                const Skirmer::World::Transform& t, int) override
    {
        const char* id = element.Child("data").Child("id").GetText();
        const char* const* files[] = {Anim::GAME_CHARACTER_CITIZEN_CAPTAIN_FILES, Anim::GAME_CHARACTER_CITIZEN_HERBALIST_FILES,
                                      Anim::GAME_CHARACTER_CITIZEN_SMITH_FILES, Anim::GAME_CHARACTER_CITIZEN_TROLL_FILES,
                                      Anim::GAME_CHARACTER_CITIZEN_TRAINER_FILES};
        for (Citizen::Kind kind = 0; kind < Citizen::KIND_COUNT; ++kind) {
            if (!id || Citizen::GetKindName(kind) != std::string(id)) continue;
            Citizen* c;
            if (kind == Citizen::KIND_OLDHAG) {
                c = new Skirmer::World::WalkingCitizen(kind, t.m_position, 20, Anim::GAME_CHARACTER_CITIZEN_OLDHAG_FILES,
                                                       Skirmer::AtlasConstants::GAME_CHARACTER_OLDHAG_PATH);
            } else {
                c = new Skirmer::World::StandingCitizen(kind, t.m_position, 20, files[kind],
                                                        Skirmer::AtlasConstants::GAME_CHARACTER_CITIZEN_PATH);
            }
            if (!world->AddNamedEntity(id, c)) delete c;
            return true;
        }
        return false;
    }
};

class VillageWalk : public TownsfolkFixture {
protected:
    void SetUp() override
    {
        TownsfolkFixture::SetUp();
        Skirmer::World::RegisterSceneCreators();
        EntityFactory::Instance()->RegisterCreator("Citizen", new CitizenCreator());
        Skirmer::World::Pickup::SeedRandom(9);
        Skirmer::World::RewardEntity::SeedRandom(9);
    }
    void TearDown() override
    {
        EntityFactory::Instance()->UnregisterAll();
        Skirmer::World::ObjectFactory::Instance()->UnregisterAll();
        TownsfolkFixture::TearDown();
    }
    // Walks the hero towards the point for at most the frames, stopping
    // when done() answers true; the world runs every frame.
    template <class Done>
    int WalkTowards(TestPlayer* hero, const Vec2& point, int frames, Done done)
    {
        for (int frame = 0; frame < frames; ++frame) {
            if (done()) return frame;
            const Vec2 d = point - hero->m_position;
            const float length = d.Length();
            if (length > 2) hero->Walk(d * (120 / length), DT);
            // The camera follows the hero, as the play screen's does.
            Skirmer::Scene::Renderer::s_camera.SetPosition(hero->m_position);
            World()->Update(DT);
        }
        return frames;
    }
};

TEST_F(VillageWalk, TalkToTheCaptainAndCollectAPotsCoins)
{
    World()->Load("game/worlds/world_01/level_town.xml");
    ASSERT_EQ(World()->GetWorldSize(), Vec2(1024, 768));
    Citizen* captain = dynamic_cast<Citizen*>(World()->GetEntityByName("Captain"));
    ASSERT_TRUE(captain);
    ASSERT_TRUE(dynamic_cast<Citizen*>(World()->GetEntityByName("OldHag")));
    TestPlayer* hero = AddPlayer(Vec2(120, 384)); // the village's spawn point
    Skirmer::Logic::LevelStats::Instance()->RegisterStatsId(1, "Coin");

    // Up to the captain: the conversation starts before the hero reaches him.
    WalkTowards(hero, captain->m_position, 150, [&] { return m_events->Count(GameEvent::CITIZEN_TALKS) > 0; });
    ASSERT_EQ(m_events->Count(GameEvent::CITIZEN_TALKS), 1);
    EXPECT_EQ(m_events->events.back().text, "Captain");
    EXPECT_GT((captain->m_position - hero->m_position).Length(), 40);
    captain->GetCitizenMarker()->GetObserver()->OnMarkerTouched(Vec2(0, 0));
    EXPECT_EQ(m_events->Count(GameEvent::CITIZEN_VISITED), 1);

    // Away again: the conversation ends once.
    WalkTowards(hero, Vec2(150, 420), 90, [] { return false; });
    EXPECT_EQ(m_events->Count(GameEvent::CITIZEN_STOPS), 1);

    // A pot on the path: one blow, then the hero walks over the coins.
    auto* pot = new Skirmer::World::DestructibleEntity(Vec2(220, 430), 25, "game/effects/pot_2.anm",
                                                       "SFX_COMMON_BREAK_POT", 4, 4, 1, 3);
    World()->AddEntity(pot);
    const int coins = static_cast<int>(pot->GetDrops().size());
    ASSERT_EQ(coins, 4);
    const int worth = Skirmer::Logic::LevelStats::Instance()->GetCurrent(1, "Coin");
    WalkTowards(hero, pot->m_position, 90, [&] { return (pot->m_position - hero->m_position).Length() < 50; });
    pot->Hit();
    WalkTowards(hero, hero->m_position, 45, [] { return false; }); // the coins land and arm
    // Each frame the hero heads for the nearest coin still lying there.
    for (int frame = 0; frame < 600 && m_events->Count(GameEvent::COINS_PICKED) < coins; ++frame) {
        Vec2 target = hero->m_position;
        float best = 1e9f;
        for (Skirmer::World::ActiveEntity* e : World()->GetEntities()) {
            auto* coin = dynamic_cast<Skirmer::World::StandardPickup*>(e);
            if (!coin || !coin->IsDropped() || coin->IsCollected()) continue;
            const float d = (coin->m_position - hero->m_position).Length();
            if (d < best) best = d, target = coin->m_position;
        }
        WalkTowards(hero, target, 1, [] { return false; });
    }

    EXPECT_EQ(m_events->Count(GameEvent::COINS_PICKED), coins);
    float picked = 0;
    for (const LoggedEvent& e : m_events->events)
        if (e.type == GameEvent::COINS_PICKED) picked += e.value;
    EXPECT_FLOAT_EQ(picked, static_cast<float>(worth));
    EXPECT_EQ(Skirmer::Logic::LevelStats::Instance()->GetCurrent(1, "Coin"), 0);
    EXPECT_EQ(m_events->Count(GameEvent::REWARD_HIT), 1);
}

// The hero walks diagonally into each townsman of the village, a little off
// his centre, as a player cuts a corner: the townsman starts talking and
// stands solid, and the hero slides round him as round a wall's corner and
// gets past, never pushed back the way he came. Each step is the hero's
// own: the static structure (the houses' walls) first, then the movers.
TEST_F(VillageWalk, ADiagonalWalkIntoEachTownsmanGetsPast)
{
    World()->Load("game/worlds/world_01/level_town.xml");
    TestPlayer* hero = AddPlayer(Vec2(120, 384));
    struct Approach {
        const char* name;
        Vec2 direction; // a diagonal whose start and end are clear of the houses
    } approaches[] = {
        {"Captain", Vec2(1, -1)}, {"Herbalist", Vec2(1, -1)}, {"Smith", Vec2(1, -1)},
        {"Troll", Vec2(1, 1)},    {"Trainer", Vec2(1, 1)},    {"OldHag", Vec2(1, -1)},
    };
    for (const Approach& a : approaches) {
        SCOPED_TRACE(a.name);
        Citizen* citizen = dynamic_cast<Citizen*>(World()->GetEntityByName(a.name));
        ASSERT_TRUE(citizen);
        const Vec2 along = a.direction / a.direction.Length();
        const Vec2 across(-along.y, along.x);
        // 70 units before him, 6 off his centre line.
        const Vec2 start = citizen->m_position - along * 70 + across * 6;
        hero->Place(start);
        const int talks = m_events->Count(GameEvent::CITIZEN_TALKS);
        float covered = 0;
        for (int frame = 0; frame < 120 && covered < 140; ++frame) {
            const Vec2 wanted = along * 120;
            Vec2 allowed = Skirmer::World::ActiveEntity::MoveAndCollide(DT, wanted, hero->m_body, 3);
            allowed = Skirmer::World::ActiveEntity::MoveAndCollideDynamic(DT, allowed, hero->m_body, 3);
            EXPECT_GE(allowed.Dot(wanted), 0.0f) << "pushed back at frame " << frame;
            hero->SetVelocity(allowed);
            hero->Place(hero->m_position + allowed * DT);
            covered = (hero->m_position - start).Dot(along);
            Skirmer::Scene::Renderer::s_camera.SetPosition(hero->m_position);
            World()->Update(DT);
        }
        EXPECT_GT(m_events->Count(GameEvent::CITIZEN_TALKS), talks) << "he met the townsman";
        EXPECT_GE(covered, 140.0f) << "got past, at " << hero->m_position.x << " " << hero->m_position.y;
        // Away from him, so that the next townsman's talk starts afresh.
        hero->Place(Vec2(900, 400));
        for (int frame = 0; frame < 10; ++frame) World()->Update(DT);
    }
}

} // namespace
