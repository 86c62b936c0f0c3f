// The missions' share of a frame: the solver's per-frame pass over 100
// running quests of three objectives each, alone and with 900 inactive
// missions beside them (Update/100/0 against Update/100/900: the inactive
// ones should cost only their flag test), and one enemy-killed event heard by
// the 300 listening objectives, which read and store their progress, against
// the same event sent to 300 handlers that do nothing (KillEvent against
// KillEventBaseline; per_handler, in seconds, for both).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "skirmer/logic/missions/MissionFactories.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "skirmer/io/EventHandlers.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "zelk/base/Registry.h"
#include "zelk/base/Xml.h"

namespace {

using Skirmer::Logic::MissionSolver;

const int LISTENERS = 300;

std::string Quest(int index, bool active)
{
    std::string id = (active ? "q" : "idle") + std::to_string(index);
    std::string objective = "<objective id='KillEnemy' type='Bear' count='1000000000'><info><summary>s</summary></info>"
                            "</objective>";
    return "<mission id='" + id + "' type='quest'><info><summary>s</summary></info><objectives>" + objective +
           objective + objective + "</objectives></mission>";
}

// A registry, a dispatcher and a solver holding the given missions.
struct World {
    World(int active, int inactive)
    {
        Zelk::g_registry = new Zelk::Registry;
        new Skirmer::Io::GameEventDispatcher();
        Skirmer::Logic::Missions::RegisterKinds();
        for (int i = 0; i < inactive; ++i) {
            std::string key = "/missions/idle" + std::to_string(i) + "/active";
            Zelk::g_registry->SetBool(key.c_str(), false);
        }
        std::string text = "<missions>";
        for (int i = 0; i < active; ++i) text += Quest(i, true);
        for (int i = 0; i < inactive; ++i) text += Quest(i, false);
        text += "</missions>";
        Zelk::SmartPtr<Zelk::Xml> xml(Zelk::Xml::CreateFromString(text));
        Zelk::XmlIterator root = Zelk::XmlIterator::Root(xml.Get());
        MissionSolver::Instance()->LoadFromXml(root);
    }
    ~World()
    {
        MissionSolver::DeleteInstance();
        Skirmer::Io::GameEventDispatcher::DeleteInstance();
        Zelk::g_registry = nullptr;
    }
};

void Update(benchmark::State& state)
{
    World world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) MissionSolver::Instance()->Update(0.025f);
}
BENCHMARK(Update)->Args({100, 0})->Args({100, 900});

void KillEvent(benchmark::State& state)
{
    World world(LISTENERS / 3, 0);
    for (auto _ : state) Skirmer::Io::GameEventDispatcher::SendEvent(Skirmer::Io::GameEvent::ENEMY_KILLED, 0.0f, "Bear");
    state.counters["per_handler"] =
        benchmark::Counter(LISTENERS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(KillEvent);

class Quiet : public Skirmer::Io::GameEventHandler {
public:
    Quiet() : GameEventHandler(true) {}
    bool OnEvent(const Skirmer::Io::GameEvent& event) override
    {
        benchmark::DoNotOptimize(event.type);
        return false;
    }
};

void KillEventBaseline(benchmark::State& state)
{
    World world(0, 0);
    std::vector<Quiet> handlers(LISTENERS);
    for (auto _ : state) Skirmer::Io::GameEventDispatcher::SendEvent(Skirmer::Io::GameEvent::ENEMY_KILLED, 0.0f, "Bear");
    state.counters["per_handler"] =
        benchmark::Counter(LISTENERS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(KillEventBaseline);

} // namespace

BENCHMARK_MAIN();
