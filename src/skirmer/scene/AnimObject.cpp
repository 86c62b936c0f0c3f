/*
 * Keeps the drawn position, the height and the world box of a moving object in agreement. The
 * setters change height, screen offset and position together and finish with UpdateBounds, which
 * reads the new position; code that writes the local box or the position directly must call it
 * too.
 */
#include "skirmer/scene/AnimObject.h"

#include "skirmer/scene/Renderer.h"

namespace Skirmer {
namespace Scene {

AnimObject::AnimObject(const Vec2& position, uint32_t layer, bool depthSorted)
    : RenderObject(position, layer, 0, depthSorted)
{
    m_localBox.SetPoint(Vec2(0, 0));
    m_worldBox.SetPoint(position);
}

AnimObject::~AnimObject() = default;

float AnimObject::GetDepth()
{
    // Taking the offset back out keeps the sort order steady while the object rises: drawn y 70
    // with offset -30 sorts at 100.
    return m_depthSorted ? m_position.y - m_screenOffset : 0.0f;
}

void AnimObject::SetPosition(const Vec2& position)
{
    m_height = 0.0f;
    m_screenOffset = 0.0f;
    m_position = position;
    UpdateBounds();
}

void AnimObject::SetPosition3(const Vec3& position)
{
    m_height = position.z;
    m_screenOffset = Renderer::s_camera.GetHeightOffset(position.z);
    m_position = Vec2(position.x, position.y + m_screenOffset);
    UpdateBounds();
}

void AnimObject::SetHeight(float height)
{
    // Only the change in height is converted and added to both y and the offset, so their
    // difference, the ground y, stays the same.
    const float d = Renderer::s_camera.GetHeightOffset(height - m_height);
    m_height = height;
    m_position.y += d;
    m_screenOffset += d;
    UpdateBounds();
}

AnimObject::Vec3 AnimObject::GetPosition3() const
{
    return Vec3(m_position.x, m_position.y - m_screenOffset, m_height);
}

void AnimObject::UpdateBounds()
{
    m_worldBox.SetFrom(m_localBox);
    m_worldBox.Translate(m_position);
}

} // namespace Scene
} // namespace Skirmer
