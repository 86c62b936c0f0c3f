/*
 * Records 16-bit PCM samples into a WAV file. OpenWavSink checks the format, then either continues
 * a file this process started, through Reopen, or truncates the path and writes an empty header.
 * The sink it returns owns the FILE: a successful Write appends its samples, then rewrites the
 * header with the new size. The set of started paths is shared by the process and is touched only
 * under its mutex.
 */
#include <cstdio>
#include <mutex>
#include <set>

#include "platform/sound/PcmPacer.h"
#include "platform/sound/PcmSink.h"

namespace Platform {

namespace {

const uint32_t HEADER_BYTES = 44;
// The RIFF size fields are 32 bits: a recording stops before its data
// would no longer fit them (a runaway writer otherwise fills the disk with
// a file whose sizes have wrapped around).
const uint64_t MAX_DATA_BYTES = 0xFFFFFFFFull - 36;

// Stores the low 16 bits in little-endian order whatever the host's own order: 0x1234 becomes 34
// 12.
void PutU16(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void PutU32(unsigned char* p, uint32_t v)
{
    PutU16(p, v & 0xFFFF);
    PutU16(p + 2, v >> 16);
}
uint32_t GetU16(const unsigned char* p) { return p[0] | (p[1] << 8); }
uint32_t GetU32(const unsigned char* p) { return GetU16(p) | (GetU16(p + 2) << 16); }

void MakeHeader(unsigned char* h, uint32_t channels, uint32_t rate, uint32_t dataBytes)
{
    // The dots only hold room for the RIFF size, filled in below; the loop leaves out the string's
    // closing null.
    const unsigned char ids[] = "RIFF....WAVEfmt ";
    for (int i = 0; i < 16; ++i) h[i] = ids[i];
    // The RIFF size leaves out the eight bytes of its own id and size: 44 - 8 = 36, plus the data.
    PutU32(h + 4, 36 + dataBytes);
    PutU32(h + 16, 16);
    PutU16(h + 20, 1); // PCM
    PutU16(h + 22, channels);
    PutU32(h + 24, rate);
    PutU32(h + 28, rate * channels * 2);
    PutU16(h + 32, channels * 2);
    PutU16(h + 34, 16);
    h[36] = 'd'; h[37] = 'a'; h[38] = 't'; h[39] = 'a';
    PutU32(h + 40, dataBytes);
}

// Paths already started by this process.
std::mutex s_startedMutex;
std::set<std::string> s_started;

class WavPcmSink : public PcmSink {
public:
    WavPcmSink(FILE* file, uint32_t channels, uint32_t rate, uint32_t dataBytes, bool paced)
        : m_file(file), m_channels(channels), m_rate(rate), m_dataBytes(dataBytes), m_paced(paced),
          m_pacer(rate)
    {
    }
    ~WavPcmSink() override { std::fclose(m_file); }

    bool Write(const int16_t* samples, uint32_t frames) override
    {
        const size_t count = static_cast<size_t>(frames) * m_channels;
        // Refused whole, before anything is written or paced; the sum is done in 64 bits so it
        // cannot wrap.
        if (m_dataBytes + static_cast<uint64_t>(count) * 2 > MAX_DATA_BYTES) return false;
        unsigned char block[512];
        size_t done = 0;
        bool ok = true;
        while (done < count && ok) {
            size_t n = 0;
            // The block holds 256 samples, so 300 stereo frames, 600 samples, go out as 256, 256
            // and 88.
            for (; n < sizeof(block) / 2 && done + n < count; ++n)
                PutU16(block + 2 * n, static_cast<uint16_t>(samples[done + n]));
            ok = std::fwrite(block, 2, n, m_file) == n;
            done += n;
        }
        if (ok) {
            m_dataBytes += static_cast<uint32_t>(count * 2);
            ok = UpdateSizes();
        }
        if (m_paced) m_pacer.Wait(frames);
        return ok;
    }
    const char* GetName() const override { return "wav"; }

private:
    // Keeps the file a valid WAV after every write, so a program that is
    // killed still leaves a playable recording.
    bool UpdateSizes()
    {
        unsigned char header[HEADER_BYTES];
        MakeHeader(header, m_channels, m_rate, m_dataBytes);
        bool ok = std::fseek(m_file, 0, SEEK_SET) == 0 && std::fwrite(header, 1, HEADER_BYTES, m_file) == HEADER_BYTES;
        // Back to the end, or the next Write would put its samples over the first ones; done even
        // when the header write failed.
        ok = std::fseek(m_file, 0, SEEK_END) == 0 && ok;
        return std::fflush(m_file) == 0 && ok;
    }

    FILE* m_file;
    uint32_t m_channels;
    uint32_t m_rate;
    uint32_t m_dataBytes;
    bool m_paced;
    PcmPacer m_pacer;
};

// Reopens a file this process started, when it still holds our header for
// the same format; its data size tells where to go on.
FILE* Reopen(const std::string& path, uint32_t channels, uint32_t rate, uint32_t& dataBytes)
{
    FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file) return nullptr;
    unsigned char header[HEADER_BYTES];
    unsigned char expected[HEADER_BYTES];
    if (std::fread(header, 1, HEADER_BYTES, file) == HEADER_BYTES) {
        dataBytes = GetU32(header + 40);
        // Built with the size read from the file, so the comparison turns on the ids, the format
        // and a matching RIFF size.
        MakeHeader(expected, channels, rate, dataBytes);
        bool same = true;
        for (uint32_t i = 0; i < HEADER_BYTES; ++i) same = same && header[i] == expected[i];
        // C also requires a seek like this between reading and writing on one update stream.
        if (same && std::fseek(file, static_cast<long>(HEADER_BYTES + dataBytes), SEEK_SET) == 0) return file;
    }
    std::fclose(file);
    return nullptr;
}

} // namespace

std::unique_ptr<PcmSink> OpenWavSink(const std::string& path, uint32_t channels, uint32_t rate, bool paced)
{
    if (path.empty() || channels < 1 || channels > 2 || rate == 0) return nullptr;
    // Held to the end, so two opens of one new path cannot both find it not started and truncate
    // it.
    std::lock_guard<std::mutex> lock(s_startedMutex);
    uint32_t dataBytes = 0;
    FILE* file = nullptr;
    if (s_started.count(path)) file = Reopen(path, channels, rate, dataBytes);
    if (!file) {
        // Reopen may have stored a size before it gave up, and the new file starts empty.
        dataBytes = 0;
        file = std::fopen(path.c_str(), "wb");
        if (!file) return nullptr;
        unsigned char header[HEADER_BYTES];
        MakeHeader(header, channels, rate, 0);
        if (std::fwrite(header, 1, HEADER_BYTES, file) != HEADER_BYTES || std::fflush(file) != 0) {
            std::fclose(file);
            return nullptr;
        }
        s_started.insert(path);
    }
    return std::unique_ptr<PcmSink>(new WavPcmSink(file, channels, rate, dataBytes, paced));
}

} // namespace Platform
