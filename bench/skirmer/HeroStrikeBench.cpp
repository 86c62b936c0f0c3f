// One frame of the hero's swing among 200 creatures: the hero's update in
// its attack state, whose strike finds everything the sweep overlaps and
// hurts the creatures inside (`HeroStrike`), beside the least a strike
// needs: the same sweep's area query and an overlap test per shape found
// (`SweepQueryOnly`). Compare their items_per_second (strikes a second).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "anime_studio/AnimeBridge.h"
#include "anime_studio/AtlasMgr.h"
#include "pellux/scene/OBB2.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/scene/AnimeStudioApi.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/BoidsHumanoid.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/base/AssetDict.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/posix/PosixFile.h"

namespace {

typedef Pellux::Math::Vector2<float> Vec2;
using namespace Skirmer::World;

const int CREATURES = 200;
const float SIDE = 600;

// A creature that stays hittable: its life is restored after every blow.
class Dummy : public BoidsHumanoid {
public:
    explicit Dummy(const Vec2& at) : BoidsHumanoid(at, nullptr, nullptr, 0, 10, nullptr, nullptr)
    {
        GetCollisionObject()->m_owner = this;
        SetStat(CA_LIFE_MAX, 1e9f);
        SetStat(CA_LIFE, 1e9f);
        SetStat(CA_ARMOR_MULTIPLIER, 1);
    }
    bool GetBodyArea(Pellux::Scene::OBB2& area) override
    {
        area = Pellux::Scene::OBB2(m_position, Vec2(10, 14), Vec2(1, 0), Vec2(0, 1));
        return true;
    }
    void Update(float) override {}
};

struct Arena {
    Arena()
    {
        Zelk::SmartPtr<Zelk::PosixFile> archive(new Zelk::PosixFile);
        archive->OpenRead(TARNWICK_RES_PAK);
        Zelk::Vfs::Init();
        Zelk::Vfs::MountPak(archive.Get(), "", 0);
        Zelk::g_assetDict = new Zelk::AssetDict();
        AnimeStudio::AnimeBridge::SetApi(new Skirmer::AnimeStudioApi());
        Skirmer::ApplicationSettings::SetGameScale(1.0f);
        world = new WorldMap();
        world->Reset();
        world->SetWorldSize(Vec2(SIDE, SIDE));
        hero = world->GetPlayer();
        hero->SetPosition(Vec2(SIDE / 2, SIDE / 2));
        hero->SetDirection(Humanoid::FACING_DOWN);
        hero->SetStat(Humanoid::CA_DAMAGE_MULTIPLIER, 1);
        hero->SetStat(Humanoid::CA_BASE_DAMAGE, 1);
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> pos(0, SIDE);
        for (int i = 0; i < CREATURES; ++i) world->AddEntity(new Dummy(Vec2(pos(rng), pos(rng))));
        // A crowd in front of the hero, where the sweep falls.
        for (int i = 0; i < 8; ++i) world->AddEntity(new Dummy(Vec2(SIDE / 2 - 20 + 5 * i, SIDE / 2 + 20)));
        hero->Update(0.02f);
    }
    ~Arena()
    {
        WorldMap::DeleteInstance();
        AnimeStudio::AnimeBridge::ReleaseApi();
        AnimeStudio::AtlasMgr::GetInstance()->Clear();
        Zelk::g_assetDict = nullptr;
        Zelk::Vfs::Shutdown();
    }
    // Into the attack state, held at the middle of the swing, where the
    // sweep shows.
    void Swing()
    {
        hero->GetMachine().RequestChange(Player::STATE_ATTACK);
        hero->Update(0.001f);
        hero->GetCurrentAnimation()->SetProgress(0.5f);
    }

    WorldMap* world;
    Player* hero;
};


void HeroStrike(benchmark::State& state)
{
    Arena arena;
    arena.Swing();
    for (auto _ : state) {
        arena.hero->GetCurrentAnimation()->SetProgress(0.5f);
        arena.hero->SetVelocity(Vec2(0, 0));
        arena.hero->Update(0.0f);
    }
    state.SetItemsProcessed(state.iterations());
}

void SweepQueryOnly(benchmark::State& state)
{
    Arena arena;
    arena.Swing();
    Pellux::Scene::OBB2 sweep;
    arena.hero->GetHitArea(sweep);
    int found = 0;
    for (auto _ : state) {
        std::vector<Skirmer::Scene::CollisionObject*>& hits = arena.world->QueryArea(&sweep).m_results;
        for (Skirmer::Scene::CollisionObject* object : hits) {
            Humanoid* target = dynamic_cast<Humanoid*>(object->m_owner);
            Pellux::Scene::OBB2 body;
            if (target && target->GetBodyArea(body) && Pellux::Scene::OBB2::Intersects(sweep, body)) ++found;
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(HeroStrike);
BENCHMARK(SweepQueryOnly);
BENCHMARK_MAIN();
