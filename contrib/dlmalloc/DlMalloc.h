#pragma once
// A private heap inside one fixed block of memory. The owner hands over the
// block; the first request claims its page-aligned inside as the heap's only
// segment, and from then on every request is served from that segment without
// touching the system heap. Several heaps can live side by side.
//
// Chunks carry boundary tags and are aligned to two machine words (8 bytes on
// 32-bit, 16 on 64-bit). Free chunks sit in 32 exact small bins and 32 ranged
// large bins; the rest of the segment is the top chunk. Failures set errno to
// ENOMEM and return null; releasing a pointer the heap never handed out, or a
// damaged chunk header, ends the program through abort().
//
// Not thread-safe: the owner keeps all calls on one thread at a time.
#include <cstddef>
#include <cstdint>

class DlMalloc {
public:
    DlMalloc(uint8_t* blockBase, size_t blockSize);
    ~DlMalloc();
    DlMalloc(const DlMalloc&) = delete;
    DlMalloc& operator=(const DlMalloc&) = delete;

    void* Malloc(size_t bytes);
    // Null does nothing.
    void Free(void* mem);
    // Null behaves as Malloc. A failed resize returns null and leaves the old
    // block valid.
    void* Realloc(void* mem, size_t bytes);
    // Zero-filled; a count times size beyond 32 bits fails.
    void* Calloc(size_t count, size_t size);
    // Address a multiple of alignment (raised to a power of two, at least 16).
    void* Memalign(size_t alignment, size_t bytes);
    // count blocks of elementSize zero-filled bytes, carved from one request
    // but released one by one. With chunks null the pointer array is carved
    // from the same request; returns the array, or null.
    void** IndependentCalloc(size_t count, size_t elementSize, void** chunks);
    // As IndependentCalloc with a size per block and no zero-filling.
    void** IndependentComalloc(size_t count, const size_t* sizes, void** chunks);
    // The block can never shrink, so nothing is given back: always 0.
    int Trim(size_t pad);
    // Writes peak footprint, footprint and bytes in use to stderr.
    void MallocStats() const;

    // Bytes claimed from the block (0 before the first request); the peak
    // equals it since the claim never changes.
    size_t Footprint() const { return m_state.footprint; }
    size_t MaxFootprint() const { return m_state.maxFootprint; }
    // Claimed bytes less the top chunk, its foot and every free chunk.
    size_t InUse() const;

private:
    struct Chunk {
        size_t prevFoot; // size of the previous chunk while it is free
        size_t head;     // size of this chunk and the in-use bits
        Chunk* fd;       // bin links, valid only while free
        Chunk* bk;
    };

    static constexpr int BIN_COUNT = 32;

    struct Params {
        size_t magic;
        size_t pageSize;
        size_t granularity;
        size_t mmapThreshold;
        size_t trimThreshold;
        uint32_t defaultFlags;
    };

    struct State {
        uint32_t smallMap;
        uint32_t largeMap;
        Chunk* top;
        size_t topSize;
        uint8_t* leastAddr;
        size_t magic;
        Chunk* smallBins[BIN_COUNT];
        Chunk* largeBins[BIN_COUNT];
        size_t footprint;
        size_t maxFootprint;
        uint32_t flags;
        uint8_t* segBase;
        size_t segSize;
    };

    // The claim on the block that stands in for the system's memory.
    uint8_t* MoreCore(ptrdiff_t increment);
    bool Initialise(size_t nb);

    void* AllocChunk(size_t nb);
    void ReleaseChunk(Chunk* p);
    Chunk* CheckedChunk(void* mem) const;
    void SplitTail(Chunk* p, size_t nb);

    void InsertChunk(Chunk* p, size_t size);
    void UnlinkChunk(Chunk* p, size_t size);
    Chunk* TakeFit(size_t nb);

    void** IndependentAlloc(size_t count, const size_t* sizes, size_t oneSize,
                            bool clear, void** chunks);

    Params m_params;
    State m_state;
    uint8_t* m_blockBase;
    uint8_t* m_break;
    size_t m_blockSize;
};
