/*
 * Packs RGBA images into one atlas, describes the result as XML, and converts pixels to and from
 * PNG through libpng. Pack cuts each image into pieces and keeps a separate list of blocks that
 * point at them by index. Place writes atlas positions into the pieces, and Draw then copies the
 * pixels to those positions. MakeXml reads the same pieces, so it needs an atlas that Pack has
 * completed.
 */
#include "AtlasPacker.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>

#include <png.h>

namespace AtlasPack {

namespace {

// Refers to its piece by indices, so the blocks can be sorted while entries and pieces keep their
// input order, and growing vectors cannot leave a pointer dangling.
struct Block {
    size_t image;     // index into the input
    size_t piece;     // index into the entry's pieces
    int storedW, storedH;
};

// Smallest power of two not below value: 64 stays 64, 65 gives 128, and 1 or less gives 1.
int NextPowerOfTwo(int value)
{
    int p = 1;
    while (p < value) p <<= 1;
    return p;
}

// Replaces the five characters special to XML, so an id can stand inside a quoted attribute; other
// bytes pass unchanged.
std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// Shelf packing into a width x maxHeight area; false when a block does not fit.
bool Place(std::vector<Block>& blocks, std::vector<Entry>& entries, int width, int maxHeight, int padding,
           int& usedHeight)
{
    // x and y are the next free corner, shelf the tallest block on the current shelf. With width
    // 64 and padding 1, blocks of 30x20, 30x10 and 10x10 take widths 32, 32 and 12: two fill the
    // first shelf exactly, the third starts a new one at y = 22, and usedHeight ends as 22 + 12 =
    // 34.
    int x = 0, y = 0, shelf = 0;
    for (const Block& b : blocks) {
        int w = b.storedW + 2 * padding, h = b.storedH + 2 * padding;
        // A new shelf would not help a block wider than the whole area.
        if (w > width) return false;
        if (x + w > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        if (y + h > maxHeight) return false;
        // A try that fails later leaves positions behind; the next try overwrites them all.
        Piece& p = entries[b.image].pieces[b.piece];
        p.ax = x + padding;
        p.ay = y + padding;
        x += w;
        shelf = std::max(shelf, h);
    }
    usedHeight = y + shelf;
    return true;
}

// Copies one block's pixels into the atlas, the padding ring taking copies
// of the nearest edge pixel.
void Draw(const Image& image, const Piece& p, int padding, Atlas& atlas)
{
    const int storedW = p.transposed ? p.h : p.w, storedH = p.transposed ? p.w : p.h;
    for (int sy = -padding; sy < storedH + padding; ++sy) {
        for (int sx = -padding; sx < storedW + padding; ++sx) {
            int ax = p.ax + sx, ay = p.ay + sy;
            if (ax < 0 || ay < 0 || ax >= atlas.width || ay >= atlas.height) continue;
            // Clamping makes the ring repeat the edge: with storedW 4, sx -1 reads column 0 and sx
            // 4 reads column 3.
            int cx = std::min(std::max(sx, 0), storedW - 1), cy = std::min(std::max(sy, 0), storedH - 1);
            // A turned block: stored (cx, cy) shows image (x + cy, y + cx).
            int ix = p.transposed ? p.x + cy : p.x + cx;
            // For a turned piece 2 wide and 3 tall at the image's origin, stored (2, 1) reads
            // image (1, 2).
            int iy = p.transposed ? p.y + cx : p.y + cy;
            // Widening to size_t before multiplying keeps the offset of large images from
            // overflowing int.
            const uint8_t* from = &image.rgba[(static_cast<size_t>(iy) * image.width + ix) * 4];
            memcpy(&atlas.rgba[(static_cast<size_t>(ay) * atlas.width + ax) * 4], from, 4);
        }
    }
}

} // namespace

// Discards what atlas held before. After a failure atlas may hold some entries but no pixels, so
// it is usable only when true is returned.
bool Pack(const std::vector<Image>& images, const Options& options, Atlas& atlas, std::string& error)
{
    atlas = Atlas();
    std::set<std::string> ids;
    std::vector<Block> blocks;
    for (size_t i = 0; i < images.size(); ++i) {
        const Image& image = images[i];
        // Draw indexes rgba without checks of its own and relies on this size test.
        if (image.width <= 0 || image.height <= 0 ||
            image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
            error = "image '" + image.id + "' is empty or malformed";
            return false;
        }
        if (!ids.insert(image.id).second) {
            error = "id '" + image.id + "' repeats";
            return false;
        }
        Entry entry;
        entry.id = image.id;
        entry.width = image.width;
        entry.height = image.height;
        // Without a tile size the longer side serves as the step, so both loops run once and give
        // one piece. A 120x60 image with tile 50 gives six, the last of them 20x10.
        const int tile = options.tileSize > 0 ? options.tileSize : std::max(image.width, image.height);
        for (int y = 0; y < image.height; y += tile) {
            for (int x = 0; x < image.width; x += tile) {
                Piece p;
                p.x = x;
                p.y = y;
                p.w = std::min(tile, image.width - x);
                p.h = std::min(tile, image.height - y);
                p.ax = p.ay = 0;
                // Squares are never turned; a 10x30 piece is stored 30x10.
                p.transposed = options.transpose && p.h > p.w;
                // pieces.size() is the index the piece is about to get, so the block must be made
                // before the push_back.
                Block b{ i, entry.pieces.size(), p.transposed ? p.h : p.w, p.transposed ? p.w : p.h };
                entry.pieces.push_back(p);
                blocks.push_back(b);
            }
        }
        atlas.entries.push_back(entry);
    }
    // Tallest first, then widest; ties keep the input order.
    std::stable_sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) {
        // In this order the first block of a shelf sets its height and later ones never raise it.
        // Stable ties make the same input give the same atlas.
        return a.storedH != b.storedH ? a.storedH > b.storedH : a.storedW > b.storedW;
    });

    int usedHeight = 0;
    // Tries squares of 64, 128 and so on. The limit is tested after doubling, so with maxSize 100
    // only 64 is tried.
    int size = 64;
    while (!Place(blocks, atlas.entries, size, size, options.padding, usedHeight)) {
        size *= 2;
        if (size > options.maxSize) {
            error = "the images do not fit into the largest atlas";
            return false;
        }
    }
    atlas.width = size;
    // Only the used height is kept: 70 rows of a 256 square give a 256x128 atlas. With no images
    // the atlas is 64x1.
    atlas.height = NextPowerOfTwo(std::max(usedHeight, 1));
    // Zero fill leaves the unused area fully transparent.
    atlas.rgba.assign(static_cast<size_t>(atlas.width) * atlas.height * 4, 0);
    for (const Block& b : blocks)
        Draw(images[b.image], atlas.entries[b.image].pieces[b.piece], options.padding, atlas);
    return true;
}

std::string MakeXml(const Atlas& atlas)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    out << "<atlas width=\"" << atlas.width << "\" height=\"" << atlas.height << "\">\n";
    for (const Entry& e : atlas.entries) {
        if (e.pieces.size() == 1 && !e.pieces[0].transposed) {
            const Piece& p = e.pieces[0];
            out << "  <rect id=\"" << Escape(e.id) << "\" x=\"" << p.ax << "\" y=\"" << p.ay << "\" width=\""
                << p.w << "\" height=\"" << p.h << "\"/>\n";
        }
    }
    // A second pass over the entries, so all plain rects come before the assets in the text.
    for (const Entry& e : atlas.entries) {
        if (e.pieces.size() == 1 && !e.pieces[0].transposed) continue;
        out << "  <asset id=\"" << Escape(e.id) << "\" rects=\"" << e.pieces.size() << "\" w=\"" << e.width
            << "\" h=\"" << e.height << "\">\n";
        for (const Piece& p : e.pieces)
            out << "    <rect x=\"" << p.x << "\" y=\"" << p.y << "\" w=\"" << p.w << "\" h=\"" << p.h
                << "\" ax=\"" << p.ax << "\" ay=\"" << p.ay << "\" f=\"" << (p.transposed ? 1 : 0) << "\"/>\n";
        out << "  </asset>\n";
    }
    out << "</atlas>\n";
    return out.str();
}

bool EncodePng(int width, int height, const Bytes& rgba, Bytes& png)
{
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return false;
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call does the writing and
    // sets size to the bytes used.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return false;
    png.resize(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr)) return false;
    png.resize(size);
    return true;
}

bool DecodePng(const Bytes& png, Image& out)
{
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return false;
    // Must follow the begin call, which fills in the file's own format. Setting it makes libpng
    // convert to RGBA, and PNG_IMAGE_SIZE depends on it.
    image.format = PNG_FORMAT_RGBA;
    Bytes pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // out changes only after a complete decode, and its id is left alone; the command-line tool
    // sets the id beforehand.
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.swap(pixels);
    return true;
}

} // namespace AtlasPack
