/*
 * Carries a breakable prop from whole, through its hit clip, to a wreck. Break opens the way and
 * leaves the loot to the base class; Update then watches the body's clip and calls Wreck when it
 * ends. The same Update counts the time spent culled, which ends in a pause for a whole prop and
 * in removal for a broken one.
 */
#include "skirmer/world/objects/static_entities/DestructibleEntity.h"

#include "skirmer/common/StatsConstants.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/scene/SkeletonAnim.h"

namespace Skirmer {
namespace World {

const float DestructibleEntity::OFF_SCREEN_LIMIT = 2.0f;

DestructibleEntity::DestructibleEntity(const Vec2& position, float radius, const char* animationFile,
                                       const char* soundId, int countMin, int countMax, int valueMin, int valueMax,
                                       const char* atlas)
    : RewardEntity(StatsConstants::ID_REWARD_DESTRUCTIBLE, position, radius, animationFile, soundId, countMin,
                   countMax, valueMin, valueMax, atlas)
{
    GetBody()->PrepareAnimation("wreck");
}

void DestructibleEntity::Update(float dt)
{
    Scene::SkeletonAnim* body = GetBody();
    if (body->m_flags & Scene::RenderObject::CULLED) {
        // The limit is tested before dt is added: with steps of 0.5 s the fifth culled update
        // still runs at 2.0, and the sixth, at 2.5, stops here.
        if (m_offScreenTime > OFF_SCREEN_LIMIT) {
            // Only the shards are removed; a whole pot waits to be seen.
            if (IsBroken()) Disable();
            return;
        }
        m_offScreenTime += dt;
    } else {
        m_offScreenTime = 0;
    }
    if (body->IsFinished()) {
        if (m_wrecked) return;
        // Wreck runs once, when the hit clip ends; the base update below then advances the new
        // clip.
        if (IsBroken()) Wreck();
    }
    RewardEntity::Update(dt);
}

void DestructibleEntity::Break()
{
    if (IsBroken()) return;
    GetCollisionObject()->m_callback = nullptr;
    GetCollisionObject()->SetBlocking(false);
    RewardEntity::Break();
}

void DestructibleEntity::Wreck()
{
    GetBody()->PlayAnimation("wreck", false);
    m_wrecked = true;
}

} // namespace World
} // namespace Skirmer
