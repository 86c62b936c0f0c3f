// The humanoid's body: construction, movement, facing, animation, markers,
// equipment, parameters and its Lua view. The fight arithmetic is in
// HumanoidCombat.cpp.
#include "skirmer/world/objects/active_entities/Humanoid.h"

#include <cfloat>
#include <cmath>

#include "anime_studio/Animation.h"
#include "pellux/NumberTraits.h"
#include "pellux/scene/OBB2.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/scene/SkeletonAnimDirected.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Marker.h"

namespace Skirmer {
namespace World {

// Indexed by the FACING_ constants. Y grows downwards, so up is (0, -1).
const Entity::Vec2 Humanoid::s_dirFacingVecs[4] = {Vec2(0, -1), Vec2(0, 1), Vec2(-1, 0), Vec2(1, 0)};

Humanoid::Humanoid(const Vec2& position, const char* const files[4], const char* atlas, int tier, float radius,
                   const char* typeName, const char* statsId)
    : ActiveEntity(position, "Humanoid"), m_typeName(typeName ? typeName : ""), m_statsId(statsId ? statsId : ""),
      m_tier(tier), m_radius(radius)
{
    m_skeleton = new Scene::SkeletonAnimDirected(position, 4, true);
    static const char* const none[4] = {nullptr, nullptr, nullptr, nullptr};
    m_skeleton->Load(files ? files : none, atlas);
    // Both facings start from what the skeleton reports, so no delayed turn is pending at first.
    m_wantedFacing = m_skeleton->GetDirection();
    m_facing = m_wantedFacing;

    m_collision = new Scene::CollisionObject(Pellux::Scene::Sphere2(Vec2(0, 0), radius));
    m_collision->FollowOwner(position);
    RegisterInLevel();
}

Humanoid::~Humanoid()
{
    delete m_skeleton;
    delete m_collision;
    if (!m_typeName.empty()) Logic::LevelEntities::Instance()->Remove(this);
}

// Clearing m_dead is what lets Die work again after a revival. An empty statistics id or type name
// skips only its own book, and life is left as it is.
void Humanoid::RegisterInLevel()
{
    if (!m_statsId.empty()) Logic::LevelStats::Instance()->OnAdded(m_statsId);
    if (!m_typeName.empty()) Logic::LevelEntities::Instance()->Add(this, m_typeName);
    m_dead = false;
}

Scene::RenderObject* Humanoid::GetRenderObject()
{
    return m_skeleton;
}

bool Humanoid::IsSolid() const
{
    return m_collision->IsBlocking();
}

void Humanoid::Render(Zelk::Surface& target)
{
    m_skeleton->Draw(target);
}

// The larger component decides, but facing up gets a narrower sector than facing down: 35 degrees
// to either side instead of 45. For (-0.8, -1) the angle is about 38.7 degrees, so the result is
// left; (-0.6, -1) gives about 31 and stays up.
int Humanoid::DirectionFromVector(const Vec2& v)
{
    if (std::fabs(v.x) > std::fabs(v.y)) return v.x > 0 ? FACING_RIGHT : FACING_LEFT;
    if (v.y > 0) return FACING_DOWN;
    // Negating both components measures the angle from straight up, positive towards the left.
    const float degrees = std::atan2(-v.x, -v.y) * 180.0f / Pellux::NumberTraits<float>::PI;
    if (degrees > 35) return FACING_LEFT;
    if (degrees < -35) return FACING_RIGHT;
    return FACING_UP;
}

// Splits the velocity into speed and unit heading: (3, 4) gives 5 and (0.6, 0.8). A zero velocity
// also clears the heading, so a later SetSpeed alone cannot start the humanoid moving again; it
// needs a new direction.
void Humanoid::SetVelocity(const Vec2& velocity)
{
    m_velocity = velocity;
    m_speed = velocity.Length();
    m_heading = m_speed > 0 ? velocity / m_speed : Vec2(0, 0);
    ApplyFacingRule();
}

// The heading should have unit length, because it is scaled by the stored speed without being
// normalised.
void Humanoid::SetMoveDirection(const Vec2& heading)
{
    m_heading = heading;
    m_velocity = heading * m_speed;
    ApplyFacingRule();
}

void Humanoid::SetSpeed(float speed)
{
    m_speed = speed;
    m_velocity = m_heading * speed;
}

// With a turn delay the new facing is only noted here, and Update shows it when the timer runs
// out. Swinging back to the facing already shown restarts the wait too, and the turn then ends
// without a visible change.
void Humanoid::ApplyFacingRule()
{
    if (!m_automaticFacing || m_speed == 0) return;
    const int facing = DirectionFromVector(m_velocity);
    if (m_turnDelay <= 0) {
        SetDirection(facing);
    } else if (facing != m_wantedFacing) {
        // Every change of mind starts the wait again.
        m_turnTimer = m_turnDelay;
        m_wantedFacing = facing;
    }
}

void Humanoid::SetDirection(int facing)
{
    if (facing < 0 || facing > 3) return;
    // Set before the early return, so that a direct call also overrides a delayed turn: when the
    // timer ends, it finds this facing.
    m_wantedFacing = facing;
    if (facing == m_facing) return;
    m_facing = facing;
    m_skeleton->SetDirection(facing, true);
}

bool Humanoid::PlayAnimation(const char* name, bool loop)
{
    return m_skeleton->PlayAnimation(name, loop);
}

Scene::SkeletonAnim* Humanoid::GetCurrentAnimation() const
{
    return m_skeleton->GetCurrent();
}

bool Humanoid::GetLayerBounds(const char* image, Pellux::Scene::OBB2& box)
{
    // A humanoid whose files did not load shows no animation at all.
    Scene::SkeletonAnim* current = GetCurrentAnimation();
    AnimeStudio::Animation* animation = current ? current->GetAnimation() : nullptr;
    if (!animation || !image) return false;
    AnimeStudio::Animation::Vec2 centre, half;
    float m[4];
    if (!animation->GetImageBox(&centre, &half, m, false, Zelk::NarrowString(image), false)) return false;
    // The image box is relative to the humanoid, hence the added position; the four floats are its
    // two axes.
    box = Pellux::Scene::OBB2(m_position + Vec2(centre.x, centre.y), Vec2(half.x, half.y), Vec2(m[0], m[1]),
                              Vec2(m[2], m[3]));
    return true;
}

// The collision shape and the skeleton hold positions of their own, so this must follow every
// change of m_position.
void Humanoid::FollowPosition()
{
    m_collision->FollowOwner(m_position);
    m_skeleton->SetPosition(m_position);
}

void Humanoid::SetPosition(const Vec2& position)
{
    m_position = position;
    FollowPosition();
    // Re-centred over the head at its height: placing it at the feet would
    // drop a standing creature's life bar until it next moves.
    if (m_marker) PlaceMarker(false);
}

void Humanoid::Update(float dt)
{
    if (m_turnTimer > 0) {
        m_turnTimer -= dt;
        if (m_turnTimer <= 0) SetDirection(m_wantedFacing);
    }
    if (m_velocity.x != 0 || m_velocity.y != 0) {
        // Static shapes are resolved first, and the movers' pass starts from the velocity that
        // remains. Going through SetVelocity keeps speed, heading and facing in step with what the
        // collision left.
        if (m_collideStatic) SetVelocity(MoveAndCollide(dt, m_velocity, m_collision, 3));
        if (m_collideMovers) SetVelocity(MoveAndCollideDynamic(dt, m_velocity, m_collision, 3));
    }
    m_position += m_velocity * dt;
    FollowPosition();
    if (m_marker && (m_velocity.x != 0 || m_velocity.y != 0)) PlaceMarker(false);

    if (!(m_skeleton->m_flags & Scene::RenderObject::CULLED) || m_animateWhenCulled) {
        const float speed = m_velocity.Length();
        if (m_animSpeedFromVelocity && speed > 0) {
            // Normal playback belongs to a speed of 180: 360 plays twice as fast, and anything
            // below 90 is held at half speed.
            m_skeleton->Update(dt * std::fmax(0.5f, speed / 180.0f));
        } else {
            m_skeleton->Update(dt);
        }
    }
    for (size_t i = 0; i < m_controllers.size(); ++i) m_controllers[i]->Update(this, dt);
    TickPoisonAndRegeneration(dt);

    WorldMap* world = WorldMap::Instance();
    // Leaving the camera area counts as death. Die keeps the level's books right and does nothing
    // if the humanoid is dead already; Disable is still called.
    if (world && !world->GetCameraArea().Contains(m_position)) {
        Die();
        Disable();
    }
}

void Humanoid::RemoveController(HumanoidController* controller)
{
    for (size_t i = 0; i < m_controllers.size(); ++i) {
        if (m_controllers[i] == controller) {
            m_controllers.erase(m_controllers.begin() + static_cast<long>(i));
            return;
        }
    }
}

float Humanoid::GetFreeDistance(const Vec2& direction, float maximum, float margin)
{
    WorldMap* world = WorldMap::Instance();
    Pellux::Scene::CircleValue own;
    if (!world || !Pellux::Scene::EnclosingCircle(*m_collision->GetBoundingArea(), own)) return maximum;
    const float r = own.m_radius;
    float best = maximum;
    // The query reaches r beyond the maximum because the circle's front edge runs that far ahead
    // of its centre.
    WorldMap::RayQuery& query = world->RayCast(m_position, direction, maximum + r, 2 * r, 0);
    for (Scene::CollisionObject* hit : query.m_hits) {
        Pellux::Scene::CircleValue circle;
        Pellux::Scene::BoundingArea2* area = hit ? hit->GetBoundingArea() : nullptr;
        if (!area || !Pellux::Scene::EnclosingCircle(*area, circle)) continue;
        // Each obstacle counts as its enclosing circle, measured straight to its centre, which
        // errs on the short side. A centre 100 away with radius 20, an own radius of 10 and a
        // margin of 5 leave 65. The result is negative when the humanoid is already inside the
        // margin.
        best = std::fmin(best, (circle.m_center - m_position).Length() - circle.m_radius - r - margin);
    }
    return best;
}

// Needs an attached marker whose visual, if it has one, is bounded by an AABB2. The height is
// worked out only on attaching; later calls keep it and just follow the feet.
void Humanoid::PlaceMarker(bool setHeight)
{
    Pellux::Scene::AABB2* markerBox = static_cast<Pellux::Scene::AABB2*>(
        m_marker->GetRenderObject() ? m_marker->GetRenderObject()->GetBoundingArea() : nullptr);
    const float width = markerBox ? markerBox->m_max.x - markerBox->m_min.x : 0.0f;
    float height = m_marker->GetHeight();
    if (setHeight) {
        const float markerHeight = markerBox ? markerBox->m_max.y - markerBox->m_min.y : 0.0f;
        const float top = m_skeleton->GetBoundingArea()->m_min.y;
        const float k = -Scene::Renderer::s_camera.GetHeightOffset(1.0f);
        // Dividing by k turns a distance on the screen into a height. Feet at 200, head top at
        // 140, a marker 20 tall and k of 0.8 give (200 - 140 + 20) / 0.8 = 100.
        height = (m_position.y - top + markerHeight) / k;
    }
    m_marker->SetPosition(Vec2(m_position.x - width / 2, m_position.y));
    m_marker->SetHeight(height);
}

void Humanoid::AttachMarker(Marker* marker)
{
    DetachMarker();
    m_marker = marker;
    if (!marker) return;
    PlaceMarker(true);
    if (Scene::RenderObject* visual = marker->GetRenderObject())
        visual->m_flags &= ~static_cast<uint32_t>(Scene::RenderObject::HIDDEN);
    if (WorldMap* world = WorldMap::Instance()) world->AddEntity(marker);
}

void Humanoid::DetachMarker()
{
    if (!m_marker) return;
    m_marker->Disable();
    m_marker = nullptr;
}

void Humanoid::EquipWeapon(const Logic::Weapon& weapon)
{
    // The swap needs the old image name, so it must come before CopyTo overwrites the record.
    // Unlike EquipArmor, this does not reload the parameters.
    if (!m_weapon.GetGfxModifier().empty())
        m_skeleton->ReplaceImage(m_weapon.GetGfxModifier().c_str(), weapon.GetGfxModifier().c_str());
    weapon.CopyTo(m_weapon);
}

void Humanoid::EquipArmor(int type, const Logic::Armor& armor)
{
    if (type < 0 || type >= ARMOR_SLOTS) return;
    Logic::Armor& slot = m_armor[type];
    if (!slot.GetGfxModifier().empty())
        m_skeleton->ReplaceImage(slot.GetGfxModifier().c_str(), armor.GetGfxModifier().c_str());
    armor.CopyTo(slot);
    // Reloaded after the copy, because the creature script reads the armour through GetArmorItem.
    LoadParameters();
}

void Humanoid::EquipBaseSet()
{
    Logic::CharacterDatabase* db = Logic::CharacterDatabase::Instance();
    Logic::Weapon weapon;
    Logic::Armor breastplate, helmet, boots;
    if (db->GetWeapon(GetTypeName(), "WeaponBase", weapon)) EquipWeapon(weapon);
    if (db->GetArmor(GetTypeName(), "ArmorBrestplate_001", breastplate)) EquipArmor(1, breastplate);
    if (db->GetArmor(GetTypeName(), "ArmorHelmet_001", helmet)) EquipArmor(0, helmet);
    if (db->GetArmor(GetTypeName(), "ArmorBoots_001", boots)) EquipArmor(2, boots);
}

Logic::ScriptItem* Humanoid::GetArmorItem(int slot)
{
    return slot >= 0 && slot < ARMOR_SLOTS ? &m_armor[slot] : nullptr;
}

int Humanoid::GetTierValue()
{
    return m_tier < 0 ? 0 : m_tier > 2 ? 2 : m_tier;
}

void Humanoid::LoadParameters()
{
    if (m_typeName.empty()) return;
    // The script's values must be in place first, since the perks scale whatever the stats hold.
    Logic::EntityParamsDb::Instance()->SetEntityParams(this, m_typeName);
    ApplyPerkModifiers();
}

} // namespace World
} // namespace Skirmer
