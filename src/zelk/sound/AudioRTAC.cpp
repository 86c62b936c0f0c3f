/*
 * Encodes 16-bit PCM into one-byte steps and decodes it again from memory. Each block opens with a
 * raw sample per channel, so it can be decoded without the blocks before it; Seek depends on this.
 * Read and Seek both go through Decode, which carries the coded offset, the codes left in the
 * block and the previous samples from call to call. Loading and encoding fill the same fields, and
 * m_loaded is set only once they are complete.
 */
#include "zelk/sound/AudioRTAC.h"

#include <cstring>

#include "zelk/system/ByteOrder.h"
#include "zelk/system/Memory.h"
#include "zelk/vfs/Vfs.h"

namespace Zelk {

namespace {

// Left shift for each of the four step classes, coarsest first. The distance between neighbouring
// steps is 1024, 256, 64 and 8.
const uint32_t CLASS_SHIFT[4] = {9, 7, 5, 2};

// A code holds its class in the top two bits, an even magnitude in bits 1 to 5 and the sign in bit
// 0, where 1 means up. Code 0x43 is class 1 with magnitude 2, so 2 << 7 gives +256; 0x42 gives
// -256, stored as 65280. Decoding is then a lookup and a 16-bit addition that wraps.
struct DeltaTable {
    uint16_t delta[256];
    DeltaTable()
    {
        for (uint32_t b = 0; b < 256; ++b) {
            uint32_t step = (b & 0x3Eu) << CLASS_SHIFT[b >> 6];
            delta[b] = static_cast<uint16_t>((b & 1) ? step : 0u - step);
        }
    }
};

const DeltaTable s_deltas;

// Bit length of a (0 for 0).
uint32_t BitLength(uint32_t a)
{
    uint32_t n = 0;
    while (a) {
        ++n;
        a >>= 1;
    }
    return n;
}

// Picks the class from the size of the difference, then drops the bits that do not fit. A
// difference of 1000 has 10 bits, so 6 leading zeros select class 2; 1000 >> 5 is 31, masked to
// 30, and the code is 0x9F, worth 960.
uint8_t EncodeSample(int16_t sample, uint16_t& predictor)
{
    int32_t d = int32_t(sample) - int32_t(int16_t(predictor));
    uint32_t a = static_cast<uint32_t>(d < 0 ? -d : d);
    uint32_t zeros = 16 - BitLength(a);
    uint32_t cls = zeros <= 3 ? 0 : (zeros <= 5 ? 1 : (zeros <= 7 ? 2 : 3));
    uint32_t shift = CLASS_SHIFT[cls];
    uint32_t m2 = (a >> shift) & 0x3Eu;
    uint8_t code = static_cast<uint8_t>((cls << 6) | m2 | (d >= 0 ? 1u : 0u));
    // Advances by the coded step, not to the true sample, so the encoder stays level with the
    // decoder. The 40 lost in the example becomes part of the next difference instead of building
    // up.
    predictor = static_cast<uint16_t>(predictor + s_deltas.delta[code]);
    return code;
}

} // namespace

// A partly filled block still needs its raw samples, so blocks round up. Stereo with 100 PCM bytes
// has 2 blocks: 50 + 2 * 2 = 54 coded bytes. The sum is done in 64 bits because adding 63 could
// overflow 32.
uint64_t AudioRTAC::CodedSize(uint32_t channels, uint32_t pcmLength)
{
    uint64_t blocks = (uint64_t(pcmLength) + BLOCK_PCM_BYTES - 1) / BLOCK_PCM_BYTES;
    return pcmLength / 2 + uint64_t(channels) * blocks;
}

uint16_t AudioRTAC::CodeDelta(uint8_t code) { return s_deltas.delta[code]; }

AudioRTAC::AudioRTAC()
    : m_data(nullptr), m_pcmLength(0), m_offset(0), m_position(0), m_codesLeft(0), m_previous{0, 0},
      m_loaded(false)
{
}

AudioRTAC::AudioRTAC(const NarrowString& name) : AudioRTAC()
{
    SmartPtr<File> file = Vfs::Open(name.c_str());
    if (file) m_loaded = LoadFromStream(file.Get());
}

AudioRTAC::~AudioRTAC() { ZelkFree(m_data); }

AudioRTAC* AudioRTAC::Create(const NarrowString& name)
{
    AudioRTAC* source = new AudioRTAC(name);
    if (source->IsLoaded()) return source;
    delete source;
    return nullptr;
}

AudioRTAC* AudioRTAC::CreateFromStream(SeekableStream* stream)
{
    if (!stream) return nullptr;
    SmartPtr<SeekableStream> hold(stream);
    AudioRTAC* source = new AudioRTAC;
    if (source->LoadFromStream(stream)) {
        source->m_loaded = true;
        return source;
    }
    delete source;
    return nullptr;
}

// Assigns the members only after the data has been read in full, so a failure leaves the object
// empty. The callers set m_loaded.
bool AudioRTAC::LoadFromStream(SeekableStream* stream)
{
    uint8_t header[HEADER_BYTES];
    if (!stream->ReadExact(header, HEADER_BYTES)) return false;
    uint32_t channels = ReadLe32(header + 4);
    uint32_t rate = ReadLe32(header + 8);
    uint32_t pcmLength = ReadLe32(header + 12);
    if (channels != 1 && channels != 2) return false;
    // Blocks hold whole frames; anything else would let the decoder run
    // past the coded data.
    if (pcmLength % (channels * 2) != 0) return false;
    uint64_t size = CodedSize(channels, pcmLength);
    // Checked before allocating, so a header announcing more than the stream holds costs no
    // memory.
    if (size > stream->Remaining()) return false;
    uint8_t* data = nullptr;
    if (size) {
        data = static_cast<uint8_t*>(ZelkMalloc(static_cast<size_t>(size)));
        if (!data || !stream->ReadExact(data, static_cast<uint32_t>(size))) {
            ZelkFree(data);
            return false;
        }
    }
    m_format.channels = channels;
    m_format.rate = rate;
    m_pcmLength = pcmLength;
    m_data = data;
    return true;
}

AudioRTAC::AudioRTAC(AudioSource* source) : AudioRTAC()
{
    if (!source) return;
    SmartPtr<AudioSource> hold(source);
    m_format = source->GetFormat();
    uint32_t channels = m_format.channels;
    if (channels != 1 && channels != 2) return;
    uint32_t frame = channels * 2;
    // A trailing partial frame is dropped. The allocation is made for this length, and may stay
    // partly unused if the source ends early.
    uint32_t announced = source->Length() / frame * frame;
    uint64_t size = CodedSize(channels, announced);
    if (size) {
        m_data = static_cast<uint8_t*>(ZelkMalloc(static_cast<size_t>(size)));
        if (!m_data) return;
    }
    uint32_t out = 0;
    uint32_t pcm = 0;
    while (pcm < announced) {
        int16_t block[BLOCK_SAMPLES];
        uint32_t want = announced - pcm < BLOCK_PCM_BYTES ? announced - pcm : uint32_t(BLOCK_PCM_BYTES);
        uint32_t got = 0;
        // The source may deliver in small pieces, but only the last block may be short, since the
        // decoder finds block starts by counting samples.
        while (got < want) {
            uint32_t n = source->Read(reinterpret_cast<uint8_t*>(block) + got, want - got);
            if (n == 0) break;
            got += n;
        }
        // A source that ends early ends the stream with its last whole frame.
        got = got / frame * frame;
        if (got == 0) break;
        uint32_t samples = got / 2;
        // Prediction starts afresh in each block from its raw samples, which are stored low byte
        // first.
        uint16_t predictor[2] = {0, 0};
        for (uint32_t c = 0; c < channels; ++c) {
            predictor[c] = static_cast<uint16_t>(block[c]);
            m_data[out++] = static_cast<uint8_t>(predictor[c] & 0xFF);
            m_data[out++] = static_cast<uint8_t>(predictor[c] >> 8);
        }
        for (uint32_t i = channels; i < samples; ++i) m_data[out++] = EncodeSample(block[i], predictor[i % channels]);
        pcm += got;
        if (got < want) break;
    }
    // Records what was delivered, not what was announced, so reads stop where the coded data does.
    m_pcmLength = pcm;
    m_loaded = true;
}

// Samples must be a multiple of the channel count: the raw samples of a block are written
// together, and the unsigned count would wrap below zero otherwise. The caller also keeps the
// request within the PCM length, as nothing here checks the end of the data.
void AudioRTAC::Decode(int16_t* out, uint32_t samples)
{
    const uint32_t channels = m_format.channels;
    const uint8_t* data = m_data;
    uint32_t offset = m_offset;
    while (samples > 0) {
        if (m_codesLeft == 0) {
            for (uint32_t c = 0; c < channels; ++c) {
                m_previous[c] = ReadLe16(data + offset);
                offset += 2;
                *out++ = static_cast<int16_t>(m_previous[c]);
            }
            m_codesLeft = BLOCK_SAMPLES - channels;
            samples -= channels;
            continue;
        }
        uint32_t j = samples < m_codesLeft ? samples : m_codesLeft;
        if (channels == 1) {
            uint16_t last = m_previous[0];
            for (uint32_t i = 0; i < j; ++i) {
                last = static_cast<uint16_t>(last + s_deltas.delta[data[offset++]]);
                *out++ = static_cast<int16_t>(last);
            }
            m_previous[0] = last;
        } else {
            // Interleaved stereo puts the previous sample of the same channel two places back, so
            // the two values swap roles with each code. Whole frames mean an even number of codes,
            // which leaves the left channel in twoBack again.
            uint16_t twoBack = m_previous[0];
            uint16_t oneBack = m_previous[1];
            for (uint32_t i = 0; i < j; ++i) {
                uint16_t sample = static_cast<uint16_t>(twoBack + s_deltas.delta[data[offset++]]);
                twoBack = oneBack;
                oneBack = sample;
                *out++ = static_cast<int16_t>(sample);
            }
            m_previous[0] = twoBack;
            m_previous[1] = oneBack;
        }
        m_codesLeft -= j;
        samples -= j;
    }
    m_offset = offset;
}

uint32_t AudioRTAC::Read(void* buffer, uint32_t bytes)
{
    if (m_position >= m_pcmLength) return 0;
    uint32_t left = m_pcmLength - m_position;
    uint32_t n = bytes < left ? bytes : left;
    // A request smaller than a frame returns 0 even before the end. In stereo, 10 bytes become 8.
    n -= n % FrameBytes();
    Decode(static_cast<int16_t*>(buffer), n / 2);
    m_position += n;
    return n;
}

void AudioRTAC::Rewind()
{
    m_offset = 0;
    m_position = 0;
    // With no codes left, Decode begins by loading raw samples, so m_previous needs no reset.
    m_codesLeft = 0;
}

// Jumps to the start of the block and decodes up to the target, since codes mean nothing without
// the samples before them. Stereo offset 200 lies in block 3: coded offset 34 * 3 = 102, PCM
// position 192, and the remaining 8 bytes are 4 samples to skip.
void AudioRTAC::Seek(uint32_t byteOffset)
{
    uint32_t p = byteOffset < m_pcmLength ? byteOffset : m_pcmLength;
    p -= p % FrameBytes();
    uint32_t block = p / BLOCK_PCM_BYTES;
    m_offset = (m_format.channels + BLOCK_SAMPLES) * block;
    m_codesLeft = 0;
    m_position = block * BLOCK_PCM_BYTES;
    uint32_t within = p - m_position;
    // Exactly on a block boundary nothing is decoded, which also keeps a seek to the end of whole
    // blocks from reading past the data. Otherwise at most 31 samples are skipped, so the array is
    // large enough.
    if (within) {
        int16_t skipped[BLOCK_SAMPLES];
        Decode(skipped, within / 2);
    }
    m_position = p;
}

} // namespace Zelk
