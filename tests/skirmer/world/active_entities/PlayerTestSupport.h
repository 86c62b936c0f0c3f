/*
 * Function-level statics hold the time and the recorded events, so the handler, the hero's clock
 * and the test body share them without pointers to the fixture. SetUp resets both, builds the
 * services before the world, then gives the hero fixed stats. Tests advance with Step and check
 * Events or Playing. TearDown dismantles the world before the services.
 */
#pragma once
// The hero of a reset world, drawn with the warrior of the built archive,
// over a fresh registry and progress manager, with a fake millisecond clock
// and the game events it sends recorded.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "CreatureTestSupport.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/io/EventHandlers.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/scene/SkeletonAnimDirected.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/active_entities/PlayerStates.h"
#include "zelk/base/Registry.h"

namespace PlayerTest {

using CreatureTest::Vec2;
using Skirmer::World::Player;

inline uint64_t& Now()
{
    static uint64_t now = 1000000;
    return now;
}

inline std::vector<std::pair<int, float>>& Events()
{
    static std::vector<std::pair<int, float>> events;
    return events;
}

// Every game event sent, as (type, value).
class EventLog : public Skirmer::Io::GameEventHandler {
public:
    EventLog() : GameEventHandler(true) {}
    bool OnEvent(const Skirmer::Io::GameEvent& e) override
    {
        Events().emplace_back(e.type, e.value);
        return false;
    }
};

class PlayerFixture : public CreatureTest::CreatureFixture {
protected:
    void SetUp() override
    {
        Now() = 1000000;
        Events().clear();
        // The dispatcher is created before the log that listens for its events; TearDown releases
        // the log first and then the dispatcher.
        new Skirmer::Io::GameEventDispatcher();
        m_events.reset(new EventLog());
        Player::SeedRandom(11);
        Skirmer::ApplicationSettings::SetGameScale(1.0f);
        Zelk::g_registry = new Zelk::Registry;
        new Skirmer::Io::ProgressManager();
        CreatureFixture::SetUp();
        m_hero = World()->GetPlayer();
        ASSERT_NE(m_hero, nullptr);
        // The lambda reads Now() at every call, so later changes to the time reach the hero
        // without setting the clock again.
        m_hero->SetClock([] { return Now(); });
        m_hero->SetPosition(Vec2(240, 160));
        m_hero->SetStat(Skirmer::World::Humanoid::CA_LIFE_MAX, 100);
        m_hero->SetStat(Skirmer::World::Humanoid::CA_LIFE, 100);
        m_hero->SetStat(Skirmer::World::Humanoid::CA_DAMAGE_MULTIPLIER, 1);
        m_hero->SetStat(Skirmer::World::Humanoid::CA_ARMOR_MULTIPLIER, 1);
        m_hero->SetStat(Skirmer::World::Humanoid::CA_BASE_DAMAGE, 10);
        m_hero->SetStat(Skirmer::World::Humanoid::CA_KNOCKBACK, 100);
        // Cleared a second time, so events sent while the world and the stats were set up don't
        // count in a test.
        Events().clear();
    }
    void TearDown() override
    {
        CreatureFixture::TearDown();
        Skirmer::Io::ProgressManager::DeleteInstance();
        Zelk::g_registry = nullptr;
        m_events.reset();
        Skirmer::Io::GameEventDispatcher::DeleteInstance();
    }

    // One frame of dt seconds on the hero, the clock moving with it.
    void Step(float dt = 0.05f)
    {
        // Adding 0.5 before the cast rounds to the nearest millisecond: 0.0166 s gives 17.1,
        // stored as 17. The clock moves first, so Update sees the frame's end time.
        Now() += static_cast<uint64_t>(dt * 1000 + 0.5f);
        m_hero->Update(dt);
    }

    bool Playing(const char* name) const
    {
        return m_hero->GetSkeleton()->GetCurrent()->GetCurrentHash() == Skirmer::Scene::SkeletonAnim::Hash(name);
    }

    // Taken from the world in SetUp and not deleted here.
    Player* m_hero = nullptr;
    std::unique_ptr<EventLog> m_events;
};

} // namespace PlayerTest
