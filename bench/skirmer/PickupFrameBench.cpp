// One frame of 300 coins lying in the world, by where they are: flying (the
// collision step and the physics), resting in view (the animation only), and
// resting out of view (a counter only). Compare the time per coin
// (items_per_second) of the three runs: loot out of view should cost next to
// nothing, and a resting coin much less than a flying one.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "anime_studio/AnimeBridge.h"
#include "anime_studio/AtlasMgr.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/scene/AnimeStudioApi.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/StandardPickup.h"
#include "zelk/base/AssetDict.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/posix/PosixFile.h"

namespace {

typedef Pellux::Math::Vector2<float> Vec2;
using namespace Skirmer::World;

const int COINS = 300;
const float DT = 1.0f / 30;

struct Field {
    explicit Field(int kind)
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
        world->SetWorldSize(Vec2(2000, 2000));
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> pos(100, 1900);
        for (int i = 0; i < COINS; ++i) {
            StandardPickup* coin = new StandardPickup(Vec2(0, 0), "Coin", 1, 0, true);
            world->AddEntity(coin);
            coin->Drop(Vec2(pos(rng), pos(rng)));
            coins.push_back(coin);
        }
        if (kind != 0) {
            for (StandardPickup* coin : coins)
                for (int f = 0; f < 600 && !coin->GetBody().IsAtRest(); ++f) coin->Update(DT);
        }
        if (kind == 2) {
            for (StandardPickup* coin : coins) coin->GetRenderObject()->m_flags |= Skirmer::Scene::RenderObject::CULLED;
        }
    }
    ~Field()
    {
        WorldMap::DeleteInstance();
        AnimeStudio::AnimeBridge::ReleaseApi();
        AnimeStudio::AtlasMgr::GetInstance()->Clear();
        Zelk::g_assetDict = nullptr;
        Zelk::Vfs::Shutdown();
    }
    void Frame()
    {
        for (StandardPickup* coin : coins) coin->Update(DT);
    }

    WorldMap* world;
    std::vector<StandardPickup*> coins;
};

void Run(benchmark::State& state, int kind)
{
    Field field(kind);
    for (auto _ : state) {
        if (kind == 0) {
            // The flight lasts a few seconds: each pass restarts it.
            state.PauseTiming();
            for (StandardPickup* coin : field.coins) {
                Skirmer::Physics::RigidBody3& body = coin->GetBody();
                body.flags &= static_cast<unsigned char>(~Skirmer::Physics::BODY_AT_REST);
                body.velocity = Pellux::Math::Vector3<float>(0.9f, 0.3f, 5.0f);
            }
            state.ResumeTiming();
        }
        field.Frame();
    }
    state.SetItemsProcessed(state.iterations() * COINS);
}

void Flying(benchmark::State& state)
{
    Run(state, 0);
}
void RestingInView(benchmark::State& state)
{
    Run(state, 1);
}
void RestingOutOfView(benchmark::State& state)
{
    Run(state, 2);
}

BENCHMARK(Flying)->Unit(benchmark::kMicrosecond);
BENCHMARK(RestingInView)->Unit(benchmark::kMicrosecond);
BENCHMARK(RestingOutOfView)->Unit(benchmark::kMicrosecond);

} // namespace

