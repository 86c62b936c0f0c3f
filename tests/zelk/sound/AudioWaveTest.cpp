// WAVE reading, the factory's choice by extension, and whole-sound buffers.
#include <gtest/gtest.h>

#include "AudioGen.h"
#include "SoundFileMount.h"
#include "zelk/sound/AudioBuffer.h"
#include "zelk/sound/AudioWave.h"

using namespace Zelk;
using SoundTest::ReadAllSamples;

namespace {

// Each sample is 7 above the one before, so a read that starts at the wrong place gives different
// values. The count is of samples, not frames: 400 of them in stereo are 200 frames.
AudioGen::WaveSpec MonoSpec(uint32_t samples = 300)
{
    AudioGen::WaveSpec spec;
    spec.samples = AudioGen::Ramp(samples, -1000, 7);
    return spec;
}

// Opens the reader directly, without the choice by extension that AudioSource::Load makes. The
// source outlives the bytes when they are a temporary, so the stream must not depend on them.
SmartPtr<AudioSource> WaveFrom(const std::vector<uint8_t>& bytes)
{
    return AudioWave::CreateFromStream(new CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), true));
}

TEST(AudioWave, FindsTheDataChunkBehindOtherChunks)
{
    struct Case {
        const char* what;
        std::vector<AudioGen::WaveChunk> before;
        const char* dataId;
        bool pad;
        uint32_t formatChunkSize;
    };
    // Both forms of an odd chunk must work: with the pad byte, the next header is 6 bytes after
    // the start of a 5-byte body, without it 5. A reader that always skipped a pad byte would
    // start at "ata" in the unpadded case.
    const Case cases[] = {
        {"plain", {}, "data", true, 16},
        {"list chunk first", {{"LIST", AudioGen::Bytes(26, 'i')}}, "data", true, 16},
        {"odd chunk, no pad byte", {{"note", AudioGen::Bytes(5, 'n')}}, "data", false, 16},
        {"odd chunk with RIFF pad byte", {{"note", AudioGen::Bytes(5, 'n')}}, "data", true, 16},
        {"two odd chunks padded", {{"abcd", AudioGen::Bytes(1, 1)}, {"efgh", AudioGen::Bytes(3, 3)}}, "data", true, 16},
        {"empty chunk", {{"fact", {}}}, "data", true, 16},
        {"upper-case id", {}, "DATA", true, 16},
        {"mixed-case id", {}, "Data", true, 16},
        {"format chunk with extension", {}, "data", true, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioGen::WaveSpec spec = MonoSpec();
        spec.before = c.before;
        spec.dataId = c.dataId;
        spec.padOddChunks = c.pad;
        spec.formatChunkSize = c.formatChunkSize;
        SmartPtr<AudioSource> wave = WaveFrom(AudioGen::WriteWave(spec));
        ASSERT_TRUE(wave);
        EXPECT_EQ(wave->GetFormat(), (AudioFormat{1, 22050}));
        EXPECT_EQ(wave->Length(), 600u);
        EXPECT_EQ(ReadAllSamples(wave.Get(), 98), spec.samples);
    }
}

TEST(AudioWave, RefusesWhatItCannotPlay)
{
    struct Case {
        const char* what;
        void (*change)(AudioGen::WaveSpec&);
    };
    // "date" differs from "data" in the last letter only, so the whole id has to be compared. An
    // empty data chunk is refused rather than opened as a sound of length 0.
    const Case cases[] = {
        {"floating point format", [](AudioGen::WaveSpec& s) { s.formatTag = 3; }},
        {"no channels", [](AudioGen::WaveSpec& s) { s.channels = 0; }},
        {"six channels", [](AudioGen::WaveSpec& s) { s.channels = 6; }},
        {"no data chunk", [](AudioGen::WaveSpec& s) { s.dataId = "date"; }},
        {"empty data chunk", [](AudioGen::WaveSpec& s) { s.samples.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioGen::WaveSpec spec = MonoSpec();
        c.change(spec);
        EXPECT_FALSE(WaveFrom(AudioGen::WriteWave(spec)));
    }
    // A chunk whose size leads past the end of the file.
    AudioGen::WaveSpec listed = MonoSpec();
    listed.before.push_back({"LIST", AudioGen::Bytes(4, 0)});
    // From the LIST body at byte 44, a size of 1000 runs past the 656-byte file, while 0xFFFFFFF0
    // added in 32 bits wraps to 28, back inside the file, so the end has to be checked without
    // overflow.
    for (uint32_t size : {0x7FFFFFF0u, 0xFFFFFFF0u, 1000u}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> bytes = AudioGen::WriteWave(listed);
        // Bytes 40 to 43 are the LIST size: 12 bytes of RIFF header, 24 of format chunk and the
        // 4-letter id come first.
        for (int i = 0; i < 4; ++i) bytes[40 + i] = static_cast<uint8_t>(size >> (8 * i));
        EXPECT_FALSE(WaveFrom(bytes));
    }
    std::vector<uint8_t> full = AudioGen::WriteWave(MonoSpec());
    // The chunks cannot be walked on a stream that refuses to seek.
    EXPECT_FALSE(AudioWave::CreateFromStream(new SoundTest::AwkwardStream(full, 4096, false)));
    EXPECT_TRUE(SmartPtr<AudioSource>(AudioWave::CreateFromStream(new SoundTest::AwkwardStream(full, 4096, true))));
    // 20 ends right after the format chunk's header, 35 is one byte short of its body and 43 one
    // byte short of the data chunk's header.
    for (size_t size : {size_t(0), size_t(20), size_t(35), size_t(43)}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(WaveFrom(std::vector<uint8_t>(full.begin(), full.begin() + size)));
    }
}

TEST(AudioWave, TruncatedDataEndsWhereTheFileEnds)
{
    // The data chunk announces 600 bytes, the file holds 101 of them.
    std::vector<uint8_t> bytes = AudioGen::WriteWave(MonoSpec());
    // 644 - 499 leaves 145 bytes, 101 of them after the 44-byte header. The odd count is kept,
    // half sample included, not rounded to whole samples.
    bytes.resize(bytes.size() - 499);
    SmartPtr<AudioSource> wave = WaveFrom(bytes);
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->Length(), 101u);
    uint8_t buffer[1000];
    EXPECT_EQ(wave->Read(buffer, sizeof(buffer)), 101u);
    EXPECT_EQ(wave->Read(buffer, sizeof(buffer)), 0u);
    EXPECT_EQ(wave->Position(), 101u);

    // A huge announced size costs nothing when decoded whole.
    AudioGen::WaveSpec spec = MonoSpec();
    spec.overrideDataSize = true;
    spec.dataSize = 0xFFFFFFF0u;
    SmartPtr<AudioSource> whole = AudioBuffer::Create(WaveFrom(AudioGen::WriteWave(spec)).Get());
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->Length(), 600u);
}

TEST(AudioWave, SeekRewindAndStereo)
{
    AudioGen::WaveSpec spec = MonoSpec(400);
    spec.channels = 2;
    spec.rate = 44100;
    SmartPtr<AudioSource> wave = WaveFrom(AudioGen::WriteWave(spec));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->GetFormat(), (AudioFormat{2, 44100}));
    int16_t four[4];
    // Seek counts bytes: 200 is sample 100, the left one of frame 50.
    wave->Seek(200);
    EXPECT_EQ(wave->Position(), 200u);
    ASSERT_EQ(wave->Read(four, 8), 8u);
    EXPECT_EQ(four[0], spec.samples[100]);
    EXPECT_EQ(four[3], spec.samples[103]);
    wave->Rewind();
    ASSERT_EQ(wave->Read(four, 8), 8u);
    EXPECT_EQ(four[0], spec.samples[0]);
    wave->Seek(5000);
    EXPECT_EQ(wave->Read(four, 8), 0u);
}

TEST(AudioBuffer, HoldsTheWholeSoundAndCopiesOut)
{
    AudioGen::WaveSpec spec = MonoSpec(500);
    SmartPtr<AudioSource> buffer = AudioBuffer::Create(WaveFrom(AudioGen::WriteWave(spec)).Get());
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->GetFormat(), (AudioFormat{1, 22050}));
    EXPECT_EQ(buffer->Length(), 1000u);
    EXPECT_EQ(ReadAllSamples(buffer.Get(), 334), spec.samples);
    int16_t two[2];
    // Only one sample is left at byte 998, so a request for 4 bytes gets 2.
    buffer->Seek(998);
    EXPECT_EQ(buffer->Read(two, 4), 2u);
    EXPECT_EQ(two[0], spec.samples[499]);
    // Beyond the end the bytes left must not be taken as 1000 - 1004 in unsigned arithmetic, which
    // would give a huge count.
    buffer->Seek(1004);
    EXPECT_EQ(buffer->Read(two, 4), 0u);
    buffer->Rewind();
    EXPECT_EQ(buffer->Read(two, 4), 4u);
    EXPECT_EQ(two[1], spec.samples[1]);
}

TEST(AudioSourceLoad, PicksTheDecoderByExtension)
{
    SoundTest::MountedFiles files;
    std::vector<uint8_t> wave = AudioGen::WriteWave(MonoSpec());
    // The same WAVE bytes under every name leave the name as the only difference. The match needs
    // the dot and is case-sensitive.
    for (const char* name : {"s.wav", "s.WAV", "s.wave", "wav", "s.ogg", "s.xm", "s.rtac"}) files.Add(name, wave);
    struct Case {
        const char* name;
        bool made;
    };
    // Only ".wav" matches these bytes; the other decoders refuse them.
    const Case cases[] = {{"s.wav", true}, {"s.WAV", false}, {"s.wave", false}, {"wav", false},
                          {"s.ogg", false}, {"s.xm", false}, {"s.rtac", false}, {"missing.wav", false},
                          {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<AudioSource> streamed = AudioSource::Load(c.name, false);
        EXPECT_EQ(static_cast<bool>(streamed), c.made);
        SmartPtr<AudioSource> whole = AudioSource::Load(c.name, true);
        EXPECT_EQ(static_cast<bool>(whole), c.made);
        if (whole) {
            EXPECT_NE(dynamic_cast<AudioBuffer*>(whole.Get()), nullptr);
            EXPECT_EQ(whole->Length(), 600u);
        }
    }
    // s.wav is mounted and loads as a WAVE above, so a null here is not caused by a missing file.
    EXPECT_FALSE(AudioSource::LoadCachedOgg("s.wav"));
}

} // namespace
