#pragma once
// Ogg Vorbis decoded on demand by Tremor, reading through an engine stream.
#include "zelk/base/IOStream.h"
#include "zelk/sound/AudioSource.h"

struct OggVorbis_File;

namespace Zelk {

class AudioOgg : public AudioSource {
public:
    // Null when the stream is null or not mono or stereo Ogg Vorbis. A
    // stream handed over with reference count 0 is released on failure.
    static AudioOgg* Create(SeekableStream* stream);
    ~AudioOgg() override;
    AudioOgg(const AudioOgg&) = delete;
    AudioOgg& operator=(const AudioOgg&) = delete;

    // Decodes until the buffer is full, the stream ends or the decoder
    // reports damage; the next read continues after the damage.
    uint32_t Read(void* buffer, uint32_t bytes) override;
    void Rewind() override;
    // Total PCM bytes of all links (capped at what 32 bits hold).
    uint32_t Length() override;
    void Seek(uint32_t byteOffset) override;
    uint32_t Position() override;

private:
    AudioOgg(SeekableStream* stream, OggVorbis_File* decoder);

    SmartPtr<SeekableStream> m_stream;
    OggVorbis_File* m_decoder;
};

} // namespace Zelk
