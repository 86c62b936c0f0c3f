#include "skirmer/scene/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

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

// The byte of the 128-bit key (high, low) at position 0 (least
// significant) to 15.
inline unsigned KeyByte(uint64_t high, uint64_t low, int digit)
{
    return static_cast<unsigned>((digit < 8 ? low >> (8 * digit) : high >> (8 * (digit - 8))) & 0xFF);
}

} // namespace

void RenderQueue::RadixSort(std::vector<Entry>& entries, std::vector<Entry>& spare)
{
    // Least significant byte first, each pass stable, over the bytes of the
    // key that differ between entries: a byte that is the same in all of
    // them (most of the layer word, the batch key's upper bytes) orders
    // nothing and costs neither a count nor a pass, so a frame pays about
    // six passes.
    uint64_t highAnd = ~uint64_t(0), highOr = 0, lowAnd = ~uint64_t(0), lowOr = 0;
    for (const Entry& e : entries) {
        highAnd &= e.high;
        highOr |= e.high;
        lowAnd &= e.low;
        lowOr |= e.low;
    }
    const int DIGITS = 16;
    int digits[DIGITS], used = 0;
    for (int d = 0; d < DIGITS; ++d)
        if (KeyByte(highAnd ^ highOr, lowAnd ^ lowOr, d)) digits[used++] = d;
    if (used == 0) return;

    uint32_t counts[DIGITS][256] = {};
    for (const Entry& e : entries)
        for (int i = 0; i < used; ++i) ++counts[i][KeyByte(e.high, e.low, digits[i])];
    spare.resize(entries.size());
    std::vector<Entry>* from = &entries;
    std::vector<Entry>* to = &spare;
    for (int i = 0; i < used; ++i) {
        const int d = digits[i];
        uint32_t* count = counts[i];
        uint32_t offset = 0;
        for (int b = 0; b < 256; ++b) {
            const uint32_t c = count[b];
            count[b] = offset;
            offset += c;
        }
        Entry* out = to->data();
        for (const Entry& e : *from) out[count[KeyByte(e.high, e.low, d)]++] = e;
        std::swap(from, to);
    }
    if (from != &entries) entries.swap(spare);
}

void RenderQueue::Render(Zelk::Surface& target)
{
    // Each depth key is read once and packed with the rest of the order, so
    // the sort compares integers. A NaN depth counts as +infinity and -0 as
    // 0, which keeps the order a strict weak one.
    std::vector<Entry> sorted, spare;
    sorted.swap(m_sorted); // a Draw that renders the queue again gets its own scratch
    spare.swap(m_spare);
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
    if (sorted.size() >= RADIX_CROWD) {
        RadixSort(sorted, spare);
    } else {
        std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
            return a.high != b.high ? a.high < b.high : a.low < b.low;
        });
    }
    // Emptied before drawing, so objects a Draw queues wait for the next Render.
    m_objects.clear();
    // A crowd too large to stay in the cache gets hints a few objects ahead,
    // deeper the nearer they are (RenderObject::Prefetch): the object
    // PREFETCH_HOPS + 1 places on its first line, the next one its hop 0,
    // and so on down to the next object, which gets the last hop.
    const int hops = RenderObject::PREFETCH_HOPS;
    const size_t count = sorted.size();
    const bool hints = count >= PREFETCH_CROWD;
    for (size_t i = 0; i < count; ++i) {
        for (int distance = 1; hints && distance <= hops + 1 && i + distance < count; ++distance) {
            RenderObject* ahead = sorted[i + distance].object;
            if (distance == hops + 1) {
                __builtin_prefetch(ahead);
            } else {
                ahead->Prefetch(hops - distance);
            }
        }
        sorted[i].object->Draw(target);
    }
    sorted.clear();
    m_sorted.swap(sorted);
    m_spare.swap(spare);
}

} // namespace Scene
} // namespace Skirmer
