#pragma once
// A citizen that stays on its spot, playing "idle" between conversations.
#include "skirmer/world/objects/active_entities/Citizen.h"

namespace Skirmer {
namespace World {

class StandingCitizen : public Citizen {
public:
    StandingCitizen(Kind kind, const Vec2& position, float radius, const char* const files[4], const char* atlas);
    const char* GetDefaultAnimationId() const override;
};

} // namespace World
} // namespace Skirmer
