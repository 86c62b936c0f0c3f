#pragma once
// A decoded sound: delivers signed 16-bit interleaved PCM on demand. Byte
// offsets count PCM bytes of the decoded data (always whole samples).
#include <cstdint>

#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"
#include "zelk/base/WeakRefCounter.h"
#include "zelk/sound/AudioFormat.h"

namespace Zelk {

class AudioSource : public RefCounter, public WeakRefCounter {
public:
    AudioSource() : m_format{0, 0} {}
    ~AudioSource() override {}

    // Bytes actually delivered: fewer than asked only at the end of the
    // data, 0 once exhausted.
    virtual uint32_t Read(void* buffer, uint32_t bytes) = 0;
    // Back to the first byte.
    virtual void Rewind() = 0;
    // Total PCM bytes.
    virtual uint32_t Length() = 0;
    virtual void Seek(uint32_t byteOffset) = 0;
    virtual uint32_t Position() = 0;

    const AudioFormat& GetFormat() const { return m_format; }

    // File decoders, picked by the name's extension (defined with the
    // decoders). Results have reference count 0; null when nothing was made.
    static AudioSource* Load(const NarrowString& name, bool decodeWhole);
    static AudioSource* LoadCachedOgg(const NarrowString& name);

protected:
    // Set by the concrete class when it opens its data.
    AudioFormat m_format;
};

} // namespace Zelk
