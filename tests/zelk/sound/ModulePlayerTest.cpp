// The XM loader and player: timing, the row and tick effects, envelopes with
// key-off, looping over the order table, and refusal of damaged modules.
#include <gtest/gtest.h>

#include "AudioGen.h"
#include "SoundFileMount.h"
#include "zelk/sound/AudioBuffer.h"
#include "zelk/sound/xm/AudioXM.h"

using namespace Zelk;
using Zelk::ModulePlayer::ChannelState;
using Zelk::ModulePlayer::CModuleSong;
using AudioGen::XmCell;

namespace {

// One tick at the module's starting tempo: 125 * 2 / 5 = 50 ticks a second, and 22050 / 50 = 441
// samples. At speed 1 this is also one row, so most tests step through a song by rendering this
// much at a time.
const uint32_t SAMPLES_PER_TICK_125 = 441;

// A constant level makes the output depend on the volume alone, whatever the pitch or position.
// Looped over its whole length the sample sounds on; without the loop the note ends after the last
// sample.
AudioGen::XmSample Dc(int16_t value, uint32_t length = 64, bool loop = true)
{
    AudioGen::XmSample sample;
    sample.data.assign(length, value);
    if (loop) {
        sample.loopType = 1;
        sample.loopLength = length;
    }
    return sample;
}

// A one-pattern song of the given rows at speed 1 (one row per tick), 125 BPM.
AudioGen::XmModule Song(uint16_t channels, uint16_t rows, const AudioGen::XmSample& sample)
{
    AudioGen::XmModule module;
    module.channels = channels;
    module.speed = 1;
    module.orders = {0};
    module.patterns.push_back(AudioGen::EmptyPattern(rows, channels));
    module.instruments.push_back(AudioGen::SingleSampleInstrument(sample));
    return module;
}

// Plays from written file bytes, not from a song built in memory, so the player tests that use
// this go through the loader as well.
SmartPtr<AudioXM> Load(const AudioGen::XmModule& module)
{
    std::vector<uint8_t> bytes = AudioGen::WriteXm(module);
    return AudioXM::CreateFromStream(new CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), true));
}

std::vector<int16_t> Render(AudioXM* xm, uint32_t samples)
{
    std::vector<int16_t> out(samples);
    // Samples are mono and 16 bits wide, hence two bytes each. A module has no end, so a short
    // read is a failure. The song position stays in the player, and the next call goes on from
    // there.
    EXPECT_EQ(xm->Read(out.data(), samples * 2), samples * 2);
    return out;
}

// The reference shows the live channel and changes with later renders. A value needed for
// comparison has to be copied before the next Render, as the tests do with step and position.
const ChannelState& Channel(AudioXM* xm, uint32_t i) { return xm->GetPlayer()->GetChannel(i); }

// Lengths of the runs of equal samples.
std::vector<uint32_t> Runs(const std::vector<int16_t>& v)
{
    std::vector<uint32_t> runs;
    for (size_t i = 0; i < v.size(); ++i) {
        // The test for index 0 comes first, so v[i - 1] is not read before the start. A run is
        // pushed as 0 and counted up at once: {5, 5, 7} gives {2, 1}.
        if (i == 0 || v[i] != v[i - 1]) runs.push_back(0);
        ++runs.back();
    }
    return runs;
}

TEST(ModulePlayer, SamplesPerTickFollowTheTempo)
{
    // A volume slide changes the level every tick, so the runs of equal
    // output samples are the ticks; the second channel sets the tempo.
    struct Case {
        uint8_t bpm;
        uint32_t samplesPerTick;
    };
    // Ticks per second are tempo * 2 / 5 in whole numbers, and the division into 22050 drops its
    // fraction too. For 32 that is 12 ticks, not 12.8, and so 1837 samples; for 140 it is 56 ticks
    // and 393 samples.
    for (const Case& c : {Case{125, 441}, Case{120, 459}, Case{140, 393}, Case{32, 1837}, Case{255, 216}}) {
        SCOPED_TRACE(int(c.bpm));
        AudioGen::XmModule module = Song(2, 4, Dc(16000));
        module.speed = 3;
        // A cell holds note, instrument, volume column, effect and parameter, and instruments
        // count from 1. Volume column 0x20 starts at 16 of 64, and effect 10 with 0x10 raises it
        // by one step a tick, leaving room to climb throughout the render.
        module.patterns[0].At(0, 0, 2) = {49, 1, 0x20, 10, 0x10};
        // Effect 15 sets the tempo for parameters from 32 up, which makes 32 the slowest tempo a
        // cell can ask for. Smaller parameters set the speed, as in the next test.
        module.patterns[0].At(0, 1, 2) = {0, 0, 0, 15, c.bpm};
        SmartPtr<AudioXM> xm = Load(module);
        ASSERT_TRUE(xm);
        // The first row waits for the row's last tick: two silent ticks at the header's tempo.
        std::vector<int16_t> out = Render(xm.Get(), 2 * SAMPLES_PER_TICK_125 + 4 * c.samplesPerTick);
        std::vector<uint32_t> runs = Runs(out);
        ASSERT_GE(runs.size(), 4u);
        EXPECT_EQ(out[0], 0);
        EXPECT_EQ(runs[0], 2 * SAMPLES_PER_TICK_125);
        EXPECT_EQ(runs[1], c.samplesPerTick);
        EXPECT_EQ(runs[2], c.samplesPerTick);
        EXPECT_EQ(xm->GetPlayer()->GetSamplesPerTick(), int32_t(c.samplesPerTick));
        EXPECT_EQ(xm->GetPlayer()->GetBpm(), c.bpm);
    }
    using Zelk::ModulePlayer::ModulePlayer;
    // Tempos 0 and 2 give 0 ticks a second, which is raised to 1 before it is used as a divisor.
    // 65535 gives 26214 ticks, more than there are samples, so the quotient 0 is raised to 1 as
    // well.
    EXPECT_EQ(ModulePlayer::SamplesPerTick(0), 22050);
    EXPECT_EQ(ModulePlayer::SamplesPerTick(2), 22050);
    EXPECT_EQ(ModulePlayer::SamplesPerTick(3), 22050);
    EXPECT_EQ(ModulePlayer::SamplesPerTick(65535), 1); // never 0: rendering must advance
}

TEST(ModulePlayer, SpeedEffectSetsTicksPerRow)
{
    AudioGen::XmModule module = Song(1, 8, Dc(16000));
    module.patterns[0].At(0, 0, 1) = {49, 1, 0, 15, 6};
    SmartPtr<AudioXM> xm = Load(module);
    ASSERT_TRUE(xm);
    Render(xm.Get(), SAMPLES_PER_TICK_125);
    EXPECT_EQ(xm->GetPlayer()->GetTicksPerRow(), 6);
    EXPECT_EQ(xm->GetPlayer()->GetSpeed(), 6);
    // GetRow names the row to be read next. Row 0 was read on the first tick since the song starts
    // at speed 1; the new speed then holds row 1 back for five ticks, and the sixth reads it.
    EXPECT_EQ(xm->GetPlayer()->GetRow(), 1);
    Render(xm.Get(), 5 * SAMPLES_PER_TICK_125);
    EXPECT_EQ(xm->GetPlayer()->GetRow(), 1);
    Render(xm.Get(), SAMPLES_PER_TICK_125);
    EXPECT_EQ(xm->GetPlayer()->GetRow(), 2);
}

TEST(ModulePlayer, VolumeColumn)
{
    struct Case {
        uint8_t column;
        int32_t volume;
    };
    // From 48 << 10 = 49152.
    const Case cases[] = {{0x50, 65535}, {0x10, 0},     {0x8F, 49092}, {0x9F, 49212}, {0x65, 44032},
                          {0x7F, 64512}, {0xA0, 49152}, {0x00, 49152}, {0x30, 32768}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.column));
        AudioGen::XmModule module = Song(1, 4, Dc(8000));
        module.patterns[0].At(0, 0, 1) = {49, 1, 0x40, 0, 0};
        module.patterns[0].At(1, 0, 1) = {0, 0, c.column, 0, 0};
        SmartPtr<AudioXM> xm = Load(module);
        ASSERT_TRUE(xm);
        Render(xm.Get(), SAMPLES_PER_TICK_125);
        EXPECT_EQ(Channel(xm.Get(), 0).volume, 49152);
        Render(xm.Get(), SAMPLES_PER_TICK_125);
        EXPECT_EQ(Channel(xm.Get(), 0).volume, c.volume);
    }
    // An instrument without a volume column takes the sample's volume.
    AudioGen::XmSample quieter = Dc(8000);
    quieter.volume = 40;
    AudioGen::XmModule module = Song(1, 4, quieter);
    module.patterns[0].At(0, 0, 1) = {49, 1, 0, 0, 0};
    SmartPtr<AudioXM> xm = Load(module);
    Render(xm.Get(), SAMPLES_PER_TICK_125);
    EXPECT_EQ(Channel(xm.Get(), 0).volume, 40 << 10);
}

TEST(ModulePlayer, TickEffects)
{
    struct Case {
        const char* what;
        uint8_t effect;
        uint8_t parameter;
        int32_t volume;   // from 32768
        int32_t stepNum;  // step becomes step + step * stepNum / 512 (shifted)
        bool keyOff;
    };
    // Effect 10 applies both halves of its parameter: 0x21 is two up and one down, a net 1024. The
    // fine slides of effect 14 move by 256 a unit, so 0xA4 adds 1024 and 0xB8 takes off 2048.
    // Effects 0 and 4 are expected to change neither volume nor step.
    const Case cases[] = {
        {"slide up", 10, 0x21, 33792, 0, false},       {"slide down", 10, 0x03, 29696, 0, false},
        {"slide with vibrato", 6, 0x10, 33792, 0, false}, {"fine up", 14, 0xA4, 33792, 0, false},
        {"fine down", 14, 0xB8, 30720, 0, false},      {"set volume", 12, 0x10, 16384, 0, false},
        {"porta up", 1, 0x20, 32768, 32, false},       {"porta down", 2, 0x20, 32768, -32, false},
        {"key off", 20, 0x00, 32768, 0, true},         {"arpeggio ignored", 0, 0x37, 32768, 0, false},
        {"vibrato ignored", 4, 0x44, 32768, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioGen::XmModule module = Song(1, 4, Dc(8000));
        module.patterns[0].At(0, 0, 1) = {49, 1, 0x30, 0, 0};
        module.patterns[0].At(1, 0, 1) = {0, 0, 0, c.effect, c.parameter};
        SmartPtr<AudioXM> xm = Load(module);
        ASSERT_TRUE(xm);
        Render(xm.Get(), SAMPLES_PER_TICK_125);
        int64_t step = Channel(xm.Get(), 0).step;
        Render(xm.Get(), SAMPLES_PER_TICK_125);
        const ChannelState& ch = Channel(xm.Get(), 0);
        EXPECT_EQ(ch.volume, c.volume);
        // The shift is done on the magnitude and the sign applied afterwards, because shifting a
        // negative number rounds away from zero. With a step of 1000 and 32, the change is 62 both
        // ways; shifting -32000 would give -63.
        int64_t change = (step * (c.stepNum < 0 ? -c.stepNum : c.stepNum)) >> 9;
        EXPECT_EQ(ch.step, c.stepNum < 0 ? step - change : step + change);
        EXPECT_EQ(ch.keyOff != 0, c.keyOff);
    }
}

TEST(ModulePlayer, ZeroParameterReusesTheLastOne)
{
    AudioGen::XmModule module = Song(1, 4, Dc(8000));
    module.patterns[0].At(0, 0, 1) = {49, 1, 0x30, 10, 0x20};
    // With parameter 0 the slide repeats the 0x20 of row 0, another 2 * 1024. Row 2 has no effect
    // at all and must not slide, so the total after three rows is two slides.
    module.patterns[0].At(1, 0, 1) = {0, 0, 0, 10, 0};
    module.patterns[0].At(2, 0, 1) = {0, 0, 0, 0, 0};
    SmartPtr<AudioXM> xm = Load(module);
    Render(xm.Get(), 3 * SAMPLES_PER_TICK_125);
    EXPECT_EQ(Channel(xm.Get(), 0).volume, 32768 + 2 * 2048);
}

TEST(ModulePlayer, TonePortamentoKeepsThePosition)
{
    for (bool porta : {false, true}) {
        SCOPED_TRACE(porta);
        // The sample is long and does not loop, so the position is a plain sum of steps with no
        // wrap to allow for.
        AudioGen::XmModule module = Song(1, 16, Dc(8000, 20000, false));
        module.patterns[0].At(0, 0, 1) = {49, 1, 0, 0, 0};
        // Note 61 lies an octave above 49, so the target step is twice the first one. No
        // instrument is given in either case; what differs is effect 3, which keeps the sample
        // running where the plain note starts it again from 0.
        module.patterns[0].At(1, 0, 1) = {61, 0, 0, uint8_t(porta ? 3 : 0), 16};
        // Parameter 0 keeps the slide at the 16 given in row 1.
        for (uint16_t r = 2; r < 16; ++r) module.patterns[0].At(r, 0, 1) = {0, 0, 0, uint8_t(porta ? 3 : 0), 0};
        SmartPtr<AudioXM> xm = Load(module);
        ASSERT_TRUE(xm);
        Render(xm.Get(), SAMPLES_PER_TICK_125);
        const ChannelState& ch = Channel(xm.Get(), 0);
        const int64_t low = ch.step;
        const int64_t lowEnd = ch.position;
        EXPECT_EQ(lowEnd, low * SAMPLES_PER_TICK_125);
        Render(xm.Get(), SAMPLES_PER_TICK_125);
        // A pitch factor of 4096 means no shift, so 12 bits come off the product. The factor is
        // widened first because the product may not fit 32 bits.
        const int64_t high = (int64_t(ch.sample->pitchFactor) * xm->GetPlayer()->GetPitch(61)) >> 12;
        EXPECT_EQ(ch.targetStep, high);
        if (!porta) {
            EXPECT_EQ(ch.step, high);
            EXPECT_EQ(ch.position, high * SAMPLES_PER_TICK_125);
            continue;
        }
        // One slide of step * 16 / 256 toward the target, from where the sample was.
        int64_t slid = low + ((low * 16) >> 8);
        EXPECT_EQ(ch.step, slid);
        EXPECT_EQ(ch.position, lowEnd + slid * SAMPLES_PER_TICK_125);
        // Growing by a sixteenth per tick, the slide reaches the target
        // (twice the step) on the twelfth tick and stays there.
        Render(xm.Get(), 10 * SAMPLES_PER_TICK_125);
        // Eleven slides so far: 1.0625 to the 11th power is about 1.95. The twelfth would give
        // about 2.07, past the octave, so the step must be held at the target; the thirteenth
        // checks that it stays.
        EXPECT_LT(ch.step, high);
        Render(xm.Get(), 2 * SAMPLES_PER_TICK_125);
        EXPECT_EQ(ch.step, high);
    }
}

TEST(ModulePlayer, PatternBreakLeavesTheRestOfTheRowUnread)
{
    AudioGen::XmModule module = Song(4, 4, Dc(8000));
    module.orders = {0, 1};
    module.patterns.push_back(AudioGen::EmptyPattern(4, 4));
    AudioGen::XmPattern& first = module.patterns[0];
    first.At(0, 0, 4) = {49, 1, 0, 0, 0};
    // The cells of a row are taken from left to right, so the break in the second channel cuts off
    // the third and fourth. Its parameter 5 lies beyond the next pattern's four rows, and play is
    // expected at row 0.
    first.At(0, 1, 4) = {0, 0, 0, 13, 5};
    first.At(0, 2, 4) = {49, 1, 0, 0, 0};
    first.At(0, 3, 4) = {49, 1, 0, 15, 3};
    module.patterns[1].At(0, 2, 4) = {61, 1, 0, 0, 0};
    SmartPtr<AudioXM> xm = Load(module);
    ASSERT_TRUE(xm);
    Render(xm.Get(), SAMPLES_PER_TICK_125);
    EXPECT_NE(Channel(xm.Get(), 0).sample, nullptr);
    EXPECT_EQ(Channel(xm.Get(), 2).sample, nullptr);
    EXPECT_EQ(Channel(xm.Get(), 3).sample, nullptr);
    // Still 1, since the speed change in the fourth channel was not reached.
    EXPECT_EQ(xm->GetPlayer()->GetTicksPerRow(), 1);
    EXPECT_EQ(xm->GetPlayer()->GetOrderPosition(), 1);
    EXPECT_EQ(xm->GetPlayer()->GetRow(), 0);
    // The next row read is the next pattern's first.
    Render(xm.Get(), SAMPLES_PER_TICK_125);
    EXPECT_EQ(Channel(xm.Get(), 2).note, 61);
    EXPECT_EQ(xm->GetPlayer()->GetRow(), 1);
}

TEST(ModulePlayer, KeyOffReleasesTheEnvelopeSustain)
{
    for (uint8_t release : {uint8_t(97), uint8_t(20)}) {
        SCOPED_TRACE(int(release));
        AudioGen::XmInstrument ins = AudioGen::SingleSampleInstrument(Dc(16000));
        ins.volumeEnvelope = {{0, 64}, {2, 32}, {4, 16}, {6, 0}};
        // An index into the points counted from 0: the note is held at the second point, value 32.
        ins.volumeSustain = 1;
        ins.volumeType = 1;
        AudioGen::XmModule module = Song(1, 16, Dc(0));
        module.instruments[0] = ins;
        module.patterns[0].At(0, 0, 1) = {49, 1, 0x50, 0, 0};
        // Both forms of key-off are tried on row 6, the key-off note 97 and effect 20, and must
        // lead to the same values.
        module.patterns[0].At(6, 0, 1) = release == 97 ? XmCell{97, 0, 0, 0, 0} : XmCell{0, 0, 0, 20, 0};
        SmartPtr<AudioXM> xm = Load(module);
        ASSERT_TRUE(xm);
        std::vector<int32_t> values;
        std::vector<int16_t> levels;
        for (int tick = 0; tick < 11; ++tick) {
            std::vector<int16_t> out = Render(xm.Get(), SAMPLES_PER_TICK_125);
            const ChannelState& ch = Channel(xm.Get(), 0);
            // A stopped channel has no sample; -1 marks it, so it cannot be mistaken for an
            // envelope that has reached 0. Tick 6 reads the key-off and still shows 32, and the
            // fall starts on tick 7.
            values.push_back(ch.sample ? ch.envelopeValue : -1);
            levels.push_back(out.back());
        }
        // Held at the sustain point until the key-off row, then on to the
        // end; the note stops on the tick that reaches the last point.
        EXPECT_EQ(values, (std::vector<int32_t>{64, 32, 32, 32, 32, 32, 32, 24, 16, -1, -1}));
        EXPECT_GT(levels[0], levels[1]);
        EXPECT_GT(levels[7], levels[8]);
        EXPECT_GT(levels[8], 0);
        EXPECT_EQ(levels[9], 0);
    }
}

TEST(ModulePlayer, SongLoopsOverTheOrderTable)
{
    // Order 0 plays pattern 1 (three rows, a positive note), order 1
    // pattern 0 (two rows, a negative note); then the song starts over.
    AudioGen::XmModule module = Song(1, 2, Dc(12000));
    module.instruments.push_back(AudioGen::SingleSampleInstrument(Dc(-12000)));
    module.orders = {1, 0};
    module.patterns.push_back(AudioGen::EmptyPattern(3, 1));
    module.patterns[1].At(0, 0, 1) = {49, 1, 0, 0, 0};
    module.patterns[0].At(0, 0, 1) = {49, 2, 0, 0, 0};
    SmartPtr<AudioXM> xm = Load(module);
    ASSERT_TRUE(xm);
    std::string signs;
    // One row lasts one tick, so the string spells out the rows: three of pattern 1, two of
    // pattern 0, and so on. Taking the last sample of a tick reads the level after the new note
    // has begun.
    for (int tick = 0; tick < 12; ++tick) signs += Render(xm.Get(), SAMPLES_PER_TICK_125).back() > 0 ? '+' : '-';
    EXPECT_EQ(signs, "+++--+++--++");

    // A play range of order 1 alone repeats that pattern.
    xm->GetPlayer()->Play(1, 1);
    signs.clear();
    for (int tick = 0; tick < 5; ++tick) signs += Render(xm.Get(), SAMPLES_PER_TICK_125).back() > 0 ? '+' : '-';
    EXPECT_EQ(signs, "-----");
    EXPECT_EQ(xm->GetPlayer()->GetOrderPosition(), 1);
}

TEST(ModulePlayer, PackedAndUnpackedRowsPlayAlike)
{
    AudioGen::XmModule module = Song(2, 4, Dc(9000));
    module.patterns[0].At(0, 0, 2) = {49, 1, 0x30, 10, 0x02};
    module.patterns[0].At(0, 1, 2) = {61, 1, 0x20, 1, 0x04};
    module.patterns[0].At(2, 0, 2) = {97, 0, 0, 0, 0};
    SmartPtr<AudioXM> packed = Load(module);
    // Load has already written the first module to bytes, so setting the flag here affects the
    // second file and not the first.
    module.patterns[0].unpacked = true;
    SmartPtr<AudioXM> unpacked = Load(module);
    ASSERT_TRUE(packed);
    ASSERT_TRUE(unpacked);
    std::vector<int16_t> a = Render(packed.Get(), 3000);
    EXPECT_EQ(a, Render(unpacked.Get(), 3000));
    // Two silent outputs would compare equal too, so some sound is required. 3000 samples run past
    // the four rows, 1764 samples, and take in the loop back to row 0.
    EXPECT_NE(std::count(a.begin(), a.end(), 0), 3000);
}

TEST(ModuleSong, DecodesSamples)
{
    AudioGen::XmModule module = Song(1, 1, Dc(0));
    AudioGen::XmSample wide;
    wide.data = AudioGen::Sine(300, 1, 0.07, 32000);
    // XM stores samples as differences. A jump to or from the lowest value can need more than 16
    // bits, so the decoder's running sum has to wrap to get the sample back.
    wide.data[5] = -32768;
    wide.loopType = 1;
    wide.loopStart = 100;
    wide.loopLength = 150;
    AudioGen::XmSample narrow = wide;
    narrow.sixteenBit = false;
    narrow.relativeNote = 12;
    AudioGen::XmSample low = Dc(0, 10, false);
    low.relativeNote = -12;
    module.instruments[0].samples = {wide, narrow, low};
    module.instruments[0].extraHeaderBytes = 17;
    std::vector<uint8_t> bytes = AudioGen::WriteXm(module);
    CModuleSong song;
    ASSERT_TRUE(song.LoadFromStream(new CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), true)));
    ASSERT_EQ(song.m_instruments.size(), 1u);
    const auto& samples = song.m_instruments[0].samples;
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[0].data, wide.data);
    // Lengths and loop points come out in samples, whereas the XM sample header counts bytes:
    // these 300 samples take 600 bytes in the file.
    EXPECT_EQ(samples[0].length, 300u);
    EXPECT_EQ(samples[0].loopStart, 100u);
    EXPECT_EQ(samples[0].loopLength, 150u);
    std::vector<int16_t> coarse(wide.data.size());
    // An 8-bit sample keeps the high byte, put back at 16-bit scale: 1000 becomes 3 * 256 = 768,
    // and -1 becomes -256. Multiplying avoids a left shift of a negative number.
    for (size_t i = 0; i < coarse.size(); ++i) coarse[i] = static_cast<int16_t>((wide.data[i] >> 8) * 256);
    EXPECT_EQ(samples[1].data, coarse);
    // Pitch factors use the single-precision semitone ratio.
    EXPECT_EQ(samples[0].pitchFactor, 4096);
    // Twelve semitones double the unshifted 4096. Twelve down would be 2048 exactly, but the
    // rounded ratio comes out just under that and the fraction is dropped, which gives 2047.
    EXPECT_EQ(samples[1].pitchFactor, 8192);
    EXPECT_EQ(samples[2].pitchFactor, 2047);
}

TEST(ModuleSong, RefusesDamagedModules)
{
    AudioGen::XmModule module = Song(2, 2, Dc(5000, 40));
    module.orders = {0, 1};
    module.patterns.push_back(AudioGen::EmptyPattern(3, 2));
    module.patterns[0].At(1, 1, 2) = {49, 1, 0x40, 10, 0x20};
    const std::vector<uint8_t> good = AudioGen::WriteXm(module);
    auto load = [](const std::vector<uint8_t>& bytes) {
        CModuleSong song;
        return song.LoadFromStream(new CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), true));
    };
    // The untouched bytes must load, or the refusals below could have some other cause than the
    // patch.
    ASSERT_TRUE(load(good));

    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> value;
    };
    // The order table starts at 80 and has 256 entries, so the first pattern header is at 336,
    // with its row count at offset 5 and packed size at offset 7. Numbers are little-endian: {1,
    // 1} is 257. Byte 81 is the second order, made to name pattern 2 where just 0 and 1 exist.
    const size_t firstPattern = 336;
    const Case cases[] = {
        {"song length 0", 64, {0, 0}},
        {"song length 257", 64, {1, 1}},
        {"no channels", 68, {0, 0}},
        {"33 channels", 68, {33, 0}},
        {"order names a missing pattern", 81, {2}},
        {"129 instruments", 72, {129, 0}},
        {"pattern of 0 rows", firstPattern + 5, {0, 0}},
        {"more rows than the data holds", firstPattern + 5, {3, 0}},
        {"packed size past the end", firstPattern + 7, {0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that patches do not add up.
        std::vector<uint8_t> bytes = good;
        std::copy(c.value.begin(), c.value.end(), bytes.begin() + c.at);
        EXPECT_FALSE(load(bytes));
    }
    // Every cut of the file is refused.
    for (size_t size = 0; size < good.size(); ++size) {
        // Stops one byte short of the full size, so losing just the last byte of sample data is
        // refused too.
        ASSERT_FALSE(load(std::vector<uint8_t>(good.begin(), good.begin() + size))) << size;
    }
}

TEST(ModulePlayer, OddButValidModulesPlaySafely)
{
    // A pattern without packed data is a pattern of empty rows; a loop of
    // length 0 is no loop; an instrument number beyond the list starts nothing.
    AudioGen::XmModule module = Song(2, 4, Dc(7000, 32, false));
    module.instruments[0].samples[0].loopType = 1;
    module.instruments[0].samples[0].loopLength = 0;
    module.orders = {0, 1};
    AudioGen::XmPattern empty = AudioGen::EmptyPattern(5, 2);
    empty.empty = true;
    module.patterns.push_back(empty);
    module.patterns[0].At(0, 0, 2) = {49, 1, 0, 1, 0xFF};
    // Instrument 9 in a song with one instrument: the channel must stay without a sample.
    module.patterns[0].At(0, 1, 2) = {49, 9, 0, 0, 0};
    module.patterns[0].At(1, 0, 2) = {0, 0, 0, 1, 0};
    SmartPtr<AudioXM> xm = Load(module);
    ASSERT_TRUE(xm);
    Render(xm.Get(), SAMPLES_PER_TICK_125);
    EXPECT_EQ(Channel(xm.Get(), 1).sample, nullptr);
    // Portamento up grows the step until the sample runs out.
    for (int tick = 1; tick < 40; ++tick) Render(xm.Get(), SAMPLES_PER_TICK_125);
    EXPECT_EQ(Channel(xm.Get(), 0).sample, nullptr);
    // One pass is four rows plus five, so tick 36 struck the note for the fifth time. It has ended
    // again by tick 40, and these 500 samples fall in the empty pattern.
    EXPECT_EQ(Render(xm.Get(), 500), std::vector<int16_t>(500, 0));
}

TEST(ModulePlayer, ALoopPastTheSampleEndPlaysToTheEndAndStops)
{
    // 32 samples looping from 16: a loop of 16 stays inside and keeps the
    // note sounding; a loop of 64 would end past the last sample, so the
    // note plays to the end and stops there, as though it did not loop.
    struct Case {
        uint32_t loopLength;
        bool sounding;
    } cases[] = {{16, true}, {64, false}, {17, false}};
    // 17 is the tightest bad case: 16 + 17 = 33, one past the 32 samples.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loopLength);
        AudioGen::XmModule module = Song(1, 64, Dc(7000, 32, false));
        AudioGen::XmSample& sample = module.instruments[0].samples[0];
        sample.loopType = 1;
        sample.loopStart = 16;
        sample.loopLength = c.loopLength;
        module.patterns[0].At(0, 0, 1) = {49, 1, 0, 0, 0};
        std::vector<uint8_t> bytes = AudioGen::WriteXm(module);
        CModuleSong song;
        ASSERT_TRUE(song.LoadFromStream(new CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), true)));
        // The loader does not correct the loop length. Whether the loop is usable is settled in
        // playback, which the rest of the case checks.
        EXPECT_EQ(song.m_instruments[0].samples[0].loopLength, c.loopLength) << "kept as the file gives it";
        SmartPtr<AudioXM> xm = Load(module);
        ASSERT_TRUE(xm);
        const std::vector<int16_t> out = Render(xm.Get(), SAMPLES_PER_TICK_125);
        EXPECT_NE(out[0], 0);
        // The player clears the channel's sample when a note ends, so null means stopped and not
        // merely quiet.
        EXPECT_EQ(Channel(xm.Get(), 0).sample == nullptr, !c.sounding);
        if (!c.sounding) EXPECT_EQ(out.back(), 0) << "silent after the last sample";
        else EXPECT_NE(out.back(), 0);
    }
}

TEST(AudioXM, SourceContract)
{
    SoundTest::MountedFiles files;
    AudioGen::XmModule module = Song(1, 4, Dc(9000));
    module.patterns[0].At(0, 0, 1) = {49, 1, 0, 0, 0};
    files.Add("a.xm", AudioGen::WriteXm(module));
    files.Add("b.XM", AudioGen::WriteXm(module));
    files.Add("bad.xm", std::vector<uint8_t>(400, 7));

    SmartPtr<AudioSource> xm = AudioSource::Load("a.xm", false);
    ASSERT_TRUE(xm);
    EXPECT_EQ(xm->GetFormat(), (AudioFormat{1, 22050}));
    EXPECT_EQ(xm->Length(), 0u);
    EXPECT_EQ(xm->Position(), 0u);
    std::vector<int16_t> buffer(10000);
    // One pass of the song is 4 * 441 = 1764 samples, and these reads take 50000, so each of them
    // crosses the loop several times and must still be filled.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(xm->Read(buffer.data(), 20000), 20000u); // endless
    // Decoded whole, a module is an empty buffer.
    SmartPtr<AudioSource> whole = AudioSource::Load("a.xm", true);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->Length(), 0u);
    // Same bytes as a.xm, so it is the upper-case extension that is turned down.
    EXPECT_FALSE(AudioSource::Load("b.XM", false));
    EXPECT_FALSE(AudioSource::Load("bad.xm", false));
    EXPECT_FALSE(AudioSource::Load("missing.xm", false));

    Zelk::ModulePlayer::ModulePlayer idle;
    EXPECT_FALSE(idle.Render(buffer.data(), 100));
    CModuleSong song;
    std::vector<uint8_t> bytes = AudioGen::WriteXm(module);
    ASSERT_TRUE(song.LoadFromStream(new CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), true)));
    // The player is handed a bare pointer, so the song has to stay alive for as long as the player
    // renders from it.
    idle.SetSong(&song);
    EXPECT_FALSE(idle.Render(buffer.data(), 100)); // no play range yet
    // Rendering needs both a song and a call to Play; -1 for both ends is accepted as a range.
    idle.Play(-1, -1);
    EXPECT_TRUE(idle.Render(buffer.data(), 100));
}

} // namespace
