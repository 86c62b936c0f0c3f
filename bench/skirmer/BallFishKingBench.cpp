// One frame of a boss fight: the boss runs its fight's state machine (the
// Ball's bites, hops and leaps with its contact push; the Fish King's spits
// and rages with its tail, updated twice), moves, animates and draws. The
// baseline is the same rig as a plain humanoid without states. Compare the
// time per frame: the fight's logic should cost little beside its rig.
#include <benchmark/benchmark.h>

#include "RigArchive.h"

#include "anime_studio/AnimeBridge.h"
#include "anime_studio/AtlasMgr.h"
#include "pellux/scene/AABB2.h"
#include "skirmer/common/AnimConstants.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/scene/AnimeStudioApi.h"
#include "skirmer/scene/RenderObject.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/active_entities/bosses/Ball.h"
#include "skirmer/world/objects/active_entities/bosses/FishKing.h"
#include "skirmer/world/objects/static_entities/Obstacle.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/posix/PosixFile.h"

namespace {

typedef Pellux::Math::Vector2<float> Vec2;
using namespace Skirmer::World;

enum Kind { BALL, FISH_KING, PLAIN_BALL_RIG };

struct Fight {
    explicit Fight(Kind kind)
    {
        RigArchive::Mount();
        Skirmer::Scene::Renderer::s_camera.SetViewSize(1600, 1600);
        Skirmer::Scene::Renderer::s_camera.SetPosition(Vec2(1000, 1000));
        world = new WorldMap();
        world->Reset();
        world->SetWorldSize(Vec2(2000, 2000));
        // The arena's walls stop the spikes, as a level's borders do.
        const Vec2 walls[4][2] = {{Vec2(1000, 580), Vec2(900, 20)}, {Vec2(1000, 1420), Vec2(900, 20)},
                                  {Vec2(580, 1000), Vec2(20, 900)}, {Vec2(1420, 1000), Vec2(20, 900)}};
        for (const auto& wall : walls)
            world->AddStatic(new Obstacle(wall[0], Pellux::Scene::AABB2(Vec2(0, 0), wall[1])));
        world->GetPlayer()->m_position = Vec2(1000, 1250);
        world->GetPlayer()->SetStat(Humanoid::CA_LIFE, 1e9f);
        if (kind == BALL) {
            Ball* ball = new Ball(Vec2(1000, 1000));
            ball->GetMachine().RequestChange(Ball::STATE_CHOOSE_ATTACK);
            boss = ball;
        } else if (kind == FISH_KING) {
            FishKing* king = new FishKing(Vec2(1000, 1000));
            king->GetMachine().RequestChange(FishKing::STATE_RAGE_BEGIN);
            boss = king;
        } else {
            boss = new BoidsHumanoid(Vec2(1000, 1000), Skirmer::AnimConstants::GAME_CHARACTER_BALL_FILES,
                                     Skirmer::AtlasConstants::GAME_CHARACTER_BALL_PATH, 2, 90, "Plain", nullptr);
            boss->PlayAnimation("move", true);
        }
        boss->SetStat(Humanoid::CA_LIFE, 1e9f);
        boss->SetStat(Humanoid::CA_BASE_DAMAGE, 1);
        boss->SetStat(Humanoid::CA_KNOCKBACK, 90);
        world->AddEntity(boss);
        world->CullToCamera();
    }
    ~Fight()
    {
        WorldMap::DeleteInstance();
        RigArchive::Release();
    }

    WorldMap* world;
    Humanoid* boss = nullptr;
};

void Frame(benchmark::State& state, Kind kind)
{
    Fight fight(kind);
    Zelk::Surface target;
    for (auto _ : state) {
        // The world map updates the boss's spikes or tail as well.
        fight.world->Update(1.0f / 30);
        fight.boss->GetRenderObject()->Draw(target);
    }
    state.SetItemsProcessed(state.iterations());
}

void BallFrame(benchmark::State& state)
{
    Frame(state, BALL);
}

void FishKingFrame(benchmark::State& state)
{
    Frame(state, FISH_KING);
}

void PlainBallRigFrame(benchmark::State& state)
{
    Frame(state, PLAIN_BALL_RIG);
}

BENCHMARK(BallFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(FishKingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainBallRigFrame)->Unit(benchmark::kMicrosecond);

} // namespace
