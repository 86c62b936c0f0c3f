#pragma once
// Lets several channels play one shared decoded source, each from its own
// position. All reading happens on the audio thread.
#include "zelk/sound/AudioSource.h"

namespace Zelk {

class AudioPosition : public AudioSource {
public:
    explicit AudioPosition(SmartPtr<AudioSource> shared);

    uint32_t Read(void* buffer, uint32_t bytes) override;
    void Rewind() override { m_position = 0; }
    uint32_t Length() override;
    void Seek(uint32_t byteOffset) override { m_position = byteOffset; }
    uint32_t Position() override { return m_position; }

private:
    SmartPtr<AudioSource> m_shared;
    uint32_t m_position;
};

} // namespace Zelk
