#include "zelk/base/IOStream.h"

namespace Zelk {

std::atomic<uint8_t> g_vfsAccess{0};

bool IOStream::WriteString(const NarrowString& text)
{
    int32_t n = Write(text.data(), static_cast<uint32_t>(text.size()));
    return n >= 0 && static_cast<size_t>(n) == text.size();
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
