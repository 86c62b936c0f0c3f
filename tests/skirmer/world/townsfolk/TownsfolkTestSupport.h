#pragma once
// The creature fixture with what the townsfolk, loot and props talk to: a
// game-event dispatcher whose events are logged, the sound manager's plays
// logged, fresh level books and drop services, and a player with a solid
// circle of radius 10 that walks by the movement routine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../active_entities/CreatureTestSupport.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/Services.h"
#include "skirmer/io/EventHandlers.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/logic/CollectibleManager.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/logic/Perk.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/world/factories/DropItemFactory.h"
#include "skirmer/world/objects/active_entities/CreatureLinks.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace TownsfolkTest {

typedef Pellux::Math::Vector2<float> Vec2;
using Skirmer::World::CreatureLinks;

inline std::vector<std::string>& Sounds()
{
    static std::vector<std::string> sounds;
    return sounds;
}

// The quest books and the hero as the tests set them.
struct FakeCreatureLinks : CreatureLinks {
    bool questOpen = false;
    Zelk::WideString questText;
    bool bossFight = false;
    int unlockedPerks = 0;

    bool CollectibleQuestOpen() override { return questOpen; }
    Zelk::WideString CollectibleQuestText() override { return questText; }
    int UnlockedPerks() override { return unlockedPerks; }
    bool BossFightAvailable() override { return bossFight; }
};

struct LoggedEvent {
    int type;
    float value;
    std::string text;
};

class EventLog : public Skirmer::Io::GameEventHandler {
public:
    EventLog() : GameEventHandler(true) {}
    bool OnEvent(const Skirmer::Io::GameEvent& e) override
    {
        events.push_back(LoggedEvent{e.type, e.value, e.text});
        return false;
    }
    int Count(int type) const
    {
        int n = 0;
        for (const LoggedEvent& e : events) n += e.type == type;
        return n;
    }
    std::vector<LoggedEvent> events;
};

class TestPlayer : public Skirmer::World::Player {
public:
    explicit TestPlayer(const Vec2& at) : Player(at)
    {
        m_body = new Skirmer::Scene::CollisionObject(Pellux::Scene::Sphere2(10));
        m_body->m_owner = this;
        m_body->FollowOwner(at);
    }
    ~TestPlayer() override { delete m_body; }
    Skirmer::Scene::CollisionObject* GetCollisionObject() override { return m_body; }
    // Places the player without touching anything.
    void Place(const Vec2& at)
    {
        m_position = at;
        m_body->FollowOwner(at);
    }
    // One step of dt at the velocity through the movers' routine, which
    // touches what lies ahead; returns the distance covered.
    float Walk(const Vec2& velocity, float dt)
    {
        const Vec2 allowed = MoveAndCollideDynamic(dt, velocity, m_body, 5);
        SetVelocity(allowed);
        Place(m_position + allowed * dt);
        return allowed.Length() * dt;
    }
    Skirmer::Scene::CollisionObject* m_body;
};

class TownsfolkFixture : public CreatureTest::CreatureFixture {
protected:
    void SetUp() override
    {
        CreatureFixture::SetUp();
        new Skirmer::Io::GameEventDispatcher();
        m_events.reset(new EventLog());
        Sounds().clear();
        m_links.reset(new FakeCreatureLinks());
        m_linksScope.reset(new Skirmer::Services::Scope<CreatureLinks>(*m_links));
        m_sounds.reset(new CreatureTest::SoundLog(Sounds()));
        m_savedScale = Skirmer::ApplicationSettings::s_gameScale;
        Skirmer::ApplicationSettings::SetGameScale(1.0f);
    }
    void TearDown() override
    {
        m_events.reset();
        m_sounds.reset();
        CreatureFixture::TearDown();
        Skirmer::Io::GameEventDispatcher::DeleteInstance();
        Skirmer::Logic::LevelStats::DeleteInstance();
        Skirmer::Logic::LevelEntities::DeleteInstance();
        Skirmer::World::DropItemFactory::DeleteInstance();
        Skirmer::Logic::CollectibleManager::DeleteInstance();
        m_linksScope.reset();
        m_links.reset();
        Skirmer::ApplicationSettings::SetGameScale(m_savedScale);
    }

    TestPlayer* AddPlayer(const Vec2& at)
    {
        TestPlayer* player = new TestPlayer(at);
        World()->AddEntity(player);
        return player;
    }

    std::unique_ptr<EventLog> m_events;
    std::unique_ptr<FakeCreatureLinks> m_links;
    std::unique_ptr<Skirmer::Services::Scope<CreatureLinks>> m_linksScope;
    std::unique_ptr<CreatureTest::SoundLog> m_sounds;
    float m_savedScale = 0;
};

} // namespace TownsfolkTest
