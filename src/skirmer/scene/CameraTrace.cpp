/*
 * Start takes the camera's present position and works out a constant velocity to the target.
 * Update advances its own trace position and writes that to the camera, so movement by other code
 * does not bend the path but is overwritten.
 */
#include "skirmer/scene/CameraTrace.h"

#include <limits>

#include "skirmer/scene/Director.h"

namespace Skirmer {
namespace Scene {

namespace {

Camera* CurrentCamera()
{
    Director* director = Director::Instance();
    return director ? director->GetCurrentCamera() : nullptr;
}

} // namespace

CameraTrace::CameraTrace(float duration) : Effect(0), m_duration(duration), m_remaining(duration)
{
    m_worldBox.MakeEmpty();
    m_localBox.MakeEmpty();
}

void CameraTrace::Start()
{
    m_remaining = m_duration;
    // Without a current camera the flight is planned from the previous trace position.
    if (Camera* camera = CurrentCamera()) m_tracePosition = camera->m_position;
    if (m_duration == 0.0f) {
        // Never used: the flight is over before it starts.
        const float most = std::numeric_limits<float>::max();
        m_velocity = Vec2(most, most);
    } else {
        // 100 units over 2 seconds give 50 units per second, so an update of 0.5 seconds moves 25.
        m_velocity = (m_target - m_tracePosition) / m_duration;
    }
}

void CameraTrace::Update(const float& dt)
{
    if (m_remaining > 0.0f) {
        if (m_remaining > dt) {
            m_tracePosition += m_velocity * dt;
            m_remaining -= dt;
        } else {
            m_remaining = 0.0f;
            // Set rather than stepped, so a long frame cannot overshoot and rounding errors do not
            // remain.
            m_tracePosition = m_target;
        }
    }
    // Also after arrival: an enabled trace pins the camera.
    if (Camera* camera = CurrentCamera()) camera->SetPosition(m_tracePosition);
}

} // namespace Scene
} // namespace Skirmer
