#pragma once
// The creature fixture with what the townsfolk, loot and props talk to: a
// game-event dispatcher whose events are logged, the sound manager's plays
// logged, fresh level books and drop services, a creature script that caps
// the player's level at 10, the real quest books (empty until a test fills
// them), and a player with a solid circle of radius 10 that walks by the
// movement routine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../active_entities/CreatureTestSupport.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/Collectibles.h"
#include "skirmer/io/EventHandlers.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/CollectibleManager.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/logic/Perk.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/missions/MissionFactories.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/world/factories/DropItemFactory.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/base/Xml.h"
#include "zelk/vfs/CachedFile.h"

namespace TownsfolkTest {

typedef Pellux::Math::Vector2<float> Vec2;

// The fixture's creature script caps the player's level here.
const int LEVEL_CAP = 10;

inline std::vector<std::string>& Sounds()
{
    static std::vector<std::string> sounds;
    return sounds;
}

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
    // The level as the saved progress gives it to the hero.
    void SetLevel(float level) { Humanoid::SetCollectionItem(Skirmer::CI_LEVEL, level); }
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
        // Before the world, whose reset makes the hero that reads the cap.
        Skirmer::Logic::EntityParamsDb::Instance()->LoadText(
            "function GetMaxPlayerLevel() return " + std::to_string(LEVEL_CAP) + " end\n", "=townsfolk test");
        CreatureFixture::SetUp();
        new Skirmer::Io::GameEventDispatcher();
        m_events.reset(new EventLog());
        Sounds().clear();
        m_sounds.reset(new CreatureTest::SoundLog(Sounds()));
        m_savedScale = Skirmer::ApplicationSettings::s_gameScale;
        Skirmer::ApplicationSettings::SetGameScale(1.0f);
    }
    void TearDown() override
    {
        m_events.reset();
        m_sounds.reset();
        Skirmer::Logic::QuestManager::DeleteInstance();
        Skirmer::Logic::MissionSolver::DeleteInstance();
        Skirmer::Logic::CharacterDatabase::DeleteInstance();
        CreatureFixture::TearDown();
        Skirmer::Io::GameEventDispatcher::DeleteInstance();
        Skirmer::Logic::LevelStats::DeleteInstance();
        Skirmer::Logic::LevelEntities::DeleteInstance();
        Skirmer::World::DropItemFactory::DeleteInstance();
        Skirmer::Logic::CollectibleManager::DeleteInstance();
        Skirmer::ApplicationSettings::SetGameScale(m_savedScale);
    }

    TestPlayer* AddPlayer(const Vec2& at)
    {
        TestPlayer* player = new TestPlayer(at);
        World()->AddEntity(player);
        return player;
    }

    // The character database's perks, read from the text of a perk file.
    static void LoadPerks(const std::string& xml)
    {
        Zelk::SmartPtr<Zelk::File> file(new Zelk::CachedFile(xml.data(), static_cast<uint32_t>(xml.size()), true));
        Skirmer::Logic::CharacterDatabase::Instance()->LoadPerks(file.Get());
    }
    // The solver reads a collectible quest for count of the item, then the
    // quest manager offers it, as the old hag's collectibles screen has it
    // do when none runs.
    static void OfferCollectibleQuest(const std::string& item, int count)
    {
        Skirmer::Logic::Missions::RegisterKinds();
        const std::string missions =
            "<missions><mission id='cq_" + item + "' type='collectibleQuest'><info><briefing>b</briefing></info>"
            "<objectives><objective id='GetCollectible' count='" + std::to_string(count) +
            "'><info><briefing>Find them</briefing></info><collectible id='" + item + "'><name>IDS_" + item +
            "</name></collectible></objective></objectives></mission></missions>";
        Zelk::SmartPtr<Zelk::Xml> doc(Zelk::Xml::CreateFromString(missions));
        ASSERT_TRUE(doc);
        Zelk::XmlIterator root = Zelk::XmlIterator::Root(doc.Get());
        ASSERT_TRUE(Skirmer::Logic::MissionSolver::Instance()->LoadFromXml(root));
        Skirmer::Logic::QuestManager::Instance()->RefreshCollectibleQuests();
        ASSERT_TRUE(Skirmer::Logic::QuestManager::Instance()->GetCollectibleQuest());
    }

    std::unique_ptr<EventLog> m_events;
    std::unique_ptr<CreatureTest::SoundLog> m_sounds;
    float m_savedScale = 0;
};

} // namespace TownsfolkTest
