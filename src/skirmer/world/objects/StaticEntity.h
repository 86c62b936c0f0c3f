#pragma once
// A placed object that is never updated: obstacles, water, waypoints,
// regions and triggers.
#include "skirmer/world/objects/Entity.h"

namespace Skirmer {
namespace World {

class StaticEntity : public Entity {
public:
    explicit StaticEntity(const Vec2& position) : Entity(position) {}
    ~StaticEntity() override {}
};

} // namespace World
} // namespace Skirmer
