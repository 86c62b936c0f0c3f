// Reading entries of a game-like archive from disk through the file system,
// as the game's loaders do: 4 KiB reads, files one after the other, small
// files in random order, two large files in alternation, and stored
// (incompressible) data against fread of the same bytes from a plain file.
// Runs that read every file or the small files mount the archive afresh
// each time (the mount is timed too), so no decoded block is left over from
// an earlier run.
//
// Every ratio is a throughput ratio, above 1 meaning the first is faster:
//   vs_fread_throughput                  engine / fread of the plain file
//   vs_lzma_throughput                   engine / liblzma decoding the same
//                                        blocks from memory
//   random_vs_directory_order_throughput random order / directory order
//   interleaved_vs_sequential_throughput two files in turns / one after the other
//   threads_vs_one_thread_throughput     two threads reading a file each at
//                                        once / one thread reading both
//   checked_vs_unchecked_throughput      reads with the digest beside the
//                                        archive (every block checked as it
//                                        is read from the file) / without
//   library_vs_portable_throughput       SHA-256 of the built pack's digest
//                                        pieces by the engine (the crypto
//                                        library) / by a portable C++ one
#include <benchmark/benchmark.h>

#include <lzma.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "BenchArchive.h"
#include "BuiltArchive.h"
#include "PakPacker.h"
#include "PortableSha256.h"
#include "zelk/base/Sha256.h"
#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/CompressedFile.h"
#include "zelk/vfs/PakMount.h"
#include "zelk/vfs/Vfs.h"

namespace {

using BenchArchive::ThroughputRatio;

const uint32_t PIECE = 4096;

using BenchArchive::Mounted;

// Reads the whole entry in 4 KiB pieces; the byte count.
size_t ReadEntry(const std::string& name, std::vector<uint8_t>& piece)
{
    Zelk::SmartPtr<Zelk::File> file = Zelk::Vfs::Open(name.c_str());
    if (!file) abort();
    size_t total = 0;
    for (int32_t got; (got = file->Read(piece.data(), PIECE)) > 0;) total += static_cast<size_t>(got);
    return total;
}

size_t FreadFile(const std::string& name, std::vector<uint8_t>& piece)
{
    FILE* f = fopen(BenchArchive::Archive::PlainPath(name).c_str(), "rb");
    if (!f) abort();
    size_t total = 0;
    for (size_t got; (got = fread(piece.data(), 1, PIECE, f)) > 0;) total += got;
    fclose(f);
    return total;
}


// An incompressible sound file, stored in the archive.
void BM_PakStoredSound(benchmark::State& state)
{
    Mounted mounted;
    std::vector<uint8_t> piece(PIECE);
    size_t bytes = 0;
    const std::string name = "sounds/music1.ogg";
    for (auto _ : state) bytes += ReadEntry(name, piece);
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["vs_fread_throughput"] =
        ThroughputRatio([&] { bytes += ReadEntry(name, piece); }, [&] { bytes += FreadFile(name, piece); });
}

// Decodes the archive's compressed blocks that hold [from, from + size) of
// its content with liblzma, from memory: the least any reader must do.
class LzmaBaseline {
public:
    LzmaBaseline() : m_archive(BenchArchive::Get().packed)
    {
        auto le32 = [&](size_t at) {
            return static_cast<uint32_t>(m_archive[at]) | (static_cast<uint32_t>(m_archive[at + 1]) << 8) |
                   (static_cast<uint32_t>(m_archive[at + 2]) << 16) | (static_cast<uint32_t>(m_archive[at + 3]) << 24);
        };
        m_dataBase = le32(0);
        m_blockSize = le32(4);
        int32_t tableSize = static_cast<int32_t>(le32(8));
        m_options.dict_size = le32(13);
        m_options.lc = m_archive[12] % 9;
        m_options.lp = (m_archive[12] / 9) % 5;
        m_options.pb = m_archive[12] / 45;
        m_filters[0] = {LZMA_FILTER_LZMA1, &m_options};
        m_filters[1] = {LZMA_VLI_UNKNOWN, nullptr};
        // The packer's table is compressed; decode it.
        size_t count = static_cast<size_t>(tableSize) / 4;
        std::vector<uint8_t> table(count * 4);
        Decode(&m_archive[17], m_dataBase - 17, table.data(), table.size());
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* p = &table[i * 4];
            m_table.push_back(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
        }
        m_block.resize(m_blockSize);
    }
    ~LzmaBaseline() { lzma_end(&m_stream); }

    void Read(uint32_t from, uint32_t size)
    {
        for (uint32_t block = from / m_blockSize; block <= (from + size - 1) / m_blockSize; ++block) {
            uint32_t start = block ? (m_table[block - 1] & 0x7FFFFFFFu) : 0;
            uint32_t end = m_table[block] & 0x7FFFFFFFu;
            const uint8_t* in = &m_archive[m_dataBase + start];
            if (m_table[block] & 0x80000000u) Decode(in, end - start, m_block.data(), m_blockSize);
            else memcpy(m_block.data(), in, end - start);
            benchmark::DoNotOptimize(m_block.data());
        }
    }

private:
    void Decode(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize)
    {
        if (lzma_raw_decoder(&m_stream, m_filters) != LZMA_OK) abort();
        m_stream.next_in = in;
        m_stream.avail_in = inSize;
        m_stream.next_out = out;
        m_stream.avail_out = outSize;
        while (m_stream.avail_out > 0 && lzma_code(&m_stream, LZMA_RUN) == LZMA_OK && m_stream.avail_in > 0) {}
    }

    const std::vector<uint8_t>& m_archive;
    uint32_t m_dataBase = 0;
    uint32_t m_blockSize = 0;
    std::vector<uint32_t> m_table;
    lzma_options_lzma m_options{};
    lzma_filter m_filters[2];
    lzma_stream m_stream = LZMA_STREAM_INIT;
    std::vector<uint8_t> m_block;
};

// Every file of the archive in directory order, against liblzma decoding
// the whole content from memory.
void BM_PakAllFilesInOrder(benchmark::State& state)
{
    const BenchArchive::Archive& archive = BenchArchive::Get();
    std::vector<uint8_t> piece(PIECE);
    size_t bytes = 0;
    uint32_t contentEnd = 0;
    {
        Mounted mounted;
        Zelk::PakMount* mount = static_cast<Zelk::PakMount*>(Zelk::Vfs::FindMount("a", nullptr));
        for (uint32_t i = 0; i < mount->GetEntryCount(); ++i)
            contentEnd = std::max(contentEnd, mount->GetEntry(i).dataOffset + mount->GetEntry(i).size);
    }
    auto engine = [&] {
        Mounted mounted;
        for (const BenchArchive::File& f : archive.files) bytes += ReadEntry(f.name, piece);
    };
    for (auto _ : state) engine();
    benchmark::DoNotOptimize(bytes);
    LzmaBaseline baseline;
    state.counters["vs_lzma_throughput"] = ThroughputRatio(engine, [&] { baseline.Read(0, contentEnd); });
}

// The two compressed level files read in 4 KiB pieces, one after the other.
void BM_PakCompressedLevels(benchmark::State& state)
{
    Mounted mounted;
    std::vector<uint8_t> piece(PIECE);
    size_t bytes = 0;
    const std::string name = "levels/level0.xml";
    const std::string other = "levels/level1.xml";
    // The two levels together are more than the cache holds, so each pass
    // decodes every block again.
    for (auto _ : state) {
        bytes += ReadEntry(name, piece);
        bytes += ReadEntry(other, piece);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    Zelk::PakMount* mount = static_cast<Zelk::PakMount*>(Zelk::Vfs::FindMount(name.c_str(), nullptr));
    const Zelk::PakEntry* first = mount->Find(name.c_str());
    const Zelk::PakEntry* second = mount->Find(other.c_str());
    LzmaBaseline baseline;
    state.counters["vs_lzma_throughput"] = ThroughputRatio(
        [&] {
            bytes += ReadEntry(name, piece);
            bytes += ReadEntry(other, piece);
        },
        [&] {
            baseline.Read(first->dataOffset, first->size);
            baseline.Read(second->dataOffset, second->size);
        });
}

// The small XML files, whole, in random order against directory order.
void BM_PakSmallFilesRandomOrder(benchmark::State& state)
{
    std::vector<std::string> ordered = BenchArchive::Get().XmlNames();
    std::vector<std::string> shuffled = ordered;
    uint32_t x = 99;
    for (size_t i = shuffled.size() - 1; i > 0; --i) {
        x = x * 1664525u + 1013904223u;
        std::swap(shuffled[i], shuffled[(x >> 8) % (i + 1)]);
    }
    std::vector<uint8_t> piece(PIECE);
    size_t bytes = 0;
    auto readAll = [&](const std::vector<std::string>& names) {
        Mounted mounted;
        for (const std::string& name : names) bytes += ReadEntry(name, piece);
    };
    for (auto _ : state) readAll(shuffled);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * shuffled.size()));
    state.counters["random_vs_directory_order_throughput"] =
        ThroughputRatio([&] { readAll(shuffled); }, [&] { readAll(ordered); });
}

// Two compressed level files read in alternating 4 KiB pieces, against the
// same reads of one file after the other.
void BM_PakTwoFilesInterleaved(benchmark::State& state)
{
    Mounted mounted;
    std::vector<uint8_t> piece(PIECE);
    size_t bytes = 0;
    auto interleaved = [&] {
        Zelk::SmartPtr<Zelk::File> a = Zelk::Vfs::Open("levels/level0.xml");
        Zelk::SmartPtr<Zelk::File> b = Zelk::Vfs::Open("levels/level1.xml");
        for (bool more = true; more;) {
            int32_t got = a->Read(piece.data(), PIECE);
            int32_t other = b->Read(piece.data(), PIECE);
            more = got > 0 || other > 0;
            bytes += static_cast<size_t>(std::max(got, 0) + std::max(other, 0));
        }
    };
    auto sequential = [&] {
        bytes += ReadEntry("levels/level0.xml", piece);
        bytes += ReadEntry("levels/level1.xml", piece);
    };
    for (auto _ : state) interleaved();
    benchmark::DoNotOptimize(bytes);
    state.counters["interleaved_vs_sequential_throughput"] = ThroughputRatio(interleaved, sequential);
}

// The two compressed level files read at once by two threads, as the
// start-up's loader lanes do, against one thread reading both: the archive's
// readers decode in parallel, so on two free cores this nears 2.
void BM_PakTwoThreadsAtOnce(benchmark::State& state)
{
    Mounted mounted;
    const std::string names[2] = {"levels/level0.xml", "levels/level1.xml"};
    size_t bytes[2] = {0, 0};
    auto together = [&] {
        std::thread second([&] {
            std::vector<uint8_t> piece(PIECE);
            bytes[1] += ReadEntry(names[1], piece);
        });
        std::vector<uint8_t> piece(PIECE);
        bytes[0] += ReadEntry(names[0], piece);
        second.join();
    };
    auto alone = [&] {
        std::vector<uint8_t> piece(PIECE);
        for (const std::string& name : names) bytes[0] += ReadEntry(name, piece);
    };
    for (auto _ : state) together();
    state.SetBytesProcessed(static_cast<int64_t>(bytes[0] + bytes[1]));
    state.counters["threads_vs_one_thread_throughput"] = ThroughputRatio(together, alone);
    Zelk::PakMount* mount = static_cast<Zelk::PakMount*>(Zelk::Vfs::FindMount(names[0].c_str(), nullptr));
    state.counters["readers"] = mount->GetReaderCount();
}

// Where a pack's digest pieces lie: the bytes before the blocks, each
// block's stored bytes, the bytes after the last block.
PakPack::Layout LayoutOf(const std::vector<uint8_t>& packed)
{
    Zelk::SmartPtr<Zelk::CachedFile> source =
        new Zelk::CachedFile(packed.data(), static_cast<uint32_t>(packed.size()), false);
    Zelk::SmartPtr<Zelk::CompressedFile> stream = new Zelk::CompressedFile;
    PakPack::Layout layout;
    if (!stream->Open(source.Get())) abort();
    layout.dataBase = stream->GetDataBase();
    for (uint32_t block = 0; block < stream->GetBlockCount(); ++block) {
        uint64_t start = 0, end = 0;
        stream->GetStoredRange(block, start, end);
        layout.blockEnds.push_back(static_cast<uint32_t>(end - layout.dataBase));
    }
    return layout;
}

// Writes the digest the content build would write beside the archive (the
// benchmarks' one archive: made once, so writing it costs a timed run next
// to nothing).
void WriteDigest(const std::vector<uint8_t>& packed)
{
    static const std::string text = PakPack::DigestText(packed, LayoutOf(packed));
    if (FILE* file = std::fopen("app/native/res.pak.sha256", "wb")) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
}

// Mounting the archive as the game does, without a digest (0) and with the
// digest the content build writes beside it (1): the mount checks the bytes
// outside the blocks and the blocks it decodes for the directory.
void BM_PakMount(benchmark::State& state)
{
    const BenchArchive::Archive& archive = BenchArchive::Get();
    const bool digest = state.range(0) != 0;
    if (digest) WriteDigest(archive.packed);
    size_t entries = 0;
    for (auto _ : state) {
        Zelk::Vfs::Init();
        Zelk::PakMount* mount = Zelk::Vfs::MountPak("res.pak", "", 0);
        entries += mount ? mount->GetEntryCount() : 0;
        Zelk::Vfs::Shutdown();
    }
    benchmark::DoNotOptimize(entries);
    std::remove("app/native/res.pak.sha256");
    state.counters["archive_bytes"] = static_cast<double>(archive.packed.size());
}

// SHA-256 over the whole archive in memory: what checking every byte at the
// mount would cost, against the mount above.
void BM_PakWholeHash(benchmark::State& state)
{
    const std::vector<uint8_t>& packed = BenchArchive::Get().packed;
    for (auto _ : state) benchmark::DoNotOptimize(Zelk::Sha256::Of(packed.data(), packed.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * packed.size()));
    state.counters["archive_bytes"] = static_cast<double>(packed.size());
}

// Reads as the game makes them with the digest beside the archive, against
// the same reads of a copy without one: every file in directory order (0),
// the two compressed levels (1), the stored sound (2), the mount included.
// With the digest every block is hashed each time it is read from the file
// and served from the checked copy in the cache, stored blocks too.
void BM_PakCheckedReads(benchmark::State& state)
{
    const BenchArchive::Archive& archive = BenchArchive::Get();
    std::vector<std::string> names;
    if (state.range(0) == 0)
        for (const BenchArchive::File& f : archive.files) names.push_back(f.name);
    if (state.range(0) == 1) names = {"levels/level0.xml", "levels/level1.xml"};
    if (state.range(0) == 2) names = {"sounds/music1.ogg"};
    WriteDigest(archive.packed);
    if (FILE* file = std::fopen("app/native/unchecked.pak", "wb")) {
        std::fwrite(archive.packed.data(), 1, archive.packed.size(), file);
        std::fclose(file);
    }
    std::vector<uint8_t> piece(PIECE);
    size_t bytes = 0;
    auto reads = [&](const char* pack) {
        Zelk::Vfs::Init();
        if (!Zelk::Vfs::MountPak(pack, "", 0)) abort();
        for (const std::string& name : names) bytes += ReadEntry(name, piece);
        Zelk::Vfs::Shutdown();
    };
    for (auto _ : state) reads("res.pak");
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["checked_vs_unchecked_throughput"] =
        ThroughputRatio([&] { reads("res.pak"); }, [&] { reads("unchecked.pak"); });
    std::remove("app/native/res.pak.sha256");
    std::remove("app/native/unchecked.pak");
}

// The SHA-256 work of checking the game's built pack: each digest piece
// (the bytes before the blocks, every block, the bytes after them) hashed
// as the mount and the reads hash them, by the engine's Zelk::Sha256 (the
// crypto library, with the processor's hash instructions) against a plain
// portable implementation. Start-up hashes about 2 MB of it.
void BM_PakStartupHashing(benchmark::State& state)
{
    const std::vector<uint8_t> pack = BenchArchive::ReadWholeFile(TARNWICK_RES_PAK);
    if (pack.empty()) abort();
    const PakPack::Layout layout = LayoutOf(pack);
    std::vector<std::pair<size_t, size_t>> pieces = {{0, layout.dataBase}};
    size_t start = layout.dataBase;
    for (uint32_t end : layout.blockEnds) {
        pieces.push_back({start, layout.dataBase + static_cast<size_t>(end) - start});
        start = layout.dataBase + static_cast<size_t>(end);
    }
    pieces.push_back({start, pack.size() - start});
    std::vector<Zelk::Sha256::Digest> digests(pieces.size());
    auto library = [&] {
        for (size_t i = 0; i < pieces.size(); ++i) {
            Zelk::Sha256 hash;
            hash.Update(pack.data() + pieces[i].first, pieces[i].second);
            hash.Finish(digests[i]);
        }
    };
    auto portable = [&] {
        for (size_t i = 0; i < pieces.size(); ++i) {
            BenchPak::PortableSha256 hash;
            hash.Update(pack.data() + pieces[i].first, pieces[i].second);
            digests[i] = hash.Finish();
        }
    };
    // Both give the digests the content build wrote.
    library();
    const std::vector<Zelk::Sha256::Digest> expected = digests;
    portable();
    if (digests != expected) abort();
    for (auto _ : state) library();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pack.size()));
    state.counters["pack_bytes"] = static_cast<double>(pack.size());
    state.counters["library_vs_portable_throughput"] = ThroughputRatio(library, portable);
}

BENCHMARK(BM_PakMount)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PakCheckedReads)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PakStartupHashing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PakWholeHash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PakAllFilesInOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PakStoredSound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PakCompressedLevels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PakSmallFilesRandomOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PakTwoFilesInterleaved)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PakTwoThreadsAtOnce)->Unit(benchmark::kMillisecond);

} // namespace
