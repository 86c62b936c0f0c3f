#pragma once
// Flies the director's current camera in a straight line at constant speed
// from where it is at Start to the target, then holds it there for as long
// as the effect is enabled. Draws nothing.
#include "skirmer/scene/Effect.h"

namespace Skirmer {
namespace Scene {

class CameraTrace : public Effect {
public:
    explicit CameraTrace(float duration);

    void Draw(Zelk::Surface&) override {}
    void Update(const float& dt) override;
    // Plans the flight from the camera's present position; callers also
    // call it directly to re-plan a running trace.
    void Start() override;

    // Take effect at the next Start.
    void SetDuration(float seconds) { m_duration = seconds; }
    void SetTarget(const Vec2& target) { m_target = target; }
    // 0 or less: the camera has arrived.
    float GetRemainingTime() const { return m_remaining; }
    const Vec2& GetTracePosition() const { return m_tracePosition; }

private:
    Vec2 m_target;
    Vec2 m_tracePosition;
    Vec2 m_velocity;
    float m_duration;
    float m_remaining;
};

} // namespace Scene
} // namespace Skirmer
