/*
 * Keeps level markers findable by list name. ListedStatic does the adding and removing, so the
 * derived classes only hold their data and delete the areas they own. BridgeAt is the reader here:
 * it searches the bridge list for an area around a point.
 */
#include "skirmer/world/objects/static_entities/Waypoints.h"

#include <cstring>

#include "skirmer/common/EntityConstants.h"
#include "skirmer/logic/LevelEntities.h"

namespace Skirmer {
namespace World {

ListedStatic::ListedStatic(const Vec2& position, const std::string& listName) : StaticEntity(position)
{
    // Runs before the derived part is built, so the lists may store the pointer but not use
    // derived members yet.
    Logic::LevelEntities::Instance()->Add(this, listName);
}

ListedStatic::~ListedStatic()
{
    // Without the lists (deleted at shut-down) there is nothing to leave.
    if (Logic::LevelEntities* lists = Logic::LevelEntities::s_pInstance) lists->Remove(this);
}

Waypoint::Waypoint(const Vec2& position, const std::string& pathId, int index)
    : ListedStatic(position, EntityConstants::WAYPOINT_ID), m_pathId(pathId), m_index(index)
{
}

int BridgeWaypoint::ParseDirection(const char* text)
{
    if (!text) return LEFT;
    static const char* const NAMES[] = {"LEFT", "RIGHT", "UP", "DOWN"};
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(text, NAMES[i]) == 0) return i;
    return LEFT;
}

// Leaves direction untouched when it returns false, so callers must check the result first.
bool BridgeWaypoint::BridgeAt(const Vec2& point, int& direction)
{
    Logic::LevelEntities* lists = Logic::LevelEntities::s_pInstance;
    if (!lists) return false;
    for (Entity* entity : lists->GetEntities(EntityConstants::BRIDGE_WAYPOINT_ID)) {
        // Unchecked cast: nothing but bridges may be listed under this id, so no MarkedRegion may
        // bear it as its name.
        BridgeWaypoint* bridge = static_cast<BridgeWaypoint*>(entity);
        if (bridge->m_area && bridge->m_area->Contains(point)) {
            direction = bridge->m_direction;
            return true;
        }
    }
    return false;
}

BridgeWaypoint::BridgeWaypoint(const Vec2& position, Pellux::Scene::BoundingArea2* area, int direction)
    : ListedStatic(position, EntityConstants::BRIDGE_WAYPOINT_ID), m_direction(direction), m_area(area)
{
}

BridgeWaypoint::~BridgeWaypoint()
{
    delete m_area;
}

SnakeGridWaypoint::SnakeGridWaypoint(const Vec2& position, int gridX, int gridY)
    : ListedStatic(position, EntityConstants::SNAKE_WAYPOINT_ID), m_gridX(gridX), m_gridY(gridY)
{
}

MarkedRegion::MarkedRegion(const Vec2& position, Pellux::Scene::BoundingArea2* area, const std::string& name)
    : ListedStatic(position, name), m_name(name), m_area(area)
{
}

MarkedRegion::~MarkedRegion()
{
    delete m_area;
}

} // namespace World
} // namespace Skirmer
