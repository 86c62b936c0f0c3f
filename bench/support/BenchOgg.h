#pragma once
// Ogg Vorbis input for the sound benchmarks: a sine-like test signal encoded
// by the reference encoder (tools' oggwrite), made once per shape and kept.
#include <cstdint>
#include <vector>

namespace BenchOgg {

// The encoded bytes of frames frames at rate Hz with 1 or 2 channels; the
// benchmark aborts when the encoder cannot run.
const std::vector<uint8_t>& Bytes(uint32_t channels, uint32_t rate, uint32_t frames);

} // namespace BenchOgg
