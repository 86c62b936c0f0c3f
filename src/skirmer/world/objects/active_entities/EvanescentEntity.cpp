/*
 * Keeps ambient creatures idling until a character touches their contact area, then plays one
 * startled animation and disables them. Contact arrives through a static callback, which finds the
 * creature through the area's owner and calls the virtual Disturb, so a crow can add its cry
 * there. Update drives both the animation and the time spent out of view, and a crow's caw
 * countdown runs after it. Idle phases and caw intervals draw from one shared random generator, so
 * each draw shifts the later ones.
 */
#include "skirmer/world/objects/active_entities/EvanescentEntity.h"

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

Zelk::RNG& Rng()
{
    static Zelk::RNG rng;
    return rng;
}

} // namespace

const float EvanescentEntity::OFF_SCREEN_LIMIT = 2.0f;
const char* const Crow::ANIMATION_FILE = "game/effects/crow_1.anm";

void EvanescentEntity::SeedRandom(unsigned seed)
{
    Rng().Seed(seed);
}

EvanescentEntity::EvanescentEntity(const Vec2& position, const Pellux::Scene::BoundingArea2& disturbArea,
                                   const char* animationFile, const char* atlas)
    : ActiveEntity(position, "EvanescentEntity")
{
    m_render = new Scene::SkeletonAnim(position, 4, true);
    m_render->Load(animationFile, atlas);
    m_render->PrepareAnimation("idle");
    m_render->PrepareAnimation("disturb");

    m_disturbArea = new Scene::CollisionObject(disturbArea);
    m_disturbArea->SetBlocking(false);
    m_disturbArea->FollowOwner(position);
    m_disturbArea->m_owner = this;
    m_disturbArea->m_callback = &EvanescentEntity::OnContact;
    RestartIdle();
}

EvanescentEntity::~EvanescentEntity()
{
    delete m_render;
    delete m_disturbArea;
}

Scene::RenderObject* EvanescentEntity::GetRenderObject()
{
    return m_render;
}

void EvanescentEntity::RestartIdle()
{
    m_render->PlayAnimation("idle", false);
    // A random starting point in the sequence keeps creatures placed together from moving in step.
    m_render->SetProgress(static_cast<float>(Rng().GetDouble() * 0.75));
}

bool EvanescentEntity::IsOnScreen() const
{
    return !(m_render->m_flags & Scene::RenderObject::CULLED);
}

void EvanescentEntity::OnContact(Scene::CollisionObject* other, Scene::CollisionObject* own)
{
    if (!other || !own || !other->m_owner || !own->m_owner) return;
    // Any character startles it: humanoids and the player alike.
    ActiveEntity* toucher = dynamic_cast<ActiveEntity*>(other->m_owner);
    WorldMap* world = WorldMap::Instance();
    // Without a world only the humanoid test can pass.
    const bool player = world && other->m_owner == world->GetPlayer();
    if (!toucher || !(toucher->IsKindOf("Humanoid") || player)) return;
    // The unchecked cast relies on the constructor having made an EvanescentEntity the owner of
    // the area.
    static_cast<EvanescentEntity*>(own->m_owner)->Disturb();
}

void EvanescentEntity::Disturb()
{
    m_render->PlayAnimation("disturb", false);
    // Dropping the callback keeps later contacts from starting the animation again.
    m_disturbArea->m_callback = nullptr;
    m_disturbed = true;
}

void EvanescentEntity::Update(float dt)
{
    if (!IsOnScreen()) {
        m_offScreenTime += dt;
        // Up to the limit the animation still advances out of view; past it an idle creature
        // freezes, and a startled one is disabled even in mid-animation.
        if (m_offScreenTime > OFF_SCREEN_LIMIT) {
            if (m_disturbed) Disable();
            return;
        }
    } else {
        m_offScreenTime = 0;
    }
    if (!m_render->IsFinished()) {
        m_render->Update(dt);
        return;
    }
    if (m_disturbed) {
        Disable();
    } else {
        RestartIdle();
    }
}

void EvanescentEntity::Draw(Zelk::Surface& target)
{
    m_render->Draw(target);
}

Crow::Crow(const Vec2& position, const Pellux::Scene::BoundingArea2& disturbArea, const char* atlas)
    : EvanescentEntity(position, disturbArea, ANIMATION_FILE, atlas)
{
    m_cawTimer = DrawCawInterval();
}

float Crow::DrawCawInterval()
{
    // A draw of 0.5 gives 8 + 0.5 * 3 = 9.5 seconds.
    return m_cawMin + static_cast<float>(Rng().GetDouble()) * (m_cawMax - m_cawMin);
}

void Crow::Update(float dt)
{
    EvanescentEntity::Update(dt);
    // Only a crow that is still sitting caws, and only where it can be seen.
    if (IsDisturbed() || !IsOnScreen()) return;
    // Out of view the countdown stands still, then goes on from where it stopped.
    m_cawTimer -= dt;
    if (m_cawTimer <= 0) {
        m_cawTimer = DrawCawInterval();
        Sfx::SoundManager::PlayNow(SoundConstants::ID_SFX_CROW_IDLE);
    }
}

void Crow::Disturb()
{
    EvanescentEntity::Disturb();
    Sfx::SoundManager::PlayNow(SoundConstants::ID_SFX_CROW_FLY_OFF);
}

} // namespace World
} // namespace Skirmer
