#pragma once
// Allocation routing. The global operators new/delete and these C functions
// ask AllocPool::s_instance first (when it exists) and fall back to the system
// heap. C libraries that take allocator hooks are given these functions.
#include <cstddef>
#include <cstdint>

extern "C" {
void* ZelkMalloc(size_t size);
// Null when count * size does not fit in size_t.
void* ZelkCalloc(size_t count, size_t size);
// A pool block that still fits is returned unchanged; a block that outgrows
// its pool moves (the old block is freed only when the move succeeded).
void* ZelkRealloc(void* p, size_t size);
void ZelkFree(void* p);
}

namespace Zelk {

// Blocks handed out through the routing (operator new, ZelkMalloc and
// ZelkCalloc) since the program started; tests use it to check that a
// steady frame allocates nothing.
uint64_t GetAllocationCount();

// Bytes of memory and of video memory in use; no source on this platform, so 0.
int GetUsedMemory();
int GetUsedVideoMemory();

} // namespace Zelk
