// imagegen <folder>: writes one small sample of every image container the
// engine reads, for trying the loaders, and the images of a frame border
// style (frame_corner.png, frame_horizontal.png, frame_vertical.png and the
// bottom ones, frame_bottom_corner.png and frame_bottom_horizontal.png).
// imagegen --fuzz-seeds <folder>: the same samples as seed corpora of the two
// image fuzz targets, in <folder>/files and <folder>/headers, each file led by
// the byte that makes the target pick its loader.
#include <cstdio>
#include <string>

#include <sys/stat.h>

#include "ImageGen.h"

using namespace ImageGen;

namespace {

// Set once by main, before the first Write.
bool s_seeds = false;
// Ends in a slash, so Write can append a file or corpus name directly.
std::string s_dir;

// The loader-selecting first byte of each fuzz target, by file name.
struct Seed {
    const char* file;
    const char* corpus;
    uint8_t selector;
};
// The names must equal those main passes to Write. In seed mode a name without an entry here
// writes nothing, and Write still returns true.
const Seed SEEDS[] = {
    { "rgba.png", "files", 0 }, { "palette.png", "files", 0 }, { "interlaced.png", "files", 0 },
    { "colour.jpg", "files", 1 }, { "alpha.jpg", "files", 1 }, { "image.jpga", "files", 2 },
    { "dxt1.dds", "headers", 0 }, { "pvrtc.pvr", "headers", 1 }, { "etc1.pvr", "headers", 2 },
    { "image.c565", "headers", 3 }, { "image.pvr+", "headers", 4 },
};

// The file is closed even after a short write, and a failing fclose counts as failure because
// buffered bytes may reach the disk only then.
bool WriteFile(const std::string& path, const Bytes& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

bool Write(const std::string& name, const Bytes& bytes)
{
    if (!s_seeds) return WriteFile(s_dir + name, bytes);
    for (const Seed& seed : SEEDS) {
        if (name != seed.file) continue;
        Bytes led = { seed.selector };
        Append(led, bytes);
        std::string path = s_dir + seed.corpus + "/" + name;
        if (!WriteFile(path, led)) return false;
        // Header seeds are written twice, the second time with the top bit of the selector set:
        // etc1.pvr starts with 2 and etc1.pvr.gpu with 0x82. Selectors therefore have to stay
        // below 0x80.
        if (std::string(seed.corpus) == "headers") {
            led[0] |= 0x80; // the same file on the GPU paths
            if (!WriteFile(path + ".gpu", led)) return false;
        }
    }
    return true;
}

// Red rises with x and green with y, from 0 to 255, so w and h must be at least 2 or the divisor
// is 0. At width 8, x = 1 gives 255 / 7 = 36. Alpha is a checkerboard starting at 0, so the first
// pixel is transparent.
std::vector<Rgba> Gradient(int w, int h)
{
    std::vector<Rgba> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(Rgba{ static_cast<uint8_t>(x * 255 / (w - 1)), static_cast<uint8_t>(y * 255 / (h - 1)),
                                   96, static_cast<uint8_t>((x + y) % 2 ? 255 : 0) });
    return pixels;
}

} // namespace

int main(int argc, char** argv)
{
    s_seeds = argc == 3 && std::string(argv[1]) == "--fuzz-seeds";
    // With a single argument that argument is the folder, whatever its text.
    if (argc != 2 && !s_seeds) {
        fprintf(stderr, "usage: imagegen [--fuzz-seeds] <folder>\n");
        return 2;
    }
    std::string dir = std::string(argv[argc - 1]) + "/";
    s_dir = dir;
    // The result is ignored because the folder may already exist; a folder that could not be made
    // shows up when the first file fails to open.
    mkdir(dir.c_str(), 0755);
    if (s_seeds) {
        mkdir((dir + "files").c_str(), 0755);
        mkdir((dir + "headers").c_str(), 0755);
    }
    std::vector<Rgba> pixels = Gradient(8, 8);
    Bytes rgb, grey;
    for (const Rgba& p : pixels) {
        rgb.insert(rgb.end(), { p.r, p.g, p.b });
        grey.push_back(p.r);
    }
    PngOptions palette;
    palette.colorType = 3;
    palette.transparency = true;
    PngOptions interlaced;
    interlaced.interlace = true;
    Bytes dxt1, etc, pvrtc;
    // An 8x8 image is four 4x4 blocks. Each 0xE4 byte holds the two-bit indices 0, 1, 2, 3 from
    // the lowest bits up, so each row shows red, blue and the two mixes between them.
    for (int i = 0; i < 4; ++i) Append(dxt1, Dxt1Block(Rgb565(31, 0, 0), Rgb565(0, 0, 31), 0xE4E4E4E4u));
    Etc1Fields fields;
    fields.base1[0] = 15;
    // Individual mode without flip splits a block into left and right halves: the left gets the
    // red base1, the right the black base2.
    for (int i = 0; i < 4; ++i) Append(etc, Etc1Block(fields));
    // 0x55555555 sets each two-bit modulation value to 1, a blend of red A and blue B.
    for (int i = 0; i < 4; ++i) Append(pvrtc, PvrtcWord(0x55555555u, PvrtcOpaqueColors(31, 0, 0, 0, 0, 31, false)));
    Bytes png = MakePng(8, 8, pixels, PngOptions());
    // These names must match the two JPEG files written below.
    std::string jpga = MakeJpga("colour.jpg", "alpha.jpg");
    FrameStyleImages frame = MakeFrameStyle(6, 2, 4, Rgba{ 200, 170, 90, 255 }, Rgba{ 255, 240, 200, 255 });
    // The chain stops at the first failure, leaving earlier files in place. Frame images are
    // skipped in seed mode, as they have no entry in SEEDS.
    bool ok = Write("rgba.png", png) && Write("palette.png", MakePng(8, 8, pixels, palette))
           && Write("interlaced.png", MakePng(8, 8, pixels, interlaced))
           && Write("colour.jpg", MakeJpeg(8, 8, rgb, 3)) && Write("alpha.jpg", MakeJpeg(8, 8, grey, 1))
           && Write("image.jpga", Bytes(jpga.begin(), jpga.end()))
           && Write("dxt1.dds", MakeDds(8, 8, "DXT1", dxt1))
           && Write("pvrtc.pvr", MakePvrV2(8, 8, 0x19, 4, true, 0, pvrtc))
           && Write("etc1.pvr", MakePvrV3(8, 8, 6, 1, Bytes(), etc))
           && Write("image.c565", MakeC565(2, 2, { 0xF800, 0x07E0, 0x001F, 0xFFFF }))
           && Write("image.pvr+", MakePvrPlus(0x09, MakePvrV2(8, 8, 0x19, 4, true, 0, pvrtc),
                                                    MakePvrV3(8, 8, 6, 1, Bytes(), etc)))
           && (s_seeds || (Write("frame_corner.png", frame.corner) && Write("frame_horizontal.png", frame.horizontal)
                           && Write("frame_vertical.png", frame.vertical)
                           && Write("frame_bottom_corner.png", frame.bottomCorner)
                           && Write("frame_bottom_horizontal.png", frame.bottomHorizontal)));
    if (!ok) {
        fprintf(stderr, "imagegen: cannot write to %s\n", s_dir.c_str());
        return 1;
    }
    return 0;
}
