/*
 * Switches one collision object between two states: armed, when it is a passable trigger with an
 * owner and a callback, and solid, when it blocks with the body shape and has neither. A contact
 * by the player goes through OnContact to OnPlayerReached, which makes it solid. From then on
 * Update polls the player's position until OnPlayerLeft arms it again. The owner pointer doubles
 * as the state flag that IsArmed reads.
 */
#include "skirmer/world/objects/static_entities/InteractiveEntity.h"

#include "pellux/scene/BoundingArea2.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Citizen.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {
namespace World {

namespace {

// Returns a heap copy that the caller must delete, or null when Create gives none for the kind.
Pellux::Scene::BoundingArea2* CopyArea(const Pellux::Scene::BoundingArea2& area)
{
    Pellux::Scene::BoundingArea2* copy = Pellux::Scene::BoundingArea2::Create(area.GetKind());
    if (copy) copy->SetFrom(area);
    return copy;
}

Zelk::SmartPtr<Zelk::Surface> Image(const char* name)
{
    AtlasManager* atlases = AtlasManager::Instance();
    return atlases && name ? atlases->GetSurface(name) : Zelk::SmartPtr<Zelk::Surface>();
}

} // namespace

// With a trigger circle of radius 50 the leave radius is 60, so a player who walked in and now
// stands 55 from the centre has not left yet.
const float InteractiveEntity::LEAVE_SCALE = 1.2f;

InteractiveEntity::InteractiveEntity(const Vec2& position, const Pellux::Scene::BoundingArea2& interactionShape,
                                     const Pellux::Scene::BoundingArea2& bodyShape, const std::string& name,
                                     const char* padButton, const char* padBackground)
    : ActiveEntity(position, "InteractiveEntity"), m_name(name)
{
    m_interactionShape = CopyArea(interactionShape);
    m_bodyShape = CopyArea(bodyShape);
    m_collision = new Scene::CollisionObject(interactionShape.GetKind());
    // Must come before the leave area is made, which is copied from the world area that Arm
    // places.
    Arm();
    // The leave area grows for every shape kind, so the two announcements
    // never alternate in a ring around the trigger.
    m_leaveArea = CopyArea(*m_collision->GetBoundingArea());
    GrowArea(*m_leaveArea, LEAVE_SCALE);
    m_padButton = Image(padButton);
    m_padBackground = Image(padBackground);
}

InteractiveEntity::~InteractiveEntity()
{
    delete m_collision;
    delete m_bodyShape;
    delete m_interactionShape;
    delete m_leaveArea;
}

bool InteractiveEntity::IsArmed() const
{
    return m_collision->m_owner != nullptr;
}

void InteractiveEntity::Arm()
{
    m_collision->GetLocalBoundingArea()->SetFrom(*m_interactionShape);
    // Follows the shape change, because the world area is placed from the local one.
    m_collision->FollowOwner(m_position);
    m_collision->SetBlocking(false);
    m_collision->m_owner = this;
    m_collision->m_callback = &InteractiveEntity::OnContact;
}

void InteractiveEntity::MakeSolid()
{
    // Without an owner IsArmed is false, and OnContact ignores the object as well.
    m_collision->m_owner = nullptr;
    m_collision->m_callback = nullptr;
    m_collision->SetBlocking(true);
    m_collision->GetLocalBoundingArea()->SetFrom(*m_bodyShape);
    m_collision->FollowOwner(m_position);
}

void InteractiveEntity::OnContact(Scene::CollisionObject* other, Scene::CollisionObject* own)
{
    WorldMap* world = WorldMap::Instance();
    // An ownerless mover is refused before the comparison, since its null would equal that of a
    // missing player. The cast below relies on Arm having set the owner.
    if (!other || !own || !own->m_owner || !world || !other->m_owner || other->m_owner != world->GetPlayer()) return;
    static_cast<InteractiveEntity*>(own->m_owner)->OnPlayerReached();
}

void InteractiveEntity::OnPlayerReached()
{
    // Further contacts find the trigger solid, so one visit sends one event.
    if (!IsArmed()) return;
    MakeSolid();
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::ENTITY_ACTIVATED, 0.0f, m_name);
}

void InteractiveEntity::OnPlayerLeft()
{
    Arm();
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::ENTITY_USED, 0.0f, m_name);
}

void InteractiveEntity::Update(float)
{
    // While armed there is no visit to end; while disabled the body must stay solid wherever the
    // player goes.
    if (!m_interactionEnabled || IsArmed()) return;
    Player* player = WorldMap::CurrentPlayer();
    // A missing player counts as having left.
    if (!player || !m_leaveArea->Contains(player->m_position)) OnPlayerLeft();
}

void InteractiveEntity::SetInteractionEnabled(bool enabled)
{
    if (enabled) {
        Arm();
    } else {
        MakeSolid();
    }
    m_interactionEnabled = enabled;
}

} // namespace World
} // namespace Skirmer
