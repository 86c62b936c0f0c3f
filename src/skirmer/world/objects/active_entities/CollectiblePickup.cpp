/*
 * Ties a collectible to the general pickup: the quest decides whether it may drop, and collecting
 * it sends its id and floats a text marker with its name and the quest's progress.
 */
#include "skirmer/world/objects/active_entities/CollectiblePickup.h"

#include "skirmer/common/FontConstants.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/logic/QuestBooks.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Marker.h"

namespace Skirmer {
namespace World {

CollectiblePickup::CollectiblePickup(const Vec2& position, const Zelk::SmartPtr<Logic::Collectible>& collectible,
                                     bool magnetic)
    : Pickup(position, magnetic), m_collectible(collectible)
{
    // A null collectible is accepted: it gets an empty animation name, and collecting it does
    // nothing.
    Init(collectible ? collectible->GetAnimation().c_str() : "");
    // The collectible quest counts on finding every item it lets drop.
    SetExpires(false);
}

bool CollectiblePickup::CanDrop()
{
    return Logic::CollectibleQuestOpen();
}

void CollectiblePickup::OnCollected(const Vec3& position)
{
    if (!m_collectible) return;
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::COLLECTIBLE_PICKED, 1.0f, m_collectible->GetId());

    Zelk::WideString text = m_collectible->GetLocalizedName();
    text += U" ";
    text += Logic::CollectibleQuestText();
    TextMarker* marker = new TextMarker(FontConstants::GAME_FONT_MARKER_PICKUP_COIN, m_position, 4, true);
    marker->SetColor(FontConstants::DEFAULT_FONT_COLOR);
    marker->SetText(text);
    marker->SetPosition3(position);
    MarkerBehaviors::FlyAway* fly = new MarkerBehaviors::FlyAway();
    // A refused behaviour has no other owner and is freed here.
    if (!marker->GetBehavior().Add(fly, "FlyAway")) delete fly;
    // The world takes over the marker; without a world it is deleted, along with the text nobody
    // would see.
    if (WorldMap* world = WorldMap::Instance()) {
        world->AddEntity(marker);
    } else {
        delete marker;
    }
}

} // namespace World
} // namespace Skirmer
