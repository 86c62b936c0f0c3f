#pragma once
// A pull stream of PCM bytes; the audio device reads the mix through it.
#include <cstdint>

#include "zelk/base/RefCounter.h"
#include "zelk/base/WeakRefCounter.h"

namespace Zelk {

class AudioStream : public RefCounter, public WeakRefCounter {
public:
    ~AudioStream() override {}
    // Fills the buffer with up to bytes of signed 16-bit interleaved samples
    // and returns how many were written.
    virtual uint32_t Read(void* buffer, uint32_t bytes) = 0;
};

} // namespace Zelk
