#pragma once
// Reading and writing 8-bit RGBA PNG files for the golden-image tests.
#include <cstdint>
#include <string>
#include <vector>

namespace PngTestIo {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // top row first
};

// False when the file is missing or not a PNG; any colour type is expanded to RGBA.
bool Read(const std::string& path, Image& image);
bool Write(const std::string& path, const Image& image);

// Pixels whose red, green or blue differ by more than tolerance.
int CountDifferent(const Image& a, const Image& b, int tolerance);

} // namespace PngTestIo
