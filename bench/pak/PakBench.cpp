// Reading a pak entry through the file system against liblzma decoding the
// same blocks straight into memory. Each BM_Pak* reports the ratio of its time
// to the baseline's as the counter vs_lzma (best of three runs each); the
// BM_Lzma* twins show the baseline on its own.
#include <benchmark/benchmark.h>

#include <lzma.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

#include "PakPacker.h"
#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/PakMount.h"

namespace {

const uint32_t BLOCK_SIZE = 64 * 1024;
const uint32_t ENTRY_SIZE = 4 * 1024 * 1024;
const uint32_t SEQUENTIAL_CHUNK = 16 * 1024;
const uint32_t RANDOM_CHUNK = 4 * 1024;
const int RANDOM_READS = 64;

uint32_t LE32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// A 4 MiB entry of text-like, moderately compressible bytes, packed with a
// stored block table so the baseline can find the blocks directly.
struct Fixture {
    std::vector<uint8_t> archive;
    std::vector<uint8_t> data;
    uint32_t entryOffset = 0;
    uint32_t dataBase = 0;
    std::vector<uint32_t> table;
    std::vector<uint32_t> randomOffsets;

    Fixture()
    {
        static const char WORDS[] = "isometric village quest monster trader hero level gold sword ";
        data.resize(ENTRY_SIZE);
        uint32_t x = 7;
        for (uint32_t i = 0; i < ENTRY_SIZE; ++i) {
            x = x * 1103515245u + 12345u;
            data[i] = (x >> 29) == 0 ? static_cast<uint8_t>(x >> 16) : WORDS[(i * 7 + (x >> 30)) % (sizeof(WORDS) - 1)];
        }
        PakPack::Options options;
        options.blockSize = BLOCK_SIZE;
        options.rawTable = true;
        PakPack::BuildArchive({{"big.bin", data}}, options, archive);
        dataBase = LE32(&archive[0]);
        uint32_t count = static_cast<uint32_t>(-static_cast<int32_t>(LE32(&archive[8]))) / 4;
        for (uint32_t i = 0; i < count; ++i) table.push_back(LE32(&archive[17 + i * 4]));
        // The single entry starts after its directory record and name.
        entryOffset = 4 + 12 + 4 + static_cast<uint32_t>(strlen("big.bin") + 1);
        for (int i = 0; i < RANDOM_READS; ++i) {
            x = x * 1103515245u + 12345u;
            randomOffsets.push_back((x >> 4) % (ENTRY_SIZE - RANDOM_CHUNK));
        }
    }
};

const Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

// Decodes content bytes [from, from + size) of the archive with liblzma,
// block by block, each block from its start (what any reader of the format
// must at least do).
class Baseline {
public:
    Baseline() : m_fixture(GetFixture())
    {
        m_options.dict_size = BLOCK_SIZE;
        m_options.lc = 3;
        m_options.lp = 0;
        m_options.pb = 2;
        m_filters[0] = {LZMA_FILTER_LZMA1, &m_options};
        m_filters[1] = {LZMA_VLI_UNKNOWN, nullptr};
        m_block.resize(BLOCK_SIZE);
    }
    ~Baseline() { lzma_end(&m_stream); }

    void DecodeBlockPrefix(uint32_t block, uint32_t size)
    {
        uint32_t start = block ? (m_fixture.table[block - 1] & 0x7FFFFFFFu) : 0;
        uint32_t end = m_fixture.table[block] & 0x7FFFFFFFu;
        const uint8_t* in = m_fixture.archive.data() + m_fixture.dataBase + start;
        if (!(m_fixture.table[block] & 0x80000000u)) {
            memcpy(m_block.data(), in, size);
            return;
        }
        if (lzma_raw_decoder(&m_stream, m_filters) != LZMA_OK) return;
        m_stream.next_in = in;
        m_stream.avail_in = end - start;
        m_stream.next_out = m_block.data();
        m_stream.avail_out = size;
        while (m_stream.avail_out > 0 && lzma_code(&m_stream, LZMA_RUN) == LZMA_OK) {}
        benchmark::DoNotOptimize(m_block.data());
    }

    void Read(uint32_t from, uint32_t size)
    {
        uint32_t first = from / BLOCK_SIZE;
        uint32_t last = (from + size - 1) / BLOCK_SIZE;
        for (uint32_t block = first; block <= last; ++block) {
            uint32_t upTo = std::min<uint32_t>(BLOCK_SIZE, from + size - block * BLOCK_SIZE);
            DecodeBlockPrefix(block, upTo);
        }
    }

private:
    const Fixture& m_fixture;
    lzma_options_lzma m_options{};
    lzma_filter m_filters[2];
    lzma_stream m_stream = LZMA_STREAM_INIT;
    std::vector<uint8_t> m_block;
};

// Best of a few runs, in seconds.
double BestTime(const std::function<void()>& run)
{
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        auto start = std::chrono::steady_clock::now();
        run();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

Zelk::SmartPtr<Zelk::PakMount> MakeMount()
{
    const Fixture& fixture = GetFixture();
    Zelk::SmartPtr<Zelk::CachedFile> source =
        new Zelk::CachedFile(fixture.archive.data(), static_cast<uint32_t>(fixture.archive.size()), false);
    return new Zelk::PakMount(source.Get(), "", 0);
}

void BM_PakSequential(benchmark::State& state)
{
    Zelk::SmartPtr<Zelk::PakMount> mount = MakeMount();
    std::vector<uint8_t> buffer(SEQUENTIAL_CHUNK);
    auto readEntry = [&] {
        Zelk::SmartPtr<Zelk::File> file = mount->OpenRead("big.bin");
        while (file->Read(buffer.data(), SEQUENTIAL_CHUNK) > 0) {}
        benchmark::DoNotOptimize(buffer.data());
    };
    for (auto _ : state) readEntry();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * ENTRY_SIZE);
    Baseline baseline;
    const Fixture& fixture = GetFixture();
    state.counters["vs_lzma"] =
        BestTime(readEntry) / BestTime([&] { baseline.Read(fixture.entryOffset, ENTRY_SIZE); });
}

void BM_LzmaSequential(benchmark::State& state)
{
    const Fixture& fixture = GetFixture();
    Baseline baseline;
    for (auto _ : state) baseline.Read(fixture.entryOffset, ENTRY_SIZE);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * ENTRY_SIZE);
}

void BM_PakRandom(benchmark::State& state)
{
    const Fixture& fixture = GetFixture();
    Zelk::SmartPtr<Zelk::PakMount> mount = MakeMount();
    Zelk::SmartPtr<Zelk::File> file = mount->OpenRead("big.bin");
    std::vector<uint8_t> buffer(RANDOM_CHUNK);
    auto readRandom = [&] {
        for (uint32_t offset : fixture.randomOffsets) {
            file->Seek(static_cast<int32_t>(offset), Zelk::SEEK_ORIGIN_SET);
            file->Read(buffer.data(), RANDOM_CHUNK);
        }
        benchmark::DoNotOptimize(buffer.data());
    };
    for (auto _ : state) readRandom();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * RANDOM_READS);
    Baseline baseline;
    state.counters["vs_lzma"] = BestTime(readRandom) / BestTime([&] {
        for (uint32_t offset : fixture.randomOffsets) baseline.Read(fixture.entryOffset + offset, RANDOM_CHUNK);
    });
}

void BM_LzmaRandom(benchmark::State& state)
{
    const Fixture& fixture = GetFixture();
    Baseline baseline;
    for (auto _ : state) {
        for (uint32_t offset : fixture.randomOffsets) baseline.Read(fixture.entryOffset + offset, RANDOM_CHUNK);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * RANDOM_READS);
}

BENCHMARK(BM_PakSequential)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzmaSequential)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PakRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzmaRandom)->Unit(benchmark::kMillisecond);

} // namespace
