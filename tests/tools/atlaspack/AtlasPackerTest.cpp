// The atlas packer: every image can be rebuilt from the atlas through its
// pieces, padding repeats edge pixels, the description has the right entry
// kinds, and bad input is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AtlasPacker.h"

using namespace AtlasPack;

namespace {

// Fills every channel, alpha included, with a pattern that tells neighbouring pixels apart: each
// byte is 13 more than the last, modulo 256, so pixels one apart differ by 52 in each channel. The
// seed shifts the start by 71, which keeps the images from looking alike; seed 1 begins 71, 84,
// 97, 110.
Image MakeImage(const std::string& id, int w, int h, int seed)
{
    Image image;
    image.id = id;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<uint8_t>(i * 13 + seed * 71);
    return image;
}

// Points at the four RGBA bytes of one pixel in the row-major buffer. There is no range check, and
// the pointer holds only while the atlas buffer is not resized.
const uint8_t* AtlasPixel(const Atlas& atlas, int x, int y)
{
    return &atlas.rgba[(static_cast<size_t>(y) * atlas.width + x) * 4];
}

// Image pixel (x, y) as the atlas shows it through the entry's pieces.
const uint8_t* Shown(const Atlas& atlas, const Entry& entry, int x, int y)
{
    // Pieces are half-open rectangles in image coordinates, and the first one that covers the
    // pixel decides. A transposed piece swaps the offsets: with x and y 0, ax 10 and ay 20, image
    // pixel (2, 5) is read at (15, 22) instead of (12, 25).
    for (const Piece& p : entry.pieces) {
        if (x < p.x || y < p.y || x >= p.x + p.w || y >= p.y + p.h) continue;
        return p.transposed ? AtlasPixel(atlas, p.ax + (y - p.y), p.ay + (x - p.x))
                            : AtlasPixel(atlas, p.ax + (x - p.x), p.ay + (y - p.y));
    }
    return nullptr;
}

TEST(AtlasPacker, ImagesRebuildFromTheirPieces)
{
    struct Form {
        int tile;
        bool transpose;
        int padding;
    };
    const Form forms[] = { { 0, false, 0 }, { 0, true, 1 }, { 8, true, 2 }, { 5, false, 1 } };
    std::vector<Image> images = { MakeImage("wide", 20, 6, 1), MakeImage("tall", 5, 17, 2),
                                  MakeImage("dot", 1, 1, 3), MakeImage("big", 33, 30, 4) };
    for (const Form& form : forms) {
        Options options;
        options.tileSize = form.tile;
        options.transpose = form.transpose;
        options.padding = form.padding;
        Atlas atlas;
        std::string error;
        ASSERT_TRUE(Pack(images, options, atlas, error)) << error;
        ASSERT_EQ(atlas.entries.size(), images.size());
        // n & (n - 1) clears the lowest set bit, so it is 0 for a power of two: 64 & 63 is 0, but
        // 96 & 95 is 64.
        EXPECT_EQ(atlas.width & (atlas.width - 1), 0);
        EXPECT_EQ(atlas.height & (atlas.height - 1), 0);
        for (size_t i = 0; i < images.size(); ++i) {
            const Image& image = images[i];
            const Entry& entry = atlas.entries[i];
            EXPECT_EQ(entry.id, image.id);
            for (const Piece& p : entry.pieces) {
                // Inside the atlas with room for the padding ring.
                int w = p.transposed ? p.h : p.w, h = p.transposed ? p.w : p.h;
                // From here w and h are the extent the block takes up in the atlas, which is the
                // piece's own size with the sides swapped when it is transposed.
                EXPECT_GE(p.ax, form.padding);
                EXPECT_LE(p.ax + w + form.padding, atlas.width);
                EXPECT_LE(p.ay + h + form.padding, atlas.height);
                // With transposing on, only pieces taller than wide are turned; a square one stays
                // as it is.
                if (form.transpose) {
                    EXPECT_EQ(p.transposed, p.h > p.w);
                }
                if (form.padding > 0) {
                    // The ring left of the block repeats its first column.
                    EXPECT_EQ(0, memcmp(AtlasPixel(atlas, p.ax - 1, p.ay), AtlasPixel(atlas, p.ax, p.ay), 4));
                }
            }
            for (int y = 0; y < image.height; ++y) {
                for (int x = 0; x < image.width; ++x) {
                    const uint8_t* shown = Shown(atlas, entry, x, y);
                    // This has to stop the test on a pixel no piece covers, since the comparison
                    // below reads through the pointer.
                    ASSERT_NE(shown, nullptr) << image.id << " " << x << "," << y;
                    ASSERT_EQ(0, memcmp(shown, &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4], 4))
                        << image.id << " tile " << form.tile << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(AtlasPacker, DescriptionUsesRectsForPlainImagesAndAssetsForTheRest)
{
    Options options;
    options.transpose = true;
    Atlas atlas;
    std::string error;
    // The 8 by 4 image stays upright and gets a plain rect, with its ampersand escaped; the 3 by 9
    // one is turned, so it needs an asset even though it has a single piece.
    ASSERT_TRUE(Pack({ MakeImage("a&b", 8, 4, 1), MakeImage("tall", 3, 9, 2) }, options, atlas, error));
    std::string xml = MakeXml(atlas);
    EXPECT_NE(xml.find("<rect id=\"a&amp;b\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<asset id=\"tall\" rects=\"1\" w=\"3\" h=\"9\">"), std::string::npos) << xml;
    EXPECT_NE(xml.find("f=\"1\""), std::string::npos) << xml;
    EXPECT_EQ(xml.compare(0, 19, "<?xml version=\"1.0\""), 0);
}

TEST(AtlasPacker, RefusesBadInput)
{
    Options options;
    // The limit of 64 is what makes an 80 pixel wide image too big. With tiles of 32 it can be cut
    // into 32, 32 and 16, and the same size passes.
    options.maxSize = 64;
    Atlas atlas;
    std::string error;
    EXPECT_FALSE(Pack({ MakeImage("x", 2, 2, 1), MakeImage("x", 3, 3, 2) }, options, atlas, error));
    EXPECT_NE(error.find("repeats"), std::string::npos);
    Image broken = MakeImage("broken", 4, 4, 1);
    // A 4 by 4 image needs 64 bytes of pixels, so 10 contradict its stated size.
    broken.rgba.resize(10);
    EXPECT_FALSE(Pack({ broken }, options, atlas, error));
    EXPECT_FALSE(Pack({ MakeImage("empty", 0, 4, 1) }, options, atlas, error));
    EXPECT_FALSE(Pack({ MakeImage("huge", 80, 8, 1) }, options, atlas, error));
    options.tileSize = 32;
    EXPECT_TRUE(Pack({ MakeImage("split", 80, 8, 1) }, options, atlas, error)) << error;
}

TEST(AtlasPacker, PngRoundTrip)
{
    Image image = MakeImage("p", 7, 5, 9);
    Bytes png;
    ASSERT_TRUE(EncodePng(image.width, image.height, image.rgba, png));
    Image back;
    ASSERT_TRUE(DecodePng(png, back));
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 5);
    EXPECT_EQ(back.rgba, image.rgba);
    png.resize(png.size() / 2);
    EXPECT_FALSE(DecodePng(png, back));
    // The buffer still holds 7 * 5 * 4 = 140 bytes where 3 by 3 needs 36: too many bytes are
    // refused as well.
    EXPECT_FALSE(EncodePng(3, 3, image.rgba, png));
}

} // namespace
