#pragma once
// A collectible quest item lying in the world. It shows only while the
// current collectible quest still wants items; collecting it sends the
// item's id for the quest to count and floats its name with the quest's
// progress.
#include "skirmer/logic/Collectible.h"
#include "skirmer/world/objects/active_entities/Pickup.h"

namespace Skirmer {
namespace World {

class CollectiblePickup : public Pickup {
public:
    CollectiblePickup(const Vec2& position, const Zelk::SmartPtr<Logic::Collectible>& collectible, bool magnetic);

    // False when no collectible quest runs or it has nothing left to find.
    bool CanDrop() override;
    const Zelk::SmartPtr<Logic::Collectible>& GetCollectible() const { return m_collectible; }

protected:
    void OnCollected(const Vec3& position) override;

private:
    Zelk::SmartPtr<Logic::Collectible> m_collectible;
};

} // namespace World
} // namespace Skirmer
