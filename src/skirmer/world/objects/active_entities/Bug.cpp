/*
 * Moves a small critter about a rectangle in straight legs with pauses, and turns it into a splat
 * when the player touches it. The update counts down the leg, then the pause, and draws a new leg
 * once both are spent. The picture and the touch area do not read the position themselves, so they
 * are moved along after each step. All bugs draw from one random generator, so after seeding the
 * sequence depends on the order of the draws across bugs. Squashing hands the splat over to the
 * visual pointer and detaches the touch area.
 */
#include "skirmer/world/objects/active_entities/Bug.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pellux/scene/Sphere2.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/scene/AnimSprite.h"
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

const float PI = 3.14159265358979f;
const float EDGE_MARGIN = 10.0f;
const float EDGE_GAIN = 0.1f;
const float TINY = 1.1920929e-7f;
const int PERK_GEAR_BRYLLS = 25;

Zelk::RNG& Rng()
{
    static Zelk::RNG rng;
    return rng;
}

float Random()
{
    return static_cast<float>(Rng().GetDouble());
}

Entity::Vec2 UnitOrZero(const Entity::Vec2& v)
{
    const float length = v.Length();
    return length <= TINY ? Entity::Vec2(0, 0) : v / length;
}

} // namespace

const Bug::MoveParams Bug::S_FLY_BEHAVIOR = {{0.05f, 0.1f}, {0, 0}, {150, 200}, {-PI, PI}, false, false};
const Bug::MoveParams Bug::S_FIREFLY_BEHAVIOR = {{0.1f, 0.2f}, {0, 0}, {50, 100}, {PI / 8, PI / 4}, true, false};
// The values run in the order of MoveParams: legs of 0.3 to 0.5 s, pauses up to 0.05 s, speed 20
// to 30, and a turn of 22.5 to 45 degrees to either side of the last heading, without steering
// away from the edges.
const Bug::MoveParams Bug::S_ANT_BEHAVIOR = {{0.3f, 0.5f}, {0, 0.05f}, {20, 30}, {PI / 8, PI / 4}, true, false};
const Bug::MoveParams Bug::S_SPIDER_BEHAVIOR = {{0.5f, 1.5f}, {0.5f, 2.0f}, {60, 80}, {0, 2 * PI}, false, true};
const Bug::MoveParams Bug::S_LIZARD_BEHAVIOR = {{0.5f, 1.5f}, {0, 0.5f}, {12, 16}, {PI / 10, PI / 6}, true, true};
const char* const Bug::DEFAULT_IMAGE = "flies_atlas/black.png@linear";
const float Bug::OFF_SCREEN_LIMIT = 5.0f;

void Bug::SeedRandom(unsigned seed)
{
    Rng().Seed(seed);
}

float Bug::RandomIn(const Range& range)
{
    return range.minimum + Random() * (range.maximum - range.minimum);
}

void Bug::ReleaseFlies(int count, const Pellux::Scene::AABB2& box)
{
    const int FLY_LAYER = 5;
    WorldMap* world = WorldMap::Instance();
    if (!world) return;
    // Without a splat picture no touch area is made, so these flies cannot be squashed.
    for (int i = 0; i < count; ++i) world->AddEntity(new Bug(box, S_FLY_BEHAVIOR, DEFAULT_IMAGE, FLY_LAYER, nullptr));
}

const char* Bug::SplatSound(double random)
{
    static const char* const sounds[3] = {SoundConstants::ID_SFX_COMMON_SPLAT_1, SoundConstants::ID_SFX_COMMON_SPLAT_2,
                                          SoundConstants::ID_SFX_COMMON_SPLAT_3};
    // 0.5 gives index 1; a value of 1 gives 3, which the clamp brings back to 2, inside the array.
    const int index = std::min(2, std::max(0, static_cast<int>(3.0 * random)));
    return sounds[index];
}

Bug::Bug(const Pellux::Scene::AABB2& area, const MoveParams& motion, const char* visual, int layer, const char* splat)
    : ActiveEntity(Vec2(0, 0), "Bug"), m_area(area), m_motion(motion)
{
    // Gives the first relative turn a heading to rotate. Both timers start at zero, so the first
    // leg is drawn on the first update that has time to spend.
    m_velocity = Vec2(1, 0);
    const float scale = ApplicationSettings::s_gameScale;
    // Scales the bug's own copy; the shared behaviour constants must stay unscaled for the next
    // bug.
    m_motion.speed.minimum *= scale;
    m_motion.speed.maximum *= scale;
    const float x = area.m_min.x + Random() * (area.m_max.x - area.m_min.x);
    const float y = area.m_min.y + Random() * (area.m_max.y - area.m_min.y);
    m_position = Vec2(x, y);
    CreateVisual(visual, splat, m_position, layer);
}

Bug::~Bug()
{
    // After a squash both pointers hold the same splat, which must be deleted only once.
    if (m_splat != m_visual) delete m_splat;
    delete m_visual;
    delete m_squashArea;
}

void Bug::CreateVisual(const char* visual, const char* splat, const Vec2& point, int layer)
{
    const char* file = visual ? visual : DEFAULT_IMAGE;
    const uint32_t l = static_cast<uint32_t>(layer);
    // The type is searched for inside the name, not at its end, because names can carry a suffix
    // such as "@linear". A name with neither type leaves the bug without a visual.
    if (std::strstr(file, ".anm")) {
        Scene::SkeletonAnim* anim = new Scene::SkeletonAnim(point, l, false);
        anim->Load(file, nullptr);
        anim->PrepareAnimation("idle");
        anim->PrepareAnimation("move");
        m_visual = anim;
        m_visualKind = VISUAL_ANIMATION;
    } else if (std::strstr(file, ".png")) {
        m_visual = new Scene::MovingSprite(file, point, l, false);
        m_visualKind = VISUAL_SPRITE;
    }
    // Without a visual there is nothing to squash.
    if (!splat || !m_visual) return;
    m_squashable = true;
    m_splat = new Scene::MovingSprite(splat, point, l, false);
    // Built from the visual's local bounds, so the visual must exist first. FollowOwner then
    // places it at the bug.
    m_squashArea = new Scene::CollisionObject(*m_visual->GetLocalBoundingArea());
    // The player walks over a bug instead of being stopped by it; the contact callback still runs.
    m_squashArea->SetBlocking(false);
    m_squashArea->FollowOwner(m_position);
    m_squashArea->m_owner = this;
    m_squashArea->m_callback = &Bug::OnContact;
}

Scene::RenderObject* Bug::GetRenderObject()
{
    return m_visual;
}

// Has to follow every change of m_position, or the picture and the touch area stay behind.
void Bug::FollowPosition()
{
    if (m_visual) m_visual->SetPosition(m_position);
    if (m_squashArea) m_squashArea->FollowOwner(m_position);
}

void Bug::Update(float dt)
{
    if (m_squashed) return;
    if (m_visual && (m_visual->m_flags & Scene::RenderObject::CULLED)) {
        m_offScreenTime += dt;
        // For the first 5 s out of view the bug goes on moving. After that the position and both
        // timers stand still, so it resumes the same leg when seen again.
        if (m_offScreenTime > OFF_SCREEN_LIMIT) return;
    } else {
        m_offScreenTime = 0;
    }
    // The cast relies on m_visualKind changing together with m_visual, as it does in CreateVisual
    // and Squash.
    Scene::SkeletonAnim* anim = m_visualKind == VISUAL_ANIMATION ? static_cast<Scene::SkeletonAnim*>(m_visual) : nullptr;
    // A step that would use up the leg is not taken: with 0.01 s left and a dt of 0.016 the bug
    // stays put and the leg ends. It therefore never runs past the end point that ChooseLeg kept
    // inside the area.
    if (dt < m_moveTimeLeft) {
        m_position += m_velocity * dt;
        m_moveTimeLeft -= dt;
        FollowPosition();
    } else {
        if (m_moveTimeLeft != 0) {
            m_moveTimeLeft = 0;
            if (anim) anim->PlayAnimation("idle", true);
        }
        // The pause was drawn together with the leg before it. With no pause left the next leg is
        // chosen in this same update, but movement starts with the following one.
        if (dt <= m_pauseTimeLeft) {
            m_pauseTimeLeft -= dt;
        } else {
            ChooseLeg();
            if (anim) anim->PlayAnimation("move", true);
        }
    }
    if (m_visual) m_visual->Update(dt);
}

void Bug::ChooseLeg()
{
    m_moveTimeLeft = RandomIn(m_motion.moveTime);
    m_pauseTimeLeft = RandomIn(m_motion.pauseTime);
    const float speed = RandomIn(m_motion.speed);
    Vec2 direction;
    if (m_motion.relativeTurn) {
        // The angle ranges used with relative turns are positive, so the sign makes left and right
        // equally likely.
        const float sign = Random() * 2.0f > 1.0f ? 1.0f : -1.0f;
        const float a = RandomIn(m_motion.angle) * sign;
        const Vec2& v = m_velocity;
        direction = UnitOrZero(Vec2(v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)));
    } else {
        const float a = RandomIn(m_motion.angle);
        // The angle is measured from the y axis: 0 gives (0, 1) and PI / 2 gives (1, 0).
        direction = Vec2(std::sin(a), std::cos(a));
    }
    if (m_motion.edgeSteering) {
        const float dx = m_position.x - m_area.m_min.x, dy = m_position.y - m_area.m_min.y;
        const float width = m_area.m_max.x - m_area.m_min.x, height = m_area.m_max.y - m_area.m_min.y;
        // Within 10 units of a side the push grows towards the inside: 4 units from the left gives
        // (10 - 4) x 0.1 = 0.6, and on the edge itself 1, as long as the unit direction it is
        // added to.
        Vec2 push(0, 0);
        if (dx < EDGE_MARGIN) push.x = (EDGE_MARGIN - dx) * EDGE_GAIN;
        else if (dx > width - EDGE_MARGIN) push.x = (width - EDGE_MARGIN - dx) * EDGE_GAIN;
        if (dy < EDGE_MARGIN) push.y = (EDGE_MARGIN - dy) * EDGE_GAIN;
        else if (dy > height - EDGE_MARGIN) push.y = (height - EDGE_MARGIN - dy) * EDGE_GAIN;
        direction += push;
    }
    m_velocity = direction * speed;
    Vec2 end = m_position + m_velocity * m_moveTimeLeft;
    const Vec2 wanted = end;
    // Clamps the end of the leg. At x = 90 with the area ending at 100, a leg of 0.5 s at 60 along
    // x would end at 120; it becomes 10 units long and lasts 10 / 60, about 0.17 s.
    end.x = std::min(std::max(end.x, m_area.m_min.x), m_area.m_max.x);
    end.y = std::min(std::max(end.y, m_area.m_min.y), m_area.m_max.y);
    if (end == wanted) return;
    // The leg is cut short on the edge of the area.
    const Vec2 d = end - m_position;
    if (d.SquaredLength() > 0 && speed > 0) {
        m_velocity = UnitOrZero(d) * speed;
        m_moveTimeLeft = d.Length() / speed;
    } else {
        m_velocity = Vec2(0, 0);
    }
}

void Bug::OnContact(Scene::CollisionObject* other, Scene::CollisionObject* own)
{
    WorldMap* world = WorldMap::Instance();
    // Only the player squashes. A squashed bug has cleared the owner of its area, so later
    // contacts stop here too.
    if (!other || !own || !own->m_owner || !world || !other->m_owner || other->m_owner != world->GetPlayer()) return;
    static_cast<Bug*>(own->m_owner)->Squash();
}

void Bug::Squash()
{
    // A splat exists only together with a visual and a touch area, so this check also covers the
    // pointers used below.
    if (m_squashed || !m_splat) return;
    // The box belongs to the old visual, so it must be read before that is deleted.
    const Pellux::Scene::AABB2* box = m_visual->GetBoundingArea();
    m_splat->SetPosition(box->m_min);
    delete m_visual;
    m_visual = m_splat;
    m_visualKind = VISUAL_SPRITE;
    m_squashed = true;
    // The area is detached, not deleted, because this may be running inside its own contact
    // callback; the destructor frees it.
    m_squashArea->m_owner = nullptr;
    m_squashArea->m_callback = nullptr;
    Sfx::SoundManager::PlayNow(SplatSound(Rng().GetDouble()));
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::BUG_SPLASHED, 0.0f, std::string());
    float heal = 0;
    // The heal amount is filled in by the call and used only when it answers true.
    if (!Player::CurrentPerkValue(PERK_GEAR_BRYLLS, 0, heal)) return;
    if (Player* hero = WorldMap::CurrentPlayer()) hero->Heal(heal, true);
}

void Bug::Draw(Zelk::Surface& target)
{
    if (m_visual) m_visual->Draw(target);
}

} // namespace World
} // namespace Skirmer
