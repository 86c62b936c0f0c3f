#pragma once
// Sound fixture writers for tests, benchmarks and fuzzing seeds: RIFF WAVE
// files with chosen chunk layouts, small XM modules built from plain
// records, and RTAC files from the engine's encoder. Everything is made in
// memory; callers write the bytes where they need them.
#include <cstdint>
#include <string>
#include <vector>

namespace AudioGen {

using Bytes = std::vector<uint8_t>;

// Signal helpers.
std::vector<int16_t> Sine(uint32_t frames, uint32_t channels, double cyclesPerFrame, int16_t amplitude);
std::vector<int16_t> Ramp(uint32_t samples, int32_t first, int32_t stepSize);

// ---- WAVE ----

struct WaveChunk {
    std::string id; // four characters
    Bytes content;
};

struct WaveSpec {
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bitsPerSample = 16;
    uint32_t formatChunkSize = 16; // 18 adds the empty extension word
    std::vector<WaveChunk> before; // chunks between the format and data chunks
    std::string dataId = "data";
    bool padOddChunks = true;      // RIFF pad byte after odd-sized chunks
    // When set, the data chunk announces this size instead of the real one.
    bool overrideDataSize = false;
    uint32_t dataSize = 0;
    std::vector<int16_t> samples;
};

Bytes WriteWave(const WaveSpec& spec);

// ---- XM ----

struct XmCell {
    uint8_t note = 0; // 1..96, 97 key off
    uint8_t instrument = 0;
    uint8_t volume = 0;
    uint8_t effect = 0;
    uint8_t parameter = 0;
};

struct XmPattern {
    uint16_t rows = 0;
    std::vector<XmCell> cells; // rows x channels, row by row
    // Writes every entry with all five bytes instead of a mask.
    bool unpacked = false;
    // Leaves the packed data empty (a pattern of empty rows).
    bool empty = false;
    XmCell& At(uint32_t row, uint32_t channel, uint32_t channels) { return cells[row * channels + channel]; }
};

struct XmSample {
    std::vector<int16_t> data;
    bool sixteenBit = true; // else stored as 8-bit (high bytes of data)
    uint32_t loopStart = 0; // in samples
    uint32_t loopLength = 0;
    uint8_t loopType = 0;   // 0 none, 1 forward, 2 ping-pong
    uint8_t volume = 64;
    int8_t finetune = 0;
    int8_t relativeNote = 0;
};

struct XmEnvelopePoint {
    uint16_t x;
    uint16_t y;
};

struct XmInstrument {
    std::vector<XmSample> samples;
    uint8_t sampleMap[96] = {};
    std::vector<XmEnvelopePoint> volumeEnvelope; // up to 12 points
    uint8_t volumeSustain = 0;
    uint8_t volumeType = 0; // bit 0 on, bit 1 sustain
    // Extra bytes after the standard instrument header (header size grows).
    uint32_t extraHeaderBytes = 0;
};

struct XmModule {
    std::string name = "fixture";
    uint16_t channels = 1;
    uint16_t speed = 6;
    uint16_t bpm = 125;
    std::vector<uint8_t> orders; // song length = orders.size()
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};

// A pattern of rows x channels empty cells.
XmPattern EmptyPattern(uint16_t rows, uint16_t channels);
// An instrument with one sample mapped to every note.
XmInstrument SingleSampleInstrument(const XmSample& sample);

Bytes WriteXm(const XmModule& module);

// ---- RTAC ----

// Encodes 16-bit PCM with the engine's encoder and adds the file header.
Bytes WriteRtac(uint32_t channels, uint32_t rate, const std::vector<int16_t>& samples);

// Writes bytes to a native path; false on failure.
bool SaveFile(const std::string& path, const Bytes& bytes);

} // namespace AudioGen
