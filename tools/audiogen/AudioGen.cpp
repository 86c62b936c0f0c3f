/*
 * Builds sound files in memory: RIFF waves, XM modules and RTAC streams, along with sine and ramp
 * samples to fill them. The writers append little-endian fields to a byte vector, so the order of
 * the calls is the file layout. WriteXm leaves pattern cells to WritePatternData and instruments
 * to WriteInstrument, while WriteRtac passes its samples through VectorSource to the Zelk encoder.
 * Sizes that precede their content are computed ahead, taken from a separate buffer, or patched in
 * afterwards.
 */
#include "AudioGen.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "zelk/sound/AudioRTAC.h"

namespace AudioGen {

namespace {

// Keeps only the low 16 bits: 0x12345 is stored as 45 23.
void Put16(Bytes& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Writes exactly size bytes: short text is padded with zeros, long text is cut, and text that
// fills the field gets no terminator.
void PutText(Bytes& out, const std::string& text, size_t size)
{
    for (size_t i = 0; i < size; ++i) out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

// Overwrites four bytes already in the vector, so at + 4 must not exceed its size.
void Set32(Bytes& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Serves samples as a byte stream from its own copy, so the caller's vector need not live on.
// Positions and lengths count bytes, two per sample.
class VectorSource : public Zelk::AudioSource {
public:
    VectorSource(uint32_t channels, uint32_t rate, const std::vector<int16_t>& samples)
        : m_samples(samples), m_position(0)
    {
        m_format.channels = channels;
        m_format.rate = rate;
    }
    uint32_t Read(void* buffer, uint32_t bytes) override
    {
        // m_position never exceeds Length(), as Read and Seek both cap it, so this cannot wrap; at
        // the end Read returns 0.
        uint32_t left = Length() - m_position;
        uint32_t n = bytes < left ? bytes : left;
        std::memcpy(buffer, reinterpret_cast<const uint8_t*>(m_samples.data()) + m_position, n);
        m_position += n;
        return n;
    }
    void Rewind() override { m_position = 0; }
    uint32_t Length() override { return static_cast<uint32_t>(m_samples.size() * 2); }
    void Seek(uint32_t p) override { m_position = p < Length() ? p : Length(); }
    uint32_t Position() override { return m_position; }

private:
    std::vector<int16_t> m_samples;
    uint32_t m_position;
};

void WritePatternData(const XmPattern& pattern, uint16_t channels, Bytes& out)
{
    if (pattern.empty) return;
    // cells must hold rows x channels entries, as EmptyPattern provides.
    for (uint32_t i = 0; i < uint32_t(pattern.rows) * channels; ++i) {
        const XmCell& c = pattern.cells[i];
        // The reader knows a packed cell by the top bit of its first byte, so an unpacked cell
        // needs a note below 0x80.
        if (pattern.unpacked) {
            out.insert(out.end(), {c.note, c.instrument, c.volume, c.effect, c.parameter});
            continue;
        }
        // Bits 0 to 4 tell which fields follow, in the same order as they are written. Note 49
        // with volume 0x40 gives 85 31 40, and a cell of zeros is the single byte 80.
        uint8_t mask = 0x80;
        const uint8_t fields[5] = {c.note, c.instrument, c.volume, c.effect, c.parameter};
        for (int f = 0; f < 5; ++f) {
            if (fields[f]) mask |= static_cast<uint8_t>(1 << f);
        }
        out.push_back(mask);
        for (int f = 0; f < 5; ++f) {
            if (fields[f]) out.push_back(fields[f]);
        }
    }
}

void WriteInstrument(const XmInstrument& ins, Bytes& out)
{
    // The size counts its own four bytes and everything up to the first sample header. A field
    // added or dropped below must change 263 as well.
    const uint32_t headerSize = 263 + ins.extraHeaderBytes;
    Put32(out, headerSize);
    PutText(out, "instrument", 22);
    out.push_back(0);
    Put16(out, static_cast<uint32_t>(ins.samples.size()));
    // Size of one sample header, matching the fields written in the sample loop: 12 + 6 + 22
    // bytes.
    Put32(out, 40);
    out.insert(out.end(), ins.sampleMap, ins.sampleMap + 96);
    // All 12 slots are written whatever the envelope holds; the point count further down tells how
    // many are in use.
    for (size_t p = 0; p < 12; ++p) {
        XmEnvelopePoint point = p < ins.volumeEnvelope.size() ? ins.volumeEnvelope[p] : XmEnvelopePoint{0, 0};
        Put16(out, point.x);
        Put16(out, point.y);
    }
    out.insert(out.end(), 48, 0); // panning envelope
    out.push_back(static_cast<uint8_t>(ins.volumeEnvelope.size()));
    out.push_back(0);                                  // panning points
    out.push_back(ins.volumeSustain);
    out.insert(out.end(), {0, 0, 0, 0, 0});            // volume loop, panning sustain and loop
    out.push_back(ins.volumeType);
    out.push_back(0);                                  // panning type
    out.insert(out.end(), {0, 0, 0, 0});               // vibrato
    Put16(out, 0);                                     // fade-out
    // Fills up the header to headerSize, so the extra bytes must appear in both places.
    out.insert(out.end(), 22 + ins.extraHeaderBytes, 0);

    for (const XmSample& s : ins.samples) {
        // Lengths and loop points are counted in values but stored in bytes: a loop start of 100
        // is written as 200 for 16-bit data.
        uint32_t unit = s.sixteenBit ? 2 : 1;
        Put32(out, static_cast<uint32_t>(s.data.size()) * unit);
        Put32(out, s.loopStart * unit);
        Put32(out, s.loopLength * unit);
        out.push_back(s.volume);
        out.push_back(static_cast<uint8_t>(s.finetune));
        out.push_back(static_cast<uint8_t>((s.loopType & 3) | (s.sixteenBit ? 0x10 : 0)));
        out.push_back(128);
        out.push_back(static_cast<uint8_t>(s.relativeNote));
        out.push_back(0);
        PutText(out, "sample", 22);
    }
    // A second loop, because the format puts all sample headers of an instrument before the first
    // sample's data.
    for (const XmSample& s : ins.samples) {
        // Stored as deltas of consecutive values.
        int32_t previous = 0;
        for (int16_t v : s.data) {
            if (s.sixteenBit) {
                // Values 10, 15, 12 are stored as 10, 5 and 65533, that is -3; a reader adding
                // modulo 65536 gets them back.
                Put16(out, static_cast<uint16_t>(v - previous));
                previous = v;
            } else {
                // 8-bit data keeps the high byte only, 0x1234 becoming 0x12. previous holds that
                // reduced value too, so the dropped bits do not add up as an error.
                int32_t high = v >> 8;
                out.push_back(static_cast<uint8_t>(high - previous));
                previous = high;
            }
        }
    }
}

} // namespace

std::vector<int16_t> Sine(uint32_t frames, uint32_t channels, double cyclesPerFrame, int16_t amplitude)
{
    std::vector<int16_t> out(frames * channels);
    for (uint32_t i = 0; i < frames; ++i) {
        for (uint32_t c = 0; c < channels; ++c) {
            // Channel c runs at c + 1 times the base frequency, which makes mixed-up channels
            // show. At 0.01 cycles per frame, frame 25 gives the full amplitude in the first
            // channel and 0 in the second.
            double phase = 2 * M_PI * cyclesPerFrame * i * (c + 1);
            out[i * channels + c] = static_cast<int16_t>(std::lround(amplitude * std::sin(phase)));
        }
    }
    return out;
}

std::vector<int16_t> Ramp(uint32_t samples, int32_t first, int32_t stepSize)
{
    std::vector<int16_t> out(samples);
    // Values beyond 16 bits wrap: from 32767 a step of 1 leads to -32768.
    for (uint32_t i = 0; i < samples; ++i) out[i] = static_cast<int16_t>(first + int32_t(i) * stepSize);
    return out;
}

Bytes WriteWave(const WaveSpec& spec)
{
    Bytes out;
    PutText(out, "RIFF", 4);
    // Placeholder for the RIFF size, set at the end once the total is known.
    Put32(out, 0);
    PutText(out, "WAVE", 4);
    PutText(out, "fmt ", 4);
    Put32(out, spec.formatChunkSize);
    Put16(out, spec.formatTag);
    Put16(out, spec.channels);
    Put32(out, spec.rate);
    // Bytes per frame: 16-bit stereo gives 4, and at a rate of 44100 the byte rate is 176400.
    uint32_t blockAlign = spec.channels * spec.bitsPerSample / 8;
    Put32(out, spec.rate * blockAlign);
    Put16(out, blockAlign);
    Put16(out, spec.bitsPerSample);
    // A format chunk larger than the 16 bytes above is filled up with zeros; a size of 18 adds
    // two.
    for (uint32_t i = 16; i < spec.formatChunkSize; ++i) out.push_back(0);
    for (const WaveChunk& chunk : spec.before) {
        PutText(out, chunk.id, 4);
        Put32(out, static_cast<uint32_t>(chunk.content.size()));
        out.insert(out.end(), chunk.content.begin(), chunk.content.end());
        // RIFF aligns chunks to even offsets. The pad byte is not part of the chunk's stated size,
        // and the switch allows files without it.
        if (spec.padOddChunks && (chunk.content.size() & 1)) out.push_back(0);
    }
    PutText(out, spec.dataId, 4);
    uint32_t bytes = static_cast<uint32_t>(spec.samples.size() * 2);
    // The stated size can be made to disagree with the samples that follow, to describe damaged
    // files.
    Put32(out, spec.overrideDataSize ? spec.dataSize : bytes);
    for (int16_t v : spec.samples) Put16(out, static_cast<uint16_t>(v));
    // The RIFF size leaves out the id and the size field itself: a 244-byte file stores 236.
    Set32(out, 4, static_cast<uint32_t>(out.size() - 8));
    return out;
}

XmPattern EmptyPattern(uint16_t rows, uint16_t channels)
{
    XmPattern pattern;
    pattern.rows = rows;
    pattern.cells.resize(size_t(rows) * channels);
    return pattern;
}

XmInstrument SingleSampleInstrument(const XmSample& sample)
{
    XmInstrument ins;
    ins.samples.push_back(sample);
    return ins;
}

Bytes WriteXm(const XmModule& module)
{
    Bytes out;
    PutText(out, "Extended Module: ", 17);
    PutText(out, module.name, 20);
    out.push_back(0x1A);
    PutText(out, "audiogen", 20);
    Put16(out, 0x0104);
    // Header size counted from this field: 4 bytes, eight 16-bit fields and the 256-byte order
    // table.
    Put32(out, 276);
    Put16(out, static_cast<uint32_t>(module.orders.size()));
    Put16(out, 0); // restart position
    Put16(out, module.channels);
    Put16(out, static_cast<uint32_t>(module.patterns.size()));
    Put16(out, static_cast<uint32_t>(module.instruments.size()));
    Put16(out, 1); // linear frequency table
    Put16(out, module.speed);
    Put16(out, module.bpm);
    for (size_t i = 0; i < 256; ++i) out.push_back(i < module.orders.size() ? module.orders[i] : 0);

    for (const XmPattern& pattern : module.patterns) {
        // Built apart because the pattern header states the packed size before the data.
        Bytes data;
        WritePatternData(pattern, module.channels, data);
        Put32(out, 9);
        out.push_back(0);
        Put16(out, pattern.rows);
        Put16(out, static_cast<uint32_t>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
    }
    for (const XmInstrument& ins : module.instruments) WriteInstrument(ins, out);
    return out;
}

Bytes WriteRtac(uint32_t channels, uint32_t rate, const std::vector<int16_t>& samples)
{
    Zelk::SmartPtr<Zelk::AudioRTAC> rtac(new Zelk::AudioRTAC(new VectorSource(channels, rate, samples)));
    Bytes out;
    // An empty result tells the caller that encoding failed.
    if (!rtac->IsLoaded()) return out;
    PutText(out, "RTAC", 4);
    Put32(out, channels);
    Put32(out, rate);
    Put32(out, rtac->Length());
    out.insert(out.end(), rtac->GetCodedData(), rtac->GetCodedData() + rtac->GetCodedSize());
    return out;
}

bool SaveFile(const std::string& path, const Bytes& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose flushes what is still buffered, so its result counts too. It is called before ok is
    // looked at, so the file is closed even after a short write.
    return std::fclose(file) == 0 && ok;
}

} // namespace AudioGen
