/*
 * Builds the monument's picture and a hidden glow marker on one anchor point, and routes taps on
 * the glow to Activate. The glow belongs to the world map, so either side may go first: the
 * statue's destructor makes the observer forget it, and the observer's destructor makes the statue
 * drop its pointers.
 */
#include "skirmer/world/objects/static_entities/Statue.h"

#include "pellux/scene/Sphere2.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/common/ImageConstants.h"
#include "skirmer/scene/RenderObject.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/factories/SceneCreators.h"

namespace Skirmer {
namespace World {

const char* const Statue::NAME = "Statue";
const char* const Statue::ISOSET = "game/worlds/world_01/isometrics/monument.isoset";
const char* const Statue::GLOW_FILE = "game/effects/monument_glow.anm";

StatueMarkerObserver::~StatueMarkerObserver()
{
    // Clears the statue's pointers, or its destructor would later call Forget on a deleted
    // observer.
    if (m_statue) m_statue->OnGlowGone();
}

void StatueMarkerObserver::OnMarkerTouched(const Entity::Vec2&)
{
    if (m_statue) m_statue->Activate();
}

Statue::Statue(const Vec2& position, const Pellux::Scene::BoundingArea2& triggerArea,
               const Pellux::Scene::BoundingArea2& bodyArea)
    : InteractiveEntity(position, triggerArea, bodyArea, NAME, ImageConstants::GAME_VPAD_STATUE_PAD_BTN,
                        ImageConstants::GAME_VPAD_STATUE_PAD_BG)
{
    const float r = Pellux::Scene::Sphere2(bodyArea).m_radius;
    // With the position at 100, 200 and a body radius of 30, the anchor is 100, 230.
    m_anchor = Vec2(position.x, position.y + r);
    WorldMap* world = WorldMap::Instance();
    const float scale = ApplicationSettings::s_gameScale;
    if (world) {
        // The point 65, 308 of the monument's picture is its plinth's front
        // corner, which stands on the anchor.
        const Vec2 pivot(65 * scale, 308 * scale);
        m_picture = IsoObjectCreator::CreateObjects(ISOSET, world, m_anchor, pivot, 4);
    }

    m_glow = new InteractiveMarker(GLOW_FILE, m_anchor, 4, true, AtlasConstants::TOWN_EFFECTS_PATH);
    m_observer = new StatueMarkerObserver(this);
    m_glow->SetObserver(m_observer, false);
    if (Scene::RenderObject* visual = m_glow->GetRenderObject()) visual->m_flags |= Scene::RenderObject::HIDDEN;
    if (world) {
        world->AddEntity(m_glow);
    } else {
        // With no world map to own the glow, it is deleted here and both pointers are cleared.
        delete m_glow;
        m_glow = nullptr;
        m_observer = nullptr;
    }
}

Statue::~Statue()
{
    // The glow stays with the world map; its taps go nowhere from now on.
    if (m_observer) m_observer->Forget();
    delete m_picture;
}

} // namespace World
} // namespace Skirmer
