#pragma once
// The collectibles the running collectible quests want, in registration
// order and one per id, and the roll a creature makes for each of them when
// it prepares its loot.
#include <string>
#include <vector>

#include "pellux/patterns/Singleton.h"
#include "skirmer/logic/Collectible.h"
#include "skirmer/logic/DropItem.h"
#include "zelk/base/RefCounter.h"

namespace Skirmer {
namespace Logic {

class CollectibleManager
    : public Pellux::Patterns::Singleton<CollectibleManager, Pellux::Patterns::LazyCreation> {
public:
    typedef std::vector<Zelk::SmartPtr<DropItem>> DropList;

    // False, with nothing registered, when the id is registered already.
    bool AddCollectible(const Zelk::SmartPtr<Collectible>& collectible);
    // Removes the registered collectible of the same id, if any.
    void RemoveCollectible(const Zelk::SmartPtr<Collectible>& collectible);
    // One draw per registered collectible, whatever its rate; the ones won
    // become hidden collectible pickups appended to drops.
    void RollCollectibleDrop(const std::string& typeName, DropList& drops);
    const std::vector<Zelk::SmartPtr<Collectible>>& GetCollectibles() const { return m_collectibles; }

    // Restarts the random sequence of the rolls (tests).
    static void SeedRandom(unsigned seed);

private:
    std::vector<Zelk::SmartPtr<Collectible>> m_collectibles;
};

} // namespace Logic
} // namespace Skirmer
