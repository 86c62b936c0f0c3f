#pragma once
// The frame's draw list. The world map and the director add the objects to
// draw during the render step; Render sorts them into the draw order, draws
// them and forgets them. The queue does not own the objects.
//
// Draw order inside a layer: unsorted objects first, grouped by batch key;
// then depth-sorted ones from the smallest depth key up, equal depths
// grouped by batch key. Objects equal in all four come out in no set order.
#include <vector>

#include "skirmer/scene/RenderObject.h"

namespace Skirmer {
namespace Scene {

class RenderQueue {
public:
    RenderQueue() = default;
    virtual ~RenderQueue() = default;
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;

    // Queues the object unless it is culled or hidden. An object added twice
    // is drawn twice.
    void Add(RenderObject* object);
    // Sorts, draws every queued object onto target, and empties the queue.
    void Render(Zelk::Surface& target);

    size_t GetCount() const { return m_objects.size(); }

    // Whether a is drawn before b, given their depth keys.
    static bool DrawsBefore(const RenderObject& a, float depthA, const RenderObject& b, float depthB);

private:
    struct Entry {
        RenderObject* object;
        float depth;
    };

    std::vector<RenderObject*> m_objects;
    std::vector<Entry> m_sorted; // scratch of Render, kept for its capacity
};

} // namespace Scene
} // namespace Skirmer
