/*
 * Enciphers or deciphers by copying the source into the destination and running the keyed Blowfish
 * member over that copy.
 */
#include "zelk/base/RawCrypto.h"

#include <cstring>

namespace Zelk {

RawCrypto::RawCrypto()
{
}

RawCrypto::RawCrypto(const char* key)
{
    m_blowfish.SetKey(key);
}

RawCrypto::~RawCrypto()
{
}

void RawCrypto::SetKey(const char* key)
{
    m_blowfish.SetKey(key);
}

void RawCrypto::Encrypt(const void* source, uint32_t size, void* destination) const
{
    if (size == 0 || !source || !destination) return;
    // memmove allows the buffers to overlap, so a caller may pass the same pointer for both.
    std::memmove(destination, source, size);
    m_blowfish.EncryptBuffer(static_cast<uint8_t*>(destination), size);
}

void RawCrypto::Decrypt(const void* source, uint32_t size, void* destination) const
{
    if (size == 0 || !source || !destination) return;
    std::memmove(destination, source, size);
    m_blowfish.DecryptBuffer(static_cast<uint8_t*>(destination), size);
}

} // namespace Zelk
