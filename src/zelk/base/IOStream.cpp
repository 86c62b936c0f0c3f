/*
 * Builds whole-text writes, exact reads and line reads on a concrete stream's Read and Write, and
 * defines the shared file-access flag.
 */
#include "zelk/base/IOStream.h"

namespace Zelk {

std::atomic<uint8_t> g_vfsAccess{0};

bool IOStream::WriteString(const NarrowString& text)
{
    int32_t n = Write(text.data(), static_cast<uint32_t>(text.size()));
    return n >= 0 && static_cast<size_t>(n) == text.size();
}

bool IOStream::ReadExact(void* buffer, uint32_t size)
{
    uint8_t* out = static_cast<uint8_t*>(buffer);
    while (size > 0) {
        int32_t got = Read(out, size);
        // A count above the request would wrap size around, so it is treated as a failure like 0
        // or a negative result.
        if (got <= 0 || static_cast<uint32_t>(got) > size) return false;
        out += got;
        size -= static_cast<uint32_t>(got);
    }
    return true;
}

bool IOStream::ReadLine(NarrowString& line)
{
    for (;;) {
        char c = 0;
        if (Read(&c, 1) <= 0) return false;
        if (c == '\n') return true;
        if (c == '\r') continue;
        line.push_back(c);
    }
}

} // namespace Zelk
