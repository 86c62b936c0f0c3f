#pragma once
// Coins, experience stars and gems: a pickup with a kind, a value and a
// bonus. Its worth counts in the level statistics from its creation until
// it is collected; collecting it sends the kind's game event with the worth
// and floats a text such as "+25+5" above the spot.
#include <string>

#include "skirmer/world/objects/active_entities/Pickup.h"
#include "zelk/base/NarrowString.h"

namespace Skirmer {
namespace World {

class StandardPickup : public Pickup {
public:
    StandardPickup(const Vec2& position, const std::string& kind, float value, float bonus, bool magnetic);

    // Experience drops only while the player can still gain some.
    bool CanDrop() override;
    std::string GetValueText() const;

    const std::string& GetPickupKind() const { return m_kind; }
    float GetValue() const { return m_value; }
    float GetBonus() const { return m_bonus; }

protected:
    void OnCollected(const Vec3& position) override;

private:
    std::string m_kind;
    std::string m_statsId;
    float m_value;
    float m_bonus;
};

} // namespace World
} // namespace Skirmer
