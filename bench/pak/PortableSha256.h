#pragma once
// A plain portable SHA-256 in C++, without the processor's hash
// instructions: the baseline the engine's library-backed Zelk::Sha256 is
// measured against. Only the benchmarks use it.
#include <array>
#include <cstddef>
#include <cstdint>

namespace BenchPak {

class PortableSha256 {
public:
    using Digest = std::array<uint8_t, 32>;

    PortableSha256();
    void Update(const void* bytes, size_t length);
    // The digest of everything added; the object starts again afterwards.
    Digest Finish();

private:
    void Reset();
    void Block(const uint8_t* block);

    uint32_t m_state[8];
    uint8_t m_buffer[64];
    size_t m_buffered = 0;
    uint64_t m_length = 0;
};

} // namespace BenchPak
