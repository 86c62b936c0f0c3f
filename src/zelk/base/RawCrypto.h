#pragma once
// Blowfish (ECB) keyed with a text, for whole buffers whose size is a
// multiple of 8; other sizes are copied unchanged.
#include <cstdint>

#include "blowfish/Blowfish.h"
#include "zelk/base/RefCounter.h"

namespace Zelk {

class RawCrypto : public RefCounter {
public:
    // Unkeyed: the cipher runs with its initial tables.
    RawCrypto();
    // Keyed with the bytes of the text up to its terminator.
    explicit RawCrypto(const char* key);
    ~RawCrypto() override;

    void SetKey(const char* key);

    // Copy size bytes from source to destination (which may be the same
    // memory), then encipher or decipher the destination in place.
    void Encrypt(const void* source, uint32_t size, void* destination) const;
    void Decrypt(const void* source, uint32_t size, void* destination) const;

private:
    Blowfish m_blowfish;
};

} // namespace Zelk
