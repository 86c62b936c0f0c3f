// Sounds from content/recipes/sounds.txt, one a line:
//
//   file  kind  name=value ...
//
// Everything is mono at 22050 Hz. The file's extension picks the container:
// ".wav" (16-bit PCM), ".rtac" (the engine's compact format) or ".xm" (a
// two-channel module; kind "music"). Kinds and their values:
//   tone   ms from to volume        a sine sweep from..to Hz with a fast decay
//   arp    ms notes volume          notes (C5,E5,G5) one after another, ms each
//   noise  ms cutoff sway volume    steady filtered noise, swaying sway times a second (loops)
//   burst  ms cutoff volume         filtered noise that dies away (thunder, breaks)
//   chirp  ms from pulse volume     short pulses of a high tone, pulse per second
//   music  bpm melody bass          melody one note every two rows, bass every eight;
//                                   notes are written C5, Eb4 ("#" starts a comment)
// The noise comes from a fixed-seed generator: the same recipe always gives
// the same bytes.
#include <cmath>
#include <cstdlib>
#include <map>

#include "AudioGen.h"
#include "ContentBuilder.h"

namespace ContentGen {

namespace {

const uint32_t RATE = 22050;
const double PI = 3.14159265358979323846;

using Values = std::map<std::string, std::string>;

double Number(const Values& v, const char* name, double fallback)
{
    auto it = v.find(name);
    return it == v.end() ? fallback : std::atof(it->second.c_str());
}

// "C5", "F#3", "Bb4" -> XM note (1 = C-0); 0 for a rest ("-"); -1 when malformed.
int ParseNote(const std::string& text)
{
    if (text == "-") return 0;
    static const int SEMITONES[] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return -1;
    int semitone = SEMITONES[text[0] - 'A'];
    size_t i = 1;
    if (text[i] == '#') ++semitone, ++i;
    else if (text[i] == 'b') --semitone, ++i;
    if (i + 1 != text.size() || text[i] < '0' || text[i] > '7') return -1;
    return 1 + (text[i] - '0') * 12 + semitone;
}

bool ParseNotes(const std::string& list, std::vector<int>& notes)
{
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        int note = ParseNote(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (note < 0) return false;
        notes.push_back(note);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return !notes.empty();
}

double NoteHz(int note) { return 440.0 * std::pow(2.0, (note - 58) / 12.0); }

int16_t Clip(double v) { return static_cast<int16_t>(std::lround(std::max(-32767.0, std::min(32767.0, v)))); }

// A sine with a touch of its octave, its frequency gliding from a to b.
void AddTone(std::vector<double>& out, size_t at, size_t frames, double a, double b, double decay)
{
    double phase = 0.0;
    for (size_t i = 0; i < frames && at + i < out.size(); ++i) {
        double t = static_cast<double>(i) / frames;
        phase += 2.0 * PI * (a + (b - a) * t) / RATE;
        double attack = std::min(1.0, i / (0.004 * RATE));
        out[at + i] += attack * std::exp(-decay * t) * (std::sin(phase) + 0.3 * std::sin(2.0 * phase));
    }
}

std::vector<double> Noise(size_t frames, double cutoff)
{
    std::vector<double> out(frames);
    uint32_t state = 0x2545F491u;
    double alpha = 1.0 - std::exp(-2.0 * PI * cutoff / RATE), low = 0.0;
    for (double& s : out) {
        state = state * 1664525u + 1013904223u;
        low += alpha * ((static_cast<int32_t>(state) / 2147483648.0) - low);
        s = low * 2.5;
    }
    return out;
}

bool Render(const std::string& kind, const Values& v, std::vector<double>& out)
{
    size_t frames = static_cast<size_t>(Number(v, "ms", 0) * RATE / 1000.0);
    if (frames == 0 || frames > 30 * RATE) return false;
    out.assign(frames, 0.0);
    if (kind == "tone") {
        AddTone(out, 0, frames, Number(v, "from", 440), Number(v, "to", 440), 4.0);
    } else if (kind == "arp") {
        std::vector<int> notes;
        auto it = v.find("notes");
        if (it == v.end() || !ParseNotes(it->second, notes)) return false;
        size_t step = frames / notes.size();
        for (size_t n = 0; n < notes.size(); ++n)
            if (notes[n]) AddTone(out, n * step, n + 1 == notes.size() ? frames - n * step : step * 2,
                                  NoteHz(notes[n]), NoteHz(notes[n]), 3.0);
    } else if (kind == "noise" || kind == "burst") {
        out = Noise(frames, Number(v, "cutoff", 1000));
        double sway = Number(v, "sway", 0);
        for (size_t i = 0; i < frames; ++i) {
            double t = static_cast<double>(i) / frames;
            // Whole sway cycles over the length keep the loop seamless.
            double gain = kind == "burst" ? std::min(1.0, i / (0.01 * RATE)) * std::exp(-5.0 * t)
                                          : 0.75 + 0.25 * std::sin(2.0 * PI * std::round(sway * frames / RATE) * t);
            out[i] *= gain;
        }
    } else if (kind == "chirp") {
        double pulse = Number(v, "pulse", 4), hz = Number(v, "from", 4000);
        size_t period = static_cast<size_t>(RATE / std::max(0.5, pulse));
        for (size_t at = 0; at + period / 4 <= frames; at += period)
            for (int k = 0; k < 3; ++k) AddTone(out, at + k * period / 12, period / 14, hz, hz * 1.05, 2.0);
    } else {
        return false;
    }
    return true;
}

// One looping single-cycle waveform of 32 samples: at XM note C-4 it plays
// middle C.
AudioGen::XmInstrument Instrument(bool bass)
{
    AudioGen::XmSample sample;
    for (int i = 0; i < 32; ++i) {
        double phase = 2.0 * PI * i / 32.0;
        double v = bass ? std::sin(phase) + 0.35 * std::sin(3.0 * phase) : std::sin(phase) + 0.5 * std::sin(2.0 * phase);
        sample.data.push_back(Clip(v * 14000.0));
    }
    sample.loopType = 1;
    sample.loopLength = 32;
    sample.volume = bass ? 40 : 48;
    AudioGen::XmInstrument instrument = AudioGen::SingleSampleInstrument(sample);
    instrument.volumeEnvelope = bass ? std::vector<AudioGen::XmEnvelopePoint>{{0, 64}, {24, 40}}
                                     : std::vector<AudioGen::XmEnvelopePoint>{{0, 64}, {6, 40}, {20, 12}};
    instrument.volumeType = 1;
    return instrument;
}

bool Music(const Values& v, AudioGen::Bytes& bytes)
{
    std::vector<int> melody, bass;
    auto m = v.find("melody"), b = v.find("bass");
    if (m == v.end() || b == v.end() || !ParseNotes(m->second, melody) || !ParseNotes(b->second, bass)) return false;
    int bpm = static_cast<int>(Number(v, "bpm", 120));
    if (bpm < 32 || bpm > 255 || melody.size() * 2 > 256) return false;
    AudioGen::XmModule module;
    module.name = "tarnwick";
    module.channels = 2;
    module.bpm = static_cast<uint16_t>(bpm);
    module.orders = {0};
    module.instruments = {Instrument(false), Instrument(true)};
    uint16_t rows = static_cast<uint16_t>(melody.size() * 2);
    AudioGen::XmPattern pattern = AudioGen::EmptyPattern(rows, 2);
    for (size_t i = 0; i < melody.size(); ++i)
        if (melody[i]) pattern.At(static_cast<uint32_t>(i * 2), 0, 2) = {static_cast<uint8_t>(melody[i]), 1, 0, 0, 0};
    for (uint32_t row = 0, n = 0; row < rows; row += 8, ++n) {
        int note = bass[n % bass.size()];
        if (note) pattern.At(row, 1, 2) = {static_cast<uint8_t>(note), 2, 0, 0, 0};
    }
    module.patterns.push_back(pattern);
    bytes = AudioGen::WriteXm(module);
    return !bytes.empty();
}

bool EndsWith(const std::string& s, const char* suffix)
{
    size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

} // namespace

bool BuildSounds(const Settings& settings, Files& files, std::string& error)
{
    const std::string recipe = settings.sourceDir + "/recipes/sounds.txt";
    std::vector<RecipeLine> lines;
    if (!ReadRecipe(recipe, lines)) {
        error = "cannot read " + recipe;
        return false;
    }
    for (const RecipeLine& line : lines) {
        const std::vector<std::string>& f = line.fields;
        std::string where = recipe + ":" + std::to_string(line.number) + ": ";
        Values values;
        for (size_t i = 2; i < f.size(); ++i) {
            size_t eq = f[i].find('=');
            if (eq == std::string::npos) {
                error = where + "expected name=value, not " + f[i];
                return false;
            }
            values[f[i].substr(0, eq)] = f[i].substr(eq + 1);
        }
        AudioGen::Bytes bytes;
        bool ok = f.size() >= 2;
        if (ok && f[1] == "music") {
            ok = EndsWith(f[0], ".xm") && Music(values, bytes);
        } else if (ok) {
            std::vector<double> signal;
            ok = Render(f[1], values, signal);
            std::vector<int16_t> samples;
            double volume = Number(values, "volume", 50) / 100.0 * 32767.0 / 1.3;
            for (double s : signal) samples.push_back(Clip(s * volume));
            if (ok && EndsWith(f[0], ".wav")) {
                AudioGen::WaveSpec wave;
                wave.rate = RATE;
                wave.samples = samples;
                bytes = AudioGen::WriteWave(wave);
            } else if (ok && EndsWith(f[0], ".rtac")) {
                bytes = AudioGen::WriteRtac(1, RATE, samples);
            } else {
                ok = false;
            }
        }
        if (!ok || bytes.empty()) {
            error = where + "cannot make this sound (kind, values or extension)";
            return false;
        }
        if (!AddFile(files, f[0], std::move(bytes), error)) return false;
    }
    return true;
}

} // namespace ContentGen
