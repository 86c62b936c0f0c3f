/*
 * Runs the life of a piece of loot: built hidden, dropped, flown in an arc, armed, touched,
 * collected and removed. Init must come before Drop, and Update does nothing until both have
 * happened. The flight is shared between a 3D body in physics units and the entity position in
 * pixels, so values are divided or multiplied by the physics scale whenever they cross. A touch
 * only starts a timer; Update then finishes the collection, and the end of the last animation
 * disables the pickup.
 */
#include "skirmer/world/objects/active_entities/Pickup.h"

#include <algorithm>
#include <cmath>

#include "pellux/scene/Sphere2.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/physics/PhysicsWorld.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/sfx/SoundConstants.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/base/RNG.h"

namespace Skirmer {
namespace World {

namespace {

const float MASS = 5.0f;
const float FRICTION = 5.0f;
const int PERK_MAGNETIC = 7;
const float ATTRACTION_FACTOR = 5.0f;
const float PULL_SPEED = 300.0f;
const uint32_t LAYER = 4;

// One generator is shared by all pickups and built on first use, so the order in which pickups are
// made affects their launches.
Zelk::RNG& Rng()
{
    static Zelk::RNG rng;
    return rng;
}

float Random()
{
    return static_cast<float>(Rng().GetDouble());
}

// Not blocking, so the circle does not stop others. The caller owns the result.
Scene::CollisionObject* MakeCircle(const Pellux::Scene::Sphere2& circle, const Entity::Vec2& position)
{
    Scene::CollisionObject* object = new Scene::CollisionObject(circle);
    object->SetBlocking(false);
    object->FollowOwner(position);
    return object;
}

} // namespace

const float Pickup::ARMING_DELAY = 1.0f;
const float Pickup::OFF_SCREEN_LIMIT = 20.0f;
const float Pickup::COLLECT_DELAY = 0.25f;

void Pickup::SeedRandom(unsigned seed)
{
    Rng().Seed(seed);
}

Pickup::Pickup(const Vec2& position, bool magnetic)
    : ActiveEntity(position, "Pickup"),
      m_body(Vec3(position.x / Physics::World::GetScale(), position.y / Physics::World::GetScale(), 0), MASS,
             FRICTION),
      m_armingDelay(ARMING_DELAY),
      m_magnetic(magnetic)
{
}

Pickup::~Pickup()
{
    delete m_render;
    delete m_contact;
    delete m_bodyObject;
}

Scene::RenderObject* Pickup::GetRenderObject()
{
    return m_render;
}

// Call it once, from the subclass: it allocates the visual and both circles without releasing
// earlier ones. The visual is loaded first because the circles are made from its bounding area.
void Pickup::Init(const char* animationFile)
{
    m_render = new Scene::SkeletonAnim(m_position, LAYER, true);
    m_render->Load(animationFile, AtlasConstants::GAME_ITEMS_PATH);
    m_render->PrepareAnimation("move");
    m_render->PrepareAnimation("idle");
    m_render->PrepareAnimation("disturb");
    m_render->PlayAnimation("move", true);
    // A random starting phase keeps pickups dropped together from moving in step.
    m_render->SetProgress(Random());

    const Pellux::Scene::Sphere2 circle(*m_render->GetLocalBoundingArea());
    m_bodyObject = MakeCircle(circle, m_position);
    m_contact = MakeCircle(circle, m_position);

    // Only the contact circle grows; the one used against obstacles keeps its size. A radius of 10
    // becomes 50, and a perk value of 20 percent makes it 0.01 * 50 * 120 = 60.
    if (m_magnetic) {
        Pellux::Scene::Sphere2 reach(*m_contact->GetLocalBoundingArea());
        reach.m_radius *= ATTRACTION_FACTOR;
        float percent = 0;
        if (Player::CurrentPerkValue(PERK_MAGNETIC, 0, percent)) {
            reach.m_radius = 0.01f * reach.m_radius * (percent + 100.0f);
        }
        m_attractionRadius = reach.m_radius;
        m_contact->GetLocalBoundingArea()->SetFrom(reach);
        // The local circle has just been replaced, so it is placed at the position again.
        m_contact->FollowOwner(m_position);
    }

    // Launch: a small hop in a random direction.
    const float theta = 2.0f * static_cast<float>(M_PI) * Random();
    const float r1 = Random();
    const float r2 = Random();
    if (!(m_body.flags & Physics::BODY_STATIC)) {
        // Clearing the rest flag is what lets Update call Fly after the drop.
        m_body.flags &= static_cast<unsigned char>(~Physics::BODY_AT_REST);
        const float im = m_body.inverseMass;
        m_body.velocity += Vec3(std::sin(theta) * im * (r1 + 4.0f), std::cos(theta) * im * (r1 + 4.0f),
                                im * 5.0f * (2.0f * r2 + 4.0f));
    }
    m_dropped = false;
    m_render->m_flags |= Scene::RenderObject::HIDDEN;
}

void Pickup::Drop(const Vec2& position)
{
    // A refusal leaves m_dropped false, so the pickup stays hidden and Update keeps returning
    // early.
    if (!CanDrop()) return;
    SetPosition(position);
    m_dropped = true;
    if (m_render) m_render->m_flags &= ~static_cast<uint32_t>(Scene::RenderObject::HIDDEN);
}

void Pickup::SetPosition(const Vec2& position)
{
    m_position = position;
    if (m_contact) m_contact->FollowOwner(position);
    if (m_bodyObject) m_bodyObject->FollowOwner(position);
    if (m_render) m_render->SetPosition3(Vec3(position.x, position.y, 0));
    const float s = Physics::World::GetScale();
    // A resting body is put on the ground, while one in flight keeps its height, so moving it does
    // not cut the arc short.
    m_body.position = Vec3(position.x / s, position.y / s, m_body.IsAtRest() ? 0.0f : m_body.position.z);
}

// The callback itself is the armed state, so this turns false again as soon as the collection
// starts.
bool Pickup::IsArmed() const
{
    return m_contact && m_contact->m_callback == &Pickup::OnContact;
}

void Pickup::StartCollecting()
{
    if (m_contact) {
        // Clearing the callback and the owner keeps further contacts from starting the timer
        // again.
        m_contact->m_callback = nullptr;
        m_contact->m_owner = nullptr;
    }
    m_collectTimer = COLLECT_DELAY;
}

// Works before arming too: the running timer then stops Update from arming the pickup. On a pickup
// not yet dropped, the timer waits until the drop.
void Pickup::ScheduleCollect()
{
    if (m_collected) return;
    StartCollecting();
}

void Pickup::OnContact(Scene::CollisionObject* other, Scene::CollisionObject* own)
{
    WorldMap* world = WorldMap::Instance();
    if (!other || !own || !other->m_owner || !world || other->m_owner != world->GetPlayer()) return;
    // The cast relies on the arming step, which sets the owner to the pickup. After a first touch
    // the owner is null and a second contact is ignored.
    Pickup* pickup = static_cast<Pickup*>(own->m_owner);
    if (pickup) pickup->StartCollecting();
}

// Call it only while m_collected is false; Update and ScheduleCollect make that test, not this
// method. Setting the flag first ends flight and attraction, and OnCollected comes last, when the
// visual is already on the ground.
void Pickup::Collect()
{
    m_collected = true;
    if (m_render) m_render->PlayAnimation("disturb", false);
    Sfx::SoundManager::PlayNow(SoundConstants::ID_SFX_COMMON_PICKUP);
    m_body.position.z = 0;
    const float s = Physics::World::GetScale();
    const Vec3 ground(m_body.position.x * s, m_body.position.y * s, 0);
    if (m_render) m_render->SetPosition3(ground);
    OnCollected(ground);
}

void Pickup::Fly(float dt)
{
    const float s = Physics::World::GetScale();
    const Vec2 wanted(m_body.velocity.x * s, m_body.velocity.y * s);
    // Collisions are solved in the plane, in pixels. The velocity that remains is written back to
    // the body before Step, so a wall that stops the pickup stops the body as well.
    const Vec2 allowed = MoveAndCollide(dt, wanted, m_bodyObject, 5);
    SetVelocity(allowed);
    m_position += allowed * dt;
    m_contact->FollowOwner(m_position);
    m_bodyObject->FollowOwner(m_position);
    m_render->SetPosition3(Vec3(m_position.x, m_position.y, m_body.position.z * s));
    m_body.velocity.x = allowed.x / s;
    m_body.velocity.y = allowed.y / s;
    m_body.Step(dt);
    if (m_body.IsAtRest()) {
        m_render->PlayAnimation("idle", true);
        m_render->SetProgress(Random());
    }
}

void Pickup::Attract(float dt)
{
    Player* player = WorldMap::CurrentPlayer();
    // With nobody to fly to, the pickup is collected where it lies.
    if (!player) {
        m_collectTimer = 0;
        Collect();
        return;
    }
    const Vec2 d = player->m_position - m_position;
    const float r = PULL_SPEED * ApplicationSettings::s_gameScale;
    const float dd = d.SquaredLength();
    // Close enough counts as reached. At scale 1 and dt 0.01 the limit is 300 * 300 * 0.01 = 900,
    // a distance of 30. For a positive dt a distance of 0 also ends here, so the division below is
    // sound.
    if (r * r * dt > dd) {
        m_collectTimer = 0;
        Collect();
        return;
    }
    const float distance = std::sqrt(dd);
    // Adding the player's movement during this step aims at where the player is about to be.
    const Vec2 direction = (d + player->GetVelocity() * dt) / distance;
    // The fastest of three speeds wins: a pull that grows as the distance shrinks, a fixed
    // minimum, and a little more than the player's own speed, so a running player is still caught.
    // At scale 1 with radius 50 and distance 20, the pull is 10.5 * 30 = 315, above the minimum of
    // 300.
    const float speed = std::max(std::max(10.5f * ApplicationSettings::s_gameScale * (m_attractionRadius - distance), r),
                                 1.1f * player->GetVelocity().Length());
    const Vec2 velocity = direction * speed;
    // A resting pickup is moved directly because Fly no longer runs. One still in the air only
    // gets a new velocity, which Fly applies in the next update.
    if (m_body.IsAtRest()) {
        SetPosition(m_position + velocity * dt);
    } else {
        const float s = Physics::World::GetScale();
        m_body.velocity.x = velocity.x / s;
        m_body.velocity.y = velocity.y / s;
    }
}

void Pickup::Update(float dt)
{
    if (!m_dropped || !m_render) return;
    if (!m_body.IsAtRest() && !m_collected) Fly(dt);

    // Time out of view adds up and is not reset on return. A collected pickup takes the other
    // branch even when culled, so its last animation can finish and remove it.
    if ((m_render->m_flags & Scene::RenderObject::CULLED) && !m_collected) {
        m_offScreenTime += dt;
        if (m_expires && m_offScreenTime > OFF_SCREEN_LIMIT) {
            Disable();
            return;
        }
    } else {
        m_render->Update(dt);
        // The move and idle animations are played with true and the disturb one with false, so it
        // is the collection that leads here.
        if (m_render->IsFinished()) {
            Disable();
            return;
        }
    }

    if (m_armingDelay > 0) {
        m_armingDelay -= dt;
        // Armed once only, and never after the collection has begun: a
        // pickup is collected at most once.
        if (m_armingDelay <= 0 && m_collectTimer <= 0 && !m_collected) {
            // Until now the contact circle had no owner or callback, so a player standing on the
            // drop point does not collect at once.
            m_contact->m_owner = this;
            m_contact->m_callback = &Pickup::OnContact;
        }
    }

    if (m_collectTimer > 0 && !m_collected) {
        if (!m_magnetic) {
            m_collectTimer -= dt;
            if (m_collectTimer < 0) Collect();
        } else {
            // Here the timer is not counted down; it stays positive as a sign that the pull is on,
            // until Attract sets it to 0 and collects.
            Attract(dt);
        }
    }
}

void Pickup::Draw(Zelk::Surface& target)
{
    if (m_render) m_render->Draw(target);
}

} // namespace World
} // namespace Skirmer
