/*
 * Makes repeatable bytes, packs entries into an archive, stores the archive under app/native and
 * drains streams back into memory. The helpers share no state, so a test can edit the packed bytes
 * with SetLE32 between Pack and InstallArchive.
 */
#include "VfsTestSupport.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace VfsTest {

std::vector<uint8_t> MakeData(size_t size, uint32_t seed, bool noisy)
{
    static const char WORDS[] = "the quick brown fox jumps over the lazy dog ";
    std::vector<uint8_t> data(size);
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        // The top four bits of x are zero about once in 16 steps, which drops a noise byte into
        // the 44-character phrase.
        if (noisy || (x >> 28) == 0) data[i] = static_cast<uint8_t>(x >> 16);
        else data[i] = static_cast<uint8_t>(WORDS[(i + seed) % (sizeof(WORDS) - 1)]);
    }
    return data;
}

std::vector<uint8_t> ReadAll(Zelk::IOStream* stream, uint32_t chunk)
{
    std::vector<uint8_t> out;
    std::vector<uint8_t> buffer(chunk);
    for (;;) {
        // A negative result ends the loop just as zero does, so a failed read shows up as missing
        // bytes.
        int32_t got = stream->Read(buffer.data(), chunk);
        if (got <= 0) break;
        out.insert(out.end(), buffer.begin(), buffer.begin() + got);
    }
    return out;
}

std::vector<uint8_t> Pack(const std::vector<PakPack::Entry>& entries, const PakPack::Options& options)
{
    std::vector<uint8_t> archive;
    EXPECT_TRUE(PakPack::BuildArchive(entries, options, archive));
    return archive;
}

void InstallArchive(const std::string& name, const std::vector<uint8_t>& archive)
{
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(TestSupport::MakeDirs("app/native"));
    ASSERT_TRUE(TestSupport::WriteFileBytes("app/native/" + name, archive));
}

uint32_t GetLE32(const std::vector<uint8_t>& bytes, size_t at)
{
    // The caller keeps at + 3 inside the buffer, as the indexing is unchecked.
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

void SetLE32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace VfsTest
