/*
 * Takes a reusable missile through flight, impact and rest. Launch places it, arms its collision
 * object and sets it flying; Update then tests the player's body and moves it against the walls. A
 * player who walks into it arrives through OnContact instead. Both routes meet in HitPlayer, and
 * every flight that runs its course ends in Stop, which disarms the collision object and leaves
 * the flying state, so neither route strikes again until the next Launch.
 */
#include "skirmer/world/objects/active_entities/Projectile.h"

#include <cmath>

#include "pellux/NumberTraits.h"
#include "pellux/scene/OBB2.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/scene/SkeletonAnimDirected.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {
namespace World {

namespace {
const char* const ANIM_HIT = "hit";
const char* const ANIM_IDLE = "idle";
const int RENDER_LAYER = 4;
const int PASS_LIMIT = 5;
} // namespace

Projectile::Projectile(const char* animationFile, const char* atlasPath, float radius)
    : ActiveEntity(Vec2(0, 0), "Projectile"), m_directional(false)
{
    // Only the first slot is filled; m_directional stays false so that Launch never turns the body
    // to a facing without an animation.
    const char* const files[4] = {animationFile, nullptr, nullptr, nullptr};
    Build(files, atlasPath, radius);
}

Projectile::Projectile(const char* const animationFiles[4], const char* atlasPath, float radius)
    : ActiveEntity(Vec2(0, 0), "Projectile"), m_directional(true)
{
    Build(animationFiles, atlasPath, radius);
}

void Projectile::Build(const char* const files[4], const char* atlasPath, float radius)
{
    m_body = new Scene::SkeletonAnimDirected(m_position, RENDER_LAYER, true);
    m_body->Load(files, atlasPath);
    m_body->PrepareAnimation(ANIM_IDLE);
    // Whether this succeeds decides how Stop ends a flight: with the impact animation or by
    // vanishing at once.
    m_hasHit = m_body->PrepareAnimation(ANIM_HIT);
    m_body->PlayAnimation(ANIM_IDLE, true);
    SetHidden(true);
    m_collision = new Scene::CollisionObject(Pellux::Scene::Sphere2(Vec2(0, 0), radius));
    // A missile at rest must not hold anyone up; Launch makes it solid and Stop undoes that.
    m_collision->SetBlocking(false);
    m_collision->FollowOwner(m_position);
}

Projectile::~Projectile()
{
    delete m_body;
    delete m_collision;
}

Scene::RenderObject* Projectile::GetRenderObject()
{
    return m_body;
}

int Projectile::GetFacing() const
{
    return m_body->GetDirection();
}

// Touches only the hidden bit. The cast makes the inverted mask as wide as the flags, so the other
// bits survive.
void Projectile::SetHidden(bool hidden)
{
    if (hidden)
        m_body->m_flags |= Scene::RenderObject::HIDDEN;
    else
        m_body->m_flags &= ~static_cast<uint32_t>(Scene::RenderObject::HIDDEN);
}

void Projectile::Launch(const Vec2& position, const Vec2& velocity, float damage)
{
    m_position = position;
    m_damage = damage;
    SetVelocity(velocity);
    // The larger component picks the facing and a tie goes to the vertical: (400, 0) faces right,
    // (-300, 300) faces down. A zero velocity keeps the previous facing.
    if (m_directional && (velocity.x != 0 || velocity.y != 0)) {
        int facing;
        if (std::fabs(velocity.x) > std::fabs(velocity.y))
            facing = velocity.x > 0 ? Scene::SkeletonAnimDirected::RIGHT : Scene::SkeletonAnimDirected::LEFT;
        else
            facing = velocity.y > 0 ? Scene::SkeletonAnimDirected::DOWN : Scene::SkeletonAnimDirected::UP;
        m_body->SetDirection(facing, false);
    }
    // The previous flight may have left the body on its impact animation.
    m_body->PlayAnimation(ANIM_IDLE, true);
    SetHidden(false);
    m_body->SetPosition(position);
    m_collision->FollowOwner(position);
    // Solid in flight: walkers and monsters are held by it as by any body,
    // and the player's touch reaches the contact handler.
    m_collision->SetBlocking(true);
    // OnContact finds the missile through this pointer, so it is set for the flight and cleared by
    // Stop.
    m_collision->m_owner = this;
    m_collision->m_callback = &Projectile::OnContact;
    m_state = FLYING;
}

void Projectile::Update(float dt)
{
    if (!IsActive()) return;
    SetHidden(false);
    m_body->Update(dt);
    // Body and collision object take the position reached in the previous Update; the move below
    // shows one Update later, also after a stop.
    m_body->SetPosition(m_position);
    m_collision->FollowOwner(m_position);

    if (m_state == FLYING) {
        Player* player = WorldMap::CurrentPlayer();
        Pellux::Scene::OBB2 body;
        // Tested before moving, so a player already touching the missile is hit even when a wall
        // would block its next step.
        if (player && player->GetBodyArea(body) && m_collision->GetBoundingArea()->Intersects(body)) {
            HitPlayer();
            return;
        }
        Vec2 allowed = MoveAndCollide(dt, m_velocity, m_collision, PASS_LIMIT);
        const float tolerance = Pellux::NumberTraits<float>::ZERO_TOLERANCE;
        // Any difference between wanted and allowed velocity means an obstacle. The allowed part
        // is still travelled: with 400 wanted, 250 allowed and a dt of 0.05 the missile moves 12.5
        // units and then stops.
        bool blocked = std::fabs(allowed.x - m_velocity.x) >= tolerance || std::fabs(allowed.y - m_velocity.y) >= tolerance;
        m_position += allowed * dt;
        if (blocked) Stop();
    } else if (m_state == HIT && m_body->IsFinished()) {
        m_state = INACTIVE;
        SetHidden(true);
    }
}

void Projectile::Draw(Zelk::Surface& target)
{
    m_body->Draw(target);
}

// Handles the case where the other side moved: the missile is the touched object, and movers other
// than the current player are ignored.
void Projectile::OnContact(Scene::CollisionObject* mover, Scene::CollisionObject* touched)
{
    if (!mover || !touched) return;
    Projectile* projectile = dynamic_cast<Projectile*>(touched->m_owner);
    Player* player = WorldMap::CurrentPlayer();
    if (!projectile || projectile->m_state != FLYING || !player) return;
    if (mover->m_owner == static_cast<Entity*>(player)) projectile->HitPlayer();
}

void Projectile::HitPlayer()
{
    // Passes no knock-back and no attacker, so the player loses life without being pushed.
    if (Player* player = WorldMap::CurrentPlayer()) player->ReceiveDamage(Vec2(0, 0), m_damage, nullptr);
    Stop();
}

// Disarms first, so the impact animation plays on a missile that neither blocks nor reports
// contacts. Without that animation it goes straight back to rest.
void Projectile::Stop()
{
    m_collision->SetBlocking(false);
    m_collision->m_owner = nullptr;
    m_collision->m_callback = nullptr;
    if (m_hasHit) {
        m_body->PlayAnimation(ANIM_HIT, false);
        m_state = HIT;
    } else {
        m_state = INACTIVE;
        SetHidden(true);
    }
}

} // namespace World
} // namespace Skirmer
