#pragma once
// A whole sound decoded into memory once; reads are copies.
#include "zelk/sound/AudioSource.h"

namespace Zelk {

class AudioBuffer : public AudioSource {
public:
    // Decodes up to the source's announced length (a source handed over
    // with reference count 0 is destroyed afterwards). The buffer keeps what
    // the source really delivered. Null only when source is null or memory
    // runs out.
    static AudioBuffer* Create(AudioSource* source);
    ~AudioBuffer() override;
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;

    uint32_t Read(void* buffer, uint32_t bytes) override;
    void Rewind() override { m_position = 0; }
    uint32_t Length() override { return m_length; }
    void Seek(uint32_t byteOffset) override { m_position = byteOffset; }
    uint32_t Position() override { return m_position; }

    const uint8_t* GetData() const { return m_data; }

private:
    AudioBuffer() : m_data(nullptr), m_length(0), m_position(0) {}

    uint8_t* m_data;
    uint32_t m_length;
    uint32_t m_position;
};

} // namespace Zelk
