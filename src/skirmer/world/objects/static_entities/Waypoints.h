#pragma once
// The invisible markers a level places: path waypoints of walking
// townsfolk, bridge waypoints that let steering cross bridges, the cells of
// the snake boss's arena, and named regions. Each lists itself with the
// level's entity lists while it lives: the first three under their class
// list name, a region under its own name.
#include <string>

#include "pellux/scene/BoundingArea2.h"
#include "skirmer/world/objects/StaticEntity.h"

namespace Skirmer {
namespace World {

// Lists the entity under the name at construction and takes it out of the
// lists at destruction.
class ListedStatic : public StaticEntity {
public:
    ListedStatic(const Vec2& position, const std::string& listName);
    ~ListedStatic() override;
    ListedStatic(const ListedStatic&) = delete;
    ListedStatic& operator=(const ListedStatic&) = delete;
};

class Waypoint : public ListedStatic {
public:
    Waypoint(const Vec2& position, const std::string& pathId, int index);

    const std::string& GetPathId() const { return m_pathId; }
    int GetIndex() const { return m_index; }

private:
    std::string m_pathId;
    int m_index;
};

class BridgeWaypoint : public ListedStatic {
public:
    enum Direction { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3 };

    // "LEFT", "RIGHT", "UP" or "DOWN" exactly; anything else is LEFT.
    static int ParseDirection(const char* text);
    // The direction of the first listed bridge whose area holds the point;
    // false off bridges. Steering asks this to cross bridges.
    static bool BridgeAt(const Vec2& point, int& direction);

    // Takes ownership of the area (world units).
    BridgeWaypoint(const Vec2& position, Pellux::Scene::BoundingArea2* area, int direction);
    ~BridgeWaypoint() override;

    int GetDirection() const { return m_direction; }
    const Pellux::Scene::BoundingArea2* GetArea() const { return m_area; }

private:
    int m_direction;
    Pellux::Scene::BoundingArea2* m_area; // owned
};

class SnakeGridWaypoint : public ListedStatic {
public:
    SnakeGridWaypoint(const Vec2& position, int gridX, int gridY);

    int GetGridX() const { return m_gridX; }
    int GetGridY() const { return m_gridY; }

private:
    int m_gridX;
    int m_gridY;
};

class MarkedRegion : public ListedStatic {
public:
    // Takes ownership of the area; listed under its name.
    MarkedRegion(const Vec2& position, Pellux::Scene::BoundingArea2* area, const std::string& name);
    ~MarkedRegion() override;

    const std::string& GetName() const { return m_name; }
    const Pellux::Scene::BoundingArea2* GetArea() const { return m_area; }

private:
    std::string m_name;
    Pellux::Scene::BoundingArea2* m_area; // owned
};

} // namespace World
} // namespace Skirmer
