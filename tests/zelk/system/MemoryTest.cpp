/*
 * Checks the malloc-style routines and the C++ new and delete operators, first on the system heap
 * alone and then with pools in front of it. A request goes to the pool allocator that
 * AllocPool::s_instance points to, if there is one, and falls back to the heap when that gives
 * nothing. PoolTest builds its pools but leaves them unregistered; a test registers them for a
 * short block, stores what it sees in locals and asserts after the block. Pool blocks must be
 * released while the pools are active too.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "zelk/system/AllocPool.h"
#include "zelk/system/Memory.h"

using Zelk::AllocPool;

namespace {

// Makes the pool allocator live for the routing functions only while it is
// in scope. Everything else in a test (the test framework's own allocations
// included) runs with no pools, so no framework block ever lands in a pool
// that the test then destroys. Assertions therefore run outside this scope.
class ActivePools {
public:
    // The pointer found here is put back by the destructor, whether it was null or another
    // allocator.
    explicit ActivePools(AllocPool& pools) : m_previous(AllocPool::s_instance) { AllocPool::s_instance = &pools; }
    ~ActivePools() { AllocPool::s_instance = m_previous; }

private:
    AllocPool* m_previous;
};

// A pool allocator with 16- and 32-byte pools of two blocks each, made
// inactive at once (its constructor registers it).
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Read before the new, because the AllocPool constructor overwrites s_instance.
        m_saved = AllocPool::s_instance;
        m_pools = new AllocPool;
        AllocPool::s_instance = m_saved;
        ASSERT_TRUE(m_pools->AddPool(16, 2));
        ASSERT_TRUE(m_pools->AddPool(32, 2));
    }
    void TearDown() override
    {
        delete m_pools;
        // Written after the delete, since destroying an allocator can reset s_instance to null.
        AllocPool::s_instance = m_saved;
    }

    size_t BlockSizeOf(const void* p) const
    {
        AllocPool::Pool* pool = m_pools->FindPool(p);
        return pool ? pool->GetBlockSize() : 0;
    }
    uint32_t Used(size_t blockSize) const
    {
        for (AllocPool::Pool* p = m_pools->GetFirstPool(); p; p = p->GetNext()) {
            if (p->GetBlockSize() == blockSize) return p->GetUsed();
        }
        // A missing pool gives a count that no expectation matches. With several pools of one size
        // only the first in the list is counted.
        return UINT32_MAX;
    }

    AllocPool* m_pools = nullptr;
    AllocPool* m_saved = nullptr;
};

} // namespace

TEST(Memory, WithoutPoolsEverythingUsesTheSystemHeap)
{
    ASSERT_EQ(AllocPool::s_instance, nullptr);
    void* a = ZelkMalloc(100);
    ASSERT_NE(a, nullptr);
    std::memset(a, 0x5A, 100);
    a = ZelkRealloc(a, 5000);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(a)[99], 0x5A);
    ZelkFree(a);

    unsigned char* zeroed = static_cast<unsigned char*>(ZelkCalloc(10, 10));
    ASSERT_NE(zeroed, nullptr);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(zeroed[i], 0) << i;
    ZelkFree(zeroed);

    void* fresh = ZelkRealloc(nullptr, 8);
    EXPECT_NE(fresh, nullptr);
    ZelkFree(fresh);
    ZelkFree(nullptr);

    int* one = new int(3);
    delete one;
    delete[] new char[0];
    delete static_cast<int*>(nullptr);
    char* quiet = new (std::nothrow) char[12];
    EXPECT_NE(quiet, nullptr);
    delete[] quiet;

    EXPECT_EQ(Zelk::GetUsedMemory(), 0);
    EXPECT_EQ(Zelk::GetUsedVideoMemory(), 0);
}

TEST(Memory, CallocOverflowGivesNull)
{
    // Each product wraps: (SIZE_MAX / 2 + 1) * 2 becomes 0 and SIZE_MAX * SIZE_MAX becomes 1, so
    // an unchecked multiplication would turn these two into tiny requests that succeed.
    EXPECT_EQ(ZelkCalloc(SIZE_MAX / 2 + 1, 2), nullptr);
    EXPECT_EQ(ZelkCalloc(2, SIZE_MAX), nullptr);
    EXPECT_EQ(ZelkCalloc(SIZE_MAX, SIZE_MAX), nullptr);
}

TEST(Memory, OverAlignedObjectsKeepTheirAlignment)
{
    // 64 is above the default alignment of operator new, so under C++17 these go through its
    // aligned overloads.
    struct alignas(64) Wide {
        char bytes[64];
    };
    Wide* w = new Wide;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(w) % 64, 0u);
    delete w;
    Wide* many = new Wide[3];
    EXPECT_EQ(reinterpret_cast<uintptr_t>(many) % 64, 0u);
    delete[] many;
}

TEST_F(PoolTest, AddPoolRoundsSizesAndKeepsTheListSorted)
{
    // 10 is rounded to 16 but sorted by the requested 10, so this pool lands in front of the
    // existing 16-byte one. The next, asking for exactly 16, goes behind both and ahead of 32.
    ASSERT_TRUE(m_pools->AddPool(10, 3));
    ASSERT_TRUE(m_pools->AddPool(16, 5));
    EXPECT_FALSE(m_pools->AddPool(0, 4));
    EXPECT_FALSE(m_pools->AddPool(8, 0));
    // Rounding SIZE_MAX up to the alignment wraps, and on the next line half of the range times
    // four blocks overflows the buffer size.
    EXPECT_FALSE(m_pools->AddPool(SIZE_MAX, 2));
    EXPECT_FALSE(m_pools->AddPool(SIZE_MAX / 2, 4));

    // Sizes are rounded to the block alignment; a pool goes after the pools
    // whose block size is not above its requested size.
    struct Expected {
        size_t blockSize;
        uint32_t count;
    };
    const Expected expected[] = {{16, 3}, {16, 2}, {16, 5}, {32, 2}};
    AllocPool::Pool* pool = m_pools->GetFirstPool();
    for (const Expected& e : expected) {
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->GetBlockSize(), e.blockSize);
        EXPECT_EQ(pool->GetBlockCount(), e.count);
        EXPECT_EQ(pool->GetUsed(), 0u);
        pool = pool->GetNext();
    }
    EXPECT_EQ(pool, nullptr);
}

TEST_F(PoolTest, AllocServesTheNextPoolUpAndFreeReturnsBlocks)
{
    void* small = m_pools->Alloc(15);
    // A pool is chosen only when its blocks are larger than the request, so 15 bytes fit the
    // 16-byte pool, 16 bytes go to the 32-byte pool and 32 bytes find none.
    void* exact = m_pools->Alloc(16);
    EXPECT_EQ(m_pools->Alloc(32), nullptr);
    EXPECT_EQ(m_pools->Alloc(40), nullptr);
    EXPECT_EQ(BlockSizeOf(small), 16u);
    EXPECT_EQ(BlockSizeOf(exact), 32u);

    // Blocks go out from the lowest address upwards. A pool owns the
    // addresses from its buffer start up to its last block's start.
    unsigned char* second = static_cast<unsigned char*>(m_pools->Alloc(1));
    EXPECT_EQ(second, static_cast<unsigned char*>(small) + 16);
    EXPECT_EQ(Used(16), 2u);
    EXPECT_EQ(BlockSizeOf(static_cast<unsigned char*>(small) + 8), 16u);
    EXPECT_EQ(BlockSizeOf(second + 1), 0u);
    EXPECT_EQ(m_pools->FindPool(nullptr), nullptr);

    // A full pool gives nothing even though the larger pool has room.
    EXPECT_EQ(m_pools->Alloc(4), nullptr);

    // A returned block is the next one handed out.
    EXPECT_TRUE(m_pools->Free(small));
    EXPECT_EQ(Used(16), 1u);
    EXPECT_EQ(m_pools->Alloc(4), small);

    int local = 0;
    EXPECT_FALSE(m_pools->Free(&local));
    EXPECT_FALSE(m_pools->Free(nullptr));
    EXPECT_TRUE(m_pools->Free(small));
    EXPECT_TRUE(m_pools->Free(second));
    EXPECT_TRUE(m_pools->Free(exact));
    EXPECT_EQ(Used(16), 0u);
    EXPECT_EQ(Used(32), 0u);
}

TEST_F(PoolTest, RoutingAsksThePoolsFirst)
{
    void *p40, *overflow;
    size_t p16BlockSize, nothrowBlockSize;
    char* array;
    int* object;
    uint32_t used16, used32, used32AfterFree;
    {
        ActivePools active(*m_pools);
        // The order fills both pools: 16 bytes take a 32-byte block, 40 go to the heap, 10 and the
        // int take the two 16-byte blocks, and 20 take the second 32-byte block.
        void* p16 = ZelkMalloc(16);
        p16BlockSize = BlockSizeOf(p16);
        p40 = ZelkMalloc(40);
        array = new char[10];
        object = new int(7);
        void* nothrowBlock = ::operator new(20, std::nothrow);
        nothrowBlockSize = BlockSizeOf(nothrowBlock);
        used16 = Used(16);
        used32 = Used(32);
        ZelkFree(p16);
        ::operator delete(nothrowBlock, std::nothrow);
        used32AfterFree = Used(32);
        // Both 16-byte blocks are taken: the next small request goes to the
        // system heap although the 32-byte pool has room.
        overflow = ZelkMalloc(8);
    }
    EXPECT_EQ(p16BlockSize, 32u);
    EXPECT_EQ(BlockSizeOf(p40), 0u);
    EXPECT_EQ(BlockSizeOf(array), 16u);
    EXPECT_EQ(BlockSizeOf(object), 16u);
    EXPECT_EQ(nothrowBlockSize, 32u);
    EXPECT_EQ(used16, 2u);
    EXPECT_EQ(used32, 2u);
    EXPECT_EQ(used32AfterFree, 0u);
    ASSERT_NE(overflow, nullptr);
    EXPECT_EQ(BlockSizeOf(overflow), 0u);
    {
        ActivePools active(*m_pools);
        // array and object live in the pool, so deleting them with the pools inactive would pass
        // pool addresses to the system heap.
        delete[] array;
        delete object;
        ZelkFree(overflow);
        ZelkFree(p40);
    }
    EXPECT_EQ(Used(16), 0u);
    EXPECT_EQ(Used(32), 0u);
}

TEST_F(PoolTest, CallocZeroFillsAReusedPoolBlock)
{
    unsigned char* dirty;
    unsigned char* clean;
    {
        ActivePools active(*m_pools);
        dirty = static_cast<unsigned char*>(ZelkMalloc(12));
        // 12 bytes were asked for, but the block holds 16 and all of it is dirtied.
        std::memset(dirty, 0xAB, 16);
        ZelkFree(dirty);
        clean = static_cast<unsigned char*>(ZelkCalloc(3, 4));
    }
    // The most recently returned block is handed out first, so the zeros must come from ZelkCalloc
    // and not from fresh memory.
    EXPECT_EQ(clean, dirty);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(clean[i], 0) << i;
    {
        ActivePools active(*m_pools);
        ZelkFree(clean);
    }
}

TEST_F(PoolTest, ReallocStaysInItsBlockOrMovesWithTheBytes)
{
    unsigned char *block, *same, *sameAtZero, *moved, *onHeap, *fromNull;
    uint32_t used16AfterMove, used32AfterMove, used32AfterHeap;
    unsigned char copyInPool[16], copyOnHeap[32];
    {
        ActivePools active(*m_pools);
        block = static_cast<unsigned char*>(ZelkMalloc(8));
        for (int i = 0; i < 16; ++i) block[i] = static_cast<unsigned char>(i + 1);
        // Realloc compares with the block's own size, so 16 bytes stay in a 16-byte block although
        // a new request for 16 would take a 32-byte one. A size of 0 keeps the block as well and
        // does not free it.
        same = static_cast<unsigned char*>(ZelkRealloc(block, 16));
        sameAtZero = static_cast<unsigned char*>(ZelkRealloc(block, 0));
        moved = static_cast<unsigned char*>(ZelkRealloc(block, 20));
        std::memcpy(copyInPool, moved, 16);
        used16AfterMove = Used(16);
        used32AfterMove = Used(32);
        for (int i = 16; i < 32; ++i) moved[i] = static_cast<unsigned char>(i + 1);
        // No pool serves 100 bytes, so the data goes to the heap; only the 32 bytes of the old
        // block exist to be copied.
        onHeap = static_cast<unsigned char*>(ZelkRealloc(moved, 100));
        std::memcpy(copyOnHeap, onHeap, 32);
        used32AfterHeap = Used(32);
        onHeap = static_cast<unsigned char*>(ZelkRealloc(onHeap, 4000));
        // Null acts as a plain allocation and gets the 16-byte block that the move to 32 bytes
        // gave back.
        fromNull = static_cast<unsigned char*>(ZelkRealloc(nullptr, 8));
    }
    EXPECT_EQ(same, block);
    EXPECT_EQ(sameAtZero, block);
    EXPECT_NE(moved, block);
    EXPECT_EQ(BlockSizeOf(moved), 32u);
    EXPECT_EQ(used16AfterMove, 0u);
    EXPECT_EQ(used32AfterMove, 1u);
    EXPECT_EQ(used32AfterHeap, 0u);
    EXPECT_EQ(BlockSizeOf(onHeap), 0u);
    ASSERT_NE(onHeap, nullptr);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(copyInPool[i], i + 1);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(copyOnHeap[i], i + 1);
    EXPECT_EQ(onHeap[31], 32);
    EXPECT_EQ(fromNull, block);
    {
        ActivePools active(*m_pools);
        ZelkFree(onHeap);
        ZelkFree(fromNull);
    }
}

TEST_F(PoolTest, ThreadsNeverShareABlock)
{
    // Each thread stamps the blocks it holds and checks the stamps before
    // returning them; a block handed out twice shows as a foreign stamp.
    std::vector<std::thread> threads;
    std::vector<int> clashes(4, 0);
    std::atomic<int> ready(0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t, &clashes, &ready] {
            // Holds each thread until all four have started, so their loops overlap.
            ++ready;
            while (ready.load() < 4) std::this_thread::yield();
            // Adds a pool while the others are allocating. Until it is there Alloc(40) gives null,
            // since 32 is the largest block; afterwards its eight blocks cover four threads
            // holding two each.
            if (t == 0) m_pools->AddPool(64, 8);
            for (int round = 0; round < 50000; ++round) {
                void* held[2];
                for (void*& p : held) {
                    p = m_pools->Alloc(40);
                    if (p) static_cast<int*>(p)[2] = t;
                }
                for (void* p : held) {
                    if (!p) continue;
                    if (static_cast<int*>(p)[2] != t) ++clashes[t];
                    m_pools->Free(p);
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(clashes, std::vector<int>(4, 0));
    EXPECT_EQ(Used(64), 0u);
}

TEST(AllocPool, RegistersItselfWhileItLives)
{
    AllocPool* saved = AllocPool::s_instance;
    // Cleared first, so the pointer seen inside the block can only come from the constructor.
    AllocPool::s_instance = nullptr;
    {
        AllocPool pools;
        EXPECT_EQ(AllocPool::s_instance, &pools);
    }
    EXPECT_EQ(AllocPool::s_instance, nullptr);
    AllocPool::s_instance = saved;
}
