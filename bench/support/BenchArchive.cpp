/*
 * Makes the benchmarks' test data in memory, packs it, writes both the archive and plain copies to
 * a temporary folder and moves the process there. All of this happens once, on the first call of
 * the free function Get, and the folder is removed at normal exit. Contents come from fixed seeds,
 * so runs of one build measure the same data. The timing helpers stand apart from the archive and
 * work on any pair of callables.
 */
#include "BenchArchive.h"

#include "zelk/vfs/Vfs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "ImageGen.h"
#include "PakPacker.h"

namespace BenchArchive {

namespace {

// Steps a linear congruential generator modulo 2^32 and returns the upper 24 bits. The low bits
// are dropped because they repeat quickly; the lowest one merely alternates.
uint32_t Next(uint32_t& x)
{
    x = x * 1664525u + 1013904223u;
    return x >> 8;
}

// A texture with smooth shapes, fine noise and an alpha edge, like UI art.
std::vector<ImageGen::Rgba> Texture(int side, uint32_t seed)
{
    std::vector<ImageGen::Rgba> pixels;
    uint32_t x = seed;
    for (int y = 0; y < side; ++y)
        for (int i = 0; i < side; ++i) {
            // Noise from 0 to 15 goes into each channel, so neighbouring pixels differ a little
            // and do not compress to almost nothing.
            uint8_t noise = static_cast<uint8_t>(Next(x) & 15);
            int dx = i - side / 2, dy = y - side / 2;
            // For a side of 256 this is a disc of radius about 114, inside the half side of 128.
            // Alpha is 255 within it and at most 120 outside.
            bool inside = dx * dx + dy * dy < side * side / 5;
            pixels.push_back({static_cast<uint8_t>(i + noise + seed), static_cast<uint8_t>(y * 2 + noise),
                              static_cast<uint8_t>((i ^ y) + noise), static_cast<uint8_t>(inside ? 255 : noise * 8)});
        }
    return pixels;
}

std::vector<uint8_t> Xml(size_t size, uint32_t seed)
{
    static const char* const WORDS[] = {"goblin", "archer", "village", "sword", "quest", "trader", "boss", "gem"};
    std::string text = "<?xml version=\"1.0\"?>\n<data>\n";
    uint32_t x = seed;
    // The size is checked before a whole item is added, so the result runs over size by up to one
    // item plus the closing tag.
    while (text.size() < size) {
        text += "  <item id=\"" + std::to_string(Next(x) % 5000) + "\" name=\"" + WORDS[Next(x) % 8] + "_" +
                WORDS[Next(x) % 8] + "\" price=\"" + std::to_string(Next(x) % 900) + "\" tier=\"" +
                std::to_string(Next(x) % 5) + "\"/>\n";
    }
    text += "</data>\n";
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> Noise(size_t size, uint32_t seed)
{
    std::vector<uint8_t> data(size);
    uint32_t x = seed;
    for (uint8_t& b : data) b = static_cast<uint8_t>(Next(x));
    return data;
}

// Creates the parent folders first, since fopen does not. A file that cannot be opened or fully
// written ends the program, so no benchmark runs on partial data.
void WriteFile(const std::string& path, const std::vector<uint8_t>& data)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = fopen(path.c_str(), "wb");
    if (!f || fwrite(data.data(), 1, data.size(), f) != data.size()) abort();
    fclose(f);
}

Archive Build()
{
    Archive a;
    std::vector<PakPack::Entry> entries;
    for (int i = 0; i < 4; ++i) {
        const int side = 256;
        std::vector<ImageGen::Rgba> pixels = Texture(side, 11 + i);
        entries.push_back({"ui/images/panel" + std::to_string(i) + ".png",
                           ImageGen::MakePng(side, side, pixels, ImageGen::PngOptions())});
        ImageGen::Bytes rgb;
        // The JPEG input has three bytes per pixel, so alpha is left out.
        for (const ImageGen::Rgba& p : pixels) rgb.insert(rgb.end(), {p.r, p.g, p.b});
        entries.push_back({"ui/photos/scene" + std::to_string(i) + ".jpg", ImageGen::MakeJpeg(side, side, rgb, 3, 90)});
    }
    for (int i = 0; i < 3; ++i) entries.push_back({"sounds/music" + std::to_string(i) + ".ogg", Noise(300000, 7 + i)});
    for (int i = 0; i < 40; ++i) {
        // The same seed picks the size, from 1000 to 6999, and then starts the content afresh
        // inside Xml.
        uint32_t x = 100 + i;
        entries.push_back({"data/items/item" + std::to_string(i) + ".xml", Xml(1000 + Next(x) % 6000, 100 + i)});
    }
    for (int i = 0; i < 2; ++i) entries.push_back({"levels/level" + std::to_string(i) + ".xml", Xml(1200000, 300 + i)});
    // Sorted with the packer's own comparison before packing, and files is filled from the same
    // list afterwards, which gives it the directory order.
    std::sort(entries.begin(), entries.end(),
              [](const PakPack::Entry& l, const PakPack::Entry& r) { return PakPack::CompareNames(l.name, r.name) < 0; });
    if (!PakPack::BuildArchive(entries, PakPack::Options(), a.packed)) abort();
    for (PakPack::Entry& e : entries) a.files.push_back({e.name, e.data});

    // The process id keeps benchmarks running at the same time out of each other's folders.
    a.folder = (std::filesystem::temp_directory_path() / ("tarnwick-bench-" + std::to_string(getpid()))).string();
    WriteFile(a.folder + "/app/native/res.pak", a.packed);
    for (const File& f : a.files) WriteFile(a.folder + "/" + Archive::PlainPath(f.name), f.data);
    // Changes the directory for the whole process: relative paths from before this call no longer
    // resolve to the same place.
    if (chdir(a.folder.c_str()) != 0) abort();
    return a;
}

struct Cleanup {
    std::string folder;
    ~Cleanup()
    {
        // The error code overload reports failure without a filesystem exception, which must not
        // leave a destructor.
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
};

} // namespace

// A linear search for the exact name; an unknown name aborts. The reference points into files and
// lasts as long as the archive.
const File& Archive::Get(const std::string& name) const
{
    for (const File& f : files)
        if (f.name == name) return f;
    abort();
}

// Picks by folder, not by extension: the 40 small item files are returned, the two large level
// files are not.
std::vector<std::string> Archive::XmlNames() const
{
    std::vector<std::string> names;
    for (const File& f : files)
        if (f.name.compare(0, 11, "data/items/") == 0) names.push_back(f.name);
    return names;
}

std::string Archive::PlainPath(const std::string& name) { return "plain/" + name; }

const Archive& Get()
{
    static Archive archive = Build();
    static Cleanup cleanup{archive.folder};
    return archive;
}

// Takes the minimum because other work on the machine can only add time to a run. With runs at 0
// it returns the starting 1e30.
double BestTime(const std::function<void()>& run, int runs)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        run();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

double ThroughputRatio(const std::function<void()>& engine, const std::function<void()>& baseline, int runs)
{
    double bestEngine = 1e30;
    double bestBaseline = 1e30;
    for (int i = 0; i < runs; ++i) {
        bestBaseline = std::min(bestBaseline, BestTime(baseline, 1));
        bestEngine = std::min(bestEngine, BestTime(engine, 1));
    }
    // Times are inverted into throughput: 20 ms for the baseline and 10 ms for the engine give 2.
    // This holds only if both process the same amount of data.
    return bestBaseline / bestEngine;
}

Mounted::Mounted()
{
    // Must come before mounting: the first call writes res.pak and sets the working directory.
    Get();
    Zelk::Vfs::Init();
    Zelk::Vfs::MountPak("res.pak", "", 0);
}

Mounted::~Mounted() { Zelk::Vfs::Shutdown(); }

} // namespace BenchArchive
