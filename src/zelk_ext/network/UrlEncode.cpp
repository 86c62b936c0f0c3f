/*
 * Encodes in one pass over the bytes, using explicit ASCII ranges so that the locale has no
 * influence.
 */
#include "zelk_ext/network/UrlEncode.h"

namespace ZelkExt {

std::string UrlEncode(const std::string& text)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Where char is signed, byte 0xE9 would be negative and its shift would index outside HEX.
        unsigned char c = static_cast<unsigned char>(ch);
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            // High half first: 0xE9 gives 14 and 9, hence "%E9".
            out.push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 15]);
        }
    }
    return out;
}

} // namespace ZelkExt
