#include "skirmer/scene/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Skirmer {
namespace Scene {

void RenderQueue::Add(RenderObject* object)
{
    if (object->m_flags & (RenderObject::CULLED | RenderObject::HIDDEN)) return;
    m_objects.push_back(object);
}

namespace {

// The float's bits mapped so that unsigned order is numeric order.
uint32_t OrderedBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

} // namespace

void RenderQueue::Render(Zelk::Surface& target)
{
    // Each depth key is read once and packed with the rest of the order, so
    // the sort compares integers. A NaN depth counts as +infinity and -0 as
    // 0, which keeps the order a strict weak one.
    std::vector<Entry> sorted;
    sorted.swap(m_sorted); // a Draw that renders the queue again gets its own scratch
    sorted.clear();
    for (RenderObject* object : m_objects) {
        uint32_t depthBits = 0;
        if (object->m_depthSorted) {
            float depth = object->GetDepth();
            if (std::isnan(depth)) depth = std::numeric_limits<float>::infinity();
            depthBits = OrderedBits(depth + 0.0f);
        }
        uint64_t high = uint64_t(object->m_layer) << 1 | uint64_t(object->m_depthSorted);
        uint64_t low = uint64_t(depthBits) << 32 | object->m_batchKey;
        sorted.push_back(Entry{high, low, object});
    }
    std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
        return a.high != b.high ? a.high < b.high : a.low < b.low;
    });
    // Emptied before drawing, so objects a Draw queues wait for the next Render.
    m_objects.clear();
    for (const Entry& entry : sorted) entry.object->Draw(target);
    sorted.clear();
    m_sorted.swap(sorted);
}

} // namespace Scene
} // namespace Skirmer
