#include "skirmer/logic/CollectibleManager.h"

namespace Skirmer {
namespace Logic {

bool CollectibleManager::AddCollectible(const Zelk::SmartPtr<Collectible>& collectible)
{
    if (!collectible) return false;
    for (const Zelk::SmartPtr<Collectible>& held : m_collectibles) {
        if (held->GetId() == collectible->GetId()) return false;
    }
    m_collectibles.push_back(collectible);
    return true;
}

void CollectibleManager::RemoveCollectible(const Zelk::SmartPtr<Collectible>& collectible)
{
    if (!collectible) return;
    for (auto it = m_collectibles.begin(); it != m_collectibles.end(); ++it) {
        if ((*it)->GetId() == collectible->GetId()) {
            m_collectibles.erase(it);
            return;
        }
    }
}

} // namespace Logic
} // namespace Skirmer
