#pragma once
// The frame's draw list. The world map and the director add the objects to
// draw during the render step; Render sorts them into the draw order, draws
// them and forgets them. The queue does not own the objects.
//
// Draw order inside a layer: unsorted objects first, grouped by batch key;
// then depth-sorted ones from the smallest depth key up, equal depths
// grouped by batch key. Objects equal in all four come out in no set order.
#include <vector>

#include "pellux/patterns/Singleton.h"
#include "skirmer/scene/RenderObject.h"

namespace Skirmer {
namespace Scene {

// The game has one queue, made and set as the instance by the application at
// start-up; other queues (tests, tools) are plain objects.
class RenderQueue : public Pellux::Patterns::Singleton<RenderQueue> {
public:
    RenderQueue() = default;
    ~RenderQueue() override = default;
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;

    // Queues the object unless it is culled or hidden. An object added twice
    // is drawn twice.
    void Add(RenderObject* object);
    // Sorts, draws every queued object onto target, and empties the queue.
    void Render(Zelk::Surface& target);

    size_t GetCount() const { return m_objects.size(); }

private:
    // The draw order packed into integers: layer and sortedness in high,
    // depth (0 for unsorted objects) and batch key in low; entries compare
    // as (high, low).
    struct Entry {
        uint64_t high;
        uint64_t low;
        RenderObject* object;
    };

    std::vector<RenderObject*> m_objects;
    std::vector<Entry> m_sorted; // scratch of Render, kept for its capacity
};

} // namespace Scene
} // namespace Skirmer
