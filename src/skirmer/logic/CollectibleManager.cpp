#include "skirmer/logic/CollectibleManager.h"

#include "skirmer/logic/DropItemFactory.h"
#include "zelk/base/RNG.h"

namespace Skirmer {
namespace Logic {

namespace {

Zelk::RNG& Rng()
{
    static Zelk::RNG rng;
    return rng;
}

} // namespace

void CollectibleManager::SeedRandom(unsigned seed)
{
    Rng().Seed(seed);
}

bool CollectibleManager::AddCollectible(const Zelk::SmartPtr<Collectible>& collectible)
{
    if (!collectible) return false;
    for (const auto& registered : m_collectibles) {
        if (registered->GetId() == collectible->GetId()) return false;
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

void CollectibleManager::RollCollectibleDrop(const std::string& typeName, DropList& drops)
{
    // A copy: making a pickup may reach code that changes the list.
    const std::vector<Zelk::SmartPtr<Collectible>> registered = m_collectibles;
    for (const auto& collectible : registered) {
        const float rate = collectible->GetDropRate(typeName);
        const float draw = static_cast<float>(Rng().GetDouble());
        if (rate > draw) {
            Zelk::SmartPtr<DropItem> drop = DropItemFactory::Instance()->SpawnCollectible(collectible);
            if (drop) drops.push_back(drop);
        }
    }
}

} // namespace Logic
} // namespace Skirmer
