#pragma once
// SHA-256 of a byte stream. Used where a file's identity or integrity must
// hold against a deliberate change (downloaded data, saves, the resource
// pack), which a CRC cannot promise: four chosen bytes match any CRC-32.
// The hashing is the system's crypto library's, which uses the processor's
// hash instructions where it has them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The crypto library's digest context; only Sha256.cpp sees inside it.
struct evp_md_ctx_st;

namespace Zelk {

class Sha256 {
public:
    static constexpr size_t DIGEST_SIZE = 32;
    using Digest = std::array<uint8_t, DIGEST_SIZE>;

    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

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
    evp_md_ctx_st* m_context;
};

} // namespace Zelk
