#pragma once
// Fixed-size block pools that the allocation routing (Memory.h) asks first.
// Each pool is one heap buffer cut into equal blocks; free blocks are chained
// through their first word. Pools are kept sorted by block size and are never
// removed while the allocator lives.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace Zelk {

class AllocPool {
public:
    // Block sizes are rounded up to this multiple so that every block can hold
    // its link pointer and is aligned like a block from the system heap.
    static const size_t BLOCK_ALIGN = alignof(std::max_align_t);

    class Pool {
    public:
        uint32_t GetUsed() const { return m_used; }
        size_t GetBlockSize() const { return m_blockSize; }
        uint32_t GetBlockCount() const { return m_blockCount; }
        Pool* GetNext() const { return m_next.load(std::memory_order_acquire); }
        // True when p lies in the range of block starts of this pool.
        bool Owns(const void* p) const;

    private:
        friend class AllocPool;
        size_t m_blockSize = 0;
        uint32_t m_blockCount = 0;
        size_t m_totalSize = 0;
        unsigned char* m_buffer = nullptr;
        void* m_freeHead = nullptr;
        uint32_t m_used = 0;
        std::atomic<Pool*> m_next{nullptr};
    };

    AllocPool();
    ~AllocPool();
    AllocPool(const AllocPool&) = delete;
    AllocPool& operator=(const AllocPool&) = delete;

    // Adds a pool of blockCount blocks of blockSize bytes (rounded up to
    // BLOCK_ALIGN). False, and nothing added, for a zero size or count, a
    // size that overflows, or when the heap cannot supply the memory.
    bool AddPool(size_t blockSize, uint32_t blockCount);

    // A block from the first pool whose block size is greater than size;
    // null when there is none or that pool is full (the caller then uses the
    // system heap; larger pools are not tried).
    void* Alloc(size_t size);

    // Returns a block to the pool that owns it; false when no pool does.
    bool Free(void* p);

    // The pool that owns p, or null.
    Pool* FindPool(const void* p) const;

    Pool* GetFirstPool() const { return m_first.load(std::memory_order_acquire); }

    static AllocPool* s_instance;

private:
    std::atomic<Pool*> m_first{nullptr};
    std::mutex m_mutex;
};

} // namespace Zelk
