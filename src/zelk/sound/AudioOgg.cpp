/*
 * Connects Tremor's file interface to an engine stream and presents the decoded sound in PCM
 * bytes. Create opens the decoder with four callbacks that read, seek and tell on the stream, and
 * accepts only mono or stereo. Tremor counts in samples per channel, so lengths and positions are
 * multiplied by the frame size on the way out and divided by it on the way in. The stream has to
 * outlive the decoder that calls back into it.
 */
#include "zelk/sound/AudioOgg.h"

#include <tremor/ivorbisfile.h>

#include <climits>
#include <cstdio>

namespace Zelk {

namespace {

// Counts failures before the first decoded byte of one read; the 65th gives up and returns 0.
const uint32_t MAX_ERRORS_PER_READ = 64;

// Follows the fread convention of returning items, not bytes. The product is capped, first against
// overflow and then to what the stream's signed result can express. Errors and end of stream both
// give 0.
size_t ReadCallback(void* ptr, size_t size, size_t count, void* datasource)
{
    SeekableStream* stream = static_cast<SeekableStream*>(datasource);
    if (size == 0 || count == 0) return 0;
    size_t bytes = count > SIZE_MAX / size ? SIZE_MAX : size * count;
    if (bytes > INT32_MAX) bytes = INT32_MAX;
    int32_t got = stream->Read(ptr, static_cast<uint32_t>(bytes));
    if (got <= 0) return 0;
    if (size != 1 && size != 2 && size != 4) std::puts("read_callback error.");
    // Whole items only, whatever the item size.
    return static_cast<size_t>(got) / size;
}

int SeekCallback(void* datasource, ogg_int64_t offset, int whence)
{
    SeekableStream* stream = static_cast<SeekableStream*>(datasource);
    // Stream offsets are 32-bit, so a larger one is refused instead of being cut down to a wrong
    // place.
    if (offset < INT32_MIN || offset > INT32_MAX) return -1;
    int32_t origin = whence == SEEK_SET ? SEEK_ORIGIN_SET : (whence == SEEK_CUR ? SEEK_ORIGIN_CUR : SEEK_ORIGIN_END);
    return stream->Seek(static_cast<int32_t>(offset), origin) ? 0 : -1;
}

// The stream belongs to the source, which releases it after clearing the decoder.
int CloseCallback(void*) { return 0; }

long TellCallback(void* datasource) { return static_cast<long>(static_cast<SeekableStream*>(datasource)->Tell()); }

// Negative decoder results become 0. Totals too large for 32 bits become the largest whole number
// of frames, which for stereo is 4294967292.
uint32_t ClampBytes(ogg_int64_t samples, uint32_t frameBytes)
{
    if (samples <= 0) return 0;
    ogg_int64_t bytes = samples * frameBytes;
    if (samples > (ogg_int64_t(1) << 40) || bytes > ogg_int64_t(UINT32_MAX)) return UINT32_MAX - (UINT32_MAX % frameBytes);
    return static_cast<uint32_t>(bytes);
}

} // namespace

AudioOgg::AudioOgg(SeekableStream* stream, OggVorbis_File* decoder) : m_stream(stream), m_decoder(decoder) {}

AudioOgg* AudioOgg::Create(SeekableStream* stream)
{
    if (!stream) return nullptr;
    // Holds a reference during opening, so that each early return releases a stream nobody else
    // owns. On success m_stream takes its own reference before this one goes.
    SmartPtr<SeekableStream> hold(stream);
    OggVorbis_File* decoder = new OggVorbis_File;
    ov_callbacks callbacks = {ReadCallback, SeekCallback, CloseCallback, TellCallback};
    if (ov_open_callbacks(stream, decoder, nullptr, 0, callbacks) != 0) {
        delete decoder;
        return nullptr;
    }
    vorbis_info* info = ov_info(decoder, -1);
    if (!info || (info->channels != 1 && info->channels != 2) || info->rate <= 0) {
        ov_clear(decoder);
        delete decoder;
        return nullptr;
    }
    AudioOgg* source = new AudioOgg(stream, decoder);
    source->m_format.channels = static_cast<uint32_t>(info->channels);
    source->m_format.rate = static_cast<uint32_t>(info->rate);
    return source;
}

AudioOgg::~AudioOgg()
{
    // Must come before the stream is released, because clearing the decoder still uses its data
    // source.
    ov_clear(m_decoder);
    delete m_decoder;
    m_stream = nullptr;
}

uint32_t AudioOgg::Read(void* buffer, uint32_t bytes)
{
    char* out = static_cast<char*>(buffer);
    uint32_t done = 0;
    uint32_t errors = 0;
    while (done < bytes) {
        uint32_t want = bytes - done;
        if (want > INT_MAX) want = INT_MAX;
        // One call may yield far less than asked for, so the loop goes on until the buffer is full
        // or the stream ends.
        long got = ov_read(m_decoder, out + done, static_cast<int>(want), nullptr);
        if (got == 0) break;
        if (got < 0) {
            // Damage ends the read early, but a read that has delivered
            // nothing yet goes on past it: 0 would tell the mixer the sound
            // had ended.
            if (done > 0 || ++errors > MAX_ERRORS_PER_READ) break;
            continue;
        }
        done += static_cast<uint32_t>(got);
    }
    return done;
}

void AudioOgg::Rewind() { ov_time_seek(m_decoder, 0); }

uint32_t AudioOgg::Length() { return ClampBytes(ov_pcm_total(m_decoder, -1), m_format.FrameBytes()); }

// Offsets are rounded down to a frame: in stereo, byte 10 means frame 2, which starts at byte 8.
void AudioOgg::Seek(uint32_t byteOffset)
{
    // Beyond the end the decoder refuses the seek; the end is the nearest place.
    if (ov_pcm_seek(m_decoder, byteOffset / m_format.FrameBytes()) != 0) {
        ogg_int64_t total = ov_pcm_total(m_decoder, -1);
        if (total >= 0) ov_pcm_seek(m_decoder, total);
    }
}

uint32_t AudioOgg::Position() { return ClampBytes(ov_pcm_tell(m_decoder), m_format.FrameBytes()); }

} // namespace Zelk
