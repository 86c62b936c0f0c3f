#pragma once
// The 2D shapes of the scene: axis-aligned boxes, oriented boxes and circles
// behind one interface, so that any two can be tested for overlap, merged or
// converted into each other.
//
// An empty shape is marked with the largest float (an empty box has its
// minimum at +max and its maximum at -max), so merging a shape into an empty
// box or circle yields that shape: boxes grow from nothing that way. An
// empty shape overlaps nothing and contains no point, and converting one to
// another kind gives an empty shape of that kind.
#include <cmath>

#include "pellux/NumberTraits.h"
#include "pellux/math/AABB2.h"
#include "pellux/math/OBB2.h"
#include "pellux/math/Sphere2.h"
#include "pellux/math/Vector2.h"
#include "pellux/scene/BoundingObject.h"

namespace Pellux {
namespace Scene {

typedef Math::Vector2<float> Vec2;
typedef Math::AABB2<float, Vec2> BoxValue;
typedef Math::OBB2<float, Vec2> ObbValue;
typedef Math::Sphere2<float, Vec2> CircleValue;

class BoundingArea2 : public BoundingObject<Vec2> {
public:
    enum Kind { KIND_AABB = 0, KIND_OBB = 1, KIND_SPHERE = 2 };

    // A new default shape of the kind (a box or circle at the origin of size
    // 0, an oriented box of size 0 with the unit axes); null for any other
    // kind. The caller owns it.
    static BoundingArea2* Create(int kind);

    virtual ~BoundingArea2() = default;

    int GetKind() const { return m_kind; }

    // Whether the two shapes overlap. Boxes with boxes and circles with
    // circles overlap strictly (touching is not enough); every pair with an
    // oriented box or of a circle and a box counts touching as overlap.
    // False when either shape is empty or of an unknown kind.
    virtual bool Intersects(const BoundingArea2& other) const;
    virtual bool Contains(const BoundingArea2& other) const = 0;
    virtual bool Contains(const Vec2& p) const = 0;
    // The smallest shape of this kind around other.
    virtual void SetFrom(const BoundingArea2& other) = 0;
    virtual void Merge(const BoundingArea2& other) = 0;
    virtual void Translate(const Vec2& v) = 0;
    virtual void Scale(float s) = 0;
    virtual void Rotate(float angle) = 0;
    virtual void DebugRender(void* context, unsigned color) const = 0;

protected:
    explicit BoundingArea2(int kind) : m_kind(kind) {}
    BoundingArea2(const BoundingArea2&) = default;
    BoundingArea2& operator=(const BoundingArea2&) = default;

    int m_kind;
};

// Emptiness of the value types, without a virtual call. A box looks at its
// maximum only.
inline bool IsNearMinusMax(float v)
{
    return std::fabs(v + NumberTraits<float>::MAX_REAL) < NumberTraits<float>::ZERO_TOLERANCE;
}
inline bool IsEmptyBox(const BoxValue& b)
{
    return IsNearMinusMax(b.m_max.x) && IsNearMinusMax(b.m_max.y);
}
inline bool IsEmptyOrientedBox(const ObbValue& b)
{
    return IsNearMinusMax(b.m_extents.x) && IsNearMinusMax(b.m_extents.y);
}
inline bool IsEmptyCircle(const CircleValue& c)
{
    return c.m_radius == -NumberTraits<float>::MAX_REAL;
}
// Emptiness of any area by its kind; false for unknown kinds.
bool IsEmptyArea(const BoundingArea2& area);

// Value views of any area; false (and out untouched) for an unknown kind.
// The enclosing box of an oriented box is its extent along x and y; the
// circle of a box is the one through its corners.
bool EnclosingBox(const BoundingArea2& area, BoxValue& out);
bool EnclosingCircle(const BoundingArea2& area, CircleValue& out);
bool AsOrientedBox(const BoundingArea2& area, ObbValue& out);

// The pair tests behind Intersects, on value types.
bool OverlapBoxes(const BoxValue& a, const BoxValue& b);
bool OverlapOrientedBoxes(const ObbValue& a, const ObbValue& b);
bool OverlapCircles(const CircleValue& a, const CircleValue& b);
bool OverlapCircleBox(const CircleValue& c, const BoxValue& b);
bool OverlapCircleOrientedBox(const CircleValue& c, const ObbValue& b);

// Sine and cosine of a float angle, computed in double precision and rounded,
// so rotations give the same floats whatever the library's float sine does.
void SinCos(float angle, float& s, float& c);

} // namespace Scene
} // namespace Pellux
