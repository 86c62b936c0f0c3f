#pragma once
// SHA-256 of a byte stream. Used where a file's identity or integrity must
// hold against a deliberate change (downloaded data, saves, the resource
// pack), which a CRC cannot promise: four chosen bytes match any CRC-32.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Zelk {

class Sha256 {
public:
    static constexpr size_t DIGEST_SIZE = 32;
    using Digest = std::array<uint8_t, DIGEST_SIZE>;

    Sha256();

    // Adds bytes to the message; may be called any number of times.
    void Update(const void* bytes, size_t length);
    // The digest of everything added; the object starts again afterwards.
    Digest Finish();

    static Digest Of(const void* bytes, size_t length);
    // Lower-case hexadecimal, 64 characters.
    static std::string Hex(const Digest& digest);
    // Reads 64 hexadecimal characters (either case); false on anything else.
    static bool ParseHex(const std::string& text, Digest& out);

private:
    void Reset();
    void Block(const uint8_t* block);

    uint32_t m_state[8];
    uint8_t m_buffer[64];
    size_t m_buffered = 0;
    uint64_t m_length = 0;
};

} // namespace Zelk
