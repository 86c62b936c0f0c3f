// Allocation routing and the block pools. The replacement global operators
// live in this file together with ZelkMalloc, so that any program that uses
// the routing functions or the pool allocator links them in as one unit.
#include "zelk/system/Memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "zelk/system/AllocPool.h"

namespace Zelk {

AllocPool* AllocPool::s_instance = nullptr;

bool AllocPool::Pool::Owns(const void* p) const
{
    const unsigned char* c = static_cast<const unsigned char*>(p);
    return c >= m_buffer && c <= m_buffer + (m_totalSize - m_blockSize);
}

AllocPool::AllocPool()
{
    s_instance = this;
}

AllocPool::~AllocPool()
{
    Pool* pool = m_first.load(std::memory_order_acquire);
    while (pool) {
        Pool* next = pool->GetNext();
        std::free(pool->m_buffer);
        pool->~Pool();
        std::free(pool);
        pool = next;
    }
    if (s_instance == this) s_instance = nullptr;
}

bool AllocPool::AddPool(size_t blockSize, uint32_t blockCount)
{
    if (blockSize == 0 || blockCount == 0 || blockSize > SIZE_MAX - (BLOCK_ALIGN - 1)) return false;
    size_t rounded = (blockSize + BLOCK_ALIGN - 1) / BLOCK_ALIGN * BLOCK_ALIGN;
    if (rounded > SIZE_MAX / blockCount) return false;
    size_t total = rounded * blockCount;

    // Record and buffer come straight from the system heap, never from a pool.
    void* recordMemory = std::malloc(sizeof(Pool));
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(total));
    if (!recordMemory || !buffer) {
        std::free(recordMemory);
        std::free(buffer);
        return false;
    }
    Pool* pool = new (recordMemory) Pool;
    pool->m_blockSize = rounded;
    pool->m_blockCount = blockCount;
    pool->m_totalSize = total;
    pool->m_buffer = buffer;
    pool->m_freeHead = buffer;
    // Chain the blocks in ascending address order so they are handed out from
    // the lowest address upwards.
    for (uint32_t i = 0; i < blockCount; ++i) {
        unsigned char* block = buffer + i * rounded;
        void* next = i + 1 < blockCount ? block + rounded : nullptr;
        std::memcpy(block, &next, sizeof(next));
    }

    std::lock_guard<std::mutex> lock(m_mutex);
    // Insert before the first pool with a larger block size than requested,
    // so an equal size goes after the pools already there.
    std::atomic<Pool*>* link = &m_first;
    Pool* at = link->load(std::memory_order_acquire);
    while (at && at->m_blockSize <= blockSize) {
        link = &at->m_next;
        at = link->load(std::memory_order_acquire);
    }
    pool->m_next.store(at, std::memory_order_relaxed);
    link->store(pool, std::memory_order_release);
    return true;
}

void* AllocPool::Alloc(size_t size)
{
    Pool* pool = m_first.load(std::memory_order_acquire);
    while (pool && pool->m_blockSize <= size) pool = pool->GetNext();
    if (!pool) return nullptr;

    std::lock_guard<std::mutex> lock(m_mutex);
    void* block = pool->m_freeHead;
    if (!block) return nullptr;
    std::memcpy(&pool->m_freeHead, block, sizeof(void*));
    ++pool->m_used;
    return block;
}

bool AllocPool::Free(void* p)
{
    Pool* pool = FindPool(p);
    if (!pool) return false;

    std::lock_guard<std::mutex> lock(m_mutex);
    std::memcpy(p, &pool->m_freeHead, sizeof(void*));
    pool->m_freeHead = p;
    --pool->m_used;
    return true;
}

AllocPool::Pool* AllocPool::FindPool(const void* p) const
{
    if (!p) return nullptr;
    for (Pool* pool = m_first.load(std::memory_order_acquire); pool; pool = pool->GetNext()) {
        if (pool->Owns(p)) return pool;
    }
    return nullptr;
}

namespace {

// Every block handed out through the routing, counted for tests that check a
// steady frame allocates nothing. Relaxed: a count, not a synchronisation.
std::atomic<uint64_t> s_allocationCount{0};

} // namespace

uint64_t GetAllocationCount()
{
    return s_allocationCount.load(std::memory_order_relaxed);
}

int GetUsedMemory()
{
    return 0;
}

int GetUsedVideoMemory()
{
    return 0;
}

} // namespace Zelk

using Zelk::AllocPool;

namespace {

void* RoutedAlloc(size_t size)
{
    Zelk::s_allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (AllocPool* pools = AllocPool::s_instance) {
        if (void* p = pools->Alloc(size)) return p;
    }
    return std::malloc(size);
}

void RoutedFree(void* p)
{
    if (AllocPool* pools = AllocPool::s_instance) {
        if (pools->Free(p)) return;
    }
    std::free(p);
}

// operator new must give distinct non-null pointers even for size 0.
void* NewBlock(size_t size)
{
    return RoutedAlloc(size ? size : 1);
}

// Over-aligned objects are beyond what the pools guarantee; they come from
// the system heap and are released through the same route as every block.
void* NewAlignedBlock(size_t size, std::align_val_t align)
{
    Zelk::s_allocationCount.fetch_add(1, std::memory_order_relaxed);
    size_t alignment = static_cast<size_t>(align);
    if (alignment < sizeof(void*)) alignment = sizeof(void*);
    void* p = nullptr;
    if (posix_memalign(&p, alignment, size ? size : 1) != 0) return nullptr;
    return p;
}

} // namespace

extern "C" {

void* ZelkMalloc(size_t size)
{
    return RoutedAlloc(size);
}

void* ZelkCalloc(size_t count, size_t size)
{
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    Zelk::s_allocationCount.fetch_add(1, std::memory_order_relaxed);
    size_t bytes = count * size;
    if (AllocPool* pools = AllocPool::s_instance) {
        if (void* p = pools->Alloc(bytes)) {
            std::memset(p, 0, bytes);
            return p;
        }
    }
    // The system calloc zero-fills without touching fresh pages.
    return std::calloc(count, size);
}

void* ZelkRealloc(void* p, size_t size)
{
    if (!p) return ZelkMalloc(size);
    AllocPool* pools = AllocPool::s_instance;
    AllocPool::Pool* owner = pools ? pools->FindPool(p) : nullptr;
    if (!owner) return std::realloc(p, size);

    if (size <= owner->GetBlockSize()) return p;
    void* moved = pools->Alloc(size);
    if (!moved) moved = std::malloc(size);
    if (!moved) return nullptr;
    std::memcpy(moved, p, owner->GetBlockSize());
    pools->Free(p);
    return moved;
}

void ZelkFree(void* p)
{
    RoutedFree(p);
}

} // extern "C"

void* operator new(size_t size)
{
    void* p = NewBlock(size);
    if (!p) throw std::bad_alloc();
    return p;
}

void* operator new[](size_t size)
{
    void* p = NewBlock(size);
    if (!p) throw std::bad_alloc();
    return p;
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return NewBlock(size);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return NewBlock(size);
}

void* operator new(size_t size, std::align_val_t align)
{
    void* p = NewAlignedBlock(size, align);
    if (!p) throw std::bad_alloc();
    return p;
}

void* operator new[](size_t size, std::align_val_t align)
{
    void* p = NewAlignedBlock(size, align);
    if (!p) throw std::bad_alloc();
    return p;
}

void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return NewAlignedBlock(size, align);
}

void* operator new[](size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return NewAlignedBlock(size, align);
}

void operator delete(void* p) noexcept { RoutedFree(p); }
void operator delete[](void* p) noexcept { RoutedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { RoutedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { RoutedFree(p); }
void operator delete(void* p, size_t) noexcept { RoutedFree(p); }
void operator delete[](void* p, size_t) noexcept { RoutedFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { RoutedFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { RoutedFree(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { RoutedFree(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { RoutedFree(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { RoutedFree(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { RoutedFree(p); }
