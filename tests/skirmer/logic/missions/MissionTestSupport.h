#pragma once
// A fresh registry and game-event dispatcher with the mission kinds
// registered, a log of every game event, and missions read from XML text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameStorage.h"
#include "skirmer/common/Services.h"
#include "skirmer/io/EventHandlers.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/logic/CollectibleManager.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/logic/missions/Mission.h"
#include "skirmer/logic/missions/MissionFactories.h"
#include "skirmer/logic/missions/MissionLinks.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "zelk/base/Registry.h"
#include "zelk/base/Xml.h"

namespace MissionTest {

using Skirmer::Io::GameEvent;
using Skirmer::Io::GameEventDispatcher;
using Skirmer::Logic::Mission;
using Skirmer::Logic::MissionSolver;
typedef Zelk::SmartPtr<Mission> MissionPtr;

struct DispatcherScope {
    DispatcherScope() { new GameEventDispatcher(); }
    ~DispatcherScope() { GameEventDispatcher::DeleteInstance(); }
};

// Every game event as "type value text".
class EventLog : public Skirmer::Io::GameEventHandler {
public:
    EventLog() : GameEventHandler(true) {}
    bool OnEvent(const GameEvent& event) override
    {
        char value[32];
        snprintf(value, sizeof value, "%g", static_cast<double>(event.value));
        lines.push_back(std::to_string(event.type) + " " + value + (event.text.empty() ? "" : " " + event.text));
        return true;
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }
    std::vector<std::string> lines;
};

// The objectives' links as a test sets them: each answer a plain function,
// the interface's own answer while it is null.
struct FakeMissionLinks : Skirmer::Logic::Missions::MissionLinks {
    typedef Skirmer::Logic::Missions::MissionLinks Base;
    bool (*hasPlayer)() = nullptr;
    int (*playerLevel)() = nullptr;
    bool (*bossFightAvailable)() = nullptr;
    int (*ownedPerks)() = nullptr;

    bool HasPlayer() override { return hasPlayer ? hasPlayer() : Base::HasPlayer(); }
    int PlayerLevel() override { return playerLevel ? playerLevel() : Base::PlayerLevel(); }
    bool BossFightAvailable() override { return bossFightAvailable ? bossFightAvailable() : Base::BossFightAvailable(); }
    int OwnedPerks() override { return ownedPerks ? ownedPerks() : Base::OwnedPerks(); }
};

class MissionFixture : public ::testing::Test {
protected:
    MissionFixture() { Skirmer::Logic::Missions::RegisterKinds(); }
    ~MissionFixture() override
    {
        m_held.clear();
        MissionSolver::DeleteInstance();
        Skirmer::Logic::CollectibleManager::DeleteInstance();
        Skirmer::Logic::LevelStats::DeleteInstance();
        Skirmer::Logic::EntityParamsDb::DeleteInstance();
    }

    // One mission read from its element, as the solver reads it.
    MissionPtr Load(const std::string& xml, bool* result = nullptr)
    {
        MissionPtr mission(new Mission("/missions"));
        Zelk::SmartPtr<Zelk::Xml> doc(Zelk::Xml::CreateFromString(xml));
        EXPECT_TRUE(doc) << xml;
        if (!doc) return mission;
        Zelk::XmlIterator root = Zelk::XmlIterator::Root(doc.Get());
        bool ok = mission->LoadFromXml(root);
        if (result) *result = ok;
        m_held.push_back(mission);
        return mission;
    }
    // A file's missions through the solver.
    bool LoadSolver(const std::string& xml)
    {
        Zelk::SmartPtr<Zelk::Xml> doc(Zelk::Xml::CreateFromString(xml));
        if (!doc) return false;
        Zelk::XmlIterator root = Zelk::XmlIterator::Root(doc.Get());
        return MissionSolver::Instance()->LoadFromXml(root);
    }
    static void Send(int type, float value = 0.0f, const std::string& text = std::string())
    {
        GameEventDispatcher::SendEvent(type, value, text);
    }
    Zelk::Registry& Registry() { return *Zelk::g_registry; }
    // The running level's statistics as a level would leave them: the id
    // registered in the category, total things of it come and current
    // still there.
    static void LevelStat(int category, const std::string& id, int total, int current)
    {
        Skirmer::Logic::LevelStats& stats = *Skirmer::Logic::LevelStats::Instance();
        stats.RegisterStatsId(category, id);
        stats.Change(id, total);
        stats.Change(id, current - total);
    }
    // The creature script as the game runs it, with the test's own text.
    static void CreatureScript(const std::string& text)
    {
        Skirmer::Logic::EntityParamsDb::Instance()->LoadText(text, "=mission test");
    }
    float FloatKey(const std::string& path, float absent = -1.0f)
    {
        float value = absent;
        Registry().GetFloat(path.c_str(), &value);
        return value;
    }
    // The ids of one solver map, in its listing order.
    static std::string Ids(int map)
    {
        std::vector<MissionPtr> missions;
        MissionSolver::Instance()->GetMissions(map, missions);
        std::string ids;
        for (const MissionPtr& m : missions) ids += (ids.empty() ? "" : " ") + m->GetId();
        return ids;
    }

    SkirmerTest::GameStorage m_storage;
    DispatcherScope m_dispatcher;
    EventLog m_events;
    std::vector<MissionPtr> m_held;

    FakeMissionLinks m_links;
    Skirmer::Services::Scope<Skirmer::Logic::Missions::MissionLinks> m_linksScope{m_links};
};

// "<objective id='Kind' ... ><info><summary>s</summary></info></objective>"
inline std::string Objective(const std::string& attributes, const std::string& inner = std::string())
{
    return "<objective " + attributes + "><info><summary>s</summary></info>" + inner + "</objective>";
}

inline std::string MissionXml(const std::string& attributes, const std::string& objectives,
                              const std::string& awards = std::string())
{
    return "<mission " + attributes + "><info><briefing>b</briefing></info><objectives>" + objectives +
           "</objectives><awards>" + awards + "</awards></mission>";
}

} // namespace MissionTest
