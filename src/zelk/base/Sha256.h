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

    // Whether the crypto library offers SHA-256 (a library configured
    // without it does not); every hash fails without it.
    static bool Available();

    // Throws nothing: a hash the library cannot start (no SHA-256, no
    // memory) is made failed, and its Finish says so.
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    // Adds bytes to the message; may be called any number of times.
    void Update(const void* bytes, size_t length);
    // The digest of everything added into out; false, out all zero, when
    // the hash failed. The object starts again afterwards; a failed one
    // stays failed.
    bool Finish(Digest& out);

    // The digest of bytes; false, out all zero, when it cannot be made.
    static bool Of(const void* bytes, size_t length, Digest& out);
    // The same for callers behind the program's start-up check of
    // Available: all zero when it cannot be made.
    static Digest Of(const void* bytes, size_t length);
    // Lower-case hexadecimal, 64 characters.
    static std::string Hex(const Digest& digest);
    // Reads 64 hexadecimal characters (either case); false on anything else.
    static bool ParseHex(const std::string& text, Digest& out);

private:
    evp_md_ctx_st* m_context;
};

} // namespace Zelk
