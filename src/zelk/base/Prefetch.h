#pragma once
// Cache hints for walks over many heap objects. A crowd's objects lie apart
// in the heap, and once they outgrow the cache every first touch of one is a
// miss; asking for the memory a few steps before it is read lets those
// misses overlap instead of being paid one after another. A hint never
// faults and changes no result.
#include <cstddef>

namespace Zelk {

const size_t CACHE_LINE = 64;

// A hint covers at most this much: more would only push out the lines the
// walk is using.
const size_t MAX_PREFETCH = 4096;

// Every cache line of bytes [p, p + size), up to MAX_PREFETCH of them.
inline void PrefetchBytes(const void* p, size_t size)
{
    if (!p) return;
    if (size > MAX_PREFETCH) size = MAX_PREFETCH;
    const char* first = static_cast<const char*>(p);
    const char* last = first + (size ? size - 1 : 0);
    for (const char* line = first; line <= last; line += CACHE_LINE) __builtin_prefetch(line);
    // The last line may start less than a line after the previous hint.
    __builtin_prefetch(last);
}

// The whole object pointed to (its static type's size).
template <class T>
inline void PrefetchObject(const T* object)
{
    PrefetchBytes(object, sizeof(T));
}

} // namespace Zelk
