// audiogen: writes sound fixtures.
//   audiogen --seeds DIR        sample WAVE, RTAC and XM files (fuzzing seeds)
//   audiogen rtac IN OUT        encodes a 16-bit WAVE or Ogg Vorbis file as RTAC
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "AudioGen.h"
#include "zelk/sound/AudioOgg.h"
#include "zelk/sound/AudioRTAC.h"
#include "zelk/sound/AudioWave.h"
#include "zelk/vfs/CachedFile.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: audiogen --seeds DIR\n       audiogen rtac IN.wav|IN.ogg OUT.rtac\n");
    return 2;
}

// Builds two patterns of eight rows that share one looped instrument.
AudioGen::XmModule DemoModule()
{
    AudioGen::XmModule module;
    module.channels = 2;
    module.orders = {0, 1};
    AudioGen::XmSample sample;
    // 64 frames at 1/16 cycle each make four whole cycles, so the loop over all 64 joins without a
    // jump.
    sample.data = AudioGen::Sine(64, 1, 1.0 / 16, 12000);
    sample.loopType = 1;
    sample.loopLength = 64;
    AudioGen::XmInstrument ins = AudioGen::SingleSampleInstrument(sample);
    ins.volumeEnvelope = {{0, 64}, {4, 32}, {8, 0}};
    // Index 1 holds the envelope at the point {4, 32}; type 3 sets both the on bit and the sustain
    // bit.
    ins.volumeSustain = 1;
    ins.volumeType = 3;
    module.instruments.push_back(ins);
    for (int p = 0; p < 2; ++p) {
        AudioGen::XmPattern pattern = AudioGen::EmptyPattern(8, module.channels);
        // The last argument of At must equal the pattern's channel count, or the cell lands in the
        // wrong place.
        pattern.At(0, 0, 2) = {49, 1, 0, 0, 0};
        pattern.At(1, 1, 2) = {61, 1, 0x30, 3, 8};
        pattern.At(2, 0, 2) = {0, 0, 0, 10, 0x01};
        pattern.At(4, 0, 2) = {97, 0, 0, 15, 140};
        if (p == 1) pattern.At(6, 1, 2) = {0, 0, 0, 13, 0};
        // The second pattern is stored without masks, so one module covers both cell encodings.
        pattern.unpacked = p == 1;
        module.patterns.push_back(pattern);
    }
    return module;
}

// Reuses one WaveSpec for both WAVE files; the first failed save skips the rest and gives status
// 1.
int WriteSeeds(const std::string& dir)
{
    mkdir(dir.c_str(), 0755);
    AudioGen::WaveSpec wave;
    wave.samples = AudioGen::Sine(200, 1, 0.01, 9000);
    // Seven bytes is an odd size, so a pad byte follows this chunk.
    wave.before.push_back({"LIST", AudioGen::Bytes(7, 'x')});
    bool ok = AudioGen::SaveFile(dir + "/list_chunk.wav", AudioGen::WriteWave(wave));
    // The 200 mono values stay in place and now count as 100 stereo frames.
    wave.channels = 2;
    wave.before.clear();
    wave.dataId = "DATA";
    ok = ok && AudioGen::SaveFile(dir + "/stereo.wav", AudioGen::WriteWave(wave));
    ok = ok && AudioGen::SaveFile(dir + "/mono.rtac", AudioGen::WriteRtac(1, 22050, AudioGen::Sine(300, 1, 0.02, 20000)));
    ok = ok && AudioGen::SaveFile(dir + "/stereo.rtac", AudioGen::WriteRtac(2, 44100, AudioGen::Sine(150, 2, 0.02, 20000)));
    ok = ok && AudioGen::SaveFile(dir + "/demo.xm", AudioGen::WriteXm(DemoModule()));
    return ok ? 0 : 1;
}

// Loads the whole input, decodes it to 16-bit samples and encodes those in one go.
int EncodeRtac(const char* in, const char* out)
{
    FILE* file = std::fopen(in, "rb");
    if (!file) return 1;
    AudioGen::Bytes bytes;
    uint8_t chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), file)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);

    Zelk::SmartPtr<Zelk::SeekableStream> stream(
        new Zelk::CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), false));
    // The ending is compared with case, so "a.OGG" goes to the WAVE reader.
    size_t len = std::strlen(in);
    bool ogg = len >= 4 && std::strcmp(in + len - 4, ".ogg") == 0;
    Zelk::SmartPtr<Zelk::AudioSource> source;
    if (ogg) source = Zelk::AudioOgg::Create(stream.Get());
    else source = Zelk::AudioWave::CreateFromStream(stream.Get());
    if (!source) {
        std::fprintf(stderr, "audiogen: %s is not a 16-bit WAVE or Ogg Vorbis file\n", in);
        return 1;
    }
    std::vector<int16_t> samples;
    // Read counts bytes, not samples: a full buffer is 4096 bytes, hence got / 2 = 2048 values.
    int16_t buffer[2048];
    uint32_t got;
    while ((got = source->Read(buffer, sizeof(buffer))) > 0) samples.insert(samples.end(), buffer, buffer + got / 2);
    const Zelk::AudioFormat& format = source->GetFormat();
    // An empty result means that encoding failed, and then no output file is written.
    AudioGen::Bytes rtac = AudioGen::WriteRtac(format.channels, format.rate, samples);
    return !rtac.empty() && AudioGen::SaveFile(out, rtac) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--seeds") == 0) return WriteSeeds(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "rtac") == 0) return EncodeRtac(argv[2], argv[3]);
    return Usage();
}
