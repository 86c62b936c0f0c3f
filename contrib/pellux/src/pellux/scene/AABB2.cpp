/*
 * Keeps a box as its lowest and highest corner and answers containment, growth and transformation
 * on those two points. Other shapes enter through EnclosingBox, so containing or merging a circle
 * or a turned box works on the box around it. The transformations go through centre and half-size
 * and then rebuild the corners.
 */
#include "pellux/scene/AABB2.h"

#include <algorithm>
#include <cmath>

#include "pellux/scene/SceneDebug.h"

namespace Pellux {
namespace Scene {

namespace {
const float MAX_REAL = NumberTraits<float>::MAX_REAL;
const float TOL = NumberTraits<float>::ZERO_TOLERANCE;
} // namespace

AABB2::AABB2() : BoundingArea2(KIND_AABB) {}

AABB2::AABB2(const Vec2& center, const Vec2& halfSize)
    : BoundingArea2(KIND_AABB), BoxValue(center - halfSize, center + halfSize)
{
}

AABB2::AABB2(float cx, float cy, float width, float height)
    : BoundingArea2(KIND_AABB),
      BoxValue(Vec2(cx - width / 2, cy - height / 2), Vec2(cx + width / 2, cy + height / 2))
{
}

AABB2::AABB2(const BoundingArea2& other) : BoundingArea2(KIND_AABB)
{
    SetFrom(other);
}

void AABB2::MakeEmpty()
{
    m_min = Vec2(MAX_REAL, MAX_REAL);
    m_max = Vec2(-MAX_REAL, -MAX_REAL);
}

bool AABB2::IsEmpty() const
{
    return IsEmptyBox(*this);
}

void AABB2::SetPoint(const Vec2& p)
{
    m_min = p;
    m_max = p;
}

bool AABB2::IsPoint() const
{
    return std::fabs(m_min.x - m_max.x) < TOL && std::fabs(m_min.y - m_max.y) < TOL;
}

// An empty area in the form MakeEmpty gives counts as contained, since its inverted corners pass
// the four comparisons. An unknown kind does not.
bool AABB2::Contains(const BoundingArea2& other) const
{
    BoxValue box;
    if (!EnclosingBox(other, box)) return false;
    return box.m_min.x >= m_min.x && box.m_min.y >= m_min.y && box.m_max.x <= m_max.x &&
           box.m_max.y <= m_max.y;
}

bool AABB2::Contains(const Vec2& p) const
{
    return m_min.x <= p.x && p.x <= m_max.x && m_min.y <= p.y && p.y <= m_max.y;
}

void AABB2::SetFrom(const BoundingArea2& other)
{
    // The answer is dropped: an unknown kind leaves the corners as they were.
    EnclosingBox(other, *this);
}

void AABB2::Merge(const BoundingArea2& other)
{
    BoxValue box;
    if (!EnclosingBox(other, box)) return;
    if (IsEmpty()) {
        static_cast<BoxValue&>(*this) = box;
        return;
    }
    // The inverted corners of an empty area lose these comparisons, so merging one changes
    // nothing.
    m_min = Vec2(std::min(m_min.x, box.m_min.x), std::min(m_min.y, box.m_min.y));
    m_max = Vec2(std::max(m_max.x, box.m_max.x), std::max(m_max.y, box.m_max.y));
}

void AABB2::Translate(const Vec2& v)
{
    // On inverted corners m_max - m_min would overflow, and the rebuilt corners would be infinite.
    if (IsEmpty()) return;
    Vec2 half = (m_max - m_min) / 2.0f;
    Vec2 center = v + (m_min + m_max) / 2.0f;
    m_min = center - half;
    m_max = center + half;
}

void AABB2::Scale(float s)
{
    if (IsEmpty()) return;
    Vec2 half = (m_max - m_min) / 2.0f * s;
    Vec2 center = (m_min + m_max) / 2.0f;
    m_min = center - half;
    m_max = center + half;
}

void AABB2::Rotate(float angle)
{
    if (IsEmpty()) return;
    float s, c;
    SinCos(angle, s, c);
    Vec2 half = (m_max - m_min) / 2.0f;
    Vec2 center = (m_min + m_max) / 2.0f;
    // Opposite corners mirror each other, so two of them give each half-size: (2, 1) after a
    // quarter turn becomes about (1, 2). The box encloses its turned self, so repeated turns can
    // grow it: two of 45 degrees take (1, 1) to about (2, 2).
    float hx = std::max(std::fabs(c * half.x + s * half.y), std::fabs(c * half.x - s * half.y));
    float hy = std::max(std::fabs(c * half.y - s * half.x), std::fabs(s * half.x + c * half.y));
    m_min = center - Vec2(hx, hy);
    m_max = center + Vec2(hx, hy);
}

void AABB2::DebugRender(void* context, unsigned color) const
{
    Vec2 half = (m_max - m_min) / 2.0f;
    DebugDrawBox((m_min + m_max) / 2.0f, Vec2(half.x, 0.0f), Vec2(0.0f, half.y), context, color);
}

} // namespace Scene
} // namespace Pellux
