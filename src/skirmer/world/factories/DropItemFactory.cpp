/*
 * Builds hidden pickups, passes them to the world map and returns counted handles that can drop
 * them later. Bonuses are stored by kind and then by name, and are summed only when a pickup is
 * made.
 */
#include "skirmer/world/factories/DropItemFactory.h"

#include "skirmer/logic/Collectible.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/CollectiblePickup.h"
#include "skirmer/world/objects/active_entities/StandardPickup.h"

namespace Skirmer {
namespace World {

DropItem::DropItem(Pickup* pickup) : m_pickup(pickup)
{
    WorldMap* world = WorldMap::Instance();
    if (world && pickup) {
        world->AddEntity(pickup);
    } else {
        // Covers a missing world as well as a null pickup, whose delete does nothing. The cleared
        // pointer turns a later Drop into a no-op.
        delete pickup;
        m_pickup = nullptr;
    }
}

void DropItem::Drop(const Pellux::Math::Vector2<float>& position)
{
    if (m_pickup) m_pickup->Drop(position);
}

Zelk::SmartPtr<DropItem> DropItemFactory::SpawnPickups(const std::string& kind, float value)
{
    // Turns the fraction into an amount: value 10 with bonuses 0.5 and 0.25 passes 7.5.
    // SpawnPickup expects that amount, not the fraction.
    return SpawnPickup(kind, value, GetBonus(kind) * value);
}

Zelk::SmartPtr<DropItem> DropItemFactory::SpawnPickup(const std::string& kind, float value, float bonus)
{
    Pickup* pickup = new StandardPickup(Entity::Vec2(0, 0), kind, value, bonus, true);
    return Zelk::SmartPtr<DropItem>(new DropItem(pickup));
}

Zelk::SmartPtr<DropItem> DropItemFactory::SpawnCollectible(const Zelk::SmartPtr<Logic::Collectible>& collectible)
{
    if (!collectible) return Zelk::SmartPtr<DropItem>();
    Pickup* pickup = new CollectiblePickup(Entity::Vec2(0, 0), collectible, true);
    return Zelk::SmartPtr<DropItem>(new DropItem(pickup));
}

// Adding under the same name overwrites instead of stacking.
void DropItemFactory::AddBonus(const std::string& kind, float value, const std::string& name)
{
    m_bonuses[kind][name] = value;
}

float DropItemFactory::GetBonus(const std::string& kind) const
{
    auto found = m_bonuses.find(kind);
    if (found == m_bonuses.end()) return 0.0f;
    float sum = 0.0f;
    for (const auto& entry : found->second) sum += entry.second;
    return sum;
}

} // namespace World
} // namespace Skirmer
