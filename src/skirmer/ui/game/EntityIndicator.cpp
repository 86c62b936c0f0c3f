/*
 * Picks the closest entity from a list the subclass supplies and draws an arrow and an icon along
 * the line from the screen centre toward it. Update stores the target, its angle and the pulse
 * scale; Render only reads them, so Update has to run first in a frame. The target is a raw
 * pointer into the world, renewed on each enabled Update and cleared by Reset, and it must still
 * be alive when Render uses it. The subclasses differ in their images and in GetTargets.
 */
#include "skirmer/ui/game/EntityIndicator.h"

#include <cfloat>
#include <cmath>

#include "skirmer/common/AtlasManager.h"
#include "skirmer/common/EntityConstants.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/scene/RenderObject.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/Entity.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/graphics/triangle/TriangleEngine.h"

namespace Skirmer {
namespace Ui {

namespace {

// Scale change per unit of dt. From 1.0 the icon reaches 1.1 after about 0.33 units, then needs
// about 0.67 for each full swing between the limits.
const float PULSE_RATE = 0.3f;
const float PULSE_MIN = 0.9f;
const float PULSE_MAX = 1.1f;
const float BORDER = 10.0f;

// Gives an empty pointer without an atlas manager; Render then draws nothing.
Zelk::SmartPtr<Zelk::Surface> Image(const char* name)
{
    AtlasManager* atlases = AtlasManager::Instance();
    return atlases ? atlases->GetSurface(name) : Zelk::SmartPtr<Zelk::Surface>();
}

// The targets outside a level: none.
const std::vector<World::Entity*>& NoTargets()
{
    // Static because GetTargets returns a reference, which must outlive the call.
    static const std::vector<World::Entity*> none;
    return none;
}

} // namespace

EntityIndicator::EntityIndicator(const char* iconName, const char* arrowName)
    : m_enabled(true), m_icon(Image(iconName)), m_arrow(Image(arrowName)), m_angle(0.0f), m_target(nullptr),
      m_iconScale(1.0f), m_growing(true)
{
}

void EntityIndicator::SetEnabled(bool enabled)
{
    // Setting the same value again must not restart the pulse or drop the target.
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    Reset();
}

// The angle is left alone: Render stops at the null target before reading it, and Update sets it
// again together with a new target.
void EntityIndicator::Reset()
{
    m_growing = true;
    m_target = nullptr;
    m_iconScale = 1.0f;
}

void EntityIndicator::Update(const float& dt)
{
    if (!m_enabled) return;
    World::Player* player = World::WorldMap::CurrentPlayer();
    // Cleared before the player check, so losing the player or having an empty list also removes
    // the old target.
    m_target = nullptr;
    if (player) {
        const World::Entity::Vec2 p = player->m_position;
        float nearest = FLT_MAX;
        for (World::Entity* entity : GetTargets()) {
            const float dx = entity->m_position.x - p.x;
            const float dy = entity->m_position.y - p.y;
            // Squared distances sort the same way as real ones, so the root is taken once, for the
            // winner.
            const float d2 = dx * dx + dy * dy;
            // The strict comparison keeps the earlier entity in the list when two are equally
            // near.
            if (d2 < nearest) {
                nearest = d2;
                m_target = entity;
            }
        }
        if (m_target) {
            const float dx = m_target->m_position.x - p.x;
            const float dy = m_target->m_position.y - p.y;
            const float length = std::sqrt(dx * dx + dy * dy);
            // An offset of (30, 40) has length 50 and gives atan2(0.8, 0.6), about 0.93 radians. A
            // target on the player's own spot would divide by zero, so it gets angle 0.
            m_angle = length > FLT_EPSILON ? std::atan2(dy / length, dx / length) : 0.0f;
        }
    }

    // The pulse runs on even without a target. Clamping to the limit before turning round keeps a
    // long frame from overshooting it.
    if (m_growing) {
        m_iconScale = std::fmin(m_iconScale + PULSE_RATE * dt, PULSE_MAX);
        if (m_iconScale >= PULSE_MAX) m_growing = false;
    } else {
        m_iconScale = std::fmax(m_iconScale - PULSE_RATE * dt, PULSE_MIN);
        if (m_iconScale <= PULSE_MIN) m_growing = true;
    }
}

void EntityIndicator::Render(Zelk::Surface& target)
{
    if (!m_enabled || !m_target || !m_arrow || !m_icon) return;
    Scene::RenderObject* object = m_target->GetRenderObject();
    // The CULLED flag set means the target is out of view; a visible one needs no pointer.
    if (!object || !(object->m_flags & Scene::RenderObject::CULLED)) return;

    const int halfW = target.GetWidth() / 2;
    const int halfH = target.GetHeight() / 2;
    const float cx = static_cast<float>(halfW);
    const float cy = static_cast<float>(halfH);
    const float vx = std::cos(m_angle);
    const float vy = std::sin(m_angle);
    // The border point lies on the screen rectangle shrunk on every side.
    const float tx = vx != 0.0f ? std::fabs((cx - BORDER) / vx) : FLT_MAX;
    // A zero component never meets that pair of edges, so FLT_MAX lets the other one win. Sine and
    // cosine are not both zero, so one distance is always usable.
    const float ty = vy != 0.0f ? std::fabs((cy - BORDER) / vy) : FLT_MAX;
    // The nearer edge is hit first. On an 800 x 480 screen with direction (0.6, 0.8), tx is 390 /
    // 0.6 = 650 and ty is 230 / 0.8 = 287.5. The smaller puts the point at (572.5, 470), 10 pixels
    // above the bottom.
    const float t = std::fmin(tx, ty);

    const int arrowW = m_arrow->GetWidth();
    const int arrowH = m_arrow->GetHeight();
    // The arrow's tip (its right-middle point) touches the border point.
    Zelk::TriangleEngine::Blit(&target, m_arrow.Get(), cx + t * vx, cy + t * vy, m_angle, 1.0f, 1.0f,
                               static_cast<float>(arrowW), static_cast<float>(arrowH >> 1),
                               Zelk::TriangleEngine::FLIP_NONE, Zelk::Rect{ 0, 0, arrowW, arrowH });
    const int iconW = m_icon->GetWidth();
    const int iconH = m_icon->GetHeight();
    // Steps back toward the centre by the arrow's length and half the icon. With t 287.5, an arrow
    // 40 wide and an icon 60 wide, the icon's centre is at 217.5. The unscaled width is used, so
    // the pulse does not move the icon.
    const float back = t - (static_cast<float>(arrowW) + static_cast<float>(iconW) / 2.0f);
    // Angle 0 keeps the icon upright while the arrow turns, and the pivot in its middle makes it
    // swell evenly.
    Zelk::TriangleEngine::Blit(&target, m_icon.Get(), cx + back * vx, cy + back * vy, 0.0f, m_iconScale, m_iconScale,
                               static_cast<float>(iconW >> 1), static_cast<float>(iconH >> 1),
                               Zelk::TriangleEngine::FLIP_NONE, Zelk::Rect{ 0, 0, iconW, iconH });
}

EnemyIndicator::EnemyIndicator()
    : EntityIndicator("ui/game/hud/skull_white.png@linear", "ui/game/hud/skull_arrow.png@linear")
{
}

const std::vector<World::Entity*>& EnemyIndicator::GetTargets()
{
    Logic::LevelEntities* entities = Logic::LevelEntities::s_pInstance;
    // The level's entities are looked up on each call, so the indicator can outlive a level and
    // simply finds no targets between two.
    return entities ? entities->GetCommonMonsters() : NoTargets();
}

DestructibleIndicator::DestructibleIndicator()
    : EntityIndicator("ui/game/hud/treasure.png@linear", "ui/game/hud/skull_arrow.png@linear")
{
}

const std::vector<World::Entity*>& DestructibleIndicator::GetTargets()
{
    Logic::LevelEntities* entities = Logic::LevelEntities::s_pInstance;
    return entities ? entities->GetEntities(EntityConstants::ID_REWARD) : NoTargets();
}

} // namespace Ui
} // namespace Skirmer
