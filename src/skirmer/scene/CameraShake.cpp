/*
 * Start arms the timer and the strength; each Update then lowers both and pushes the director's
 * current camera by a random share of the strength. The push is added to the camera's present
 * position and not taken back here, so something else must place the camera before each update or
 * the jolts add up.
 */
#include "skirmer/scene/CameraShake.h"

#include "skirmer/scene/Director.h"

namespace Skirmer {
namespace Scene {

CameraShake::CameraShake(float amplitude, float duration, float gameScale)
    : Effect(0), m_amplitude(amplitude * gameScale), m_duration(duration)
{
    m_worldBox.MakeEmpty();
    m_localBox.MakeEmpty();
}

void CameraShake::Start()
{
    m_remaining = m_duration;
    m_strength = m_amplitude;
}

void CameraShake::Update(const float& dt)
{
    // Also returns for a zero duration, which keeps the division below from dividing by zero.
    if (!(m_remaining > 0.0f)) return;
    float step;
    if (m_remaining > dt) {
        m_remaining -= dt;
        step = dt;
    } else {
        // The last step is cut to the time left, so the steps add up to the duration. With
        // amplitude 10 over 1 second, steps of 0.25 give strengths 7.5, 5, 2.5 and 0.
        step = m_remaining;
        m_remaining = 0.0f;
        Finish();
    }
    const float rx = static_cast<float>(GetRandom().GetDouble());
    const float ry = static_cast<float>(GetRandom().GetDouble());
    // Lowered before use: the last frame of a shake uses no offset.
    m_strength -= m_amplitude * m_decayFactor * step / m_duration;
    Director* director = Director::Instance();
    Camera* camera = director ? director->GetCurrentCamera() : nullptr;
    if (!camera) return;
    camera->SetPosition(Vec2(camera->m_position.x + rx * m_strength, camera->m_position.y + ry * m_strength));
}

} // namespace Scene
} // namespace Skirmer
