#pragma once
// In-place processing of signed 16-bit sample buffers, run on a channel's
// converted samples or on the whole mix. Processing runs on the audio thread
// under the lock of the list that holds the effect.
#include <cstdint>

#include "zelk/base/RefCounter.h"

namespace Zelk {

class AudioEffect : public RefCounter {
public:
    ~AudioEffect() override {}

    // Processes the dataBytes valid bytes at the start of the buffer
    // (requestedBytes is what the caller asked its source for) and returns
    // the number of valid bytes afterwards.
    virtual uint32_t Process(void* buffer, uint32_t requestedBytes, uint32_t dataBytes) = 0;
    // True makes the owner drop the effect right after this processing.
    virtual bool IsFinished() { return false; }
    // The input bytes the effect needs to produce outputBytes.
    virtual uint32_t GetInputSize(uint32_t outputBytes) { return outputBytes; }
};

} // namespace Zelk
