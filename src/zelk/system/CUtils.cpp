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

    // Integer and fraction digits accumulate in 64 bits so that long digit
    // runs do not wrap; past 19 digits further integer digits only scale.
    uint64_t whole = 0;
    double result = 0.0;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
        if (digits < 19) {
            whole = whole * 10 + static_cast<uint64_t>(*p - '0');
        } else {
            result = result * 10.0 + static_cast<double>(*p - '0');
        }
        ++digits;
        ++p;
    }
    if (digits <= 19) {
        result = static_cast<double>(whole);
    } else {
        double scale = 1.0;
        for (int k = 19; k < digits; ++k) scale *= 10.0;
        result = static_cast<double>(whole) * scale + result;
    }

    if (*p == '.') {
        ++p;
        const double tenth = static_cast<double>(0.1f);
        double scale = 1.0;
        uint64_t fraction = 0;
        int fractionDigits = 0;
        while (*p >= '0' && *p <= '9') {
            // Digits past the 19th are below any double's precision.
            if (fractionDigits < 19) {
                fraction = fraction * 10 + static_cast<uint64_t>(*p - '0');
                scale *= tenth;
                ++fractionDigits;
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
