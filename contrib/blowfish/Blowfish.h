#pragma once
// The Blowfish block cipher (64-bit blocks, 16 rounds) in ECB mode.
//
// Byte order: an 8-byte block is read as two 32-bit halves, each least
// significant byte first (bytes 0-3 the left half, 4-7 the right). That is
// the textbook cipher with the bytes of each half reversed on the way in and
// out; stored files depend on it.
#include <cstddef>
#include <cstdint>

class Blowfish {
public:
    // Both start from (and leave behind) the initial tables.
    Blowfish();
    ~Blowfish();

    // Back to the initial tables, forgetting any key.
    void Reset();

    // Resets, then runs the key schedule over the text's bytes up to its
    // terminator. An empty (or null) key leaves the initial tables in place.
    void SetKey(const char* key);
    // The same over raw key bytes, which may contain zeros. Bytes past the
    // 72nd have no effect.
    void SetKey(const uint8_t* key, size_t length);

    // ECB over the whole buffer, in place. Nothing happens unless size is a
    // positive multiple of 8.
    void EncryptBuffer(uint8_t* data, size_t size) const;
    void DecryptBuffer(uint8_t* data, size_t size) const;

    // One block as two words, the textbook way.
    void EncryptBlock(uint32_t& left, uint32_t& right) const;
    void DecryptBlock(uint32_t& left, uint32_t& right) const;

private:
    uint32_t Round(uint32_t x) const;

    uint32_t m_p[18];
    uint32_t m_s[4][256];
};
