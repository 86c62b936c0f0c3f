#pragma once
// Jolts the director's current camera right and down of where the frame put
// it, by random offsets whose strength falls linearly to zero over the
// shake's duration. Draws nothing. When the time runs out it finishes, so
// the director switches it off and the next start shakes again.
#include "skirmer/scene/Effect.h"

namespace Skirmer {
namespace Scene {

class CameraShake : public Effect {
public:
    // amplitude in world units at game scale 1, duration in seconds.
    CameraShake(float amplitude, float duration, float gameScale = 1.0f);

    void Draw(Zelk::Surface&) override {}
    void Update(const float& dt) override;
    // Arms a new shake at full strength.
    void Start() override;

    float GetStrength() const { return m_strength; }
    float GetRemaining() const { return m_remaining; }

private:
    float m_amplitude;
    float m_duration;
    float m_decayFactor = 1.0f;
    float m_strength = 0.0f;
    float m_remaining = 0.0f;
};

} // namespace Scene
} // namespace Skirmer
