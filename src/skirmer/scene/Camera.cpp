/*
 * Keeps a view box relative to the camera position and derives the world box from it. SetPosition
 * does that derivation and SetViewSize ends by calling it, so writing m_position or m_localView
 * directly leaves m_worldView stale.
 */
#include "skirmer/scene/Camera.h"

#include <cmath>

#include "pellux/NumberTraits.h"

namespace Skirmer {
namespace Scene {

Camera::Camera() : m_angle(45.0f) {}

float Camera::GetHeightOffset(float height) const
{
    // Single-precision argument, double-precision cosine rounded back: the
    // factor is the same float (0.70710671 at 45 degrees) on every platform.
    const float degree = (1.0f / 180.0f) * Pellux::NumberTraits<float>::PI;
    // At 45 degrees a height of 100 gives about -70.7. At 90 degrees the cosine is 1 and the full
    // height counts.
    float radians = degree * (90.0f - m_angle);
    float factor = static_cast<float>(std::cos(static_cast<double>(radians)));
    return -(factor * height);
}

Camera::Vec2 Camera::ProjectToWorld(const Vec3& point) const
{
    return Vec2(point.x, point.y + GetHeightOffset(point.z));
}

Camera::Vec2 Camera::ProjectToView(const Vec3& point) const
{
    return Vec2(point.x - m_position.x, point.y + GetHeightOffset(point.z) - m_position.y);
}

void Camera::SetPosition(const Vec2& position)
{
    m_position = position;
    // An 800 x 600 view at (100, 50) gives a world box from (-300, -250) to (500, 350).
    Vec2 center = position + (m_localView.m_min + m_localView.m_max) / 2.0f;
    Vec2 half = (m_localView.m_max - m_localView.m_min) / 2.0f;
    m_worldView.m_min = center - half;
    m_worldView.m_max = center + half;
}

void Camera::SetViewSize(float width, float height)
{
    m_localView.m_min = Vec2(-width / 2, -height / 2);
    m_localView.m_max = Vec2(width / 2, height / 2);
    SetPosition(m_position);
}

} // namespace Scene
} // namespace Skirmer
