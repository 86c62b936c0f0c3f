/*
 * Converts between UTF-32 and UTF-8 and compares the results with tables. The encoder cases sit on
 * the edges between sequence lengths and on values it refuses, the decoder cases include malformed
 * input that it accepts by fixed rules, and a last test sends a wide sample of code points through
 * both. Guard values in the buffers show where writing stopped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "zelk/system/Unicode.h"

using Zelk::UTF_INVALID;
using Zelk::Utf32ToUtf8;
using Zelk::Utf8ToUtf32;

namespace {

// Makes bytes readable in failure messages: 0xC3 0xA9 becomes "C3 A9".
std::string Hex(const std::string& bytes)
{
    static const char DIGITS[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty()) out += ' ';
        out += DIGITS[b >> 4];
        out += DIGITS[b & 15];
    }
    return out;
}

} // namespace

TEST(Unicode, EncodesUtf32)
{
    struct Case {
        std::u32string in;
        std::string out; // ignored when invalid
        bool invalid;
    };
    const Case cases[] = {
        {U"A", "\x41", false},
        {U"\u00E9", "\xC3\xA9", false},
        {{0x7FF}, "\xDF\xBF", false},
        {{0x800}, "\xE0\xA0\x80", false},
        {U"\u20AC", "\xE2\x82\xAC", false},
        {{0xFFFD}, "\xEF\xBF\xBD", false},
        {{0x10000}, "\xF0\x90\x80\x80", false},
        {{0x1F600}, "\xF0\x9F\x98\x80", false},
        {{0x1FFFFF}, "\xF7\xBF\xBF\xBF", false},
        {{'a', 0xE9, 'b'}, "a\xC3\xA9" "b", false},
        {{0xD800}, "", true},
        {{0xDFFF}, "", true},
        {{0xFFFE}, "", true},
        {{0xFFFF}, "", true},
        {{0x200000}, "", true},
        {{0x80000000}, "", true},
        {{'o', 'k', 0xDC00}, "", true},
    };
    for (const Case& c : cases) {
        // Four bytes per code point is the longest encoding; the extra byte stays 0x55 unless
        // something is written past the result.
        std::vector<char> buffer(c.in.size() * 4 + 1, '\x55');
        uint32_t n = Utf32ToUtf8(buffer.data(), c.in.data(), static_cast<uint32_t>(c.in.size()));
        if (c.invalid) {
            // One bad code point fails the whole call, even after good ones as in 'o', 'k',
            // 0xDC00; it stands last so that this message can print it.
            EXPECT_EQ(n, UTF_INVALID) << "code point " << std::hex << static_cast<uint32_t>(c.in.back());
        } else {
            ASSERT_NE(n, UTF_INVALID);
            EXPECT_EQ(Hex(std::string(buffer.data(), n)), Hex(c.out));
            // Running out of count writes no terminator.
            EXPECT_EQ(buffer[n], '\x55');
        }
    }
}

TEST(Unicode, EncodingStopsAtZeroAndWritesIt)
{
    const char32_t in[] = {'a', 0, 'b'};
    char buffer[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    // The terminator is written but not counted, and 'b' behind it is never reached.
    EXPECT_EQ(Utf32ToUtf8(buffer, in, 3), 1u);
    EXPECT_EQ(buffer[0], 'a');
    EXPECT_EQ(buffer[1], '\0');
    EXPECT_EQ(buffer[2], 'x');
    EXPECT_EQ(Utf32ToUtf8(buffer, in, 0), 0u);
}

TEST(Unicode, DecodesUtf8IncludingMalformedInput)
{
    struct Case {
        std::string in;
        std::u32string out;
    };
    // Payload bits are joined without checks: C3 41 gives (3 << 6) | (0x41 & 0x3F) = 0xC1, and a
    // lone A9 gives 0xA9 & 0x3F = 0x29.
    const Case cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC!", {0x20AC, '!'}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"", {}},
        // A lone continuation byte yields its low six bits.
        {"\xA9z", {0x29, 'z'}},
        // Continuation bytes are not checked for their prefix.
        {"\xC3\x41", {0xC1}},
        // A sequence cut short by the end of the source ends the text.
        {"A\xE2\x82", {'A'}},
        {"A\xF0", {'A'}},
        {"\xFF", {}},
        // A zero byte, or a sequence that decodes to 0, ends the text.
        {std::string("a\0b", 3), {'a'}},
        {"a\xC0\x80" "b", {'a'}},
    };
    for (const Case& c : cases) {
        // An exactly sized heap copy lets the address sanitizer catch any
        // read past the source.
        std::unique_ptr<char[]> source(new char[c.in.size() + 1]);
        std::copy(c.in.begin(), c.in.end(), source.get());
        // A code point takes at least one byte, so the byte count plus one is room enough, a
        // terminator included.
        std::vector<char32_t> out(c.in.size() + 1, 0x55);
        uint32_t n = Utf8ToUtf32(out.data(), source.get(), static_cast<uint32_t>(c.in.size()));
        EXPECT_EQ(std::u32string(out.data(), n), c.out) << "input " << Hex(c.in);
    }
    // A zero count touches nothing.
    EXPECT_EQ(Utf8ToUtf32(nullptr, nullptr, 0), 0u);
}

TEST(Unicode, RoundTripsEveryScalarValueClass)
{
    std::u32string all;
    // The step of 257 changes the low byte each time and still reaches all four sequence lengths
    // in about 4300 values; what the encoder refuses is left out.
    for (char32_t c = 1; c < 0x110000; c += 0x101) {
        if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) continue;
        all.push_back(c);
    }
    std::vector<char> bytes(all.size() * 4);
    uint32_t n = Utf32ToUtf8(bytes.data(), all.data(), static_cast<uint32_t>(all.size()));
    ASSERT_NE(n, UTF_INVALID);
    std::vector<char32_t> back(n);
    uint32_t m = Utf8ToUtf32(back.data(), bytes.data(), n);
    EXPECT_EQ(std::u32string(back.data(), m), all);
}
