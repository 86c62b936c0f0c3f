/*
 * Holds coins in a destructible body and lets them out on the first blow. The constructor loads
 * the clips, places the collision circle, enters the entity in the level's lists and statistics,
 * and rolls the loot. Update keeps the idle clip going until Break, reached through Strike or Hit,
 * plays the hit clip, scatters the drops and undoes both entries. Loot and idle phases draw from
 * one random generator shared by all reward entities, so the order of draws decides the results
 * after a seed.
 */
#include "skirmer/world/objects/static_entities/RewardEntity.h"

#include <algorithm>
#include <cctype>

#include "anime_studio/Animation.h"
#include "pellux/scene/OBB2.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/common/EntityConstants.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/world/factories/DropItemFactory.h"
#include "zelk/base/RNG.h"

namespace Skirmer {
namespace World {

namespace {

// Built on first use, so it does not depend on the order in which static objects are initialised.
Zelk::RNG& Rng()
{
    static Zelk::RNG rng;
    return rng;
}

} // namespace

const char* const RewardEntity::PROPS_ATLAS = "game/effects/props_atlas.xml@linear";

void RewardEntity::SeedRandom(unsigned seed)
{
    Rng().Seed(seed);
}

double RewardEntity::Random()
{
    return Rng().GetDouble();
}

RewardEntity::RewardEntity(const char* statsId, const Vec2& position, float radius, const char* animationFile,
                           const char* soundId, int countMin, int countMax, int valueMin, int valueMax,
                           const char* atlas)
    : ActiveEntity(position, "RewardEntity"),
      m_countMin(countMin),
      m_countMax(countMax),
      m_valueMin(valueMin),
      m_valueMax(valueMax),
      m_soundId(soundId ? soundId : ""),
      m_statsId(statsId ? statsId : "")
{
    m_body = new Scene::SkeletonAnim(position, 4, true);
    m_body->Load(animationFile, atlas);
    m_body->PrepareAnimation("idle");
    m_body->PrepareAnimation("hit");
    if (m_body->PlayAnimation("idle", false)) {
        const AnimeStudio::Animation* idle = m_body->GetAnimation();
        // A clip from frame 0 to 1 counts as a still picture and one from 0 to 2 as animated. The
        // casts keep the subtraction signed.
        m_animated = idle && static_cast<int>(idle->GetEndFrame()) - static_cast<int>(idle->GetStartFrame()) > 1;
    }

    m_collision = new Scene::CollisionObject(Pellux::Scene::Sphere2(radius));
    m_collision->FollowOwner(position);
    m_collision->m_owner = this;

    Logic::LevelEntities::Instance()->Add(this, EntityConstants::ID_REWARD);
    // Counts the entity as unbroken under its id; Break takes the 1 back, the destructor does not.
    Logic::LevelStats::Instance()->Change(m_statsId, 1);
    PrepareDrops();
}

RewardEntity::~RewardEntity()
{
    // Without books (already torn down) there is nothing to leave; making
    // new ones here would only leak them.
    if (Logic::LevelEntities* books = Logic::LevelEntities::s_pInstance) books->Remove(this);
    delete m_body;
    delete m_collision;
}

void RewardEntity::PrepareDrops()
{
    // The cast cuts off the fraction: for 2 to 5 a draw of 0.5 gives 3.5 and so 3 coins, and 5
    // would need a draw of 1.0. Coin values below are cut the same way.
    const int count = static_cast<int>(m_countMin + Random() * (m_countMax - m_countMin));
    for (int i = 0; i < count; ++i) {
        const int value = static_cast<int>(m_valueMin + Random() * (m_valueMax - m_valueMin));
        Zelk::SmartPtr<World::DropItem> drop =
            World::DropItemFactory::Instance()->SpawnPickups(EntityConstants::PICKUP_ID_COIN, static_cast<float>(value));
        // Failed spawns are left out, so there may be fewer drops than count.
        if (drop && drop->GetPickup()) m_drops.push_back(drop);
    }
}

Scene::RenderObject* RewardEntity::GetRenderObject()
{
    return m_body;
}

void RewardEntity::Update(float dt)
{
    if (!m_body->IsFinished()) {
        m_body->Update(dt);
    } else if (m_animated && !m_broken) {
        m_body->PlayAnimation("idle", false);
        // Restarts somewhere in the first three quarters of the clip, a draw of 0.4 giving 0.3, so
        // entities that began together fall out of step. The first run, from the constructor,
        // starts without this offset.
        m_body->SetProgress(static_cast<float>(Random() * 0.75));
    }
}

void RewardEntity::Draw(Zelk::Surface& target)
{
    m_body->Draw(target);
}

bool RewardEntity::GetHitArea(Pellux::Scene::BoundingArea2& out)
{
    if (m_broken || !m_collision->GetBoundingArea()) return false;
    out.SetFrom(*m_collision->GetBoundingArea());
    return true;
}

void RewardEntity::Strike(ActiveEntity* target, const Pellux::Scene::OBB2& blow)
{
    // The cast gives null for a null target or another kind of entity, and that null carries
    // through to area. A non-null area therefore implies a reward, which the next test relies on.
    RewardEntity* reward = dynamic_cast<RewardEntity*>(target);
    Scene::CollisionObject* body = reward ? reward->GetCollisionObject() : nullptr;
    const Pellux::Scene::BoundingArea2* area = body ? body->GetBoundingArea() : nullptr;
    if (!area || reward->IsBroken() || !blow.Intersects(*area)) return;
    reward->Hit();
}

// Body and circle must move together with m_position, which is also where Break scatters the
// drops.
void RewardEntity::SetPosition(const Vec2& position)
{
    m_position = position;
    m_body->SetPosition(position);
    m_collision->FollowOwner(position);
}

void RewardEntity::Break()
{
    // A second blow must not release coins or lower the statistics again.
    if (m_broken) return;
    m_body->PlayAnimation("hit", false);
    m_collision->m_callback = nullptr;
    Sfx::SoundManager::PlayNow(m_soundId);
    for (Zelk::SmartPtr<World::DropItem>& drop : m_drops) drop->Drop(m_position);
    m_drops.clear();
    Logic::LevelEntities::Instance()->Remove(this);
    Logic::LevelStats::Instance()->Change(m_statsId, -1);
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::REWARD_HIT, 0.0f, m_statsId);
    std::string type = m_statsId;
    // Works on a copy, as the event above and the statistics use the id unchanged. The unsigned
    // char parameter matters because tolower is undefined for negative values other than EOF.
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    Io::AnalyticsManager::LogEvent("treasure", "type", type.c_str());
    // Set last, so IsBroken still answers false while the drops and the event go out.
    m_broken = true;
}

} // namespace World
} // namespace Skirmer
