/*
 * Evaluates a node's key tracks at its owner's current time and turns the resulting matrix into a
 * pixel position. The cursors belong to the node, the keys to the shared record.
 */
#include "anime_studio/Base.h"

#include "anime_studio/Animation.h"
#include "anime_studio/AnimationContainer.h"

namespace AnimeStudio {

void Base::Reset()
{
    m_translation.Reset(m_data->m_translationKeys);
    m_rotation.Reset(m_data->m_rotationKeys);
    m_scale.Reset(m_data->m_scaleKeys);
}

float Base::Now() const
{
    return m_owner->m_currentTime;
}

void Base::ApplyTransform(Matrix4& matrix)
{
    TranslationKey::Value move;
    if (m_translation.Evaluate(m_data->m_translationKeys, Now(), move))
        matrix *= Matrix4::Translation(move.x, move.y);
    // Rotation comes after the move, so it turns what hangs below the node but not the node's own
    // offset.
    RotationKey::Value angle;
    if (m_rotation.Evaluate(m_data->m_rotationKeys, Now(), angle)) matrix *= Matrix4::RotationZ(angle);
}

Base::Vec2 Base::ToPixels(float x, float y) const
{
    const AnimationData& data = m_owner->GetContainer()->m_data;
    const float w = static_cast<float>(data.m_canvasWidth);
    const float h = static_cast<float>(data.m_canvasHeight);
    // On an 800 x 600 canvas f is 0.75 and g is 1, so one unit is 300 pixels on both axes.
    const float f = w > h ? h / w : 1.0f;
    const float g = w < h ? w / h : 1.0f;
    return Vec2(x * w / 2.0f * f, y * h / 2.0f * g);
}

void Base::SetPositionFromMatrix(const Matrix4& matrix)
{
    m_position = ToPixels(matrix[3], matrix[7]);
}

} // namespace AnimeStudio
