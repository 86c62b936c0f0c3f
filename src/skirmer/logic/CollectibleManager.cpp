/*
 * Keeps the list of wanted collectibles free of repeated ids and rolls each of them for a creature
 * kind. The rolls share one generator, so a seed reproduces results only with the same list order
 * and the same sequence of rolls.
 */
#include "skirmer/logic/CollectibleManager.h"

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
            // Erasing invalidates the iterator, so the loop must end here; ids are unique, so no
            // second match is left.
            m_collectibles.erase(it);
            return;
        }
    }
}

void CollectibleManager::RollCollectibleDrop(const std::string& typeName, CollectibleList& won)
{
    for (const auto& collectible : m_collectibles) {
        const float rate = collectible->GetDropRate(typeName);
        const float draw = static_cast<float>(Rng().GetDouble());
        // Strictly greater, so rate 0 loses even to a draw of 0.
        if (rate > draw) won.push_back(collectible);
    }
}

} // namespace Logic
} // namespace Skirmer
