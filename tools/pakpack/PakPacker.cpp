/*
 * Builds a pak archive in memory in two stages. BuildContent sorts the entries and lays the
 * directory, the names and the data out as one flat buffer; EncodeBlocks cuts that buffer into
 * blocks, compresses them on several threads, and writes a header, a block table and the blocks.
 * BuildArchive joins the two by passing on the offset where stored data begins. The Layout that
 * EncodeBlocks fills lets DigestText hash the finished archive range by range.
 */
#include "PakPacker.h"

#include <lzma.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "zelk/base/Sha256.h"

namespace PakPack {

namespace {

void PutLE32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void SetLE32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

int Fold(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

} // namespace

int CompareNames(const std::string& a, const std::string& b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Folding to lower case decides where punctuation falls: '_' (95) sorts before 'Z', which
        // counts as 'z' (122).
        int ca = Fold(static_cast<unsigned char>(a[i]));
        int cb = Fold(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca - cb;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool IsStoredKind(const std::string& name, const std::vector<std::string>& kinds)
{
    for (const std::string& kind : kinds) {
        // An empty kind would match every name, and a kind longer than the name would make the
        // subtraction below wrap.
        if (kind.empty() || kind.size() > name.size()) continue;
        const size_t start = name.size() - kind.size();
        bool same = true;
        for (size_t i = 0; i < kind.size() && same; ++i)
            same = Fold(static_cast<unsigned char>(name[start + i])) == Fold(static_cast<unsigned char>(kind[i]));
        if (same) return true;
    }
    return false;
}

bool BuildContent(std::vector<Entry> entries, std::vector<uint8_t>& content)
{
    Options plain;
    uint64_t storedFrom = 0;
    return BuildContent(std::move(entries), plain, content, storedFrom);
}

// Takes the entries by value because it sorts them. When it returns false, content is untouched.
bool BuildContent(std::vector<Entry> entries, const Options& options, std::vector<uint8_t>& content,
                  uint64_t& storedFrom)
{
    storedFrom = UINT64_MAX;
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return CompareNames(a.name, b.name) < 0; });
    std::string blob;
    std::vector<uint32_t> nameOffsets;
    std::vector<bool> stored;
    bool anyStored = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string& name = entries[i].name;
        // A zero byte ends each name in the blob, so a name holding one would read back cut short.
        if (name.empty() || name.find('\0') != std::string::npos) return false;
        // Sorting has put clashing names side by side, so comparing neighbours finds every clash.
        if (i > 0 && CompareNames(entries[i - 1].name, name) == 0) return false;
        nameOffsets.push_back(static_cast<uint32_t>(blob.size()));
        blob += name;
        blob += '\0';
        stored.push_back(IsStoredKind(name, options.storedKinds));
        anyStored = anyStored || stored.back();
    }

    // The data of the entries to compress first, then, from a block
    // boundary on, the data of the entries to store; both in name order.
    const uint64_t directoryEnd = 4 + 12 * static_cast<uint64_t>(entries.size()) + 4 + blob.size();
    // The directory is a count, 12 bytes an entry, the blob's length and the blob. Entries "a" and
    // "b.png" give 4 + 24 + 4 + 8 = 40, the offset of the first data byte.
    std::vector<uint64_t> dataOffsets(entries.size());
    uint64_t total = directoryEnd;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (stored[i]) continue;
        dataOffsets[i] = total;
        total += entries[i].data.size();
    }
    if (anyStored) {
        const uint64_t block = std::max<uint32_t>(options.blockSize, 1);
        // Rounds up so that no block mixes the two groups. If those 40 bytes are followed by 100
        // bytes of data, total is 140, and blocks of 512 give (140 + 511) / 512 * 512 = 512.
        total = (total + block - 1) / block * block;
        storedFrom = total;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (!stored[i]) continue;
            dataOffsets[i] = total;
            total += entries[i].data.size();
        }
    }
    // Each offset and size written below is at most total, so this one check covers all the
    // narrowing casts to 32 bits.
    if (total > UINT32_MAX) return false;

    content.clear();
    content.reserve(static_cast<size_t>(total));
    PutLE32(content, static_cast<uint32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        PutLE32(content, nameOffsets[i]);
        PutLE32(content, static_cast<uint32_t>(dataOffsets[i]));
        PutLE32(content, static_cast<uint32_t>(entries[i].data.size()));
    }
    PutLE32(content, static_cast<uint32_t>(blob.size()));
    content.insert(content.end(), blob.begin(), blob.end());
    content.resize(static_cast<size_t>(total), 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto at = content.begin() + static_cast<std::ptrdiff_t>(dataOffsets[i]);
        std::copy(entries[i].data.begin(), entries[i].data.end(), at);
    }
    return true;
}

// Replaces out. The raw stream carries no parameters of its own, so a decoder needs the same lc,
// lp, pb and dictionary size, which EncodeBlocks puts in the header.
bool CompressRaw(const uint8_t* data, size_t size, const Options& options, uint32_t dictSize,
                 std::vector<uint8_t>& out)
{
    lzma_options_lzma lzma;
    if (lzma_lzma_preset(&lzma, options.preset)) return false;
    lzma.dict_size = dictSize;
    lzma.lc = options.lc;
    lzma.lp = options.lp;
    lzma.pb = options.pb;
    // The decoder stops at a known size, so no end marker is written.
    lzma.ext_flags = 0;
    lzma.ext_size_low = static_cast<uint32_t>(size);
    lzma.ext_size_high = static_cast<uint32_t>(static_cast<uint64_t>(size) >> 32);
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &lzma}, {LZMA_VLI_UNKNOWN, nullptr}};

    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK) return false;
    out.resize(size + size / 2 + 1024);
    stream.next_in = data;
    stream.avail_in = size;
    stream.next_out = out.data();
    stream.avail_out = out.size();
    lzma_ret ret;
    do {
        ret = lzma_code(&stream, LZMA_FINISH);
        if (ret == LZMA_OK && stream.avail_out == 0) {
            size_t used = out.size();
            out.resize(used * 2);
            // Resizing may move the buffer, so the output pointer is worked out afresh.
            stream.next_out = out.data() + used;
            stream.avail_out = out.size() - used;
        }
    } while (ret == LZMA_OK);
    out.resize(out.size() - stream.avail_out);
    lzma_end(&stream);
    return ret == LZMA_STREAM_END;
}

namespace {

// How many blocks are compressed at once: as many as the processors this
// process may run on (a taskset narrows it), at least one.
unsigned WorkerCount(size_t blocks)
{
    cpu_set_t set;
    unsigned cpus = 1;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) cpus = static_cast<unsigned>(CPU_COUNT(&set));
    return static_cast<unsigned>(std::max<size_t>(1, std::min<size_t>(std::max(cpus, 1u), blocks)));
}

} // namespace

bool EncodeBlocks(const std::vector<uint8_t>& content, const Options& options, std::vector<uint8_t>& out,
                  Layout* layout)
{
    const uint32_t blockSize = options.blockSize;
    if (blockSize == 0 || blockSize > 0x7FFFFFFF || content.empty()) return false;
    if (options.lc > 8 || options.lp > 4 || options.pb > 4) return false;
    size_t count = (content.size() + blockSize - 1) / blockSize;
    // The table's length is written as a signed number whose sign marks a raw table, so it must
    // fit in 31 bits.
    if (count * 4 > 0x7FFFFFFF) return false;
    // No block is longer than blockSize, so a larger dictionary would find no more matches in it;
    // 4096 is the smallest liblzma allows.
    uint32_t dictSize = std::max<uint32_t>(4096, blockSize);

    // Every block is compressed on its own, so they are compressed side by
    // side and laid out in order afterwards: the same bytes as one by one.
    std::vector<std::vector<uint8_t>> packed(count);
    // Must not be vector<bool>: that packs neighbouring flags into shared bytes, which threads
    // writing different blocks would race on.
    std::vector<char> stored(count, 0);
    std::atomic<size_t> next(0);
    std::atomic<bool> failed(false);
    auto work = [&]() {
        // fetch_add gives each index to exactly one worker, so packed[i] and stored[i] need no
        // lock.
        for (size_t i; (i = next.fetch_add(1)) < count && !failed.load();) {
            size_t start = i * blockSize;
            size_t size = std::min<size_t>(blockSize, content.size() - start);
            bool store = options.allStored || static_cast<uint64_t>(start) >= options.storeFrom ||
                         (options.storeBlock && options.storeBlock(static_cast<uint32_t>(i)));
            if (!store) {
                if (!CompressRaw(content.data() + start, size, options, dictSize, packed[i])) {
                    failed.store(true);
                    return;
                }
                uint64_t keep = 100 - std::min<uint32_t>(options.minSavingPercent, 100);
                // With the default of 3 percent keep is 97: a 512-byte block stays compressed at
                // 496 bytes (49600 against 49664) and is stored at 497 (49700).
                store = static_cast<uint64_t>(packed[i].size()) * 100 > static_cast<uint64_t>(size) * keep;
            }
            stored[i] = store;
        }
    };
    // The store callback may keep state of its own: with one, one thread
    // asks it about every block in order.
    const unsigned workers = options.storeBlock ? 1 : WorkerCount(count);
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < workers; ++t) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
    if (failed.load()) return false;

    std::vector<uint8_t> blocks;
    std::vector<uint32_t> table;
    for (size_t i = 0; i < count; ++i) {
        size_t start = i * blockSize;
        size_t size = std::min<size_t>(blockSize, content.size() - start);
        if (stored[i]) blocks.insert(blocks.end(), content.begin() + start, content.begin() + start + size);
        else blocks.insert(blocks.end(), packed[i].begin(), packed[i].end());
        std::vector<uint8_t>().swap(packed[i]);
        if (blocks.size() > 0x7FFFFFFF) return false;
        // Entries hold the running end offset, not the size, with the top bit set for a compressed
        // block. One packed to 200 bytes and then one stored with 512 give 0x800000C8 and
        // 0x000002C8 (712).
        table.push_back(static_cast<uint32_t>(blocks.size()) | (stored[i] ? 0u : 0x80000000u));
    }

    std::vector<uint8_t> tableBytes;
    for (uint32_t entry : table) PutLE32(tableBytes, entry);
    std::vector<uint8_t> storedTable;
    if (options.rawTable) storedTable = tableBytes;
    else if (!CompressRaw(tableBytes.data(), tableBytes.size(), options, dictSize, storedTable)) return false;

    out.clear();
    PutLE32(out, 0); // data base, filled in below
    PutLE32(out, blockSize);
    int32_t tableSize = static_cast<int32_t>(tableBytes.size());
    // Negative means raw: two blocks make an 8-byte table, written as -8, or 0xFFFFFFF8.
    PutLE32(out, static_cast<uint32_t>(options.rawTable ? -tableSize : tableSize));
    // The usual LZMA properties byte; the defaults give (2 * 5 + 0) * 9 + 3 = 93, or 0x5D.
    out.push_back(static_cast<uint8_t>((options.pb * 5 + options.lp) * 9 + options.lc));
    PutLE32(out, dictSize);
    out.insert(out.end(), storedTable.begin(), storedTable.end());
    if (out.size() + blocks.size() > UINT32_MAX) return false;
    SetLE32(out, 0, static_cast<uint32_t>(out.size()));
    if (layout) {
        layout->dataBase = static_cast<uint32_t>(out.size());
        layout->blockEnds.clear();
        for (uint32_t entry : table) layout->blockEnds.push_back(entry & 0x7FFFFFFFu);
    }
    out.insert(out.end(), blocks.begin(), blocks.end());
    return true;
}

bool BuildArchive(const std::vector<Entry>& entries, const Options& options, std::vector<uint8_t>& out,
                  Layout* layout)
{
    std::vector<uint8_t> content;
    uint64_t storedFrom = UINT64_MAX;
    if (!BuildContent(entries, options, content, storedFrom)) return false;
    Options encoding = options;
    // The smaller offset wins, so a caller's own storeFrom still counts; UINT64_MAX from both
    // means no block is stored for its position.
    encoding.storeFrom = std::min(options.storeFrom, storedFrom);
    return EncodeBlocks(content, encoding, out, layout);
}

// The head, block and tail ranges meet end to end, so each archive byte falls under exactly one
// digest. The layout must come from the same archive.
std::string DigestText(const std::vector<uint8_t>& archive, const Layout& layout)
{
    bool hashed = true;
    auto hex = [&archive, &hashed](uint64_t from, uint64_t to) {
        Zelk::Sha256::Digest digest;
        // Hashing comes before && so that it runs for each range, and one failure keeps hashed
        // false to the end.
        hashed = Zelk::Sha256::Of(archive.data() + from, static_cast<size_t>(to - from), digest) && hashed;
        return Zelk::Sha256::Hex(digest);
    };
    std::string text = "tarnwick-pack-digest 1\nsize " + std::to_string(archive.size()) + "\n";
    text += "head " + hex(0, layout.dataBase) + "\n";
    uint64_t start = layout.dataBase;
    for (uint32_t end : layout.blockEnds) {
        text += "block " + hex(start, layout.dataBase + static_cast<uint64_t>(end)) + "\n";
        start = layout.dataBase + static_cast<uint64_t>(end);
    }
    text += "tail " + hex(start, archive.size()) + "\n";
    return hashed ? text : std::string();
}

} // namespace PakPack
