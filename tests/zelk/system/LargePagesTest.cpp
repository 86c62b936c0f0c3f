// Moving heap memory onto large pages: contents kept, nothing sparse made
// resident, and addresses outside a private anonymous mapping refused.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "zelk/system/Memory.h"

namespace {

const size_t MB = size_t(1) << 20;

// A private anonymous mapping, unmapped at the end of the scope.
struct Mapping {
    Mapping(size_t size, int protection) : size(size)
    {
        void* p = mmap(nullptr, size, protection, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // MAP_FAILED is not null, so it is turned into null here for the tests' ASSERT_NE and for
        // the destructor, which then unmaps nothing.
        base = p == MAP_FAILED ? nullptr : static_cast<unsigned char*>(p);
    }
    ~Mapping()
    {
        if (base) munmap(base, size);
    }
    // Asks mincore for one byte per page and counts those with the low bit set; a failed call
    // gives 0. The size must be a whole number of pages, or the vector would be one entry short.
    size_t Resident() const
    {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        std::vector<unsigned char> in(size / page);
        if (mincore(base, size, in.data()) != 0) return 0;
        size_t count = 0;
        for (unsigned char r : in) count += r & 1;
        return count * page;
    }
    unsigned char* base;
    size_t size;
};

// Kilobytes of the mapping starting at base on large pages, from smaps.
long LargePageKb(const void* base)
{
    FILE* smaps = std::fopen("/proc/self/smaps", "r");
    if (!smaps) return -1;
    char line[512], want[32];
    // A mapping's header line in smaps starts with its address range in hex, so the start and a
    // dash identify it; a region that begins elsewhere leaves the result at -1.
    std::snprintf(want, sizeof want, "%lx-", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(base)));
    bool inside = false;
    long kb = -1;
    while (std::fgets(line, sizeof line, smaps)) {
        if (std::strchr(line, '-') && std::strchr(line, ' ') > std::strchr(line, '-') &&
            std::strncmp(line, want, std::strlen(want)) == 0) {
            inside = true;
        } else if (inside && std::sscanf(line, "AnonHugePages: %ld kB", &kb) == 1) {
            break;
        }
    }
    std::fclose(smaps);
    return kb;
}

TEST(LargePages, AHeapInMemoryMovesWithItsContents)
{
    Mapping heap(16 * MB, PROT_READ | PROT_WRITE);
    ASSERT_NE(heap.base, nullptr);
    // 131 * 4096 is a multiple of 256, so without the i >> 12 term every 4 KB page would hold the
    // same bytes and a misplaced page would go unnoticed. Writing every byte also makes the whole
    // mapping resident.
    for (size_t i = 0; i < heap.size; ++i) heap.base[i] = static_cast<unsigned char>(i * 131 + (i >> 12));
    const size_t moved = Zelk::PreferLargePages(heap.base + 5 * MB);
    // Whole large pages inside the mapping, or none where the system cannot.
    EXPECT_LE(moved, heap.size);
    if (moved > 0) {
        // With 2 MB large pages an unaligned 16 MB range still holds seven whole ones, which is 14
        // MB.
        EXPECT_GE(moved, 14 * MB) << "every aligned extent was fully in memory";
        EXPECT_GE(LargePageKb(heap.base), static_cast<long>(moved / 1024));
    }
    size_t wrong = 0;
    for (size_t i = 0; i < heap.size; ++i) wrong += heap.base[i] != static_cast<unsigned char>(i * 131 + (i >> 12));
    EXPECT_EQ(wrong, 0u);
}

TEST(LargePages, ASparseMappingIsLeftAsItIs)
{
    Mapping reserve(32 * MB, PROT_READ | PROT_WRITE);
    ASSERT_NE(reserve.base, nullptr);
    reserve.base[9 * MB] = 1;
    // Counted after the write, so the memory that the single touched byte brought in is part of
    // the baseline.
    const size_t before = reserve.Resident();
    EXPECT_EQ(Zelk::PreferLargePages(reserve.base + 9 * MB), 0u);
    EXPECT_EQ(reserve.Resident(), before) << "nothing became resident";
}

TEST(LargePages, AddressesOutsideAHeapAreRefused)
{
    Mapping readOnly(4 * MB, PROT_READ);
    ASSERT_NE(readOnly.base, nullptr);
    // One address for each refusal: null, a mapping without write access, program code, and the
    // unmapped bottom of the address space.
    const void* refused[] = {nullptr, readOnly.base, reinterpret_cast<const void*>(&LargePageKb),
                             reinterpret_cast<const void*>(uintptr_t(16))};
    for (const void* address : refused) EXPECT_EQ(Zelk::PreferLargePages(address), 0u) << address;
}

} // namespace
