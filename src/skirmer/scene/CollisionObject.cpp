/*
 * Holds two shapes of the same kind, one relative to the owner and one in the world, and rebuilds
 * the second from the first on each FollowOwner.
 */
#include "skirmer/scene/CollisionObject.h"

namespace Skirmer {
namespace Scene {

namespace {

// Returns a new shape that the caller owns, or null when Create yields none for the kind.
Pellux::Scene::BoundingArea2* CopyOf(const Pellux::Scene::BoundingArea2& area)
{
    Pellux::Scene::BoundingArea2* copy = Pellux::Scene::BoundingArea2::Create(area.GetKind());
    if (copy) copy->SetFrom(area);
    return copy;
}

} // namespace

CollisionObject::CollisionObject(const Area& area) : m_worldArea(CopyOf(area)), m_localArea(CopyOf(area))
{
    m_flags |= BLOCKING;
}

CollisionObject::CollisionObject(int kind)
    : m_worldArea(Area::Create(kind)), m_localArea(Area::Create(kind))
{
    if (m_worldArea) m_worldArea->MakeEmpty();
    if (m_localArea) m_localArea->MakeEmpty();
}

CollisionObject::~CollisionObject()
{
    delete m_worldArea;
    delete m_localArea;
}

void CollisionObject::SetBlocking(bool blocking)
{
    if (blocking) {
        m_flags |= BLOCKING;
    } else {
        m_flags &= ~static_cast<unsigned>(BLOCKING);
    }
}

void CollisionObject::FollowOwner(const Pellux::Scene::Vec2& position)
{
    if (!m_worldArea || !m_localArea) return;
    // Starting from the local shape each time means that moves do not add up: position is
    // absolute, not a step.
    m_worldArea->SetFrom(*m_localArea);
    m_worldArea->Translate(position);
}

bool CollisionObject::Touch(CollisionObject* mover)
{
    // Runs before the flag is read, so a callback that calls SetBlocking decides the result of
    // this very touch.
    if (m_callback) m_callback(mover, this);
    return IsBlocking();
}

} // namespace Scene
} // namespace Skirmer
