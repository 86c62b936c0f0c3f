/*
 * Converts text between UTF-32 and UTF-8 in one pass over the caller's buffers, keeping no state
 * between calls. The encoder picks one to four bytes from the size of the value; the decoder takes
 * the length from the lead byte. Both stop at a zero code point without counting it, but only the
 * encoder writes that zero.
 */
#include "zelk/system/Unicode.h"

namespace Zelk {

uint32_t Utf32ToUtf8(char* dst, const char32_t* src, uint32_t count)
{
    uint32_t out = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t c = static_cast<uint32_t>(src[i]);
        if (c < 0x80) {
            dst[out] = static_cast<char>(c);
            if (c == 0) return out;
            ++out;
            continue;
        }
        // Values beyond the 4-byte form are refused too: callers size their
        // buffers at four bytes per code point.
        if (c == 0xFFFE || c == 0xFFFF || (c >= 0xD800 && c <= 0xDFFF) || c > 0x1FFFFF)
            return UTF_INVALID;
        if (c <= 0x7FF) {
            dst[out++] = static_cast<char>(0xC0 | (c >> 6));
        } else if (c <= 0xFFFF) {
            // For example, 0x20AC becomes E2 82: the top four bits, then the middle six; the
            // shared last line adds AC.
            dst[out++] = static_cast<char>(0xE0 | (c >> 12));
            dst[out++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        } else {
            dst[out++] = static_cast<char>(0xF0 | (c >> 18));
            dst[out++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            dst[out++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        dst[out++] = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

uint32_t Utf8ToUtf32(char32_t* dst, const char* src, uint32_t count)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(src);
    uint32_t i = 0;
    uint32_t pos = 0;
    while (pos < count) {
        uint32_t b = s[pos++];
        uint32_t cp;
        if (b < 0x80) {
            cp = b;
        } else {
            // The leading one bits of the first byte give the sequence length, itself included:
            // 0xE2 has three.
            int ones = 0;
            while (ones < 8 && (b & (0x80u >> ones))) ++ones;
            // The bits below the length marker start the value, six more follow per byte: E2 82 AC
            // gives 2, then 130, then 0x20AC.
            cp = ones < 8 ? (b & ((0x80u >> ones) - 1)) : 0;
            // A sequence cut short by the end of the source ends the text.
            if (pos + static_cast<uint32_t>(ones - 1) > count) return i;
            for (int k = 1; k < ones; ++k) cp = cp * 64 + (s[pos++] & 63);
        }
        if (cp == 0) return i;
        dst[i++] = static_cast<char32_t>(cp);
    }
    return i;
}

} // namespace Zelk
