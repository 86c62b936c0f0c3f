/*
 * Builds the basic 2D transforms by overwriting a few elements of the identity, so z and w pass
 * through unchanged, and chains them by matrix product.
 */
#include "anime_studio/Matrix4.h"

#include <cmath>

namespace AnimeStudio {

Matrix4::Matrix4()
{
    // Multiples of 5 (0, 5, 10, 15) are the diagonal.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

Matrix4 Matrix4::Translation(float x, float y)
{
    Matrix4 t;
    t.m[3] = x;
    t.m[7] = y;
    return t;
}

Matrix4 Matrix4::RotationZ(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix4 r;
    r.m[0] = c;
    r.m[1] = -s;
    r.m[4] = s;
    r.m[5] = c;
    return r;
}

Matrix4 Matrix4::Scaling(float x, float y)
{
    Matrix4 s;
    s.m[0] = x;
    s.m[5] = y;
    return s;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const
{
    // A separate result keeps both operands intact while they are read, even in a *= a.
    Matrix4 out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m[4 * r + k] * o.m[4 * k + c];
            out.m[4 * r + c] = sum;
        }
    }
    return out;
}

} // namespace AnimeStudio
