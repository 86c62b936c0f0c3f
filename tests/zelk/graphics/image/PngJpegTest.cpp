/*
 * Encodes small pictures in memory, runs them through the image loaders and compares the decoded
 * pixels with bytes worked out from the same source colours. PNG is lossless, so its results must
 * match exactly; JPEG is lossy, so its colours are compared within a tolerance. The PNG cases
 * share one small fixture and a set of functions that each give the expected bytes of one pixel.
 * The JPGA cases also need real files, because a JPGA text only names its colour and alpha parts,
 * so their fixture writes both parts into a temporary mounted folder before any text is loaded.
 */
#include <cstdlib>

#include "ImageTestSupport.h"
#include "zelk/graphics/image/JpgaImageLoader.h"
#include "zelk/graphics/image/PngImageLoader.h"

using namespace Zelk;
using namespace ImageTest;
using ImageGen::Rgba;

namespace {

// A width of 5 makes rows of 1-bit and 4-bit samples end inside a byte (5 and 20 bits). With 3
// rows the third Adam7 pass, which starts at row 4, is empty.
const int W = 5, H = 3;
// The transparent pixels share one colour, unique also in its red (grey) value.
const Rgba KEY = { 10, 20, 30, 0 };

// Row by row, W * H = 15 pixels. KEY stands once in each row, and the alphas 128, 64, 1 and 200
// tell real alpha from keyed transparency, which knows only 0 and 255.
std::vector<Rgba> Fixture()
{
    return {
        { 255, 0, 0, 255 }, { 0, 255, 0, 128 }, KEY, { 0, 0, 255, 255 }, { 200, 100, 50, 64 },
        { 255, 255, 255, 255 }, KEY, { 34, 68, 102, 255 }, { 136, 170, 204, 1 }, { 0, 0, 0, 255 },
        { 240, 17, 85, 255 }, { 119, 187, 221, 200 }, { 85, 85, 85, 255 }, KEY, { 153, 51, 238, 255 },
    };
}

// What one PNG variant must decode to: the memory format, and a function giving the bytes of one
// source pixel in that format. Only Grey makes use of the depth.
struct Expect {
    int32_t format;
    Bytes (*pixel)(const Rgba&, int depth);
};

// Samples below 8 bits keep the top bits of red and are stretched back to 0..255. At depth 4, red
// 200 becomes 200 >> 4 = 12, then 12 * 255 / 15 = 204; at depth 1 it becomes 255.
Bytes Grey(const Rgba& c, int depth)
{
    if (depth >= 8) return { c.r };
    int max = (1 << depth) - 1;
    return { static_cast<uint8_t>((c.r >> (8 - depth)) * 255 / max) };
}
// A grey tRNS names a single transparent value, so alpha is all or nothing: { 136, 170, 204, 1 }
// gives 136, 136, 136, 255, and only KEY gives alpha 0.
Bytes GreyKeyed(const Rgba& c, int) { return { c.r, c.r, c.r, static_cast<uint8_t>(c.a == 0 ? 0 : 255) }; }
Bytes GreyAlpha(const Rgba& c, int) { return { c.r, c.r, c.r, c.a }; }
Bytes Rgb(const Rgba& c, int) { return { c.r, c.g, c.b }; }
// Same rule for a keyed RGB colour: a source alpha of 128 is lost and comes back as 255.
Bytes RgbKeyed(const Rgba& c, int) { return { c.r, c.g, c.b, static_cast<uint8_t>(c.a == 0 ? 0 : 255) }; }
Bytes RgbAlpha(const Rgba& c, int) { return { c.r, c.g, c.b, c.a }; }

// Nearly flat colour areas survive JPEG almost unchanged.
std::vector<Rgba> Blocks(int w, int h)
{
    // Four quadrants: red with alpha 255, green with 128, blue with 0 and near-white with 255. At
    // 16 by 16 each one fills exactly one 8 by 8 JPEG block, so no colour edge runs through a
    // block.
    std::vector<Rgba> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.push_back(x < w / 2 ? (y < h / 2 ? Rgba{ 255, 0, 0, 255 } : Rgba{ 0, 0, 255, 0 })
                                    : (y < h / 2 ? Rgba{ 0, 255, 0, 128 } : Rgba{ 250, 250, 250, 255 }));
    return out;
}

// One component takes the alpha, not a grey value, so the same pixels can supply both the colour
// and the alpha part of a JPGA image. Any other count writes three bytes per pixel.
Bytes Samples(const std::vector<Rgba>& pixels, int components)
{
    Bytes out;
    for (const Rgba& p : pixels) {
        if (components == 1) out.push_back(p.a);
        else out.insert(out.end(), { p.r, p.g, p.b });
    }
    return out;
}

void ExpectNear(const Bytes& got, const Bytes& want, int tolerance)
{
    // Must come first, as the loop indexes both arrays by the size of got. A mismatch leaves only
    // this helper; the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    int worst = 0;
    // The bytes are widened to int before the subtraction, so the difference may be negative.
    // Keeping the worst one gives a single failure instead of one per byte.
    for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(got[i] - want[i]));
    EXPECT_LE(worst, tolerance);
}

} // namespace

TEST(PngImageTest, EveryColourTypeDecodesToTheMemoryFormat)
{
    struct Case {
        const char* name;
        int colorType, bitDepth;
        bool interlace, transparency;
        Expect expect;
    };
    // Without transparency, grey stays at one byte per pixel and colour or palette at three; a
    // tRNS chunk or an alpha channel widens either to RGBA8888. 16-bit samples come back as 8-bit
    // ones. A palette's tRNS holds an alpha per entry, hence RgbAlpha there and not RgbKeyed.
    const Case cases[] = {
        { "grey 8", 0, 8, false, false, { A8, Grey } },
        { "grey 4", 0, 4, false, false, { A8, Grey } },
        { "grey 1", 0, 1, false, false, { A8, Grey } },
        { "grey 16", 0, 16, false, false, { A8, Grey } },
        { "grey with tRNS", 0, 8, false, true, { RGBA8888, GreyKeyed } },
        { "grey 16 with tRNS", 0, 16, false, true, { RGBA8888, GreyKeyed } },
        { "grey interlaced with tRNS", 0, 8, true, true, { RGBA8888, GreyKeyed } },
        { "rgb", 2, 8, false, false, { RGB888, Rgb } },
        { "rgb 16", 2, 16, false, false, { RGB888, Rgb } },
        { "rgb with tRNS", 2, 8, false, true, { RGBA8888, RgbKeyed } },
        { "rgb interlaced", 2, 8, true, false, { RGB888, Rgb } },
        { "palette", 3, 8, false, false, { RGB888, Rgb } },
        { "palette 4", 3, 4, false, false, { RGB888, Rgb } },
        { "palette with tRNS", 3, 8, false, true, { RGBA8888, RgbAlpha } },
        { "grey alpha", 4, 8, false, false, { RGBA8888, GreyAlpha } },
        { "grey alpha 16", 4, 16, false, false, { RGBA8888, GreyAlpha } },
        { "rgba", 6, 8, false, false, { RGBA8888, RgbAlpha } },
        { "rgba 16", 6, 16, false, false, { RGBA8888, RgbAlpha } },
        { "rgba interlaced", 6, 8, true, false, { RGBA8888, RgbAlpha } },
    };
    std::vector<Rgba> pixels = Fixture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageGen::PngOptions o;
        o.colorType = c.colorType;
        o.bitDepth = c.bitDepth;
        o.interlace = c.interlace;
        o.transparency = c.transparency;
        Bytes png = ImageGen::MakePng(W, H, pixels, o);
        ASSERT_FALSE(png.empty());
        SmartPtr<Surface> s = Load(png);
        ASSERT_FALSE(s.IsNull());
        EXPECT_EQ(s->GetWidth(), W);
        EXPECT_EQ(s->GetHeight(), H);
        EXPECT_EQ(FormatOf(s.Get()), c.expect.format);
        Bytes want;
        // The expected rows are joined without padding, and PixelsOf returns pitch times height
        // bytes, so this also checks that the pitch is tight: 5 * 3 = 15 bytes a row for RGB888.
        for (const Rgba& p : pixels) {
            Bytes one = c.expect.pixel(p, c.bitDepth);
            want.insert(want.end(), one.begin(), one.end());
        }
        EXPECT_EQ(PixelsOf(s.Get()), want);
    }
}

// Reads through the loader row by row: header first, then one ReadRow per row. Interlaced files
// must also deliver finished rows from top to bottom, although their data is stored in passes.
TEST(PngImageTest, RowInterfaceDeliversTheSameRows)
{
    std::vector<Rgba> pixels = Fixture();
    for (bool interlace : { false, true }) {
        ImageGen::PngOptions o;
        o.colorType = 2;
        o.interlace = interlace;
        SmartPtr<SeekableStream> s = Stream(ImageGen::MakePng(W, H, pixels, o));
        SmartPtr<ImageLoader> loader = ImageLoader::OpenLoader(s.Get());
        ASSERT_TRUE(loader->ReadHeader());
        EXPECT_EQ(loader->GetWidth(), W);
        EXPECT_EQ(loader->GetHeight(), H);
        EXPECT_EQ(loader->GetPixelFormat(), RGB888);
        uint8_t row[W * 3];
        for (int y = 0; y < H; ++y) {
            ASSERT_TRUE(loader->ReadRow(row));
            // The first pixels of the three rows all differ, so a repeated or swapped row shows up
            // here.
            EXPECT_EQ(row[0], pixels[y * W].r);
            EXPECT_EQ(row[1], pixels[y * W].g);
            EXPECT_EQ(row[2], pixels[y * W].b);
        }
        EXPECT_FALSE(loader->ReadRow(row)) << "no row past the last";
    }
}

TEST(PngImageTest, LoadLeavesTheStreamBehindTheEndChunk)
{
    Bytes png = ImageGen::MakePng(W, H, Fixture(), ImageGen::PngOptions());
    Bytes file = png;
    // Four foreign bytes after the image. A loader that read ahead and did not step back would
    // leave the position beyond png.size().
    file.insert(file.end(), { 'n', 'e', 'x', 't' });
    SmartPtr<SeekableStream> s = Stream(file);
    SmartPtr<PngImageLoader> loader = new PngImageLoader(s.Get());
    SmartPtr<Surface> surface = loader->Load();
    ASSERT_FALSE(surface.IsNull());
    EXPECT_EQ(s->Tell(), png.size());
}

TEST(JpegImageTest, ColourAndGreyJpegs)
{
    std::vector<Rgba> pixels = Blocks(16, 16);
    for (bool progressive : { false, true }) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        SmartPtr<Surface> colour = Load(ImageGen::MakeJpeg(16, 16, Samples(pixels, 3), 3, 100, progressive));
        ASSERT_FALSE(colour.IsNull());
        EXPECT_EQ(colour->GetWidth(), 16);
        EXPECT_EQ(FormatOf(colour.Get()), RGB888);
        Bytes got = PixelsOf(colour.Get());
        // The corner lies in a flat red block, so it is held to a tolerance of 3 where the whole
        // picture is allowed 12.
        ExpectNear(Bytes(got.begin(), got.begin() + 3), { 255, 0, 0 }, 3);
        ExpectNear(got, Samples(pixels, 3), 12);

        // The alpha values go in as a one-component JPEG and must come back as one byte per pixel.
        SmartPtr<Surface> grey = Load(ImageGen::MakeJpeg(16, 16, Samples(pixels, 1), 1, 100, progressive));
        ASSERT_FALSE(grey.IsNull());
        EXPECT_EQ(FormatOf(grey.Get()), A8);
        ExpectNear(PixelsOf(grey.Get()), Samples(pixels, 1), 12);
    }
}

// libjpeg warns about data it can decode anyway; such a file loads. Stray
// bytes before a marker decode to the very pixels of the clean file; a file
// cut inside its image data decodes whole-sized, its first rows intact.
TEST(JpegImageTest, WarningsAreNotFailures)
{
    const std::vector<Rgba> pixels = Blocks(16, 64);
    const Bytes clean = ImageGen::MakeJpeg(16, 64, Samples(pixels, 3), 3, 100);
    SmartPtr<Surface> want = Load(clean);
    ASSERT_FALSE(want.IsNull());
    const Bytes wantPixels = PixelsOf(want.Get());

    Bytes stray = clean;
    // The length counts its own two bytes but not the marker, so with an APP0 length of 16 the
    // next marker stands at 4 + 16 = 20.
    const size_t afterApp0 = 4 + (clean[4] << 8 | clean[5]); // FF D8, then FF E0 and its length
    ASSERT_EQ(clean[afterApp0], 0xFF);
    // None of the three bytes is 0xFF, so none can be taken for the start of a marker.
    stray.insert(stray.begin() + static_cast<long>(afterApp0), { 0x12, 0x34, 0x56 });
    SmartPtr<Surface> s = Load(stray);
    ASSERT_FALSE(s.IsNull()) << "stray bytes";
    EXPECT_EQ(PixelsOf(s.Get()), wantPixels);

    const size_t scan = JpegScanData(clean);
    ASSERT_GT(scan, 0u);
    // Keeps every header and half of the scan data: with the scan at 600 in a file of 1000 bytes,
    // the cut falls at 800.
    SmartPtr<Surface> cut = Load(Bytes(clean.begin(), clean.begin() + static_cast<long>(scan + (clean.size() - scan) / 2)));
    ASSERT_FALSE(cut.IsNull()) << "cut in the image data";
    EXPECT_EQ(cut->GetHeight(), 64);
    // 16 rows of 16 RGB pixels, 768 bytes, which lie well before the cut. The size check below
    // must pass before the two ranges are formed.
    const size_t firstRows = 16 * 16 * 3;
    const Bytes got = PixelsOf(cut.Get());
    ASSERT_EQ(got.size(), wantPixels.size());
    EXPECT_EQ(Bytes(got.begin(), got.begin() + firstRows), Bytes(wantPixels.begin(), wantPixels.begin() + firstRows));
}

class JpgaImageTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests can rely on both part
    // files being there. m_assets is a member, so the folder is already mounted at this point.
    void SetUp() override
    {
        m_pixels = Blocks(16, 8);
        m_colour = ImageGen::MakeJpeg(16, 8, Samples(m_pixels, 3), 3, 100);
        m_alpha = ImageGen::MakeJpeg(16, 8, Samples(m_pixels, 1), 1, 100);
        ASSERT_TRUE(m_assets.Put("img/c.jpg", m_colour));
        ASSERT_TRUE(m_assets.Put("img/a.jpg", m_alpha));
    }
    SmartPtr<Surface> LoadText(const std::string& text) { return Load(Bytes(text.begin(), text.end())); }

    ScopedAssets m_assets;
    std::vector<Rgba> m_pixels;
    Bytes m_colour, m_alpha;
};

TEST_F(JpgaImageTest, ColourAndAlphaPartsMakeOneImage)
{
    // The source pixels with colour and alpha interleaved again, as the loader has to join them
    // from the two files.
    Bytes want;
    for (const Rgba& p : m_pixels) want.insert(want.end(), { p.r, p.g, p.b, p.a });
    for (bool crlf : { false, true }) {
        SmartPtr<Surface> s = LoadText(ImageGen::MakeJpga("img/c.jpg", "img/a.jpg", crlf));
        ASSERT_FALSE(s.IsNull()) << crlf;
        EXPECT_EQ(s->GetWidth(), 16);
        EXPECT_EQ(s->GetHeight(), 8);
        EXPECT_EQ(FormatOf(s.Get()), RGBA8888);
        ExpectNear(PixelsOf(s.Get()), want, 12);
    }
    // The first line is skipped past its first six bytes, whatever follows
    // them; the last line needs no line break.
    const std::string texts[] = {
        "JPGA 1\nimg/c.jpg\nimg/a.jpg",
        "JPGA 1x\nimg/c.jpg\nimg/a.jpg\n",
        "JPGA 1 written by hand\r\nimg/c.jpg\r\nimg/a.jpg\r\n",
        "JPGA 1" + std::string(5000, ' ') + "\nimg/c.jpg\nimg/a.jpg\n",
    };
    for (const std::string& text : texts) EXPECT_FALSE(LoadText(text).IsNull()) << text.substr(0, 30);
}

TEST_F(JpgaImageTest, BadPartsAreRefused)
{
    // A valid grey JPEG of 8 by 8, so only its size sets it apart from the 16 by 8 colour part.
    ASSERT_TRUE(m_assets.Put("img/small.jpg", ImageGen::MakeJpeg(8, 8, Bytes(64, 128), 1, 90)));
    // The file really exists, so the refusals below come from the path rule and not from a missing
    // file.
    ASSERT_TRUE(m_assets.Put("save/a.jpg", m_alpha));
    // Cut just before the first scan: the headers are whole but there is no image data. Unlike a
    // cut inside the scan, this has to fail.
    ASSERT_TRUE(m_assets.Put("img/broken.jpg", Bytes(m_alpha.begin(), m_alpha.begin() + JpegScanHeader(m_alpha))));
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        { "missing colour part", ImageGen::MakeJpga("img/none.jpg", "img/a.jpg") },
        { "missing alpha part", ImageGen::MakeJpga("img/c.jpg", "img/none.jpg") },
        { "parts of different sizes", ImageGen::MakeJpga("img/c.jpg", "img/small.jpg") },
        { "grey colour part", ImageGen::MakeJpga("img/a.jpg", "img/a.jpg") },
        { "colour alpha part", ImageGen::MakeJpga("img/c.jpg", "img/c.jpg") },
        { "truncated part", ImageGen::MakeJpga("img/c.jpg", "img/broken.jpg") },
        { "absolute path", ImageGen::MakeJpga("img/c.jpg", "/img/a.jpg") },
        { "parent folder", ImageGen::MakeJpga("img/c.jpg", "img/../img/a.jpg") },
        { "leading parent", ImageGen::MakeJpga("../c.jpg", "img/a.jpg") },
        { "save storage", ImageGen::MakeJpga("img/c.jpg", "save/a.jpg") },
        { "save storage through dot", ImageGen::MakeJpga("img/c.jpg", "./save/a.jpg") },
        { "save storage in capitals", ImageGen::MakeJpga("img/c.jpg", "SAVE/a.jpg") },
        { "no alpha line", "JPGA 1\nimg/c.jpg\n" },
        { "empty path", ImageGen::MakeJpga("img/c.jpg", "") },
        { "overlong line", "JPGA 1\n" + std::string(5000, 'a') + "\nimg/a.jpg\n" },
    };
    for (const Case& c : cases) EXPECT_TRUE(LoadText(c.text).IsNull()) << c.name;
    // Shows that the refusals above come from the faulty texts and not from a broken setup.
    EXPECT_FALSE(LoadText(ImageGen::MakeJpga("img/c.jpg", "img/a.jpg")).IsNull()) << "the good file still loads";
}

TEST(JpgaPathTest, OnlyRelativeAssetPathsOutsideSaveStorage)
{
    struct Case {
        const char* path;
        bool allowed;
    };
    // The ban on save covers the whole first segment in any case, so "saved/a.jpg" and
    // "img/save/a.jpg" pass. Empty, "." and ".." segments and backslashes are refused wherever
    // they stand.
    const Case cases[] = {
        { "img/a.jpg", true }, { "a.jpg", true }, { "saved/a.jpg", true }, { "img/save/a.jpg", true },
        { "", false }, { "/a.jpg", false }, { "../a.jpg", false }, { "img/../a.jpg", false },
        { "./a.jpg", false }, { "save/a.jpg", false }, { "Save/a.jpg", false }, { "SAVE/x/a.jpg", false },
        { "img//a.jpg", false }, { "img\\a.jpg", false }, { "img/", false },
    };
    for (const Case& c : cases) EXPECT_EQ(JpgaImageLoader::IsAllowedPartPath(c.path), c.allowed) << c.path;
}
