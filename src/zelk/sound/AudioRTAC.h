#pragma once
// The engine's compact sound format: 16-bit PCM in blocks of 64 bytes, each
// a raw first sample per channel followed by one delta code per further
// sample. The whole coded stream stays in memory and decodes on demand with
// random access by block.
//
// File: tag (4 bytes, ignored), channels (u32, 1 or 2), rate (u32), PCM
// length (u32, whole frames), then CodedSize(channels, PCM length) bytes.
#include "zelk/base/IOStream.h"
#include "zelk/sound/AudioSource.h"

namespace Zelk {

class AudioRTAC : public AudioSource {
public:
    enum {
        HEADER_BYTES = 16,
        BLOCK_PCM_BYTES = 64,
        BLOCK_SAMPLES = 32
    };

    // Reads the file; IsLoaded() tells whether it held a valid stream.
    explicit AudioRTAC(const NarrowString& name);
    // Encodes a mono or stereo source in memory (a source handed over with
    // reference count 0 is destroyed afterwards). The length is what the
    // source really delivers, in whole frames.
    explicit AudioRTAC(AudioSource* source);
    ~AudioRTAC() override;
    AudioRTAC(const AudioRTAC&) = delete;
    AudioRTAC& operator=(const AudioRTAC&) = delete;

    // Null when the file is missing, truncated or not a valid stream.
    static AudioRTAC* Create(const NarrowString& name);
    static AudioRTAC* CreateFromStream(SeekableStream* stream);

    bool IsLoaded() const { return m_loaded; }

    // Whole frames only: odd byte counts and offsets are rounded down.
    uint32_t Read(void* buffer, uint32_t bytes) override;
    void Rewind() override;
    uint32_t Length() override { return m_pcmLength; }
    void Seek(uint32_t byteOffset) override;
    uint32_t Position() override { return m_position; }

    const uint8_t* GetCodedData() const { return m_data; }
    uint32_t GetCodedSize() const { return CodedSize(m_format.channels, m_pcmLength); }

    // Coded bytes for a PCM length: one byte per sample plus one extra byte
    // per channel and block for the raw start samples.
    static uint64_t CodedSize(uint32_t channels, uint32_t pcmLength);
    // The signed step code byte b stands for, as a 16-bit two's complement value.
    static uint16_t CodeDelta(uint8_t code);

private:
    AudioRTAC();
    bool LoadFromStream(SeekableStream* stream);
    void Decode(int16_t* out, uint32_t samples);
    uint32_t FrameBytes() const { return m_format.channels * 2u; }

    uint8_t* m_data;
    uint32_t m_pcmLength;
    uint32_t m_offset;
    uint32_t m_position;
    uint32_t m_codesLeft;
    // Mono: [0] is the last sample. Stereo: [0] two back, [1] one back.
    uint16_t m_previous[2];
    bool m_loaded;
};

} // namespace Zelk
