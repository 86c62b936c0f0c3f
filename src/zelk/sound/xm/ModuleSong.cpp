/*
 * Reads an XM module front to back into arrays the player can index: the fixed header and order
 * list, then the patterns, then the instruments with their samples. The order of the reads
 * matters, because each step starts where the last one left the stream and relies on counts read
 * earlier; the pattern check, for one, needs the channel count from the header. Samples end up as
 * 16-bit values, with lengths and loops counted in samples. The readers stop at the first short
 * read or refused value, and LoadFromStream then empties the song.
 */
#include "zelk/sound/xm/ModuleSong.h"

#include <cmath>
#include <cstring>

#include "zelk/base/RefCounter.h"
#include "zelk/system/ByteOrder.h"
#include "zelk/sound/xm/PatternEntry.h"
#include "zelk/vfs/Vfs.h"

namespace Zelk {
namespace ModulePlayer {

namespace {


const uint32_t HEADER_BYTES = 80;
const uint32_t PATTERN_HEADER_BYTES = 9;
const uint32_t INSTRUMENT_HEADER_BYTES = 29;
const uint32_t SAMPLE_HEADER_BYTES = 40;
const uint32_t MAX_ROWS = 256;

// The optional instrument fields in file order; a header size covers a
// prefix of them.
const uint32_t INSTRUMENT_FIELDS[] = {4, 96, 48, 48, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 22};
// Sum of the table above: 4 + 96 + 48 + 48, fourteen single bytes, 2 and 22. ReadInstrument sizes
// its buffer by this, so the two must change together.
const uint32_t INSTRUMENT_FIELD_BYTES = 234;

// A distance taken from the file is tested against what remains, so one that runs past the end
// fails before any seek.
bool Skip(SeekableStream* stream, uint32_t bytes)
{
    if (bytes == 0) return true;
    if (bytes > stream->Remaining()) return false;
    return stream->Seek(static_cast<int32_t>(bytes), SEEK_ORIGIN_CUR);
}

// Frequency ratio in 20.12 fixed point, one semitone per relative note and 1/128 semitone per
// finetune step. Note 0 gives 4096 and note 12 gives 8192. The base is rounded to single
// precision, slightly upwards, and the result is truncated, so note -12 gives 2047, not 2048.
int32_t PitchFactor(const Sample& sample)
{
    static const double BASE = static_cast<float>(std::pow(2.0, 1.0 / 12.0));
    double exponent = sample.relativeNote + sample.finetune / 128.0;
    return static_cast<int32_t>(std::pow(BASE, exponent) * 4096.0);
}

// Length and loop are still in bytes here; ReadSampleData converts them and fills in pitchFactor.
void ParseSampleHeader(const uint8_t* h, Sample& s)
{
    s.length = ReadLe32(h);
    s.loopStart = ReadLe32(h + 4);
    s.loopLength = ReadLe32(h + 8);
    s.volume = h[12] > 64 ? 64 : h[12];
    s.finetune = static_cast<int8_t>(h[13]);
    s.type = h[14];
    s.panning = h[15];
    s.relativeNote = static_cast<int8_t>(h[16]);
    s.reserved = h[17];
    std::memcpy(s.name, h + 18, sizeof(s.name));
    s.pitchFactor = 0;
}

// A loop needs a length, or the player would never leave it, and a start
// inside the sample to ever be reached. A loop whose end lies past the
// sample's end is kept as the file gives it: the note then plays to the
// last sample and stops there, before the loop ever turns back.
void FitLoop(Sample& s)
{
    if ((s.type & 3) == 0) return;
    if (s.loopLength == 0 || s.loopStart >= s.length) {
        s.type &= ~3u;
        s.loopStart = s.loopLength = 0;
    }
}

} // namespace

bool CheckPatternData(const Pattern& pattern, uint32_t channels)
{
    if (pattern.data.empty()) return true;
    uint32_t offset = 0;
    uint32_t size = static_cast<uint32_t>(pattern.data.size());
    // Each entry's length is known only by reading it, so the walk goes through all of them, at
    // most 256 x 32. Bytes left over after the last entry are accepted.
    for (uint32_t i = 0; i < uint32_t(pattern.rows) * channels; ++i) {
        PatternEntry entry;
        if (!entry.Read(pattern.data.data(), size, offset)) return false;
    }
    return true;
}

// The plain members have no initialisers; Free gives them their first values.
CModuleSong::CModuleSong() { Free(); }

CModuleSong::~CModuleSong() {}

void CModuleSong::Free()
{
    std::memset(m_id, 0, sizeof(m_id));
    std::memset(m_name, 0, sizeof(m_name));
    m_separator = 0;
    std::memset(m_tracker, 0, sizeof(m_tracker));
    m_version = 0;
    m_headerSize = 0;
    m_songLength = m_restart = m_channels = m_patternCount = m_instrumentCount = 0;
    m_flags = m_speed = m_bpm = 0;
    std::memset(m_orders, 0, sizeof(m_orders));
    m_patterns.clear();
    m_patterns.shrink_to_fit();
    m_instruments.clear();
    m_instruments.shrink_to_fit();
}

bool CModuleSong::Load(const NarrowString& name)
{
    Free();
    SmartPtr<File> file = Vfs::Open(name.c_str());
    if (!file) return false;
    return LoadFromStream(file.Get());
}

bool CModuleSong::LoadFromStream(SeekableStream* stream)
{
    Free();
    if (!stream) return false;
    // Holds a reference until return, which is what releases a stream that came in with count 0.
    SmartPtr<SeekableStream> hold(stream);
    bool ok = ReadHeader(stream);
    if (ok) {
        m_patterns.resize(m_patternCount);
        for (Pattern& pattern : m_patterns) {
            if (!ReadPattern(stream, pattern)) {
                ok = false;
                break;
            }
        }
    }
    if (ok) {
        m_instruments.resize(m_instrumentCount);
        for (Instrument& instrument : m_instruments) {
            if (!ReadInstrument(stream, instrument)) {
                ok = false;
                break;
            }
        }
    }
    // Wipes header fields and arrays already filled before the failure.
    if (!ok) Free();
    return ok;
}

bool CModuleSong::ReadHeader(SeekableStream* stream)
{
    uint8_t h[HEADER_BYTES];
    if (!stream->ReadExact(h, HEADER_BYTES) || !stream->ReadExact(m_orders, ORDER_ENTRIES)) return false;
    // The names are copied at full width with no terminator added, so readers must limit the
    // length themselves.
    std::memcpy(m_id, h, 17);
    std::memcpy(m_name, h + 17, 20);
    m_separator = h[37];
    std::memcpy(m_tracker, h + 38, 20);
    m_version = ReadLe16(h + 58);
    m_headerSize = ReadLe32(h + 60);
    m_songLength = ReadLe16(h + 64);
    m_restart = ReadLe16(h + 66);
    m_channels = ReadLe16(h + 68);
    m_patternCount = ReadLe16(h + 70);
    m_instrumentCount = ReadLe16(h + 72);
    m_flags = ReadLe16(h + 74);
    m_speed = ReadLe16(h + 76);
    m_bpm = ReadLe16(h + 78);
    if (m_songLength == 0 || m_songLength > ORDER_ENTRIES) return false;
    if (m_channels == 0 || m_channels > MAX_CHANNELS) return false;
    if (m_patternCount > MAX_PATTERNS || m_instrumentCount > MAX_INSTRUMENTS) return false;
    // Only the orders in use are checked. As the song length is at least 1, a module with no
    // patterns fails here too.
    for (uint32_t i = 0; i < m_songLength; ++i) {
        if (m_orders[i] >= m_patternCount) return false;
    }
    return true;
}

bool CModuleSong::ReadPattern(SeekableStream* stream, Pattern& pattern)
{
    uint8_t h[PATTERN_HEADER_BYTES];
    if (!stream->ReadExact(h, PATTERN_HEADER_BYTES)) return false;
    pattern.headerLength = ReadLe32(h);
    pattern.packingType = h[4];
    pattern.rows = ReadLe16(h + 5);
    pattern.packedSize = ReadLe16(h + 7);
    if (pattern.rows == 0 || pattern.rows > MAX_ROWS) return false;
    pattern.data.resize(pattern.packedSize);
    if (!stream->ReadExact(pattern.data.data(), pattern.packedSize)) return false;
    return CheckPatternData(pattern, m_channels);
}

// ins arrives value-initialised (all zero) from the array's resize.
bool CModuleSong::ReadInstrument(SeekableStream* stream, Instrument& ins)
{
    uint32_t start = stream->Tell();
    uint8_t h[INSTRUMENT_HEADER_BYTES];
    if (!stream->ReadExact(h, INSTRUMENT_HEADER_BYTES)) return false;
    ins.headerSize = ReadLe32(h);
    std::memcpy(ins.name, h + 4, sizeof(ins.name));
    ins.type = h[26];
    ins.sampleCount = ReadLe16(h + 27);

    uint32_t left = ins.headerSize > INSTRUMENT_HEADER_BYTES ? ins.headerSize - INSTRUMENT_HEADER_BYTES : 0;
    uint32_t covered = 0;
    for (uint32_t size : INSTRUMENT_FIELDS) {
        // Stops at the first field that does not fit, even if a smaller one later would, to keep
        // the offsets below valid. A header size of 130 leaves 101 bytes: 4 and 96 fit, 48 does
        // not, so 100 are read and the last one is skipped further down.
        if (size > left) break;
        left -= size;
        covered += size;
    }
    // Zeroed, so fields the header does not cover read as 0.
    uint8_t x[INSTRUMENT_FIELD_BYTES] = {};
    if (!stream->ReadExact(x, covered)) return false;
    ins.sampleHeaderSize = ReadLe32(x);
    std::memcpy(ins.sampleMap, x + 4, 96);
    // A count of 20 becomes 12, which keeps the loop inside the arrays and leaves their extra last
    // point zero.
    ins.volumePoints = x[196] > Instrument::ENVELOPE_POINTS ? uint8_t(Instrument::ENVELOPE_POINTS) : x[196];
    for (uint32_t p = 0; p < ins.volumePoints; ++p) {
        ins.volumeX[p] = ReadLe16(x + 100 + p * 4);
        uint16_t y = ReadLe16(x + 102 + p * 4);
        ins.volumeY[p] = y > 64 ? 64 : y;
    }
    std::memcpy(ins.panningEnvelope, x + 148, 48);
    ins.panningPoints = x[197];
    ins.volumeSustain = x[198];
    ins.volumeLoopStart = x[199];
    ins.volumeLoopEnd = x[200];
    ins.panningSustain = x[201];
    ins.panningLoopStart = x[202];
    ins.panningLoopEnd = x[203];
    ins.volumeType = x[204];
    ins.panningType = x[205];
    ins.vibratoType = x[206];
    ins.vibratoSweep = x[207];
    ins.vibratoDepth = x[208];
    ins.vibratoRate = x[209];
    ins.fadeout = ReadLe16(x + 210);
    // A header longer than the fields known here ends where it says.
    uint64_t end = uint64_t(start) + ins.headerSize;
    uint32_t at = stream->Tell();
    if (end > at && !Skip(stream, static_cast<uint32_t>(end - at))) return false;

    ins.samples.resize(ins.sampleCount);
    for (Sample& sample : ins.samples) {
        uint8_t sh[SAMPLE_HEADER_BYTES] = {};
        uint32_t headerBytes = ins.sampleHeaderSize < SAMPLE_HEADER_BYTES ? ins.sampleHeaderSize : SAMPLE_HEADER_BYTES;
        if (!stream->ReadExact(sh, headerBytes)) return false;
        // A sample header of 44 bytes has 40 read and 4 skipped; a shorter one leaves its missing
        // fields 0.
        if (!Skip(stream, ins.sampleHeaderSize - headerBytes)) return false;
        ParseSampleHeader(sh, sample);
    }
    // A second loop, because the data of all samples follows the last of their headers.
    for (Sample& sample : ins.samples) {
        if (!ReadSampleData(stream, sample)) return false;
    }
    return true;
}

bool CModuleSong::ReadSampleData(SeekableStream* stream, Sample& s)
{
    uint32_t bytes = s.length;
    // Checked before the buffer is allocated, so a corrupt length cannot ask for more memory than
    // the stream has bytes.
    if (bytes > stream->Remaining()) return false;
    bool wide = (s.type & 0x10) != 0;
    if (wide) {
        s.length /= 2;
        s.loopStart /= 2;
        s.loopLength /= 2;
        bytes &= ~1u;
    }
    // Must follow the halving: a one-byte loop in 16-bit data has become 0 long and is dropped
    // here.
    FitLoop(s);
    s.pitchFactor = PitchFactor(s);
    if (s.length == 0) return true;
    std::vector<uint8_t> raw(bytes);
    if (!stream->ReadExact(raw.data(), bytes)) return false;
    s.data.resize(s.length);
    // The file stores differences between neighbouring samples. The running sum is unsigned so
    // that it wraps at 16 bits, as the format expects.
    uint16_t sum = 0;
    if (wide) {
        for (uint32_t i = 0; i < s.length; ++i) {
            sum = static_cast<uint16_t>(sum + ReadLe16(&raw[i * 2]));
            s.data[i] = static_cast<int16_t>(sum);
        }
    } else {
        for (uint32_t i = 0; i < s.length; ++i) {
            // 8-bit differences go into the high byte, giving both widths the same scale: 0x40
            // then 0x50 sums to 0x4000, then 0x9000, stored as 16384 and -28672.
            sum = static_cast<uint16_t>(sum + (static_cast<uint32_t>(raw[i]) << 8));
            s.data[i] = static_cast<int16_t>(sum);
        }
    }
    return true;
}

} // namespace ModulePlayer
} // namespace Zelk
