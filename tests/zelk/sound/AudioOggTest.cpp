// Ogg Vorbis through the engine's streams, compared with Tremor decoding the
// same bytes on its own. Fixtures come from the reference encoder (oggwrite).
#include <gtest/gtest.h>

#include <tremor/ivorbisfile.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "AudioGen.h"
#include "SoundFileMount.h"
#include "support/TestSupport.h"
#include "zelk/sound/AudioBuffer.h"
#include "zelk/sound/AudioOgg.h"
#include "zelk/sound/AudioPosition.h"

using namespace Zelk;
using SoundTest::ReadAllSamples;

namespace {

// One encoded stream with what Tremor makes of it. frames counts samples per channel in a single
// link, so a chain holds frames times links.
struct Fixture {
    uint32_t channels;
    uint32_t rate;
    uint32_t frames;
    uint32_t links;
    std::vector<uint8_t> bytes;
    std::vector<int16_t> reference; // Tremor's own decoding
    int64_t total;                  // Tremor's count of samples per channel, all links
};

// Tremor reading the bytes from memory, without the engine.
struct MemoryReader {
    // Borrowed, not owned: the vector must outlive the reader. position stays between 0 and the
    // size, which MemRead's subtraction relies on.
    const std::vector<uint8_t>* bytes;
    size_t position;
};

// Follows fread: returns the number of items, not bytes, and 0 at the end of the data.
size_t MemRead(void* ptr, size_t size, size_t count, void* source)
{
    MemoryReader* r = static_cast<MemoryReader*>(source);
    size_t n = std::min(size * count, r->bytes->size() - r->position);
    std::memcpy(ptr, r->bytes->data() + r->position, n);
    r->position += n;
    return n / size;
}

int MemSeek(void* source, ogg_int64_t offset, int whence)
{
    MemoryReader* r = static_cast<MemoryReader*>(source);
    int64_t base = whence == SEEK_SET ? 0 : (whence == SEEK_CUR ? int64_t(r->position) : int64_t(r->bytes->size()));
    // The position just past the last byte is allowed, since Tremor seeks to the end to learn the
    // length. A refused seek leaves the position unchanged.
    if (base + offset < 0 || base + offset > int64_t(r->bytes->size())) return -1;
    r->position = static_cast<size_t>(base + offset);
    return 0;
}

long MemTell(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->position); }

// Decodes from the start, or from frame seekTo when it is not negative. The result is empty when
// Tremor can't open the bytes, and total is then left untouched.
std::vector<int16_t> TremorDecode(const std::vector<uint8_t>& bytes, int64_t seekTo = -1, size_t maxSamples = SIZE_MAX,
                                  int64_t* total = nullptr)
{
    MemoryReader reader{&bytes, 0};
    OggVorbis_File vf;
    // No close callback, because the reader lives on this stack and ov_clear has nothing to
    // release for it.
    ov_callbacks callbacks = {MemRead, MemSeek, nullptr, MemTell};
    std::vector<int16_t> out;
    if (ov_open_callbacks(&reader, &vf, nullptr, 0, callbacks) != 0) return out;
    // Link -1 asks for the sum over all links.
    if (total) *total = ov_pcm_total(&vf, -1);
    if (seekTo >= 0) ov_pcm_seek(&vf, seekTo);
    char buffer[4096];
    long got;
    // ov_read returns bytes of 16-bit samples, 0 at the end and a negative value on an error; the
    // last two both end the loop.
    while (out.size() < maxSamples && (got = ov_read(&vf, buffer, sizeof(buffer), nullptr)) > 0) {
        const int16_t* s = reinterpret_cast<const int16_t*>(buffer);
        out.insert(out.end(), s, s + got / 2);
    }
    ov_clear(&vf);
    // Reads come in whole chunks, so the last one may overshoot the limit.
    if (out.size() > maxSamples) out.resize(maxSamples);
    return out;
}

// The streams are encoded and decoded by Tremor once for the whole suite, then mounted anew for
// each test under their map names, which are the names the tests load.
class AudioOggTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TestSupport::ScopedTempDir dir;
        // The chained stream has three links of 5000 frames, so its expected total is 15000.
        const Fixture specs[] = {{1, 22050, 20000, 1, {}, {}, 0}, {2, 44100, 30000, 1, {}, {}, 0}, {1, 22050, 5000, 3, {}, {}, 0}};
        const char* names[] = {"mono.ogg", "stereo.ogg", "chained.ogg"};
        for (int i = 0; i < 3; ++i) {
            Fixture f = specs[i];
            char command[1024];
            std::snprintf(command, sizeof(command), "'%s' out.ogg %u %u %u %u", OGGWRITE_PATH, f.channels, f.rate,
                          f.frames, f.links);
            // A failed encoder run ends the setup here, before its output is read.
            ASSERT_EQ(std::system(command), 0) << command;
            f.bytes = TestSupport::ReadFileBytes("out.ogg");
            f.reference = TremorDecode(f.bytes, -1, SIZE_MAX, &f.total);
            ASSERT_FALSE(f.reference.empty());
            s_fixtures[names[i]] = f;
        }
    }
    static void TearDownTestSuite() { s_fixtures.clear(); }

    void SetUp() override
    {
        for (auto& entry : s_fixtures) m_files.Add(entry.first, entry.second.bytes);
    }

    static std::map<std::string, Fixture> s_fixtures;
    SoundTest::MountedFiles m_files;
};

std::map<std::string, Fixture> AudioOggTest::s_fixtures;

// Takes the streamed and the cached way of loading through the same checks.
TEST_F(AudioOggTest, DecodesTheSamePcmAsTremor)
{
    for (auto& entry : s_fixtures) {
        SCOPED_TRACE(entry.first);
        const Fixture& f = entry.second;
        EXPECT_EQ(f.total, int64_t(f.frames) * f.links);
        // Across the links of a chain Tremor delivers fewer samples than it
        // counts; a single stream is delivered whole.
        if (f.links == 1) {
            EXPECT_EQ(f.reference.size(), size_t(f.frames) * f.channels);
        }
        for (bool cached : {false, true}) {
            SmartPtr<AudioSource> ogg =
                cached ? AudioSource::LoadCachedOgg(entry.first) : AudioSource::Load(entry.first, false);
            ASSERT_TRUE(ogg);
            EXPECT_NE(dynamic_cast<AudioOgg*>(ogg.Get()), nullptr);
            EXPECT_EQ(ogg->GetFormat(), (AudioFormat{f.channels, f.rate}));
            // Lengths are in bytes and follow Tremor's count: 30000 stereo frames give 120000. For
            // the chain this is more than the samples delivered.
            EXPECT_EQ(ogg->Length(), f.total * f.channels * 2);
            EXPECT_EQ(ReadAllSamples(ogg.Get(), 1000), f.reference);
            // At the end the position equals the counted length, even for the chain, whose
            // delivered samples add up to less.
            EXPECT_EQ(ogg->Position(), f.total * f.channels * 2);
            int16_t four[4];
            EXPECT_EQ(ogg->Read(four, 8), 0u);
        }
    }
}

// Decoding up front gives an AudioBuffer whose length is what was really delivered. The streamed
// source reports the counted length, so the two must agree only for a single link.
TEST_F(AudioOggTest, DecodeWholeMatchesTheStreamedSource)
{
    for (auto& entry : s_fixtures) {
        SCOPED_TRACE(entry.first);
        SmartPtr<AudioSource> streamed = AudioSource::Load(entry.first, false);
        SmartPtr<AudioSource> whole = AudioSource::Load(entry.first, true);
        ASSERT_TRUE(streamed);
        ASSERT_TRUE(whole);
        ASSERT_NE(dynamic_cast<AudioBuffer*>(whole.Get()), nullptr);
        EXPECT_EQ(whole->GetFormat(), streamed->GetFormat());
        EXPECT_EQ(whole->Length(), entry.second.reference.size() * 2);
        if (entry.second.links == 1) {
            EXPECT_EQ(whole->Length(), streamed->Length());
        }
        EXPECT_EQ(ReadAllSamples(whole.Get()), entry.second.reference);
    }
}

TEST_F(AudioOggTest, SeekLandsWhereTremorsSeekLands)
{
    const Fixture& f = s_fixtures["stereo.ogg"];
    SmartPtr<AudioSource> ogg = AudioSource::Load("stereo.ogg", false);
    ASSERT_TRUE(ogg);
    // Forward, backward (after reading to the end), into the last block.
    for (uint32_t frame : {12345u, 4000u, 0u, 29990u, 1u}) {
        SCOPED_TRACE(frame);
        // Moves the decoder away from the last target first, so each seek starts from a different
        // place than the one before.
        ReadAllSamples(ogg.Get(), 4096, 3000);
        // Four bytes per frame: two channels of 16 bits.
        ogg->Seek(frame * 4);
        EXPECT_EQ(ogg->Position(), frame * 4);
        std::vector<int16_t> got = ReadAllSamples(ogg.Get(), 400, 2000);
        // Limited to what was read, since frame 29990 has only 10 frames, or 20 samples, left
        // before the end.
        std::vector<int16_t> expected = TremorDecode(f.bytes, frame, got.size());
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got, expected);
        // The same samples must also appear in the uninterrupted decoding, where frame n starts at
        // index 2n.
        EXPECT_EQ(std::vector<int16_t>(f.reference.begin() + frame * 2, f.reference.begin() + frame * 2 + got.size()), got);
    }
    // A seek past the end isn't an error: reads give nothing until Rewind makes the source usable
    // again.
    ogg->Seek(ogg->Length() + 4000);
    int16_t four[4];
    EXPECT_EQ(ogg->Read(four, 8), 0u);
    ogg->Rewind();
    EXPECT_EQ(ogg->Position(), 0u);
    ASSERT_EQ(ogg->Read(four, 8), 8u);
    EXPECT_EQ(four[0], f.reference[0]);
}

TEST_F(AudioOggTest, PositionsShareOneStreamedSource)
{
    // Two playbacks of one streamed sound, started apart and read in turns:
    // each read seeks the shared decoder to that playback's own place.
    const Fixture& f = s_fixtures["stereo.ogg"];
    SmartPtr<AudioSource> shared = AudioSource::Load("stereo.ogg", false);
    ASSERT_TRUE(shared);
    SmartPtr<AudioSource> first = new AudioPosition(shared);
    SmartPtr<AudioSource> second = new AudioPosition(shared);
    // Gives the first playback a head start, so the two need different places in every turn.
    std::vector<int16_t> a = ReadAllSamples(first.Get(), 4096, 3 * 4096);
    std::vector<int16_t> b;
    std::vector<int16_t> chunk(2048);
    for (;;) {
        uint32_t gotA = first->Read(chunk.data(), 4096);
        a.insert(a.end(), chunk.begin(), chunk.begin() + gotA / 2);
        uint32_t gotB = second->Read(chunk.data(), 4096);
        b.insert(b.end(), chunk.begin(), chunk.begin() + gotB / 2);
        // The first playback finishes earlier and then adds empty ranges until the second is done
        // too.
        if (gotA == 0 && gotB == 0) break;
    }
    EXPECT_EQ(a, f.reference);
    EXPECT_EQ(b, f.reference);
}

TEST_F(AudioOggTest, ReadsThroughUnseekableAndTrickleStreams)
{
    const Fixture& f = s_fixtures["mono.ogg"];
    // A stream that refuses every seek is decoded front to back; its length
    // is unknown.
    SmartPtr<AudioSource> unseekable = AudioOgg::Create(new SoundTest::AwkwardStream(f.bytes, 4096, false));
    ASSERT_TRUE(unseekable);
    // Length 0 means unknown here, not empty, so a reader has to go on until Read returns 0.
    EXPECT_EQ(unseekable->Length(), 0u);
    EXPECT_EQ(ReadAllSamples(unseekable.Get(), 1000), f.reference);

    // Seven bytes per read from a seekable stream.
    SmartPtr<AudioSource> trickle = AudioOgg::Create(new SoundTest::AwkwardStream(f.bytes, 7, true));
    ASSERT_TRUE(trickle);
    EXPECT_EQ(trickle->Length(), f.reference.size() * 2);
    EXPECT_EQ(ReadAllSamples(trickle.Get(), 1000), f.reference);
}

// Refusal shows as a null pointer, for no bytes, for foreign bytes and for a missing file or
// stream alike.
TEST_F(AudioOggTest, RefusesOtherBytesAndSurvivesTruncation)
{
    std::vector<uint8_t> wave = AudioGen::WriteWave(AudioGen::WaveSpec{});
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>(200, 0x4f), wave}) {
        EXPECT_FALSE(AudioOgg::Create(new CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), true)));
    }
    EXPECT_FALSE(AudioOgg::Create(nullptr));
    EXPECT_FALSE(AudioSource::Load("missing.ogg", false));
    EXPECT_FALSE(AudioSource::LoadCachedOgg("missing.ogg"));

    const Fixture& f = s_fixtures["mono.ogg"];
    // Cuts within the first bytes, in the middle and shortly before the end.
    for (size_t keep : {size_t(30), f.bytes.size() / 3, f.bytes.size() - 100}) {
        SCOPED_TRACE(keep);
        std::vector<uint8_t> cut(f.bytes.begin(), f.bytes.begin() + keep);
        SmartPtr<AudioSource> ogg = AudioOgg::Create(new CachedFile(cut.data(), static_cast<uint32_t>(keep), true));
        // Either outcome is accepted: a cut stream may fail to open, but if it opens, what it
        // delivers must be a correct beginning of the full decoding.
        if (!ogg) continue;
        std::vector<int16_t> got = ReadAllSamples(ogg.Get());
        // Has to stop the test on failure, because the next line would otherwise build a range
        // past the end of the reference.
        ASSERT_LE(got.size(), f.reference.size());
        EXPECT_EQ(got, std::vector<int16_t>(f.reference.begin(), f.reference.begin() + got.size()));
    }
}

} // namespace
