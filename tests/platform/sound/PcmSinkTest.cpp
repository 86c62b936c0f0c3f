/*
 * Checks the sound sinks by writing a few samples and looking at the outcome: the WAV sink through
 * the bytes it leaves on disk, the factory through the name of the sink it opens, the null sink
 * through the time that passes. The WAV tests close and reopen one path, since the header on disk
 * is what carries a recording from one sink to the next. Write counts frames, one sample per
 * channel, so the same count means twice the bytes in stereo.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "support/TestSupport.h"
#include "platform/sound/PcmSink.h"

using namespace Platform;

namespace {

// Copies the bytes because the offset need not be aligned for a uint32_t. The result is in host
// byte order, which agrees with the file's little-endian fields on a little-endian machine. The
// caller ensures that offset + 4 lies within bytes.
uint32_t U32At(const std::vector<unsigned char>& bytes, size_t offset)
{
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

} // namespace

TEST(WavPcmSink, WritesAPlayableFileAndAppendsAfterReopening)
{
    TestSupport::ScopedTempDir dir;
    const std::string path = dir.Path() + "/out.wav";
    const int16_t first[] = {1, -2, 3, -4};
    const int16_t second[] = {32767, -32768};
    {
        std::unique_ptr<PcmSink> sink = OpenWavSink(path, 2, 22050, false);
        ASSERT_TRUE(sink);
        EXPECT_STREQ(sink->GetName(), "wav");
        ASSERT_TRUE(sink->Write(first, 2));
        // Sizes are current while the sink is still open.
        std::vector<unsigned char> partial = TestSupport::ReadFileBytes(path);
        // Two stereo frames are four 16-bit samples, 8 bytes after the 44-byte header.
        ASSERT_EQ(partial.size(), 44u + 8);
        EXPECT_EQ(U32At(partial, 40), 8u);
    }
    {
        // A device reopened by the same run continues the recording.
        std::unique_ptr<PcmSink> sink = OpenWavSink(path, 2, 22050, false);
        ASSERT_TRUE(sink);
        // One more stereo frame, holding both extremes of the sample range, brings the data to 12
        // bytes.
        ASSERT_TRUE(sink->Write(second, 1));
    }
    std::vector<unsigned char> bytes = TestSupport::ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), 44u + 12);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 12 of
    // data, in a file of 56.
    EXPECT_EQ(U32At(bytes, 4), 36u + 12);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U32At(bytes, 16), 16u);
    EXPECT_EQ(bytes[20] | bytes[21] << 8, 1);      // PCM
    EXPECT_EQ(bytes[22] | bytes[23] << 8, 2);      // channels
    EXPECT_EQ(U32At(bytes, 24), 22050u);           // rate
    EXPECT_EQ(U32At(bytes, 28), 22050u * 4);       // byte rate
    EXPECT_EQ(bytes[32] | bytes[33] << 8, 4);      // block align
    EXPECT_EQ(bytes[34] | bytes[35] << 8, 16);     // bits
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(U32At(bytes, 40), 12u);
    int16_t samples[6];
    std::memcpy(samples, bytes.data() + 44, 12);
    EXPECT_EQ(std::vector<int16_t>(samples, samples + 6), (std::vector<int16_t>{1, -2, 3, -4, 32767, -32768}));

    // A different format starts the file afresh.
    {
        // Nothing is written through this sink, so a length of 44 shows that opening alone dropped
        // the old 12 bytes of data.
        std::unique_ptr<PcmSink> sink = OpenWavSink(path, 1, 44100, false);
        ASSERT_TRUE(sink);
    }
    EXPECT_EQ(TestSupport::ReadFileBytes(path).size(), 44u);
}

TEST(WavPcmSink, StopsAtTheLimitOfTheFormat)
{
    TestSupport::ScopedTempDir dir;
    const std::string path = dir.Path() + "/full.wav";
    const int16_t samples[4] = {1, 2, 3, 4};
    {
        std::unique_ptr<PcmSink> sink = OpenWavSink(path, 1, 44100, false);
        ASSERT_TRUE(sink);
        ASSERT_TRUE(sink->Write(samples, 1));
    }
    // Pretend the recording already holds all but six bytes the 32-bit
    // sizes can describe; the reopened sink continues after that data
    // (a sparse file, nothing is written in between).
    const uint32_t nearlyFull = 0xFFFFFFFFu - 36 - 6;
    {
        // The mode r+b patches the header in place, where w+b would empty the file. Both sizes are
        // changed together to keep the RIFF size 36 above the data size, and the file is closed so
        // that the sink opened next sees them.
        FILE* file = std::fopen(path.c_str(), "r+b");
        ASSERT_TRUE(file);
        const uint32_t riff = nearlyFull + 36;
        std::fseek(file, 4, SEEK_SET);
        std::fwrite(&riff, 4, 1, file);
        std::fseek(file, 40, SEEK_SET);
        std::fwrite(&nearlyFull, 4, 1, file);
        std::fclose(file);
    }
    std::unique_ptr<PcmSink> sink = OpenWavSink(path, 1, 44100, false);
    ASSERT_TRUE(sink);
    // Three mono samples are the 6 bytes left, which takes the RIFF size to 0xFFFFFFFF. Another 2
    // bytes would wrap it round to 1.
    EXPECT_TRUE(sink->Write(samples, 3));  // exactly up to the limit
    EXPECT_FALSE(sink->Write(samples, 1)); // one sample more would wrap
    sink.reset();
    // Reads just the header, as the file now spans about 4 GiB. The size found must be that of the
    // last accepted write, untouched by the refused one.
    std::vector<unsigned char> header(44);
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(file);
    ASSERT_EQ(std::fread(header.data(), 1, 44, file), 44u);
    std::fclose(file);
    EXPECT_EQ(U32At(header, 40), 0xFFFFFFFFu - 36);
}

TEST(PcmSinkFactory, PicksTheBackendBySetting)
{
    TestSupport::ScopedTempDir dir;
    struct Case {
        std::string setting;
        const char* name; // null: nothing opens
    } cases[] = {
        {"null", "null"},
        {"wav:" + dir.Path() + "/a.wav", "wav"},
        {"wavfast:" + dir.Path() + "/b.wav", "wav"},
        {"wav:" + dir.Path() + "/no/such/dir/c.wav", nullptr},
        {"wav:", nullptr},
    };
    for (const Case& c : cases) {
        // The path in a missing directory is well formed but cannot be opened, while "wav:" has no
        // path at all; both must give a null sink.
        std::unique_ptr<PcmSink> sink = CreatePcmSink(c.setting, 1, 44100);
        if (c.name) {
            ASSERT_TRUE(sink) << c.setting;
            EXPECT_STREQ(sink->GetName(), c.name) << c.setting;
        } else {
            EXPECT_FALSE(sink) << c.setting;
        }
    }
    // The automatic choice: ALSA where a device opens, else null; never nothing.
    for (const char* setting : {"", "auto"}) {
        std::string error;
        EXPECT_TRUE(CheckPcmSinkSetting(setting, error)) << setting;
        std::unique_ptr<PcmSink> sink = CreatePcmSink(setting, 1, 44100);
        ASSERT_TRUE(sink) << setting;
        // Both names pass because the result depends on whether the machine has a sound device
        // that opens.
        EXPECT_TRUE(std::string(sink->GetName()) == "alsa" || std::string(sink->GetName()) == "null");
    }
    // Unknown names and misplaced arguments are errors that list the choices.
    for (const char* setting : {"speakers", "wav", "wav:", "null:x", "ALSA"}) {
        // A fresh string for each setting, so a message left by an earlier one cannot satisfy the
        // search below.
        std::string error;
        EXPECT_FALSE(CheckPcmSinkSetting(setting, error)) << setting;
        EXPECT_NE(error.find("auto, alsa, null, wav:<path> or wavfast:<path>"), std::string::npos) << error;
        EXPECT_FALSE(CreatePcmSink(setting, 1, 44100)) << setting;
    }
}

TEST(NullPcmSink, TakesAsLongAsTheSamplesPlay)
{
    std::unique_ptr<PcmSink> sink = OpenNullSink(1, 44100);
    std::vector<int16_t> block(2205); // 50 ms
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(sink->Write(block.data(), 2205));
    auto elapsed = std::chrono::steady_clock::now() - start;
    // Three blocks of 2205 samples at 44100 Hz last 150 ms, and 10 ms are allowed for timing
    // slack. There is no upper bound, since a loaded machine may take longer.
    EXPECT_GE(elapsed, std::chrono::milliseconds(140));
}
