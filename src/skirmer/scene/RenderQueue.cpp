#include "skirmer/scene/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Skirmer {
namespace Scene {

void RenderQueue::Add(RenderObject* object)
{
    if (object->m_flags & (RenderObject::CULLED | RenderObject::HIDDEN)) return;
    m_objects.push_back(object);
}

bool RenderQueue::DrawsBefore(const RenderObject& a, float depthA, const RenderObject& b, float depthB)
{
    if (a.m_layer != b.m_layer) return a.m_layer < b.m_layer;
    if (a.m_depthSorted != b.m_depthSorted) return b.m_depthSorted;
    if (a.m_depthSorted && depthA != depthB) return depthA < depthB;
    return a.m_batchKey < b.m_batchKey;
}

void RenderQueue::Render(Zelk::Surface& target)
{
    // Each depth key is read once: the relation then stays consistent for
    // the sort, which a key that changed mid-sort, or a NaN, would break.
    std::vector<Entry> sorted;
    sorted.swap(m_sorted); // a Draw that renders the queue again gets its own scratch
    sorted.clear();
    for (RenderObject* object : m_objects) {
        float depth = object->m_depthSorted ? object->GetDepth() : 0.0f;
        if (std::isnan(depth)) depth = std::numeric_limits<float>::infinity();
        sorted.push_back(Entry{object, depth});
    }
    std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
        return DrawsBefore(*a.object, a.depth, *b.object, b.depth);
    });
    // Emptied before drawing, so objects a Draw queues wait for the next Render.
    m_objects.clear();
    for (const Entry& e : sorted) e.object->Draw(target);
    sorted.clear();
    m_sorted.swap(sorted);
}

} // namespace Scene
} // namespace Skirmer
