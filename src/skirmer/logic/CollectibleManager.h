#pragma once
// The collectibles the running collectible quests want, in registration
// order and one per id, and the roll a creature makes for each of them when
// it prepares its loot (the world makes the won ones into pickups).
#include <string>
#include <vector>

#include "pellux/patterns/Singleton.h"
#include "skirmer/logic/Collectible.h"
#include "zelk/base/RefCounter.h"

namespace Skirmer {
namespace Logic {

class CollectibleManager
    : public Pellux::Patterns::Singleton<CollectibleManager, Pellux::Patterns::LazyCreation> {
public:
    typedef std::vector<Zelk::SmartPtr<Collectible>> CollectibleList;

    // False, with nothing registered, when the id is registered already.
    bool AddCollectible(const Zelk::SmartPtr<Collectible>& collectible);
    // Removes the registered collectible of the same id, if any.
    void RemoveCollectible(const Zelk::SmartPtr<Collectible>& collectible);
    // One draw per registered collectible, whatever its rate; the ones won
    // are appended to won.
    void RollCollectibleDrop(const std::string& typeName, CollectibleList& won);
    const CollectibleList& GetCollectibles() const { return m_collectibles; }

    // Restarts the random sequence of the rolls (tests).
    static void SeedRandom(unsigned seed);

private:
    CollectibleList m_collectibles;
};

} // namespace Logic
} // namespace Skirmer
