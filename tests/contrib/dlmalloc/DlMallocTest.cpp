/*
 * Runs the DlMalloc allocator over memory that the tests supply and checks its pointers, errno,
 * footprint and in-use count. A test makes a page-aligned PageBuffer first and the heap after it,
 * so the heap is destroyed while its memory still exists. Several tests fill blocks with known
 * bytes and read them back, so an overlap or a lost copy shows up as a changed byte. Releasing
 * what was claimed must then bring InUse back to 0, which exposes leaks in the accounting.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dlmalloc/DlMalloc.h"

namespace {

constexpr size_t PAGE = 4096;
// The alignment expected of plain requests: 16 bytes with 8-byte pointers, 8 with 4-byte ones.
constexpr size_t WORD_ALIGN = 2 * sizeof(void*);

// A page-aligned buffer with room to shift the arena's block inside it.
struct PageBuffer {
    // size is set before the body runs because aligned_alloc needs it; a whole number of pages
    // also meets the rule that the size be a multiple of the alignment.
    explicit PageBuffer(size_t pages) : size(pages * PAGE)
    {
        data = static_cast<uint8_t*>(aligned_alloc(PAGE, size));
    }
    // The buffer owns data, so a copy would free the same memory twice; keep instances as plain
    // locals.
    ~PageBuffer() { free(data); }
    uint8_t* data;
    size_t size;
};

bool IsAligned(const void* p, size_t alignment)
{
    return reinterpret_cast<uintptr_t>(p) % alignment == 0;
}

// MallocStats writes to stderr, so the text is captured around the call. googletest allows one
// stderr capture at a time, so calls must not be nested.
std::string Stats(const DlMalloc& heap)
{
    testing::internal::CaptureStderr();
    heap.MallocStats();
    return testing::internal::GetCapturedStderr();
}

std::string StatsText(size_t max, size_t system, size_t inUse)
{
    // Each line is 19 characters of label, at least 10 columns of number and a newline. Even three
    // 20-digit values fit in 200 bytes.
    char text[200];
    snprintf(text, sizeof(text), "max system bytes = %10lu\nsystem bytes     = %10lu\nin use bytes     = %10lu\n",
             static_cast<unsigned long>(max), static_cast<unsigned long>(system),
             static_cast<unsigned long>(inUse));
    return text;
}

} // namespace

TEST(DlMalloc, ClaimsTheWholePagesInsideTheBlock)
{
    PageBuffer buffer(34);
    struct Case {
        size_t shift;
        // Only pages lying wholly inside the block count. With shift 4 the block runs from byte 4
        // to 32 * 4096 + 4; its first page boundary is at 4096 and its last at 32 * 4096, which
        // leaves 31 pages. A shift of PAGE is aligned again and gives all 32.
        size_t pages;
    } cases[] = {{0, 32}, {4, 31}, {PAGE - 1, 31}, {PAGE, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        DlMalloc heap(buffer.data + c.shift, 32 * PAGE);
        // Nothing is claimed at construction: the system figures stay 0 until the first Malloc.
        EXPECT_EQ(Stats(heap), StatsText(0, 0, 0));
        void* p = heap.Malloc(100);
        ASSERT_NE(p, nullptr);
        EXPECT_GE(static_cast<uint8_t*>(p), buffer.data + c.shift);
        EXPECT_EQ(heap.Footprint(), c.pages * PAGE);
        EXPECT_EQ(Stats(heap), StatsText(c.pages * PAGE, c.pages * PAGE, heap.InUse()));
        EXPECT_GE(heap.InUse(), 100u);
        // Trim gives nothing back, and the footprint below stays the same after the Free as well.
        EXPECT_EQ(heap.Trim(0), 0);
        heap.Free(p);
        EXPECT_EQ(heap.InUse(), 0u);
        EXPECT_EQ(heap.Footprint(), c.pages * PAGE);
    }
}

TEST(DlMalloc, BlockWithoutAWholePageFailsEveryRequest)
{
    PageBuffer buffer(2);
    // The block covers bytes 8 to 4104, so the one page boundary inside it, at 4096, has only 8
    // bytes after it.
    DlMalloc heap(buffer.data + 8, PAGE);
    // Cleared first, so that ENOMEM can only come from the request that follows.
    errno = 0;
    EXPECT_EQ(heap.Malloc(16), nullptr);
    EXPECT_EQ(errno, ENOMEM);
    EXPECT_EQ(heap.Realloc(nullptr, 1), nullptr);
    EXPECT_EQ(heap.Calloc(1, 1), nullptr);
    heap.Free(nullptr);
    EXPECT_EQ(heap.Footprint(), 0u);
}

TEST(DlMalloc, FirstRequestTooLargeFailsAloneAndLeavesTheArenaUsable)
{
    PageBuffer buffer(4);
    DlMalloc heap(buffer.data, 4 * PAGE);
    errno = 0;
    // The request equals the entire block, which leaves no room for the allocator's own
    // bookkeeping.
    EXPECT_EQ(heap.Malloc(4 * PAGE), nullptr);
    EXPECT_EQ(errno, ENOMEM);
    void* p = heap.Malloc(64);
    EXPECT_NE(p, nullptr);
    heap.Free(p);
}

TEST(DlMalloc, ClaimsAreAlignedAndDoNotOverlap)
{
    PageBuffer buffer(16);
    DlMalloc heap(buffer.data, buffer.size);
    struct Claim {
        uint8_t* p;
        size_t size;
        size_t alignment;
    };
    std::vector<Claim> claims;
    const size_t sizes[] = {0, 1, 7, 8, 15, 16, 17, 100, 511, 512, 513, 3000};
    // Size 0 is included: it too must yield a non-null, aligned pointer that can be freed.
    for (size_t size : sizes)
        claims.push_back({static_cast<uint8_t*>(heap.Malloc(size)), size, WORD_ALIGN});
    // Alignments that are not powers of two are raised to the next one.
    const size_t alignments[][2] = {{8, 8}, {16, 16}, {32, 32}, {64, 64}, {100, 128},
                                    {1000, 1024}, {4096, 4096}};
    // a[0] is the alignment asked for and a[1] the one the result must have, so 100 is checked
    // against 128.
    for (const auto& a : alignments)
        claims.push_back({static_cast<uint8_t*>(heap.Memalign(a[0], 40)), 40, a[1]});

    // All blocks are filled before any is read. The fill values 1 to 19 differ, so a block
    // reaching into another would leave the wrong byte there.
    for (size_t i = 0; i < claims.size(); ++i) {
        ASSERT_NE(claims[i].p, nullptr) << i;
        EXPECT_TRUE(IsAligned(claims[i].p, claims[i].alignment)) << i;
        memset(claims[i].p, int(i + 1), claims[i].size);
    }
    // Each block is verified just before its release, so the later ones also show that earlier
    // releases did not write into them.
    for (size_t i = 0; i < claims.size(); ++i) {
        for (size_t k = 0; k < claims[i].size; ++k)
            ASSERT_EQ(claims[i].p[k], uint8_t(i + 1)) << "claim " << i << " byte " << k;
        heap.Free(claims[i].p);
    }
    EXPECT_EQ(heap.InUse(), 0u);
}

TEST(DlMalloc, ExhaustionThenAReleasedBlockIsReused)
{
    PageBuffer buffer(8);
    DlMalloc heap(buffer.data, buffer.size);
    std::vector<void*> blocks;
    errno = 0;
    while (void* p = heap.Malloc(1000))
        blocks.push_back(p);
    EXPECT_EQ(errno, ENOMEM);
    // Eight pages are 32768 bytes, about 32 blocks of 1000 before overhead; 20 leaves a wide
    // margin.
    ASSERT_GT(blocks.size(), 20u);
    EXPECT_EQ(heap.Malloc(1000), nullptr);
    EXPECT_NE(heap.Malloc(8), nullptr); // smaller requests still fit in the rest

    void* middle = blocks[blocks.size() / 2];
    heap.Free(middle);
    void* again = heap.Malloc(1000);
    // Both neighbours are still claimed, so the hole keeps its size and is the place that fits.
    // Since again equals middle, the list still names each live block once and the loop below
    // frees none twice.
    EXPECT_EQ(again, middle);

    // Everything released coalesces back into one region that serves a
    // request of nearly the whole footprint.
    for (void* p : blocks)
        heap.Free(p);
    // The 8-byte block claimed above was not kept and stays in use, hence a small bound and not 0.
    EXPECT_LE(heap.InUse(), 64u);
    void* big = heap.Malloc(heap.Footprint() - 1024);
    EXPECT_NE(big, nullptr);
}

TEST(DlMalloc, ReallocKeepsContentsAndFailsWithoutLosingTheBlock)
{
    PageBuffer buffer(4);
    DlMalloc heap(buffer.data, buffer.size);
    auto* p = static_cast<uint8_t*>(heap.Realloc(nullptr, 10));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 10; ++i)
        p[i] = uint8_t(i);
    void* blocker = heap.Malloc(16); // keeps p from growing in place
    auto* q = static_cast<uint8_t*>(heap.Realloc(p, 2000));
    ASSERT_NE(q, nullptr);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(q[i], i);
    // The move put q behind blocker, next to the unused rest of the arena, so it can be extended
    // without copying.
    EXPECT_EQ(heap.Realloc(q, 4000), q); // grows into the top chunk
    EXPECT_EQ(heap.Realloc(q, 100), q);  // shrinks in place

    errno = 0;
    // Ten pages cannot fit in a four-page arena. The failed call must leave q valid with its
    // contents, since it is read and freed afterwards.
    EXPECT_EQ(heap.Realloc(q, 10 * PAGE), nullptr);
    EXPECT_EQ(errno, ENOMEM);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(q[i], i);
    heap.Free(q);
    heap.Free(blocker);
    EXPECT_EQ(heap.InUse(), 0u);
}

TEST(DlMalloc, CallocZeroFillsReusedMemoryAndRefusesOverflow)
{
    PageBuffer buffer(4);
    DlMalloc heap(buffer.data, buffer.size);
    void* dirty = heap.Malloc(256);
    // The freed block has the same 256 bytes as the 64 * 4 request, so Calloc is likely to get the
    // dirty memory back and must clear it.
    memset(dirty, 0xAB, 256);
    heap.Free(dirty);
    auto* z = static_cast<uint8_t*>(heap.Calloc(64, 4));
    ASSERT_NE(z, nullptr);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(z[i], 0) << i;
    errno = 0;
    // The product is 0x100010000. With a 32-bit size_t it wraps to 0x10000; with 64 bits it does
    // not wrap but far exceeds the arena. Both must end in ENOMEM.
    EXPECT_EQ(heap.Calloc(0x10000, 0x10001), nullptr);
    EXPECT_EQ(errno, ENOMEM);
}

TEST(DlMalloc, IndependentBlocksAreSeparateAndReleasedOneByOne)
{
    PageBuffer buffer(4);
    DlMalloc heap(buffer.data, buffer.size);
    const size_t sizes[] = {10, 300, 1, 64};
    // With a null third argument the heap allocates the pointer array itself, so parts needs its
    // own Free below.
    void** parts = heap.IndependentComalloc(4, sizes, nullptr);
    ASSERT_NE(parts, nullptr);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(IsAligned(parts[i], WORD_ALIGN));
        memset(parts[i], 0x11 * (i + 1), sizes[i]);
    }
    for (int i = 0; i < 4; ++i)
        for (size_t k = 0; k < sizes[i]; ++k)
            ASSERT_EQ(static_cast<uint8_t*>(parts[i])[k], 0x11 * (i + 1));

    void* given[3];
    void* dirty = heap.Malloc(200);
    memset(dirty, 0xFF, 200);
    heap.Free(dirty);
    // Here the caller's array is filled and returned, so only its three elements are freed later.
    ASSERT_EQ(heap.IndependentCalloc(3, 40, given), given);
    for (void* g : given)
        for (int k = 0; k < 40; ++k)
            ASSERT_EQ(static_cast<uint8_t*>(g)[k], 0);

    for (int i = 0; i < 4; ++i)
        heap.Free(parts[i]);
    heap.Free(parts);
    for (void* g : given)
        heap.Free(g);
    EXPECT_EQ(heap.InUse(), 0u);
}

TEST(DlMalloc, RandomTrafficKeepsEveryBlockIntact)
{
    PageBuffer buffer(64);
    DlMalloc heap(buffer.data, buffer.size);
    // The fixed seed makes each run repeat the same traffic, so a reported step can be reproduced.
    std::mt19937 random(1234);
    struct Block {
        uint8_t* p;
        size_t size;
        uint8_t fill;
    };
    std::vector<Block> live;
    auto check = [](const Block& b) {
        for (size_t k = 0; k < b.size; ++k)
            if (b.p[k] != b.fill)
                return false;
        return true;
    };
    for (int step = 0; step < 20000; ++step) {
        int action = int(random() % 3);
        size_t size = random() % 4 == 0 ? random() % 6000 : random() % 200;
        // Action 0 claims, 1 releases and 2 resizes; with no live block the step has to claim.
        if (action == 0 || live.empty()) {
            auto* p = static_cast<uint8_t*>(heap.Malloc(size));
            if (!p)
                continue;
            Block b{p, size, uint8_t(random())};
            memset(p, b.fill, size);
            live.push_back(b);
        } else {
            size_t i = random() % live.size();
            ASSERT_TRUE(check(live[i])) << "step " << step;
            if (action == 1) {
                heap.Free(live[i].p);
                // The last entry fills the gap, which avoids shifting the vector; order does not
                // matter here.
                live[i] = live.back();
                live.pop_back();
            } else {
                auto* p = static_cast<uint8_t*>(heap.Realloc(live[i].p, size));
                // A refused resize leaves the entry with its old pointer, size and fill, so later
                // checks still cover the old block.
                if (!p)
                    continue;
                // Only the shorter of the two lengths is preserved: shrinking 300 to 120 checks
                // 120 bytes. The whole new size is then refilled so that check can compare every
                // byte.
                size_t kept = size < live[i].size ? size : live[i].size;
                for (size_t k = 0; k < kept; ++k)
                    ASSERT_EQ(p[k], live[i].fill) << "step " << step;
                live[i].p = p;
                live[i].size = size;
                memset(p, live[i].fill, size);
            }
        }
    }
    for (const Block& b : live) {
        ASSERT_TRUE(check(b));
        heap.Free(b.p);
    }
    EXPECT_EQ(heap.InUse(), 0u);
}

TEST(DlMallocDeathTest, ReleasingAForeignPointerAborts)
{
    PageBuffer buffer(4);
    DlMalloc heap(buffer.data, buffer.size);
    void* own = heap.Malloc(32);
    ASSERT_NE(own, nullptr);
    // The bytes just before own + 16 would be read as a chunk header; zeroing them makes the
    // outcome repeatable.
    memset(own, 0, 32);
    static uint8_t outside[64];
    // EXPECT_DEATH runs its statement in a child process, so the heap here is unchanged and own
    // can still be released properly below. The empty pattern accepts any message.
    EXPECT_DEATH(heap.Free(outside + 16), "");
    EXPECT_DEATH(heap.Free(static_cast<uint8_t*>(own) + 16), "");
    EXPECT_DEATH(heap.Realloc(outside + 16, 8), "");
    heap.Free(own);
    EXPECT_DEATH(heap.Free(own), "");
}
