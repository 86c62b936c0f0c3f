// imagegen <folder>: writes one small sample of every image container the
// engine reads (seed files for the fuzz targets, or for trying the loaders).
#include <cstdio>
#include <string>

#include "ImageGen.h"

using namespace ImageGen;

namespace {

bool Write(const std::string& path, const Bytes& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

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
    if (argc != 2) {
        fprintf(stderr, "usage: imagegen <folder>\n");
        return 2;
    }
    std::string dir = std::string(argv[1]) + "/";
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
    for (int i = 0; i < 4; ++i) Append(dxt1, Dxt1Block(Rgb565(31, 0, 0), Rgb565(0, 0, 31), 0xE4E4E4E4u));
    Etc1Fields fields;
    fields.base1[0] = 15;
    for (int i = 0; i < 4; ++i) Append(etc, Etc1Block(fields));
    for (int i = 0; i < 4; ++i) Append(pvrtc, PvrtcWord(0x55555555u, PvrtcOpaqueColors(31, 0, 0, 0, 0, 31, false)));
    Bytes png = MakePng(8, 8, pixels, PngOptions());
    std::string jpga = MakeJpga("colour.jpg", "alpha.jpg");
    bool ok = Write(dir + "rgba.png", png) && Write(dir + "palette.png", MakePng(8, 8, pixels, palette))
           && Write(dir + "interlaced.png", MakePng(8, 8, pixels, interlaced))
           && Write(dir + "colour.jpg", MakeJpeg(8, 8, rgb, 3)) && Write(dir + "alpha.jpg", MakeJpeg(8, 8, grey, 1))
           && Write(dir + "image.jpga", Bytes(jpga.begin(), jpga.end()))
           && Write(dir + "dxt1.dds", MakeDds(8, 8, "DXT1", dxt1))
           && Write(dir + "pvrtc.pvr", MakePvrV2(8, 8, 0x19, 4, true, 0, pvrtc))
           && Write(dir + "etc1.pvr", MakePvrV3(8, 8, 6, 1, Bytes(), etc))
           && Write(dir + "image.c565", MakeC565(2, 2, { 0xF800, 0x07E0, 0x001F, 0xFFFF }))
           && Write(dir + "image.pvr+", MakePvrPlus(0x09, MakePvrV2(8, 8, 0x19, 4, true, 0, pvrtc),
                                                    MakePvrV3(8, 8, 6, 1, Bytes(), etc)));
    if (!ok) {
        fprintf(stderr, "imagegen: cannot write to %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
