#pragma once
// The placement of one level element: where it stands (world units, with its
// sector's origin added), the point of its picture that sits there, its
// rotation as written in the file, and a scale that is always 1.
#include "pellux/math/Vector2.h"

namespace Skirmer {
namespace World {

struct Transform {
    Pellux::Math::Vector2<float> m_position{0.0f, 0.0f};
    Pellux::Math::Vector2<float> m_pivot{0.0f, 0.0f};
    float m_angle = 0.0f;
    float m_scale = 1.0f;
};

} // namespace World
} // namespace Skirmer
