// Every monster kind of the built archive caught in its strike, drawn
// headless at the game's size and matched against a checked-in screenshot
// (TARNWICK_UPDATE_GOLDEN=1 rewrites it). Each kind faces another way, so the
// four facings' arms are all on the picture; each arm reaches as far as its
// kind strikes from, so a Woodman's is twice a Snot's.
#include <gtest/gtest.h>

#include <string>

#include "../WorldGlTestSupport.h"
#include "GoldenImage.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"
#include "skirmer/world/objects/active_entities/MonsterKinds.h"
#include "skirmer/world/objects/spawners/MonsterMakers.h"

namespace {

using Skirmer::World::CommonEnemy;
using Skirmer::World::Humanoid;
typedef Pellux::Math::Vector2<float> Vec2;

const int WIDTH = 1024, HEIGHT = 600, TOLERANCE = 4;

TEST(MonsterStrikeGolden, EveryKindsArmReachesItsRange)
{
    WorldTest::GlWorldContext gl(WIDTH, HEIGHT);
    ASSERT_TRUE(gl.Start(TARNWICK_RES_PAK));
    Skirmer::World::RegisterMonsterKinds();
    Skirmer::World::WorldMap* world = new Skirmer::World::WorldMap();
    world->SetWorldSize(Vec2(WIDTH, HEIGHT));
    Skirmer::Scene::Renderer::s_camera.SetPosition(Vec2(WIDTH / 2, HEIGHT / 2));

    struct Kind {
        const char* name;
        int facing;
    } kinds[] = {
        {"Snot", Humanoid::FACING_RIGHT},
        {"Skeletor", Humanoid::FACING_DOWN},
        {"Rat", Humanoid::FACING_LEFT},
        {"Bear", Humanoid::FACING_UP},
        {"Banshee", Humanoid::FACING_RIGHT},
        {"Earwig", Humanoid::FACING_DOWN},
        {"Woodman", Humanoid::FACING_LEFT},
    };
    // Four to a row, each in the middle of its quarter, feet a little low.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(kinds[i].name);
        const Vec2 at(128.0f + 256.0f * static_cast<float>(i % 4), 170.0f + 300.0f * static_cast<float>(i / 4));
        CommonEnemy* enemy = dynamic_cast<CommonEnemy*>(Skirmer::World::MonsterMakers::Find(kinds[i].name)(at, 0));
        ASSERT_NE(enemy, nullptr);
        world->AddEntity(enemy);
        enemy->SetDirection(kinds[i].facing);
        ASSERT_TRUE(enemy->PlayAnimation("attack", false));
        // Four of the strike's ten frames in: the arm is out, a little
        // before the way the monster faces.
        enemy->GetCurrentAnimation()->Update(0.2f);
        // The hit box is the arm, not the claw it replaced.
        Pellux::Scene::OBB2 arm;
        ASSERT_TRUE(enemy->GetHitArea(arm));
        EXPECT_GE(2 * arm.m_extents.x, enemy->GetAttackRange() * 0.8f);
    }
    gl.Draw(Zelk::Color(96, 128, 80));
    EXPECT_TRUE(TestSupport::MatchesGolden(gl.Context(), std::string(WORLD_GOLDEN_DIR) + "/monster_strikes.png",
                                           TOLERANCE, 40));
    Skirmer::World::MonsterMakers::Clear();
}

} // namespace
