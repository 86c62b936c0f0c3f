// fontmaker: writes a bitmap font (description XML and grey PNG page).
//   fontmaker <out-base> [--scale N] [--leading N]
//       the built-in 3 x 5 pixel font
//   fontmaker <out-base> --ttf <file> [--size N] [--first C] [--last C] [--leading N]
//       glyphs of a font file, e.g. /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
// <out-base>.xml and <out-base>.png are written; the engine loads the font
// by the asset name "<out-base>.xml".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FontMaker.h"

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(stderr,
                     "usage: fontmaker <out-base> [--scale N] [--leading N]\n"
                     "       fontmaker <out-base> --ttf <file> [--size N] [--first C] [--last C] [--leading N]\n");
        return 2;
    }
    std::string base = argv[1];
    std::string ttf;
    int scale = 1;
    int size = 16;
    int leading = 0;
    unsigned long first = 0x20;
    unsigned long last = 0x7E;
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        const char* value = argv[i + 1];
        if (option == "--ttf") ttf = value;
        else if (option == "--scale") scale = std::atoi(value);
        else if (option == "--size") size = std::atoi(value);
        else if (option == "--leading") leading = std::atoi(value);
        else if (option == "--first") first = std::strtoul(value, nullptr, 0);
        else if (option == "--last") last = std::strtoul(value, nullptr, 0);
        else {
            std::fprintf(stderr, "fontmaker: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    FontMaker::Font font;
    if (ttf.empty()) {
        font = FontMaker::MakeBuiltin(scale, leading);
    } else if (!FontMaker::HasFreeType()) {
        std::fprintf(stderr, "fontmaker: built without FreeType; only the built-in font is available\n");
        return 1;
    } else if (size < 1 || size > 256 || first > last || last > 0x10FFFF ||
               !FontMaker::MakeFromFile(ttf, size, static_cast<uint32_t>(first), static_cast<uint32_t>(last), leading,
                                        font)) {
        std::fprintf(stderr, "fontmaker: cannot render %s\n", ttf.c_str());
        return 1;
    }
    if (!FontMaker::Write(font, base)) {
        std::fprintf(stderr, "fontmaker: cannot write %s.xml / %s.png\n", base.c_str(), base.c_str());
        return 1;
    }
    std::printf("%s.xml: %zu glyphs, %zu kerning pairs, page %d x %d\n", base.c_str(), font.glyphs.size(),
                font.kerning.size(), font.pageWidth, font.pageHeight);
    return 0;
}
