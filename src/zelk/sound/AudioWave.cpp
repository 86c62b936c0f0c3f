#include "zelk/sound/AudioWave.h"

#include <climits>

#include "zelk/system/ByteOrder.h"
#include "zelk/vfs/Vfs.h"

namespace Zelk {

namespace {

const uint32_t HEADER_BYTES = 36;
const uint32_t FIRST_CHUNK_SIZE_AT = 16;
const uint32_t FIRST_CHUNK_CONTENT_AT = 20;

bool IsDataId(const uint8_t* id)
{
    static const char DATA[4] = {'D', 'A', 'T', 'A'};
    for (int i = 0; i < 4; ++i) {
        int c = id[i];
        if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
        if (c != DATA[i]) return false;
    }
    return true;
}

} // namespace

AudioWave::AudioWave(SeekableStream* stream, uint32_t channels, uint32_t rate, uint32_t dataSize,
                     uint32_t dataStart)
    : m_stream(stream), m_dataSize(dataSize), m_dataStart(dataStart), m_position(0)
{
    m_format.channels = channels;
    m_format.rate = rate;
}

AudioWave* AudioWave::Create(const NarrowString& name)
{
    SmartPtr<File> file = Vfs::Open(name.c_str());
    if (!file) return nullptr;
    return CreateFromStream(file.Get());
}

AudioWave* AudioWave::CreateFromStream(SeekableStream* stream)
{
    if (!stream) return nullptr;
    // Holds a stream handed over with count 0 until a source takes it.
    SmartPtr<SeekableStream> hold(stream);
    uint8_t header[HEADER_BYTES];
    if (!stream->Seek(0, SEEK_ORIGIN_SET) || !stream->ReadExact(header, HEADER_BYTES)) return nullptr;
    if (ReadLe16(header + 20) != 1) return nullptr;
    uint32_t channels = ReadLe16(header + 22);
    uint32_t rate = ReadLe32(header + 24);
    // The mixer only knows mono and stereo.
    if (channels != 1 && channels != 2) return nullptr;

    uint64_t next = uint64_t(FIRST_CHUNK_CONTENT_AT) + ReadLe32(header + FIRST_CHUNK_SIZE_AT);
    if (next > INT32_MAX || !stream->Seek(static_cast<int32_t>(next), SEEK_ORIGIN_SET)) return nullptr;
    bool oddBefore = (next & 1) != 0;
    for (;;) {
        uint8_t chunk[8];
        if (!stream->ReadExact(chunk, 8)) return nullptr;
        // A chunk of odd size may be followed by the pad byte RIFF writers
        // add; no chunk id starts with a zero byte, so it is skipped there.
        if (oddBefore && chunk[0] == 0) {
            if (!stream->Seek(-7, SEEK_ORIGIN_CUR) || !stream->ReadExact(chunk, 8)) return nullptr;
        }
        uint32_t size = ReadLe32(chunk + 4);
        if (IsDataId(chunk)) {
            uint32_t start = stream->Tell();
            // Only what the file really holds is announced.
            uint32_t available = stream->Remaining();
            if (size > available) size = available;
            if (size == 0) return nullptr;
            return new AudioWave(stream, channels, rate, size, start);
        }
        if (size > INT32_MAX || !stream->Seek(static_cast<int32_t>(size), SEEK_ORIGIN_CUR)) return nullptr;
        if (stream->Tell() > stream->Length()) return nullptr;
        oddBefore = (size & 1) != 0;
    }
}

uint32_t AudioWave::Read(void* buffer, uint32_t bytes)
{
    uint32_t left = m_position < m_dataSize ? m_dataSize - m_position : 0;
    uint32_t n = bytes < left ? bytes : left;
    if (n == 0) return 0;
    int32_t got = m_stream->Read(buffer, n);
    if (got <= 0) return 0;
    m_position += static_cast<uint32_t>(got);
    return static_cast<uint32_t>(got);
}

void AudioWave::Rewind() { Seek(0); }

void AudioWave::Seek(uint32_t byteOffset)
{
    // Past the end the source simply has nothing more to give.
    if (byteOffset > m_dataSize) byteOffset = m_dataSize;
    // When the stream cannot get there, the sound ends rather than playing
    // from the wrong place.
    uint64_t target = uint64_t(m_dataStart) + byteOffset;
    if (target <= INT32_MAX && m_stream->Seek(static_cast<int32_t>(target), SEEK_ORIGIN_SET)) {
        m_position = byteOffset;
    } else {
        m_position = m_dataSize;
    }
}

} // namespace Zelk
