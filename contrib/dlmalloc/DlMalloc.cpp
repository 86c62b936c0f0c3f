/*
 * Serves allocations from one block by cutting it into chunks whose headers hold a size and two
 * in-use bits. AllocChunk claims the block on the first request through Initialise and MoreCore,
 * then tries the bins and last cuts from the top chunk. ReleaseChunk merges a chunk with its free
 * neighbours and puts the result in a bin or into the top. The other allocating methods get a
 * chunk through Malloc and trim or divide it. Two free chunks never lie side by side and no binned
 * chunk borders the top; much of the code relies on this.
 */
#include "dlmalloc/DlMalloc.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t SIZE_T_SIZE = sizeof(size_t);
constexpr size_t ALIGNMENT = 2 * SIZE_T_SIZE;
constexpr size_t ALIGN_MASK = ALIGNMENT - 1;
// A chunk in use loses only its head word: the prevFoot of the chunk after it is lent to the user,
// because it is read only while this chunk is free.
constexpr size_t CHUNK_OVERHEAD = SIZE_T_SIZE;
constexpr size_t MEM_OFFSET = 2 * SIZE_T_SIZE; // chunk start to user memory
constexpr size_t MIN_CHUNK_SIZE = 4 * SIZE_T_SIZE;
// Reserved after the top chunk: a fence that is always "in use", so that
// nothing ever coalesces past the end of the segment.
constexpr size_t TOP_FOOT_SIZE = 2 * ALIGNMENT;
// Minus four minimum chunks, so 2^64 - 128 on 64-bit: far enough below the wrap that PadRequest
// cannot overflow for any smaller request.
constexpr size_t MAX_REQUEST = (~MIN_CHUNK_SIZE + 1) << 2;

constexpr size_t PINUSE = 1; // the previous chunk is in use
constexpr size_t CINUSE = 2; // this chunk is in use
// Chunk sizes are multiples of at least 8, which leaves the low three bits of head free for flags.
constexpr size_t FLAG_BITS = 7;

constexpr size_t PAGE_SIZE = 4096;
constexpr size_t GRANULARITY = 65536;
constexpr size_t MAGIC = 0x58585858u ^ 0x55;
constexpr uint32_t FLAG_NONCONTIGUOUS = 4;

// Small bins hold one exact size each: index = size / ALIGNMENT.
constexpr size_t MIN_LARGE_SIZE = 32 * ALIGNMENT;
constexpr int MIN_LARGE_SHIFT = SIZE_T_SIZE == 8 ? 9 : 8;
static_assert((size_t(1) << MIN_LARGE_SHIFT) == MIN_LARGE_SIZE, "large bin base");

// Turns a request into a chunk size, header included. On 64-bit, 24 bytes give 32, 25 give 48, and
// 0 gives the minimum of 32, which has room for the bin links once the chunk is free.
size_t PadRequest(size_t bytes)
{
    if (bytes + CHUNK_OVERHEAD < MIN_CHUNK_SIZE)
        return MIN_CHUNK_SIZE;
    return (bytes + CHUNK_OVERHEAD + ALIGN_MASK) & ~ALIGN_MASK;
}

int FloorLog2(size_t x)
{
    int r = 0;
    while (x >>= 1)
        ++r;
    return r;
}

// Two large bins per power of two, starting at MIN_LARGE_SIZE; the last bin
// takes everything above.
int LargeIndex(size_t size)
{
    // On 64-bit, size 1600 gives k = 1, as 1600 >> 9 is 3; the next lower bit is set, so the index
    // is 3, the bin for 1536 to 2047.
    int k = FloorLog2(size >> MIN_LARGE_SHIFT);
    int index = 2 * k + int((size >> (k + MIN_LARGE_SHIFT - 1)) & 1);
    return index < 31 ? index : 31;
}

int LowestBit(uint32_t map)
{
    return __builtin_ctz(map);
}

uint32_t BitsFrom(int index)
{
    // Shifting a 32-bit value by 32 is undefined, hence the separate case.
    return index >= 32 ? 0u : (~0u << index);
}

[[noreturn]] void CorruptionAction()
{
    abort();
}

// Address arithmetic on chunks; templates because the chunk type is private
// to the class.
template <class C>
size_t ChunkSize(const C* p)
{
    return p->head & ~FLAG_BITS;
}

template <class C>
C* ChunkAt(C* p, ptrdiff_t offset)
{
    return reinterpret_cast<C*>(reinterpret_cast<uint8_t*>(p) + offset);
}

template <class C>
void* ChunkToMem(C* p)
{
    return reinterpret_cast<uint8_t*>(p) + MEM_OFFSET;
}

} // namespace

// Only notes the block. The zeroed state has a null top, which tells the other methods that
// nothing has been claimed yet.
DlMalloc::DlMalloc(uint8_t* blockBase, size_t blockSize)
    : m_blockBase(blockBase), m_break(nullptr), m_blockSize(blockSize)
{
    memset(&m_params, 0, sizeof(m_params));
    memset(&m_state, 0, sizeof(m_state));
}

DlMalloc::~DlMalloc()
{
    m_break = nullptr;
    m_blockBase = nullptr;
}

// A positive increment claims the whole block, whatever its amount, and works once; zero returns
// the end of the claim. The start is rounded up and the end down to a page: a block at 0x1010 of
// 0x5000 bytes yields 0x2000 to 0x6000.
uint8_t* DlMalloc::MoreCore(ptrdiff_t increment)
{
    if (increment > 0) {
        if (m_break)
            return nullptr;
        uintptr_t base = reinterpret_cast<uintptr_t>(m_blockBase);
        uintptr_t end = (base + m_blockSize) & ~uintptr_t(PAGE_SIZE - 1);
        m_break = reinterpret_cast<uint8_t*>(end);
        return reinterpret_cast<uint8_t*>((base + PAGE_SIZE - 1) & ~uintptr_t(PAGE_SIZE - 1));
    }
    if (increment == 0)
        return m_break;
    return nullptr;
}

bool DlMalloc::Initialise(size_t nb)
{
    if (m_params.magic == 0) {
        m_params.pageSize = PAGE_SIZE;
        m_params.granularity = GRANULARITY;
        m_params.mmapThreshold = ~size_t(0);
        m_params.trimThreshold = ~size_t(0);
        m_params.defaultFlags = FLAG_NONCONTIGUOUS;
        m_params.magic = MAGIC;
    }
    if (m_state.top)
        return true;
    // Keeps the rounding of amount below from wrapping around.
    if (nb > MAX_REQUEST - GRANULARITY)
        return false;
    size_t amount = (nb + TOP_FOOT_SIZE + GRANULARITY - 1) & ~(GRANULARITY - 1);
    uint8_t* start = MoreCore(ptrdiff_t(amount));
    uint8_t* end = MoreCore(0);
    if (!start || !end || start >= end)
        return false;
    size_t size = size_t(end - start);
    // A region too small for a chunk and the fence can serve nothing ever.
    if (size < MIN_CHUNK_SIZE + TOP_FOOT_SIZE)
        return false;

    m_state.leastAddr = start;
    m_state.segBase = start;
    m_state.segSize = size;
    m_state.footprint = size;
    m_state.maxFootprint = size;
    m_state.magic = MAGIC;
    m_state.flags = m_params.defaultFlags;

    // start is page-aligned, so user memory of a chunk there is aligned too.
    m_state.top = reinterpret_cast<Chunk*>(start);
    m_state.topSize = size - TOP_FOOT_SIZE;
    m_state.top->prevFoot = 0;
    m_state.top->head = m_state.topSize | PINUSE;
    // The fence starts without PINUSE because the chunk before it, the top, counts as free.
    Chunk* fence = ChunkAt(m_state.top, m_state.topSize);
    fence->head = TOP_FOOT_SIZE | CINUSE;
    return true;
}

// Pushes the chunk at the front of its bin and sets the bin's map bit. The caller must already
// have written the head and the foot.
void DlMalloc::InsertChunk(Chunk* p, size_t size)
{
    Chunk** bin;
    if (size < MIN_LARGE_SIZE) {
        size_t index = size / ALIGNMENT;
        bin = &m_state.smallBins[index];
        m_state.smallMap |= 1u << index;
    } else {
        int index = LargeIndex(size);
        bin = &m_state.largeBins[index];
        m_state.largeMap |= 1u << index;
    }
    p->bk = nullptr;
    p->fd = *bin;
    if (*bin)
        (*bin)->bk = p;
    *bin = p;
}

// The size must be the one the chunk was inserted with, since it selects the bin. Neighbouring
// links are checked before they are written, so a damaged list aborts instead of spreading.
void DlMalloc::UnlinkChunk(Chunk* p, size_t size)
{
    Chunk** bin;
    uint32_t* map;
    uint32_t bit;
    if (size < MIN_LARGE_SIZE) {
        size_t index = size / ALIGNMENT;
        bin = &m_state.smallBins[index];
        map = &m_state.smallMap;
        bit = 1u << index;
    } else {
        int index = LargeIndex(size);
        bin = &m_state.largeBins[index];
        map = &m_state.largeMap;
        bit = 1u << index;
    }
    if (p->fd && p->fd->bk != p)
        CorruptionAction();
    if (p->bk) {
        if (p->bk->fd != p)
            CorruptionAction();
        p->bk->fd = p->fd;
    } else {
        if (*bin != p)
            CorruptionAction();
        *bin = p->fd;
    }
    if (p->fd)
        p->fd->bk = p->bk;
    // A map bit is set exactly while its bin has chunks; TakeFit takes the first chunk of a marked
    // small bin without a null test.
    if (!*bin)
        *map &= ~bit;
}

// The smallest free chunk of at least nb bytes, unlinked; null when none.
DlMalloc::Chunk* DlMalloc::TakeFit(size_t nb)
{
    // Each small bin holds a single size, so the lowest marked bin at or above the request is the
    // best fit. For nb = 48 on 64-bit the search starts at bin 3.
    if (nb < MIN_LARGE_SIZE) {
        uint32_t small = m_state.smallMap & BitsFrom(int(nb / ALIGNMENT));
        if (small) {
            Chunk* p = m_state.smallBins[LowestBit(small)];
            UnlinkChunk(p, ChunkSize(p));
            return p;
        }
    }
    int first = nb < MIN_LARGE_SIZE ? 0 : LargeIndex(nb);
    uint32_t map = m_state.largeMap & BitsFrom(first);
    // Chunks in one large bin differ in size, so the whole list is scanned. The first bin of the
    // request may hold only smaller chunks, and then the next marked bin is tried.
    while (map) {
        int index = LowestBit(map);
        map &= map - 1;
        Chunk* best = nullptr;
        for (Chunk* c = m_state.largeBins[index]; c; c = c->fd) {
            size_t size = ChunkSize(c);
            if (size >= nb && (!best || size < ChunkSize(best)))
                best = c;
        }
        if (best) {
            UnlinkChunk(best, ChunkSize(best));
            return best;
        }
    }
    return nullptr;
}

// Shrinks the in-use chunk p to nb bytes when the tail can stand alone as a
// chunk, and releases the tail.
void DlMalloc::SplitTail(Chunk* p, size_t nb)
{
    size_t size = ChunkSize(p);
    // A remainder below the minimum stays with p, so a chunk can be larger than asked for. Callers
    // ensure the size is at least nb, or the subtraction would wrap.
    if (size - nb < MIN_CHUNK_SIZE)
        return;
    p->head = nb | (p->head & PINUSE) | CINUSE;
    Chunk* rest = ChunkAt(p, nb);
    // The tail is dressed as a chunk in use so that ReleaseChunk can merge it with whatever
    // follows.
    rest->head = (size - nb) | PINUSE | CINUSE;
    ReleaseChunk(rest);
}

void* DlMalloc::AllocChunk(size_t nb)
{
    if (!Initialise(nb))
        return nullptr;
    if (Chunk* p = TakeFit(nb)) {
        size_t size = ChunkSize(p);
        // The chunk before a free one is always in use, so PINUSE can be set outright. The next
        // chunk must learn of the change before SplitTail, which may clear its bit again.
        p->head = size | PINUSE | CINUSE;
        ChunkAt(p, size)->head |= PINUSE;
        SplitTail(p, nb);
        return ChunkToMem(p);
    }
    // Strictly less, so the top never becomes empty and always separates the last chunk from the
    // fence.
    if (nb < m_state.topSize) {
        Chunk* p = m_state.top;
        size_t rest = m_state.topSize - nb;
        m_state.top = ChunkAt(p, nb);
        m_state.topSize = rest;
        m_state.top->head = rest | PINUSE;
        p->head = nb | (p->head & PINUSE) | CINUSE;
        return ChunkToMem(p);
    }
    // The claim is made once; asking for more is refused.
    MoreCore(ptrdiff_t(nb));
    return nullptr;
}

void* DlMalloc::Malloc(size_t bytes)
{
    // Checked before padding, which could wrap for sizes this close to the limit.
    if (bytes >= MAX_REQUEST) {
        errno = ENOMEM;
        return nullptr;
    }
    void* mem = AllocChunk(PadRequest(bytes));
    if (!mem)
        errno = ENOMEM;
    return mem;
}

// The chunk behind a pointer handed out by this heap; anything else aborts.
DlMalloc::Chunk* DlMalloc::CheckedChunk(void* mem) const
{
    uint8_t* m = static_cast<uint8_t*>(mem);
    // The address is tested before the header is read, so that the read stays inside the claimed
    // segment. The size limit below does the same for the look at the next chunk.
    if (!m_state.top || (reinterpret_cast<uintptr_t>(m) & ALIGN_MASK) != 0 ||
        m < m_state.leastAddr + MEM_OFFSET || m >= reinterpret_cast<uint8_t*>(m_state.top))
        CorruptionAction();
    Chunk* p = reinterpret_cast<Chunk*>(static_cast<uint8_t*>(mem) - MEM_OFFSET);
    size_t size = ChunkSize(p);
    if (!(p->head & CINUSE) || size < MIN_CHUNK_SIZE || (size & ALIGN_MASK) != 0 ||
        size > size_t(reinterpret_cast<uint8_t*>(m_state.top) - reinterpret_cast<uint8_t*>(p)))
        CorruptionAction();
    // Both headers must agree: the chunk after one in use has to carry PINUSE.
    if (!(ChunkAt(p, size)->head & PINUSE))
        CorruptionAction();
    return p;
}

void DlMalloc::ReleaseChunk(Chunk* p)
{
    size_t size = ChunkSize(p);
    // prevFoot holds a size only while PINUSE is clear; otherwise it is the previous chunk's user
    // data. With free neighbours of 48 and 80 bytes, a chunk of 64 ends up as one free chunk of
    // 192.
    if (!(p->head & PINUSE)) {
        size_t prevSize = p->prevFoot;
        if (prevSize > size_t(reinterpret_cast<uint8_t*>(p) - m_state.leastAddr))
            CorruptionAction();
        Chunk* prev = ChunkAt(p, -ptrdiff_t(prevSize));
        if (ChunkSize(prev) != prevSize || (prev->head & CINUSE))
            CorruptionAction();
        UnlinkChunk(prev, prevSize);
        p = prev;
        size += prevSize;
    }
    Chunk* next = ChunkAt(p, size);
    // The top is in no bin, so it simply grows downwards over the chunk.
    if (next == m_state.top) {
        m_state.topSize += size;
        m_state.top = p;
        p->head = m_state.topSize | PINUSE;
        return;
    }
    if (!(next->head & CINUSE)) {
        size_t nextSize = ChunkSize(next);
        UnlinkChunk(next, nextSize);
        size += nextSize;
    }
    // Any free chunk in front has been merged by now, so the previous one is in use. The foot and
    // the cleared bit in the following chunk are what let its later release find this one.
    p->head = size | PINUSE;
    Chunk* after = ChunkAt(p, size);
    after->prevFoot = size;
    after->head &= ~PINUSE;
    InsertChunk(p, size);
}

void DlMalloc::Free(void* mem)
{
    if (!mem)
        return;
    ReleaseChunk(CheckedChunk(mem));
}

// Tries to keep the block in place by shrinking, by growing into the top or by absorbing a free
// neighbour, and copies only when all three fail. Zero bytes shrinks to a minimum chunk and does
// not free it.
void* DlMalloc::Realloc(void* mem, size_t bytes)
{
    if (!mem)
        return Malloc(bytes);
    if (bytes >= MAX_REQUEST) {
        errno = ENOMEM;
        return nullptr;
    }
    Chunk* p = CheckedChunk(mem);
    size_t nb = PadRequest(bytes);
    size_t oldSize = ChunkSize(p);
    if (oldSize >= nb) {
        SplitTail(p, nb);
        return mem;
    }
    Chunk* next = ChunkAt(p, oldSize);
    // Strictly greater, as in AllocChunk, to leave some top behind.
    if (next == m_state.top && oldSize + m_state.topSize > nb) {
        size_t rest = oldSize + m_state.topSize - nb;
        p->head = nb | (p->head & PINUSE) | CINUSE;
        m_state.top = ChunkAt(p, nb);
        m_state.topSize = rest;
        m_state.top->head = rest | PINUSE;
        return mem;
    }
    if (next != m_state.top && !(next->head & CINUSE) && oldSize + ChunkSize(next) >= nb) {
        size_t size = oldSize + ChunkSize(next);
        UnlinkChunk(next, ChunkSize(next));
        p->head = size | (p->head & PINUSE) | CINUSE;
        // The chunk after the absorbed one had a free predecessor until now; its bit must be set
        // before SplitTail, which may release a new tail in front of it.
        ChunkAt(p, size)->head |= PINUSE;
        SplitTail(p, nb);
        return mem;
    }
    void* moved = Malloc(bytes);
    if (!moved)
        return nullptr;
    // The old block stays in use until the copy is done, so Malloc cannot hand out its memory.
    size_t usable = oldSize - CHUNK_OVERHEAD;
    memcpy(moved, mem, usable < bytes ? usable : bytes);
    ReleaseChunk(p);
    return moved;
}

void* DlMalloc::Calloc(size_t count, size_t size)
{
    // A product over the limit leaves the largest size_t here, which Malloc refuses with ENOMEM.
    size_t total = ~size_t(0);
    if (size == 0 || count <= 0xFFFFFFFFu / size)
        total = count * size;
    void* mem = Malloc(total);
    // Clears all usable bytes of the chunk, which may exceed the total: 3 times 10 bytes on 64-bit
    // gives a chunk of 48 and clears 40.
    if (mem)
        memset(mem, 0, ChunkSize(reinterpret_cast<Chunk*>(static_cast<uint8_t*>(mem) - MEM_OFFSET)) - CHUNK_OVERHEAD);
    return mem;
}

void* DlMalloc::Memalign(size_t alignment, size_t bytes)
{
    if (alignment <= ALIGNMENT)
        return Malloc(bytes);
    if (alignment < MIN_CHUNK_SIZE)
        alignment = MIN_CHUNK_SIZE;
    // Rounds up to a power of two, 48 becoming 64, because the masks below work only for those.
    if (alignment & (alignment - 1)) {
        size_t a = MIN_CHUNK_SIZE;
        while (a < alignment && a < (size_t(1) << (8 * SIZE_T_SIZE - 2)))
            a <<= 1;
        alignment = a;
    }
    if (bytes >= MAX_REQUEST - alignment - MIN_CHUNK_SIZE) {
        errno = ENOMEM;
        return nullptr;
    }
    size_t nb = PadRequest(bytes);
    // Asks for enough to move forward to an aligned address and still have nb bytes there. On
    // 64-bit, 100 bytes at alignment 64 give nb = 112 and a raw chunk of at least 208.
    void* mem = Malloc(nb + alignment + MIN_CHUNK_SIZE - CHUNK_OVERHEAD);
    if (!mem)
        return nullptr;
    Chunk* p = reinterpret_cast<Chunk*>(static_cast<uint8_t*>(mem) - MEM_OFFSET);
    uintptr_t address = reinterpret_cast<uintptr_t>(mem);
    if (address % alignment != 0) {
        // The aligned spot must leave room for a whole chunk in front.
        uintptr_t aligned = (address + alignment - 1) & ~uintptr_t(alignment - 1);
        uint8_t* spot = reinterpret_cast<uint8_t*>(aligned) - MEM_OFFSET;
        // With mem at 0x1030 and alignment 64, the next multiple 0x1040 leaves a lead of just 16
        // bytes, so the spot moves on to 0x1080 and the lead becomes 80.
        if (size_t(spot - reinterpret_cast<uint8_t*>(p)) < MIN_CHUNK_SIZE)
            spot += alignment;
        Chunk* q = reinterpret_cast<Chunk*>(spot);
        size_t lead = size_t(spot - reinterpret_cast<uint8_t*>(p));
        size_t size = ChunkSize(p) - lead;
        // The header of q must exist before the lead is released, because ReleaseChunk reads it as
        // the next chunk and clears its PINUSE.
        q->head = size | PINUSE | CINUSE;
        p->head = lead | (p->head & PINUSE) | CINUSE;
        ReleaseChunk(p);
        p = q;
    }
    SplitTail(p, nb);
    return ChunkToMem(p);
}

// Adds up the padded sizes, gets them as one chunk and then writes a header for each piece, so
// that each can be freed by itself. Null sizes means that all have oneSize. With 3 elements of 20
// bytes and null chunks on 64-bit, that is 3 times 32 plus 32 for the array, 128 in all.
void** DlMalloc::IndependentAlloc(size_t count, const size_t* sizes, size_t oneSize,
                                  bool clear, void** chunks)
{
    size_t arraySize = 0;
    if (!chunks) {
        if (count == 0)
            return static_cast<void**>(Malloc(0));
        if (count > MAX_REQUEST / sizeof(void*)) {
            errno = ENOMEM;
            return nullptr;
        }
        arraySize = PadRequest(count * sizeof(void*));
    } else if (count == 0) {
        return chunks;
    }

    size_t contents = 0;
    for (size_t i = 0; i < count; ++i) {
        size_t element = PadRequest(sizes ? sizes[i] : oneSize);
        // The raw size is tested too, since padding a huge one may wrap to a small element.
        // Comparing with what is left keeps the sum itself from wrapping.
        if ((sizes ? sizes[i] : oneSize) >= MAX_REQUEST || element > MAX_REQUEST - contents) {
            errno = ENOMEM;
            return nullptr;
        }
        contents += element;
    }
    if (arraySize > MAX_REQUEST - contents) {
        errno = ENOMEM;
        return nullptr;
    }
    // PadRequest adds the overhead back, so the chunk is at least contents plus arraySize.
    void* mem = Malloc(contents + arraySize - CHUNK_OVERHEAD);
    if (!mem)
        return nullptr;
    Chunk* p = reinterpret_cast<Chunk*>(static_cast<uint8_t*>(mem) - MEM_OFFSET);
    size_t remaining = ChunkSize(p);
    // Has to run before the inner headers are written, or it would wipe them.
    if (clear)
        memset(mem, 0, remaining - CHUNK_OVERHEAD - arraySize);

    void** array = chunks;
    if (!chunks) {
        Chunk* arrayChunk = ChunkAt(p, contents);
        // The array sits behind the elements and takes any surplus the chunk came with.
        arrayChunk->head = (remaining - contents) | PINUSE | CINUSE;
        array = static_cast<void**>(ChunkToMem(arrayChunk));
        remaining = contents;
    }
    size_t pinuse = p->head & PINUSE;
    for (size_t i = 0; i < count; ++i) {
        // The last element takes all that remains, so the pieces cover the chunk exactly and the
        // walk from header to header stays intact.
        size_t size = i + 1 < count ? PadRequest(sizes ? sizes[i] : oneSize) : remaining;
        p->head = size | pinuse | CINUSE;
        pinuse = PINUSE;
        array[i] = ChunkToMem(p);
        remaining -= size;
        p = ChunkAt(p, size);
    }
    return array;
}

void** DlMalloc::IndependentCalloc(size_t count, size_t elementSize, void** chunks)
{
    return IndependentAlloc(count, nullptr, elementSize, true, chunks);
}

void** DlMalloc::IndependentComalloc(size_t count, const size_t* sizes, void** chunks)
{
    return IndependentAlloc(count, sizes, 0, false, chunks);
}

int DlMalloc::Trim(size_t /*pad*/)
{
    return 0;
}

size_t DlMalloc::InUse() const
{
    if (!m_state.top)
        return 0;
    // Starts from everything below the top and subtracts the free chunks met on the way up.
    // Headers and padding count as used: a single Malloc(100) on 64-bit reports 112.
    size_t used = m_state.footprint - (m_state.topSize + TOP_FOOT_SIZE);
    const Chunk* p = reinterpret_cast<const Chunk*>(m_state.segBase);
    while (p != m_state.top) {
        size_t size = ChunkSize(p);
        if (!(p->head & CINUSE))
            used -= size;
        p = reinterpret_cast<const Chunk*>(reinterpret_cast<const uint8_t*>(p) + size);
    }
    return used;
}

// The last figure walks every chunk below the top, so its cost grows with their number.
void DlMalloc::MallocStats() const
{
    fprintf(stderr, "max system bytes = %10lu\n", static_cast<unsigned long>(m_state.maxFootprint));
    fprintf(stderr, "system bytes     = %10lu\n", static_cast<unsigned long>(m_state.footprint));
    fprintf(stderr, "in use bytes     = %10lu\n", static_cast<unsigned long>(InUse()));
}
