#pragma once
// RIFF WAVE files with 16-bit PCM, streamed from the open file.
#include "zelk/base/IOStream.h"
#include "zelk/sound/AudioSource.h"

namespace Zelk {

class AudioWave : public AudioSource {
public:
    // Null when the file is missing, not PCM, or has no data chunk.
    static AudioWave* Create(const NarrowString& name);
    static AudioWave* CreateFromStream(SeekableStream* stream);

    // Reads return what the file really delivered: a truncated file ends early.
    uint32_t Read(void* buffer, uint32_t bytes) override;
    void Rewind() override;
    uint32_t Length() override { return m_dataSize; }
    void Seek(uint32_t byteOffset) override;
    uint32_t Position() override { return m_position; }

private:
    AudioWave(SeekableStream* stream, uint32_t channels, uint32_t rate, uint32_t dataSize, uint32_t dataStart);

    SmartPtr<SeekableStream> m_stream;
    uint32_t m_dataSize;
    uint32_t m_dataStart;
    uint32_t m_position;
};

} // namespace Zelk
