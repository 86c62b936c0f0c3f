// The RTAC block delta codec: code values, block layout, encoder round
// trips, random access by seeking, and refusal of malformed files.
#include <gtest/gtest.h>

#include "AudioGen.h"
#include "PcmTestSource.h"
#include "SoundFileMount.h"
#include "zelk/sound/AudioBuffer.h"
#include "zelk/sound/AudioRTAC.h"

using namespace Zelk;
using SoundTest::ReadAllSamples;

namespace {

// Builds an RTAC file by hand: a 16-byte header of the four letters and three little-endian
// fields, then the coded bytes. pcmLength is the decoded size in bytes, not the size of coded, and
// nothing is checked here, which lets the tests write headers that contradict their data.
std::vector<uint8_t> RtacFile(uint32_t channels, uint32_t rate, uint32_t pcmLength, const std::vector<uint8_t>& coded)
{
    std::vector<uint8_t> out = {'R', 'T', 'A', 'C'};
    for (uint32_t v : {channels, rate, pcmLength}) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    out.insert(out.end(), coded.begin(), coded.end());
    return out;
}

// The vector is often a temporary that is gone before the returned source is read, so the stream
// must not go on pointing into it.
SmartPtr<AudioRTAC> Open(const std::vector<uint8_t>& bytes)
{
    return AudioRTAC::CreateFromStream(new CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), true));
}

// A constructor cannot return null the way CreateFromStream does, so a refused source shows as
// IsLoaded() being false. The temporary PCM source lives only until the end of the return
// statement unless something else holds a reference.
SmartPtr<AudioRTAC> Encode(uint32_t channels, const std::vector<int16_t>& samples)
{
    return new AudioRTAC(SoundTest::MakeSource(channels, 22050, samples).Get());
}

TEST(AudioRTAC, CodeBytesAddSignedSteps)
{
    struct Case {
        uint8_t code;
        int32_t step;
    };
    // The top two bits pick a step size of 1024, 256, 64 or 8, the next five give the multiple,
    // and a set lowest bit means plus. 0xBE is 10 11111 0: minus 31 * 64 = -1984.
    const Case cases[] = {{0x01, 0},    {0x00, 0},     {0x3F, 31744}, {0x3E, -31744}, {0xFF, 248},
                          {0xFE, -248}, {0x43, 256},   {0x42, -256},  {0x83, 64},     {0xC3, 8},
                          {0xC1, 0},    {0x7F, 7936},  {0xBE, -1984}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        EXPECT_EQ(int16_t(AudioRTAC::CodeDelta(c.code)), c.step);
    }

    // Values wrap in 16 bits: 30000 + 31744 is -3792, then +248.
    SmartPtr<AudioRTAC> rtac = Open(RtacFile(1, 11025, 6, {0x30, 0x75, 0x3F, 0xFF}));
    ASSERT_TRUE(rtac);
    EXPECT_EQ(rtac->GetFormat(), (AudioFormat{1, 11025}));
    EXPECT_EQ(ReadAllSamples(rtac.Get()), (std::vector<int16_t>{30000, -3792, -3544}));

    // Stereo codes alternate between the channels' own previous samples.
    rtac = Open(RtacFile(2, 44100, 12, {0x10, 0x00, 0x00, 0xF0, 0xC3, 0xC2, 0xFF, 0x01}));
    ASSERT_TRUE(rtac);
    EXPECT_EQ(ReadAllSamples(rtac.Get()), (std::vector<int16_t>{16, -4096, 24, -4104, 272, -4104}));
}

TEST(AudioRTAC, BlockLayoutAndCodedSize)
{
    // A block covers 64 PCM bytes, 32 samples in mono or 16 frames in stereo, and stores one raw
    // 16-bit sample per channel plus a byte for each other sample. Mono takes 2 + 31 = 33 bytes
    // and stereo 4 + 30 = 34; 66 mono bytes leave one sample over, a second block of just 2 raw
    // bytes.
    EXPECT_EQ(AudioRTAC::CodedSize(1, 66), 35u);
    EXPECT_EQ(AudioRTAC::CodedSize(1, 64), 33u);
    EXPECT_EQ(AudioRTAC::CodedSize(2, 128), 68u);
    EXPECT_EQ(AudioRTAC::CodedSize(2, 68), 34u + 4u);
    EXPECT_EQ(AudioRTAC::CodedSize(1, 0), 0u);

    // A constant signal is reproduced exactly: every code is "add 0".
    std::vector<int16_t> constant(33, -1234);
    std::vector<uint8_t> file = AudioGen::WriteRtac(1, 22050, constant);
    ASSERT_EQ(file.size(), 16u + 35u);
    EXPECT_EQ(file[16], 0x2E); // -1234 as raw bytes
    EXPECT_EQ(file[17], 0xFB);
    for (size_t i = 18; i < 18 + 31; ++i) EXPECT_EQ(file[i], 0xC1) << i;
    EXPECT_EQ(file[49], 0x2E); // the second block starts with a raw sample
    SmartPtr<AudioRTAC> rtac = Open(file);
    ASSERT_TRUE(rtac);
    EXPECT_EQ(ReadAllSamples(rtac.Get(), 6), constant);
}

TEST(AudioRTAC, EncoderTracksTheDecoder)
{
    struct Case {
        const char* what;
        uint32_t channels;
        std::vector<int16_t> samples;
        int32_t maxError;
    };
    std::vector<int16_t> jump = {-20000, 20000};
    // The bounds follow from the step sizes: 1023 is just under the coarsest step of 1024, and 7
    // just under the finest of 8. The errors must not add up, so each delta has to be taken from
    // the decoded previous sample; otherwise 31 codes losing 7 each could drift by 217.
    const Case cases[] = {
        {"ramp of eights is exact", 1, AudioGen::Ramp(200, -800, 8), 0},
        {"mono sine", 1, AudioGen::Sine(1000, 1, 0.013, 20000), 1023},
        {"stereo sine", 2, AudioGen::Sine(777, 2, 0.011, 25000), 1023},
        {"quiet stereo sine", 2, AudioGen::Sine(300, 2, 0.003, 200), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmartPtr<AudioRTAC> rtac = Encode(c.channels, c.samples);
        ASSERT_TRUE(rtac->IsLoaded());
        EXPECT_EQ(rtac->Length(), c.samples.size() * 2);
        std::vector<int16_t> decoded = ReadAllSamples(rtac.Get(), 100);
        ASSERT_EQ(decoded.size(), c.samples.size());
        int32_t worst = 0;
        for (size_t i = 0; i < decoded.size(); ++i) worst = std::max(worst, std::abs(decoded[i] - c.samples[i]));
        EXPECT_LE(worst, c.maxError);

        // The file written from the encoder decodes to the same samples.
        SmartPtr<AudioRTAC> file = Open(AudioGen::WriteRtac(c.channels, 22050, c.samples));
        ASSERT_TRUE(file);
        EXPECT_EQ(ReadAllSamples(file.Get(), 64), decoded);
    }
    // A step of 32768 or more loses its top bit in the code.
    SmartPtr<AudioRTAC> rtac = Encode(1, jump);
    // The difference of 40000 drops to 7232 without its top bit, and in steps of 256 that codes as
    // 28 * 256 = 7168, so -20000 becomes -12832.
    EXPECT_EQ(ReadAllSamples(rtac.Get()), (std::vector<int16_t>{-20000, -12832}));
}

TEST(AudioRTAC, SeekingEqualsDecodingFromTheStart)
{
    for (uint32_t channels : {1u, 2u}) {
        SCOPED_TRACE(channels);
        std::vector<int16_t> signal = AudioGen::Sine(150, channels, 0.02, 18000);
        SmartPtr<AudioRTAC> rtac = Open(AudioGen::WriteRtac(channels, 22050, signal));
        ASSERT_TRUE(rtac);
        std::vector<int16_t> sequential = ReadAllSamples(rtac.Get());
        ASSERT_EQ(sequential.size(), signal.size());
        const uint32_t frame = channels * 2;
        // Every frame position, visited backwards so each seek follows a read
        // that went further.
        for (uint32_t p = rtac->Length() + frame; p + frame > 0; p -= frame) {
            // The first position lies one frame beyond the end, where Seek has to stop at
            // Length().
            uint32_t target = std::min(p, rtac->Length());
            rtac->Seek(p);
            EXPECT_EQ(rtac->Position(), target);
            std::vector<int16_t> got = ReadAllSamples(rtac.Get(), 4 * frame, 12 * frame);
            std::vector<int16_t> expected(sequential.begin() + target / 2,
                                          sequential.begin() + std::min<size_t>(sequential.size(), target / 2 + 12 * channels));
            ASSERT_EQ(got, expected) << "seek " << p;
            // p is unsigned, so subtracting a frame from 0 would wrap to a huge position.
            if (p == 0) break;
        }
    }
    // The mono example: 130 bytes is block 2, whose raw sample is sample 64.
    std::vector<int16_t> ramp = AudioGen::Ramp(100, 0, 8); // exact in class 3
    SmartPtr<AudioRTAC> rtac = Encode(1, ramp);
    ReadAllSamples(rtac.Get());
    // Byte 130 is two bytes into its block, so the decoder must restart from the raw sample and
    // apply one code before it can return sample 65.
    rtac->Seek(130);
    int16_t two[2];
    ASSERT_EQ(rtac->Read(two, 4), 4u);
    EXPECT_EQ(two[0], ramp[65]);
    EXPECT_EQ(two[1], ramp[66]);
    rtac->Rewind();
    ASSERT_EQ(rtac->Read(two, 4), 4u);
    EXPECT_EQ(two[0], ramp[0]);
}

TEST(AudioRTAC, RefusesMalformedFiles)
{
    std::vector<uint8_t> good = AudioGen::WriteRtac(2, 22050, AudioGen::Sine(40, 2, 0.05, 9000));
    ASSERT_TRUE(Open(good));
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_TRUE(Open(longer));

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    // The half-frame case carries the 5 bytes its 3 samples would need, so the length alone is at
    // fault. 0xFFFFFFFE is even and passes as whole mono samples, which leaves the lack of data as
    // the ground for refusal.
    const Case cases[] = {
        {"no channels", RtacFile(0, 22050, 4, {1, 2})},
        {"three channels", RtacFile(3, 22050, 12, std::vector<uint8_t>(9, 0))},
        {"odd mono length", RtacFile(1, 22050, 3, {1, 2})},
        {"stereo length in half frames", RtacFile(2, 22050, 6, std::vector<uint8_t>(5, 0))},
        {"lone stereo sample", RtacFile(2, 22050, 2, std::vector<uint8_t>(3, 0))},
        {"coded data cut short", truncated},
        {"huge length, no data", RtacFile(1, 22050, 0xFFFFFFFEu, {1, 2, 3})},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Open(c.bytes));
    }
    // A source the mixer cannot play is not encoded.
    EXPECT_FALSE(Encode(3, AudioGen::Ramp(30, 0, 1))->IsLoaded());
}

TEST(AudioRTAC, LoadsThroughTheFactory)
{
    SoundTest::MountedFiles files;
    std::vector<int16_t> signal = AudioGen::Sine(500, 1, 0.01, 12000);
    files.Add("music/a.rtac", AudioGen::WriteRtac(1, 44100, signal));
    // 1000 PCM bytes need 15 blocks of 33 bytes and one of 21, 516 in all; the file has 2.
    files.Add("music/bad.rtac", RtacFile(1, 44100, 1000, {1, 2}));
    SmartPtr<AudioSource> streamed = AudioSource::Load("music/a.rtac", false);
    SmartPtr<AudioSource> whole = AudioSource::Load("music/a.rtac", true);
    ASSERT_TRUE(streamed);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->GetFormat(), (AudioFormat{1, 44100}));
    EXPECT_EQ(ReadAllSamples(whole.Get()), ReadAllSamples(streamed.Get()));
    EXPECT_FALSE(AudioSource::Load("music/bad.rtac", false));
    EXPECT_FALSE(AudioSource::Load("music/missing.rtac", false));
}

} // namespace
