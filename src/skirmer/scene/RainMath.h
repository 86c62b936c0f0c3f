#pragma once
// Small geometry both rains use to keep their drops around the view.
#include "pellux/math/Vector2.h"
#include "pellux/scene/AABB2.h"

namespace Skirmer {
namespace Scene {
namespace RainMath {

typedef Pellux::Math::Vector2<float> Vec2;

// Edges count as inside.
inline bool Inside(const Pellux::Scene::AABB2& box, const Vec2& p)
{
    return p.x >= box.m_min.x && p.x <= box.m_max.x && p.y >= box.m_min.y && p.y <= box.m_max.y;
}

inline float SquaredDistance(const Vec2& a, const Vec2& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Halves round away from zero.
inline int Nearest(float v) { return v > 0.0f ? static_cast<int>(v + 0.5f) : static_cast<int>(v - 0.5f); }

} // namespace RainMath
} // namespace Scene
} // namespace Skirmer
