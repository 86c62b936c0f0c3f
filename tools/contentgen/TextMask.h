#pragma once
// One line of text rendered as an 8-bit coverage mask, for art that carries
// lettering (the logo). Uses the font file through FreeType when the tools
// have it, else the built-in pixel font scaled to about the same height.
#include <cstdint>
#include <string>
#include <vector>

namespace ContentGen {

struct Mask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

bool RenderText(const std::string& fontFile, int pixelSize, const std::string& text, Mask& mask);

// The mask grown by radius pixels in every direction (for outlines and
// shadows); the result is 2 x radius larger on each axis.
Mask Dilate(const Mask& mask, int radius);

} // namespace ContentGen
