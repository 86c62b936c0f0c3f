#pragma once
// A point of a walking route laid out in a level: the creature type it
// belongs to and its place on the route. Listed under "Waypoint" in the
// level's entity lists. This is its least form: the level's route builder
// fills in more with its own work.
#include <string>

#include "skirmer/world/objects/Entity.h"

namespace Skirmer {
namespace World {

class Waypoint : public Entity {
public:
    Waypoint(const Vec2& position, const std::string& owner, int index)
        : Entity(position), m_owner(owner), m_index(index)
    {
    }
    const std::string& GetOwnerName() const { return m_owner; }
    int GetIndex() const { return m_index; }

private:
    std::string m_owner;
    int m_index;
};

} // namespace World
} // namespace Skirmer
