// Backing the heap with large pages. A large level keeps tens of megabytes of
// small objects that every frame walks; on 4 KB pages each object's first
// touch in a frame is also a TLB miss, and in a virtual machine a page walk
// costs several memory reads. The kernel can move the memory of a range onto
// 2 MB pages in place (MADV_COLLAPSE, Linux 6.1 on), keeping its contents.
// This asks it to, for the parts of one mapping that are in memory already,
// so a sparse reservation never grows into resident memory.
#include "zelk/system/Memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__linux__)
#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace Zelk {

#if defined(__linux__)

namespace {

#ifndef MADV_COLLAPSE
const int MADV_COLLAPSE = 25;
#endif

// Mappings larger than this are reservations (a sanitizer's allocator keeps
// terabytes), not a heap in use; they are left alone rather than scanned.
const size_t MAPPING_LIMIT = size_t(1) << 30;

// The large page size the kernel collapses to; 0 when it has none.
size_t LargePageSize()
{
    size_t size = 0;
    if (FILE* f = std::fopen("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size", "r")) {
        unsigned long value = 0;
        if (std::fscanf(f, "%lu", &value) == 1) size = value;
        std::fclose(f);
    }
    return size;
}

// The private read-write anonymous mapping (or the program break's heap)
// holding address; false when there is none.
bool FindMapping(uintptr_t address, uintptr_t& low, uintptr_t& high)
{
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return false;
    bool found = false;
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long lo = 0, hi = 0, inode = 0;
        char perms[5] = {};
        int pathAt = 0;
        if (std::sscanf(line, "%lx-%lx %4s %*s %*s %lu %n", &lo, &hi, perms, &inode, &pathAt) < 4) continue;
        if (address < lo || address >= hi) continue;
        const char* path = line + pathAt;
        const bool anonymous =
            inode == 0 && (*path == '\n' || *path == '\0' || std::strncmp(path, "[heap]", 6) == 0);
        found = anonymous && perms[0] == 'r' && perms[1] == 'w' && perms[3] == 'p';
        low = lo;
        high = hi;
        break;
    }
    std::fclose(maps);
    return found;
}

} // namespace

size_t PreferLargePages(const void* inside)
{
    uintptr_t low = 0, high = 0;
    if (!inside || !FindMapping(reinterpret_cast<uintptr_t>(inside), low, high)) return 0;
    if (high - low > MAPPING_LIMIT) return 0;
    const size_t large = LargePageSize();
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (large == 0 || pageSize <= 0 || large % static_cast<size_t>(pageSize) != 0) return 0;
    const size_t page = static_cast<size_t>(pageSize);

    // Only whole large pages inside the mapping, and only those with at
    // least three quarters of their small pages in memory.
    const uintptr_t first = (low + large - 1) / large * large;
    const uintptr_t last = high / large * large;
    std::vector<unsigned char> resident(large / page);
    size_t collapsed = 0;
    for (uintptr_t at = first; at + large <= last; at += large) {
        if (mincore(reinterpret_cast<void*>(at), large, resident.data()) != 0) continue;
        size_t present = 0;
        for (unsigned char r : resident) present += r & 1;
        if (present * 4 < resident.size() * 3) continue;
        if (madvise(reinterpret_cast<void*>(at), large, MADV_COLLAPSE) == 0) {
            collapsed += large;
        } else if (errno == EINVAL || errno == EPERM) {
            break; // this kernel cannot collapse: no use asking for the rest
        }
    }
    return collapsed;
}

#else

// Elsewhere the heap stays as it is.
size_t PreferLargePages(const void*)
{
    return 0;
}

#endif

size_t PreferLargePagesForThreadHeap()
{
    // A block from the allocator lies in the heap this thread allocates from.
    void* probe = std::malloc(1);
    const size_t collapsed = PreferLargePages(probe);
    std::free(probe);
    return collapsed;
}

} // namespace Zelk
