#pragma once
// The collectibles that monsters may drop now: those of the collectible
// quests whose objectives are enabled and unfinished, at most one per id,
// in registration order.
#include <vector>

#include "pellux/patterns/Singleton.h"
#include "skirmer/logic/Collectible.h"

namespace Skirmer {
namespace Logic {

class CollectibleManager
    : public Pellux::Patterns::Singleton<CollectibleManager, Pellux::Patterns::LazyCreation> {
public:
    CollectibleManager() { s_pInstance = this; }

    // False, registering nothing, when one with the same id is registered.
    bool AddCollectible(const Zelk::SmartPtr<Collectible>& collectible);
    // Removes the first one with the same id.
    void RemoveCollectible(const Zelk::SmartPtr<Collectible>& collectible);
    const std::vector<Zelk::SmartPtr<Collectible>>& GetCollectibles() const { return m_collectibles; }

private:
    std::vector<Zelk::SmartPtr<Collectible>> m_collectibles;
};

} // namespace Logic
} // namespace Skirmer
