#pragma once
// Renders a loaded XM module as mono 16-bit samples at 22050 Hz: sample
// playback with linear interpolation and forward loops, volume envelopes
// with a sustain point, and a handful of effects (portamento up, down and to
// a note, volume slides, fine volume slides, set volume, pattern break, key
// off, speed and tempo). All channels are summed; there is no panning.
#include <cstdint>
#include <vector>

#include "zelk/sound/xm/ModuleSong.h"

namespace Zelk {
namespace ModulePlayer {

struct ChannelState {
    uint8_t note;
    uint8_t instrumentIndex;
    int32_t volume; // 0..65535; one XM volume step is 1024
    int32_t gain;   // 65535 after each note start
    uint8_t keyOff;
    const Instrument* instrument;
    const Sample* sample; // null while silent
    int64_t position;     // 20.12 fixed point, in samples
    int64_t step;         // 20.12: samples advanced per output sample
    uint16_t envelopeIndex;
    int32_t envelopeValue; // 0..64
    int32_t envelopeTick;
    uint8_t effect;
    uint8_t parameter;
    int64_t targetStep;
};

class ModulePlayer {
public:
    enum { OUTPUT_RATE = 22050, PITCH_ENTRIES = 96 };

    ModulePlayer();
    virtual ~ModulePlayer();
    ModulePlayer(const ModulePlayer&) = delete;
    ModulePlayer& operator=(const ModulePlayer&) = delete;

    // The song is not owned. Resets the channels, positions and counters and
    // takes speed and tempo from the song's header.
    void SetSong(CModuleSong* song);
    // Plays orders first..last (-1: from the start, to the end), looping.
    void Play(int32_t first, int32_t last);
    // Renders count samples; false when there is no song or nothing plays.
    bool Render(int16_t* buffer, int32_t count);
    // Row within the pattern as 16.16 fixed point, ticks as the fraction.
    int32_t GetRowPosition() const;
    // Adds count samples of one channel to a 32-bit accumulator.
    void MixChannel(uint32_t channel, int32_t* accumulator, int32_t count);
    void FreeChannels();

    static int32_t SamplesPerTick(int32_t bpm);

    int32_t GetSpeed() const { return m_speed; }
    int32_t GetBpm() const { return m_bpm; }
    int32_t GetSamplesPerTick() const { return m_samplesPerTick; }
    int32_t GetTicksPerRow() const { return m_ticksPerRow; }
    int32_t GetOrderPosition() const { return m_orderPosition; }
    int32_t GetRow() const { return m_row; }
    uint32_t GetChannelCount() const { return m_channelCount; }
    const ChannelState& GetChannel(uint32_t i) const { return m_channels[i]; }
    int32_t GetPitch(uint32_t note) const { return m_pitchTable[note]; }

private:
    void Tick();
    void ProcessRow();
    void StartNote(ChannelState& ch, uint8_t note);
    void NextOrder();
    void RunEnvelope(ChannelState& ch);
    void RunEffect(ChannelState& ch);

    int32_t m_pitchTable[PITCH_ENTRIES];
    CModuleSong* m_song;
    const Instrument* m_instruments;
    uint32_t m_instrumentCount;
    const Pattern* m_patterns;
    uint32_t m_channelCount;
    std::vector<ChannelState> m_channels;
    int32_t m_orderPosition;
    uint32_t m_readOffset;
    int32_t m_row;
    int32_t m_speed;
    int32_t m_bpm;
    int32_t m_samplesLeft;
    int32_t m_samplesPerTick;
    int32_t m_tick;
    int32_t m_ticksPerRow;
    int32_t m_firstOrder;
    int32_t m_lastOrder;
    std::vector<int32_t> m_accumulator;
};

} // namespace ModulePlayer
} // namespace Zelk
