/*
 * Transforms data in place, eight bytes at a time, with tables derived from a key. SetKey starts
 * from the constant tables and replaces their entries with the cipher's own output; the buffer
 * methods then load each block as two words, pass it through the block methods and store it back.
 * The P and S tables are the only state and are just read while data is processed, so the key must
 * be set first.
 */
#include "blowfish/Blowfish.h"

#include <cstring>

#include "blowfish/BlowfishTables.h"

namespace {

const size_t ROUNDS = 16;
const size_t BLOCK = 8;

uint32_t LoadLittle(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void StoreLittle(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

} // namespace

Blowfish::Blowfish()
{
    Reset();
}

Blowfish::~Blowfish()
{
    // Leave no key-dependent tables behind in freed memory.
    Reset();
}

void Blowfish::Reset()
{
    std::memcpy(m_p, BLOWFISH_INITIAL_P, sizeof(m_p));
    std::memcpy(m_s, BLOWFISH_INITIAL_S, sizeof(m_s));
}

void Blowfish::SetKey(const char* key)
{
    SetKey(reinterpret_cast<const uint8_t*>(key), key ? std::strlen(key) : 0);
}

void Blowfish::SetKey(const uint8_t* key, size_t length)
{
    Reset();
    if (!key || length == 0) return;

    // The key repeats until it fills 18 words, first byte highest: the key abc gives abca, bcab,
    // cabc and so on.
    size_t j = 0;
    for (size_t i = 0; i < 18; ++i) {
        uint32_t word = 0;
        for (int k = 0; k < 4; ++k) {
            word = (word << 8) | key[j];
            j = (j + 1) % length;
        }
        m_p[i] ^= word;
    }

    // Each pass encrypts with the entries replaced so far, and left and right carry over from one
    // pass to the next, so the order of these loops decides the resulting tables.
    uint32_t left = 0;
    uint32_t right = 0;
    for (size_t i = 0; i < 18; i += 2) {
        EncryptBlock(left, right);
        m_p[i] = left;
        m_p[i + 1] = right;
    }
    for (size_t box = 0; box < 4; ++box) {
        for (size_t i = 0; i < 256; i += 2) {
            EncryptBlock(left, right);
            m_s[box][i] = left;
            m_s[box][i + 1] = right;
        }
    }
}

// The additions wrap modulo 2^32, as the cipher requires.
uint32_t Blowfish::Round(uint32_t x) const
{
    uint32_t h = m_s[0][x >> 24] + m_s[1][(x >> 16) & 0xFF];
    return (h ^ m_s[2][(x >> 8) & 0xFF]) + m_s[3][x & 0xFF];
}

void Blowfish::EncryptBlock(uint32_t& left, uint32_t& right) const
{
    uint32_t l = left;
    uint32_t r = right;
    for (size_t i = 0; i < ROUNDS; i += 2) {
        l ^= m_p[i];
        r ^= Round(l);
        r ^= m_p[i + 1];
        l ^= Round(r);
    }
    l ^= m_p[ROUNDS];
    r ^= m_p[ROUNDS + 1];
    // The halves leave crossed over, which lets DecryptBlock undo this with the same steps and the
    // P entries taken from 17 down to 0.
    left = r;
    right = l;
}

void Blowfish::DecryptBlock(uint32_t& left, uint32_t& right) const
{
    uint32_t l = left;
    uint32_t r = right;
    for (size_t i = ROUNDS + 1; i > 1; i -= 2) {
        l ^= m_p[i];
        r ^= Round(l);
        r ^= m_p[i - 1];
        l ^= Round(r);
    }
    l ^= m_p[1];
    r ^= m_p[0];
    left = r;
    right = l;
}

void Blowfish::EncryptBuffer(uint8_t* data, size_t size) const
{
    if (!data || size == 0 || size % BLOCK != 0) return;
    for (size_t at = 0; at < size; at += BLOCK) {
        uint32_t left = LoadLittle(data + at);
        uint32_t right = LoadLittle(data + at + 4);
        EncryptBlock(left, right);
        StoreLittle(data + at, left);
        StoreLittle(data + at + 4, right);
    }
}

void Blowfish::DecryptBuffer(uint8_t* data, size_t size) const
{
    if (!data || size == 0 || size % BLOCK != 0) return;
    for (size_t at = 0; at < size; at += BLOCK) {
        uint32_t left = LoadLittle(data + at);
        uint32_t right = LoadLittle(data + at + 4);
        DecryptBlock(left, right);
        StoreLittle(data + at, left);
        StoreLittle(data + at + 4, right);
    }
}
