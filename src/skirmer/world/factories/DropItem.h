#pragma once
// A handle to one prepared, hidden pickup, held in its owner's drop list.
// The world map owns the pickup from the moment the handle is made; the
// handle only drops it (shows it where the owner breaks or dies).
#include "pellux/math/Vector2.h"
#include "zelk/base/RefCounter.h"

namespace Skirmer {
namespace World {

class Pickup;

class DropItem : public Zelk::RefCounter {
public:
    // Adds the pickup to the current world map (deletes it without one).
    explicit DropItem(Pickup* pickup);

    void Drop(const Pellux::Math::Vector2<float>& position);
    Pickup* GetPickup() const { return m_pickup; }

private:
    Pickup* m_pickup;
};

} // namespace World
} // namespace Skirmer
