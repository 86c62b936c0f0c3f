#pragma once
// The base of everything in the world that moves and is updated: the player,
// creatures, pickups, projectiles. This is its least form: a placed entity
// that is also an update object, with its kind name. Movement, velocity and
// behaviours come with the creatures.
#include <string>

#include "skirmer/world/objects/Entity.h"
#include "skirmer/world/objects/UpdateObject.h"

namespace Skirmer {
namespace World {

class ActiveEntity : public Entity, public UpdateObject {
public:
    explicit ActiveEntity(const Vec2& position, const char* kind = "") : Entity(position), m_kind(kind) {}
    ~ActiveEntity() override {}

    bool IsKindOf(const char* kind) const { return m_kind == kind; }
    const std::string& GetKind() const { return m_kind; }

private:
    std::string m_kind;
};

} // namespace World
} // namespace Skirmer
