#pragma once
// Packs images into one atlas image and writes its XML description.
//
// A block is a whole image or, for images larger than the tile size, one
// tile of it. Blocks are packed on shelves; with transposing allowed a block
// taller than wide is stored turned (its rows become columns), which packs
// shelves tighter. An image stored as one unturned block becomes a
// <rect id x y width height/>; any other becomes an <asset id rects w h>
// holding one <rect x y w h ax ay f/> per block.
#include <cstdint>
#include <string>
#include <vector>

namespace AtlasPack {

using Bytes = std::vector<uint8_t>;

struct Image {
    std::string id;
    int width = 0;
    int height = 0;
    Bytes rgba; // width x height pixels, top row first
};

struct Options {
    int maxSize = 2048;     // largest atlas side tried (powers of two from 64)
    int padding = 1;        // pixels between blocks, filled with copies of the edge pixels
    int tileSize = 0;       // 0: whole images; else images are cut into tiles of this size
    bool transpose = false; // store blocks taller than wide turned
};

// Where one block of an image went.
struct Piece {
    int x, y, w, h;   // inside the image
    int ax, ay;       // top-left of its pixels in the atlas
    bool transposed;  // stored h wide and w tall, image x running down the atlas
};

struct Entry {
    std::string id;
    int width = 0;
    int height = 0;
    std::vector<Piece> pieces;
};

struct Atlas {
    int width = 0;
    int height = 0;
    Bytes rgba;
    std::vector<Entry> entries; // in input order
};

// False when an image is empty, malformed or ids repeat, or the blocks do
// not fit into maxSize x maxSize.
bool Pack(const std::vector<Image>& images, const Options& options, Atlas& atlas, std::string& error);

// The description text of a packed atlas.
std::string MakeXml(const Atlas& atlas);

// RGBA PNG in memory through libpng; false on failure.
bool EncodePng(int width, int height, const Bytes& rgba, Bytes& png);
bool DecodePng(const Bytes& png, Image& image);

} // namespace AtlasPack
