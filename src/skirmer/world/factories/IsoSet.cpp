/*
 * Reads and writes the isoset format. Parse fills a local set through a bounds-checked reader and
 * copies it over the object only once every check has passed; Write puts the fields out in the
 * order Parse takes them, so the two must change together.
 */
#include "skirmer/world/factories/IsoSet.h"

#include "skirmer/world/LevelPath.h"

namespace Skirmer {
namespace World {

namespace {

// Keeps a reference to the bytes, which must outlive the reader.
class Reader {
public:
    explicit Reader(const std::vector<unsigned char>& bytes) : m_bytes(bytes) {}

    // Carriage returns are dropped, so files with either line ending read alike; running out of
    // bytes before a line feed is a failure.
    bool Line(std::string& out)
    {
        out.clear();
        while (m_at < m_bytes.size()) {
            char c = static_cast<char>(m_bytes[m_at++]);
            if (c == '\n') return true;
            if (c != '\r') out.push_back(c);
        }
        return false;
    }

    bool Int(int32_t& out)
    {
        if (Left() < 4) return false;
        uint32_t v = 0;
        // Goes from the highest byte down, making the first byte the lowest: 44, 1, 0, 0 gives
        // 300.
        for (int i = 3; i >= 0; --i) v = (v << 8) | m_bytes[m_at + i];
        m_at += 4;
        out = static_cast<int32_t>(v);
        return true;
    }

    size_t Left() const { return m_bytes.size() - m_at; }

private:
    const std::vector<unsigned char>& m_bytes;
    size_t m_at = 0;
};

void PutInt(std::vector<unsigned char>& out, int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

} // namespace

bool IsoSet::Parse(const std::vector<unsigned char>& bytes)
{
    Reader in(bytes);
    IsoSet set;
    int32_t count = 0;
    if (!in.Line(set.m_picture) || !in.Line(set.m_shadow)) return false;
    if (!in.Int(set.m_shadowX) || !in.Int(set.m_shadowY) || !in.Int(count)) return false;
    if (count < 0) count = 0;
    // A tile is five 4-byte integers, so 3 tiles need 60 bytes. The 64-bit product cannot
    // overflow, and checking before the resize keeps a false count from reserving huge memory.
    if (static_cast<uint64_t>(count) * 20 > in.Left()) return false;
    if (!IsSafeLevelPath(set.m_picture)) return false;
    if (!set.m_shadow.empty() && !IsSafeLevelPath(set.m_shadow)) return false;
    set.m_tiles.resize(count);
    for (Tile& t : set.m_tiles) {
        // The results can be ignored because the size check above covers all of these reads.
        in.Int(t.x);
        in.Int(t.y);
        in.Int(t.width);
        in.Int(t.height);
        in.Int(t.depth);
    }
    *this = set;
    return true;
}

std::vector<unsigned char> IsoSet::Write() const
{
    std::vector<unsigned char> out(m_picture.begin(), m_picture.end());
    out.push_back('\n');
    out.insert(out.end(), m_shadow.begin(), m_shadow.end());
    out.push_back('\n');
    PutInt(out, m_shadowX);
    PutInt(out, m_shadowY);
    PutInt(out, static_cast<int32_t>(m_tiles.size()));
    for (const Tile& t : m_tiles) {
        PutInt(out, t.x);
        PutInt(out, t.y);
        PutInt(out, t.width);
        PutInt(out, t.height);
        PutInt(out, t.depth);
    }
    return out;
}

} // namespace World
} // namespace Skirmer
