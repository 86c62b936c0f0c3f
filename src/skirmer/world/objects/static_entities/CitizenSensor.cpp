/*
 * Compares each press with the area's box in screen coordinates and notifies the citizen found by
 * name at that moment. Touch registration follows pause and resume, with a flag that keeps the two
 * in step.
 */
#include "skirmer/world/objects/static_entities/CitizenSensor.h"

#include "pellux/scene/AABB2.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Citizen.h"

namespace Skirmer {
namespace World {

CitizenSensor::CitizenSensor(Pellux::Scene::BoundingArea2* area, const std::string& citizenName)
    : Io::TouchEventHandler(false), m_area(area), m_name(citizenName)
{
    RegisterTouch();
}

CitizenSensor::~CitizenSensor()
{
    UnregisterTouch();
    delete m_area;
}

void CitizenSensor::OnPause()
{
    // Pause and resume come in pairs, but a stray second call must neither
    // list the sensor twice nor unlink it twice.
    if (!m_listening) return;
    UnregisterTouch();
    m_listening = false;
}

void CitizenSensor::OnResume()
{
    if (m_listening) return;
    RegisterTouch();
    m_listening = true;
}

bool CitizenSensor::OnEvent(const Io::TouchEvent& event)
{
    if (event.type != Io::TouchEvent::DOWN) return false;
    Pellux::Math::Vector2<float> point(static_cast<float>(event.x), static_cast<float>(event.y));
    // A separate box is moved, so the area itself stays in world units.
    Pellux::Scene::AABB2 box(*m_area);
    // Takes the box from world to screen: with the camera's left edge at 500, a box from x 520 to
    // 560 becomes 20 to 60.
    box.Translate(-Scene::Renderer::s_camera.m_worldView.m_min);
    if (box.Contains(point)) {
        WorldMap* world = WorldMap::Instance();
        // Looked up at each press and not stored, so no pointer is left over when the citizen goes
        // away.
        Citizen* citizen = world ? dynamic_cast<Citizen*>(world->GetEntityByName(m_name)) : nullptr;
        if (citizen) citizen->NotifyVisited();
    }
    return true;
}

} // namespace World
} // namespace Skirmer
