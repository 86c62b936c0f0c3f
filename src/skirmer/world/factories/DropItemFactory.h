#pragma once
// Makes the hidden pickups that creatures and breakable props carry, and
// keeps named bonuses per pickup kind (potions, perks) as fractions of the
// value: a pickup's bonus is fixed when it is made.
#include <map>
#include <string>

#include "pellux/patterns/Singleton.h"
#include "skirmer/world/factories/DropItem.h"

namespace Skirmer {
namespace Logic {
class Collectible;
}
namespace World {

class DropItemFactory : public Pellux::Patterns::Singleton<DropItemFactory, Pellux::Patterns::LazyCreation> {
public:
    // A hidden magnetic pickup of a standard kind ("Coin", "Xp", "Gem") at
    // the origin, worth value with the kind's bonus.
    Zelk::SmartPtr<DropItem> SpawnPickups(const std::string& kind, float value);
    // The same with a bonus fixed earlier (when the creature was made).
    Zelk::SmartPtr<DropItem> SpawnPickup(const std::string& kind, float value, float bonus);
    // A hidden magnetic pickup of the collectible.
    Zelk::SmartPtr<DropItem> SpawnCollectible(const Zelk::SmartPtr<Logic::Collectible>& collectible);

    // Sets (or replaces) one named bonus; a bonus that ends is set to 0.
    void AddBonus(const std::string& kind, float value, const std::string& name);
    // The sum of the kind's bonuses, 0 without any.
    float GetBonus(const std::string& kind) const;

private:
    std::map<std::string, std::map<std::string, float>> m_bonuses;
};

} // namespace World
} // namespace Skirmer
