#include "zelk/system/CUtils.h"

#include <cstdint>

namespace Zelk {

namespace {
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

double StrToFloat(const char* text, const char** end)
{
    const char* p = text;
    while (IsSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';

    // Digits accumulate in 64 bits, so long digit runs do not wrap. An integer
    // part too long for 64 bits continues in double precision.
    const uint64_t LIMIT = (UINT64_MAX - 9) / 10;
    uint64_t whole = 0;
    double wide = 0.0;
    bool isWide = false;
    while (*p >= '0' && *p <= '9') {
        unsigned digit = static_cast<unsigned>(*p++ - '0');
        if (!isWide && whole <= LIMIT) {
            whole = whole * 10 + digit;
        } else {
            if (!isWide) wide = static_cast<double>(whole);
            isWide = true;
            wide = wide * 10.0 + digit;
        }
    }
    double result = isWide ? wide : static_cast<double>(whole);

    if (*p == '.') {
        ++p;
        // Each fraction digit scales by 0.1 rounded to single precision; the
        // parsed values keep that rounding.
        const double tenth = static_cast<double>(0.1f);
        double scale = 1.0;
        uint64_t fraction = 0;
        while (*p >= '0' && *p <= '9') {
            // Digits beyond 64 bits of fraction are below double precision.
            if (fraction <= LIMIT) {
                fraction = fraction * 10 + static_cast<unsigned>(*p - '0');
                scale *= tenth;
            }
            ++p;
        }
        result += static_cast<double>(fraction) * scale;
    }
    if (end) *end = p;
    return negative ? -result : result;
}

unsigned int HexToByte(const char* twoChars)
{
    auto value = [](char c) -> unsigned int {
        if (c >= '0' && c <= '9') return static_cast<unsigned int>(c - '0');
        if (c >= 'A' && c <= 'F') return static_cast<unsigned int>(c - 'A' + 10);
        return 0;
    };
    return 16 * value(twoChars[0]) + value(twoChars[1]);
}

} // namespace Zelk
