#pragma once
// An XM module as the player needs it: header, patterns with their packed
// note data, instruments with volume envelopes and 16-bit samples. Loading
// checks sizes, counts and pattern data against the file, so the player can
// trust what it indexes.
#include <cstdint>
#include <vector>

#include "zelk/base/IOStream.h"
#include "zelk/base/NarrowString.h"

namespace Zelk {
namespace ModulePlayer {

struct Sample {
    uint32_t length;     // in samples once loaded
    uint32_t loopStart;  // in samples
    uint32_t loopLength; // in samples; 0 with loop type 0
    uint8_t volume;      // 0..64
    int8_t finetune;
    uint8_t type;        // bits 0-1 loop type, bit 4 16-bit data
    uint8_t panning;
    int8_t relativeNote;
    uint8_t reserved;
    char name[22];
    std::vector<int16_t> data;
    int32_t pitchFactor; // 20.12 fixed point
};

struct Instrument {
    enum { ENVELOPE_POINTS = 12 };

    uint32_t headerSize;
    char name[22];
    uint8_t type;
    uint16_t sampleCount;
    uint32_t sampleHeaderSize;
    uint8_t sampleMap[96];
    // One more point than the file holds, always zero: the envelope looks
    // one point past its last while it runs out.
    uint16_t volumeX[ENVELOPE_POINTS + 1];
    uint16_t volumeY[ENVELOPE_POINTS + 1]; // 0..64
    uint8_t panningEnvelope[48];
    uint8_t volumePoints; // at most ENVELOPE_POINTS
    uint8_t panningPoints;
    uint8_t volumeSustain;
    uint8_t volumeLoopStart;
    uint8_t volumeLoopEnd;
    uint8_t panningSustain;
    uint8_t panningLoopStart;
    uint8_t panningLoopEnd;
    uint8_t volumeType; // bit 0: envelope on
    uint8_t panningType;
    uint8_t vibratoType;
    uint8_t vibratoSweep;
    uint8_t vibratoDepth;
    uint8_t vibratoRate;
    uint16_t fadeout;
    std::vector<Sample> samples;
};

struct Pattern {
    uint32_t headerLength;
    uint8_t packingType;
    uint16_t rows;       // 1..256
    uint16_t packedSize; // 0 for a pattern of empty rows
    std::vector<uint8_t> data;
};

class CModuleSong {
public:
    enum { MAX_CHANNELS = 32, MAX_PATTERNS = 256, MAX_INSTRUMENTS = 128, ORDER_ENTRIES = 256 };

    CModuleSong();
    virtual ~CModuleSong();

    // Frees what the song held, then reads the file through the file system.
    // False when it is missing or not a module this player can play.
    bool Load(const NarrowString& name);
    // A stream handed over with reference count 0 is released afterwards.
    bool LoadFromStream(SeekableStream* stream);
    void Free();

    char m_id[17];
    char m_name[20];
    uint8_t m_separator;
    char m_tracker[20];
    uint16_t m_version;
    uint32_t m_headerSize;
    uint16_t m_songLength;
    uint16_t m_restart;
    uint16_t m_channels;
    uint16_t m_patternCount;
    uint16_t m_instrumentCount;
    uint16_t m_flags;
    uint16_t m_speed;
    uint16_t m_bpm;
    uint8_t m_orders[ORDER_ENTRIES];

    std::vector<Pattern> m_patterns;
    std::vector<Instrument> m_instruments;

private:
    bool ReadHeader(SeekableStream* stream);
    bool ReadPattern(SeekableStream* stream, Pattern& pattern);
    bool ReadInstrument(SeekableStream* stream, Instrument& instrument);
    bool ReadSampleData(SeekableStream* stream, Sample& sample);
};

// Walks one pattern's packed entries; true when rows x channels entries fit
// in the data (or the data is empty, which means empty rows).
bool CheckPatternData(const Pattern& pattern, uint32_t channels);

} // namespace ModulePlayer
} // namespace Zelk
