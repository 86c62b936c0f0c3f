#pragma once
// Query lines cast against bounding areas: rays, segments and their thick
// variants.
#include "pellux/scene/BoundingArea2.h"
#include "pellux/scene/ContactSet.h"

namespace Pellux {
namespace Scene {

typedef ContactSet<Vec2> ContactSet2;

class AbstractLine2 {
public:
    // Lines are kept by value in containers and may be deleted through
    // their own class or this one.
    virtual ~AbstractLine2() = default;

    // Whether the line meets the area. With a contact set the contacts are
    // computed and added to it (the find form); with null only the answer is
    // computed (the test form), which is cheaper and for a few shapes not
    // quite the same question (see the line classes). Empty areas and
    // unknown kinds are never met.
    virtual bool Intersect(const BoundingArea2& area, ContactSet2* contacts) const = 0;
    virtual void DebugRender(void* context, unsigned color) const = 0;
};

} // namespace Scene
} // namespace Pellux
