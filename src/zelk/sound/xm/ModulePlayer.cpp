/*
 * Turns pattern rows into sound on a tick clock. Render cuts the request into stretches that end
 * at tick boundaries, calling Tick at each boundary and MixChannel for the samples between. Tick
 * reads a new row once enough ticks have passed, then advances the envelope and effect of each
 * sounding channel. The rows, envelopes and effects only change ChannelState, and MixChannel turns
 * that state into samples. SetSong must come first and Play second; until both have run, Render
 * returns false.
 */
#include "zelk/sound/xm/ModulePlayer.h"

#include <cmath>
#include <cstring>

#include "zelk/sound/xm/PatternEntry.h"

namespace Zelk {
namespace ModulePlayer {

namespace {

const uint8_t KEY_OFF_NOTE = 97;
// The last index of the 96-entry pitch table, so a clamped note stays inside it.
const uint8_t HIGHEST_NOTE = 95;
// A step this large ends any sample at once; portamento stops growing here.
const int64_t MAX_STEP = int64_t(1) << 40;

// Effect numbers as the pattern data holds them. XM's letter commands carry on from the hex
// digits, so A is 10, E is 14 and K is 20.
enum Effect {
    EFFECT_PORTA_UP = 1,
    EFFECT_PORTA_DOWN = 2,
    EFFECT_TONE_PORTA = 3,
    EFFECT_VIBRATO_VOLUME_SLIDE = 6,
    EFFECT_VOLUME_SLIDE = 10,
    EFFECT_SET_VOLUME = 12,
    EFFECT_PATTERN_BREAK = 13,
    EFFECT_EXTENDED = 14,
    EFFECT_SPEED_TEMPO = 15,
    EFFECT_KEY_OFF = 20
};

int32_t ClampVolume(int32_t v) { return v < 0 ? 0 : (v > 65535 ? 65535 : v); }

} // namespace

ModulePlayer::ModulePlayer()
    : m_song(nullptr), m_instruments(nullptr), m_instrumentCount(0), m_patterns(nullptr), m_channelCount(0),
      m_orderPosition(0), m_readOffset(0), m_row(0), m_speed(8), m_bpm(120), m_samplesLeft(0),
      m_samplesPerTick(459), m_tick(0), m_ticksPerRow(8), m_firstOrder(-1), m_lastOrder(-1)
{
    std::memset(m_pitchTable, 0, sizeof(m_pitchTable));
}

ModulePlayer::~ModulePlayer() { FreeChannels(); }

// Integer steps: 125 BPM gives 50 ticks a second and 441 samples, 120 BPM gives 48 and 459. Below
// 3 BPM the tick rate rounds to 0, and a tick then lasts one second.
int32_t ModulePlayer::SamplesPerTick(int32_t bpm)
{
    int32_t ticksPerSecond = 50 * bpm / 125;
    int32_t samples = ticksPerSecond < 1 ? OUTPUT_RATE : OUTPUT_RATE / ticksPerSecond;
    // A tick never takes less than one sample, so rendering always advances.
    return samples < 1 ? 1 : samples;
}

void ModulePlayer::SetSong(CModuleSong* song)
{
    FreeChannels();
    m_song = song;
    // Twelve entries up double the pitch, with 4096 standing for a factor of 1: entry 66 holds
    // 4060 and entry 78 holds 8121.
    for (int32_t n = 0; n < PITCH_ENTRIES; ++n) {
        m_pitchTable[n] = static_cast<int32_t>(std::pow(2.0, (n - 66.15) / 12.0) * 4096.0);
    }
    m_firstOrder = m_lastOrder = -1;
    m_orderPosition = 0;
    m_readOffset = 0;
    m_row = 0;
    m_tick = 0;
    m_samplesLeft = 0;
    if (!song) {
        m_instruments = nullptr;
        m_patterns = nullptr;
        m_instrumentCount = 0;
        return;
    }
    // These point into the song's own vectors, so the song must outlive its use here and the
    // vectors must not be resized meanwhile.
    m_instruments = song->m_instruments.data();
    m_instrumentCount = static_cast<uint32_t>(song->m_instruments.size());
    m_patterns = song->m_patterns.data();
    m_speed = song->m_speed;
    m_bpm = song->m_bpm;
    m_ticksPerRow = m_speed;
    m_samplesPerTick = SamplesPerTick(m_bpm);
    m_channelCount = song->m_channels;
    // Zeroed states have no sample, so each channel is silent until its first note.
    m_channels.assign(m_channelCount, ChannelState());
}

void ModulePlayer::FreeChannels()
{
    m_channels.clear();
    m_channels.shrink_to_fit();
    m_channelCount = 0;
}

// Out-of-range orders are pulled in rather than refused. In a song of 10 orders, a first of 12
// becomes 0 and a last of 50 becomes 9; a last before first loops the first order alone. Channel
// states are kept, so notes already sounding carry on.
void ModulePlayer::Play(int32_t first, int32_t last)
{
    if (!m_song) return;
    int32_t end = m_song->m_songLength - 1;
    if (first < 0 || first > end) first = 0;
    last = (last == -1 || last > end) ? end : last;
    if (last < first) last = first;
    m_firstOrder = first;
    m_lastOrder = last;
    m_orderPosition = first;
    m_row = 0;
    m_readOffset = 0;
}

int32_t ModulePlayer::GetRowPosition() const
{
    if (m_ticksPerRow < 1) return 0;
    // An m_row of 5 with m_tick at 3 of 6 gives 5.5, which is 360448.
    return (m_row << 16) + (m_tick << 16) / m_ticksPerRow;
}

bool ModulePlayer::Render(int16_t* buffer, int32_t count)
{
    if (!m_song || m_firstOrder < 0) return false;
    if (count <= 0) return true;
    m_accumulator.assign(static_cast<size_t>(count), 0);
    int32_t done = 0;
    while (done < count) {
        // What remains of a tick carries over to the next call. At 441 samples per tick, a fresh
        // request for 1000 is mixed as 441, 441 and 118, leaving 323.
        if (m_samplesLeft <= 0) {
            Tick();
            // Read after Tick, because the row may just have changed the tempo.
            m_samplesLeft = m_samplesPerTick;
        }
        int32_t n = count - done < m_samplesLeft ? count - done : m_samplesLeft;
        for (uint32_t c = 0; c < m_channelCount; ++c) MixChannel(c, m_accumulator.data() + done, n);
        m_samplesLeft -= n;
        done += n;
    }
    for (int32_t i = 0; i < count; ++i) {
        // Clipped only after all channels are summed, so loud channels of opposite sign can still
        // cancel out.
        int32_t v = m_accumulator[i];
        buffer[i] = static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
    }
    return true;
}

void ModulePlayer::MixChannel(uint32_t channel, int32_t* accumulator, int32_t count)
{
    if (channel >= m_channelCount) return;
    ChannelState& ch = m_channels[channel];
    const Sample* s = ch.sample;
    if (!s) return;
    // Volume and envelope are combined first, then the gain: volume 32768 with envelope 32 gives
    // 16384, and gain 65535 makes that 16383. As the mix below multiplies by the result twice,
    // halving it quarters the output.
    const int64_t amplitude = (int64_t(ch.gain) * ((int64_t(ch.volume) * ch.envelopeValue) >> 6)) >> 16;
    // Either loop bit plays a forward loop, so XM's ping-pong type also runs forward.
    const bool looped = (s->type & 3) != 0;
    const int64_t loopLength = int64_t(s->loopLength) << 12;
    const int64_t loopEnd = (int64_t(s->loopStart) << 12) + loopLength;
    const int64_t length = s->data.size();
    const int16_t* data = s->data.data();
    int64_t position = ch.position;
    for (int32_t n = 0; n < count; ++n) {
        position += ch.step;
        // Handles steps longer than the loop: in whole samples, a loop from 100 to 150 takes
        // position 270 back three lengths to 120.
        if (looped && position >= loopEnd) position -= ((position - loopEnd) / loopLength + 1) * loopLength;
        int64_t i = position >> 12;
        // Keeps the reads below inside the data. Clearing the sample also makes Tick skip this
        // channel until a new note.
        if (i >= length) {
            ch.sample = nullptr;
            break;
        }
        int32_t value = data[i];
        // The last sample has no right neighbour and is used as it is. Elsewhere, 1000 and 2000 at
        // a fraction of 1024 give 1250.
        if (i < length - 1) {
            int32_t f = static_cast<int32_t>(position & 4095);
            value = (data[i] * (4096 - f) + data[i + 1] * f) >> 12;
        }
        // The amplitude is applied twice.
        accumulator[n] += static_cast<int32_t>((amplitude * ((amplitude * value) >> 16)) >> 16);
    }
    ch.position = position;
}

void ModulePlayer::Tick()
{
    if (++m_tick >= m_ticksPerRow) {
        ProcessRow();
        m_tick = 0;
    }
    for (ChannelState& ch : m_channels) {
        if (!ch.sample) continue;
        RunEnvelope(ch);
        RunEffect(ch);
        // The slides in RunEffect do not limit the volume themselves; they rely on this clamp
        // before mixing.
        ch.volume = ClampVolume(ch.volume);
    }
}

void ModulePlayer::NextOrder()
{
    ++m_orderPosition;
    m_row = 0;
    m_readOffset = 0;
    // Looping returns to the first order given to Play, not to order 0.
    if (m_orderPosition > m_lastOrder) m_orderPosition = m_firstOrder;
}

void ModulePlayer::StartNote(ChannelState& ch, uint8_t note)
{
    const Instrument* ins = ch.instrument;
    // Each early return here leaves the previous sample playing.
    if (!ins || ins->samples.empty()) return;
    uint8_t clamped = note > HIGHEST_NOTE ? HIGHEST_NOTE : note;
    uint32_t number = ins->sampleMap[clamped];
    if (number >= ins->samples.size()) return;
    const Sample* sample = &ins->samples[number];
    ch.sample = sample;
    ch.envelopeIndex = 0;
    ch.envelopeTick = 0;
    ch.envelopeValue = 64;
    ch.keyOff = 0;
    ch.gain = 65535;
    // Both factors carry 12 fraction bits, hence the shift: a pitchFactor of 4096 at note 66 gives
    // a step of 4060.
    ch.targetStep = (int64_t(sample->pitchFactor) * m_pitchTable[clamped]) >> 12;
    if (ch.targetStep > MAX_STEP) ch.targetStep = MAX_STEP;
    // Tone portamento keeps the sample running and only moves its target.
    if (ch.effect != EFFECT_TONE_PORTA) {
        ch.position = 0;
        ch.step = ch.targetStep;
    }
}

void ModulePlayer::ProcessRow()
{
    const Pattern& pattern = m_patterns[m_song->m_orders[m_orderPosition]];
    const uint8_t* data = pattern.data.data();
    const uint32_t size = static_cast<uint32_t>(pattern.data.size());
    for (ChannelState& ch : m_channels) {
        PatternEntry entry;
        entry.Read(data, size, m_readOffset);
        bool hasInstrument = (entry.present & PatternEntry::HAS_INSTRUMENT) && entry.instrument != 0;
        bool hasVolume = (entry.present & PatternEntry::HAS_VOLUME) && entry.volume != 0;
        uint8_t parameter = (entry.present & PatternEntry::HAS_PARAMETER) ? entry.parameter : 0;
        if (hasInstrument) ch.instrumentIndex = static_cast<uint8_t>(entry.instrument - 1);
        if (hasVolume) {
            // The volume column acts once per row: 0x30 sets 32768, 0x63 takes off 3072 and 0x83
            // takes off 12. Values outside these ranges do nothing.
            uint8_t v = entry.volume;
            int32_t low = v & 15;
            if (v >= 0x10 && v <= 0x50) ch.volume = (v - 0x10) << 10;
            else if (v >= 0x60 && v <= 0x6F) ch.volume = ClampVolume(ch.volume - (low << 10));
            else if (v >= 0x70 && v <= 0x7F) ch.volume = ClampVolume(ch.volume + (low << 10));
            else if (v >= 0x80 && v <= 0x8F) ch.volume = ClampVolume(ch.volume - low * 4);
            else if (v >= 0x90 && v <= 0x9F) ch.volume = ClampVolume(ch.volume + low * 4);
        }
        ch.effect = (entry.present & PatternEntry::HAS_EFFECT) ? entry.effect : 0;
        // A zero parameter keeps the last one, so a slide can go on without repeating its value.
        // One memory serves all effects of the channel.
        if (parameter != 0) ch.parameter = parameter;
        if (ch.effect == EFFECT_SPEED_TEMPO && parameter != 0) {
            // Values below 32 set ticks per row, others the tempo: 6 means six ticks, 125 means
            // 441 samples per tick.
            if (parameter < 32) m_speed = parameter;
            else m_bpm = parameter;
            m_samplesPerTick = SamplesPerTick(m_bpm);
            m_ticksPerRow = m_speed;
        }
        // Note 0 is the format's empty note.
        if ((entry.present & PatternEntry::HAS_NOTE) && entry.note != 0) {
            if (entry.note == KEY_OFF_NOTE) {
                // This only releases the sustain point in RunEnvelope; a sample without a volume
                // envelope plays on.
                ch.keyOff = 1;
            } else {
                ch.note = entry.note;
                if (hasInstrument) {
                    ch.instrument = ch.instrumentIndex < m_instrumentCount ? &m_instruments[ch.instrumentIndex] : nullptr;
                }
                StartNote(ch, entry.note);
            }
        }
        // Comes after StartNote so that the new sample's volume is taken. A sample volume of 64
        // gives 65536, which Tick clamps to 65535.
        if (hasInstrument && ch.sample && !hasVolume) ch.volume = ch.sample->volume << 10;
        if (ch.effect == EFFECT_PATTERN_BREAK) {
            NextOrder();
            // Going on would count a row of the new order against the old pattern's length.
            return;
        }
        if (ch.effect == EFFECT_KEY_OFF) ch.keyOff = 1;
        // Uses the row's own parameter, not the remembered one, because 0 is a valid volume.
        if (ch.effect == EFFECT_SET_VOLUME) ch.volume = parameter << 10;
    }
    if (++m_row >= pattern.rows) NextOrder();
}

void ModulePlayer::RunEnvelope(ChannelState& ch)
{
    const Instrument* ins = ch.instrument;
    if (!ins || !(ins->volumeType & 1) || ins->volumePoints <= 1) return;
    const uint16_t* x = ins->volumeX;
    const uint16_t* y = ins->volumeY;
    uint32_t p = ch.envelopeIndex;
    int32_t t = ch.envelopeTick;
    int32_t dx = x[p + 1] - x[p];
    // Two points on the same tick would otherwise divide by zero.
    if (dx == 0) dx = 1;
    // Between points (0, 64) and (32, 0), tick 8 gives 48.
    int32_t value = y[p] + (y[p + 1] - y[p]) * (t - x[p]) / dx;
    ch.envelopeValue = value < 0 ? 0 : (value > 64 ? 64 : value);
    ++t;
    while (t >= x[p + 1]) {
        if (p >= uint32_t(ins->volumePoints) - 1) {
            ch.sample = nullptr;
            break;
        }
        ++p;
    }
    // Until key off, index, tick and value are pinned to the sustain point; afterwards the
    // envelope runs on from there.
    if (!ch.keyOff && p >= ins->volumeSustain) {
        p = ins->volumeSustain;
        t = x[p];
        ch.envelopeValue = y[p];
    }
    ch.envelopeIndex = static_cast<uint16_t>(p);
    ch.envelopeTick = t;
}

void ModulePlayer::RunEffect(ChannelState& ch)
{
    const int32_t param = ch.parameter;
    switch (ch.effect) {
    // Proportional to the current step, so the slide compounds: step 4096 with parameter 16 gains
    // 128 on the first tick.
    case EFFECT_PORTA_UP: ch.step += (ch.step * param) >> 9; break;
    case EFFECT_PORTA_DOWN: ch.step -= (ch.step * param) >> 9; break;
    case EFFECT_TONE_PORTA:
        if (ch.step != ch.targetStep) {
            int64_t delta = (ch.step * param) >> 8;
            int64_t distance = ch.targetStep > ch.step ? ch.targetStep - ch.step : ch.step - ch.targetStep;
            // Lands exactly on the target instead of swinging around it: from 4096 towards 4200, a
            // delta of 256 stops at 4200.
            if (delta > distance) ch.step = ch.targetStep;
            else ch.step += ch.targetStep > ch.step ? delta : -delta;
        }
        break;
    case EFFECT_VIBRATO_VOLUME_SLIDE:
    // The high digit raises and the low digit lowers, so 0x42 adds 2048 per tick.
    case EFFECT_VOLUME_SLIDE: ch.volume += ((param >> 4) - (param & 15)) * 1024; break;
    case EFFECT_EXTENDED:
        if ((param >> 4) == 0xA) ch.volume += (param & 15) << 8;
        else if ((param >> 4) == 0xB) ch.volume -= (param & 15) << 8;
        break;
    default: break;
    }
    // With this limit, a step times an 8-bit parameter stays below 2^48, well within 64 bits.
    if (ch.step > MAX_STEP) ch.step = MAX_STEP;
    if (ch.step < 0) ch.step = 0;
}

} // namespace ModulePlayer
} // namespace Zelk
