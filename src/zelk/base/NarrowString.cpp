/*
 * Appends numbers to UTF-8 strings as text and converts whole strings between UTF-8 and UTF-32.
 * Both conversions decode into a temporary buffer of worst-case size, then assign just the length
 * the converter reports.
 */
#include "zelk/base/NarrowString.h"

#include <cstdio>
#include <vector>

#include "zelk/system/Unicode.h"

namespace Zelk {

namespace {

// Formats with the C library into a buffer sized by a first measuring pass,
// so the whole text is appended however long it is.
template <class V>
void AppendFormatted(NarrowString& s, const char* format, V value)
{
    // Text of up to 63 characters fits beside the terminator; at 64 the heap path formats again. A
    // formatting error appends nothing.
    char small[64];
    int n = std::snprintf(small, sizeof(small), format, value);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof(small)) {
        s.append(small, static_cast<size_t>(n));
        return;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::snprintf(big.data(), big.size(), format, value);
    s.append(big.data(), static_cast<size_t>(n));
}

} // namespace

NarrowString::NarrowString(const WideString& wide)
{
    if (wide.empty()) return;
    // A code point takes at most four UTF-8 bytes, so 3 code points get 12.
    std::vector<char> buffer(wide.size() * 4);
    uint32_t n = Utf32ToUtf8(buffer.data(), wide.data(), static_cast<uint32_t>(wide.size()));
    if (n == UTF_INVALID) return;
    assign(buffer.data(), n);
}

NarrowString& NarrowString::operator<<(int value) { AppendFormatted(*this, "%i", value); return *this; }
NarrowString& NarrowString::operator<<(unsigned int value) { AppendFormatted(*this, "%u", value); return *this; }
NarrowString& NarrowString::operator<<(unsigned long value) { AppendFormatted(*this, "%lu", value); return *this; }
NarrowString& NarrowString::operator<<(float value)
{
    // Six decimals are always written: 0.5 becomes "0.500000".
    AppendFormatted(*this, "%f", static_cast<double>(value));
    return *this;
}
NarrowString& NarrowString::operator<<(char value) { push_back(value); return *this; }

WideString::WideString(const NarrowString& narrow)
{
    if (narrow.empty()) return;
    // Each code point uses at least one byte, so the byte count is enough room.
    std::vector<char32_t> buffer(narrow.size());
    uint32_t n = Utf8ToUtf32(buffer.data(), narrow.data(), static_cast<uint32_t>(narrow.size()));
    assign(buffer.data(), n);
}

} // namespace Zelk
