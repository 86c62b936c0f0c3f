/*
 * Parses a pack's digest text and checks the pack's bytes against it. Parse returns an object only
 * when every line fits, so readers never see a half-filled one. HashRange feeds parts of the
 * source to a hash the caller finishes; Check compares a block's digest with the kept one. The
 * first fault recorded stays for the object's lifetime and is shared by all its readers.
 */
#include "zelk/vfs/PackDigest.h"

namespace Zelk {

namespace {

const char* const FIRST_LINE = "tarnwick-pack-digest 1";

// Splits text into lines; the last may end with or without a newline.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// "<word> <64 hex digits>".
bool ParseDigestLine(const std::string& line, const char* word, Sha256::Digest& digest)
{
    const std::string prefix = std::string(word) + " ";
    // A line shorter than the prefix fails the comparison, so substr is never asked to start past
    // the end.
    return line.compare(0, prefix.size(), prefix) == 0 && Sha256::ParseHex(line.substr(prefix.size()), digest);
}

} // namespace

std::shared_ptr<PackDigest> PackDigest::Parse(const std::string& text)
{
    const std::vector<std::string> lines = Lines(text);
    // The first line, size, head, at least one block, tail.
    if (lines.size() < 5 || lines[0] != FIRST_LINE) return nullptr;
    const std::string& sizeLine = lines[1];
    if (sizeLine.compare(0, 5, "size ") != 0 || sizeLine.size() == 5 || sizeLine.size() > 5 + 20) return nullptr;
    uint64_t size = 0;
    for (size_t i = 5; i < sizeLine.size(); ++i) {
        const char c = sizeLine[i];
        if (c < '0' || c > '9') return nullptr;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests for overflow before multiplying: after 1844674407370955161 a digit 5 still fits
        // and gives UINT64_MAX, while a 6 is refused.
        if (size > (UINT64_MAX - digit) / 10) return nullptr;
        size = size * 10 + digit;
    }
    std::shared_ptr<PackDigest> digest(new PackDigest);
    digest->m_size = size;
    if (!ParseDigestLine(lines[2], "head", digest->m_head)) return nullptr;
    if (!ParseDigestLine(lines.back(), "tail", digest->m_tail)) return nullptr;
    digest->m_blocks.resize(lines.size() - 4);
    for (size_t i = 0; i < digest->m_blocks.size(); ++i)
        if (!ParseDigestLine(lines[3 + i], "block", digest->m_blocks[i])) return nullptr;
    return digest;
}

bool PackDigest::HashRange(SeekableStream& source, uint64_t at, uint64_t length, Sha256& hash)
{
    if (length == 0) return true;
    // Seeks only when the source is elsewhere: a seek drops a buffered
    // file's read-ahead.
    if (source.Tell() != at && (at > INT32_MAX || !source.Seek(static_cast<int32_t>(at), SEEK_ORIGIN_SET)))
        return false;
    uint8_t piece[4096];
    while (length > 0) {
        const uint32_t want = length < sizeof piece ? static_cast<uint32_t>(length) : sizeof piece;
        // On failure the hash already holds the earlier pieces, so the caller must not use it.
        if (!source.ReadExact(piece, want)) return false;
        hash.Update(piece, want);
        length -= want;
    }
    return true;
}

bool PackDigest::Check(uint32_t block, const Sha256::Digest& digest)
{
    // The range test comes first, so an unknown block counts as a mismatch without indexing past
    // the table.
    const bool intact = block < m_blocks.size() && digest == m_blocks[block];
    if (!intact) MarkDamaged(FAULT_MISMATCH);
    return intact;
}

void PackDigest::MarkDamaged(Fault fault)
{
    Fault none = FAULT_NONE;
    // The exchange succeeds only while no fault is recorded, so when two threads report at once
    // one cause is kept and the other dropped.
    m_fault.compare_exchange_strong(none, fault);
}

} // namespace Zelk
