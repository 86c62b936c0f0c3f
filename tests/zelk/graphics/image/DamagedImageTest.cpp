// Every image file is outside input: truncated, corrupted and lying files
// must give no surface (or a harmless one) and never touch memory they do
// not own. Run under AddressSanitizer and UndefinedBehaviorSanitizer.
#include <zlib.h>

#include <cstring>

#include "ImageTestSupport.h"

using namespace Zelk;
using namespace ImageTest;
using ImageGen::Bytes;

namespace {

void SetLe32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void SetBe(Bytes& b, size_t at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * (bytes - 1 - i)));
}

// IHDR fields with a correct CRC, so that the loader's own checks are what refuses them.
Bytes PngHeader(Bytes png, uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType)
{
    SetBe(png, 16, width, 4);
    SetBe(png, 20, height, 4);
    png[24] = depth;
    png[25] = colorType;
    SetBe(png, 29, static_cast<uint32_t>(crc32(0, &png[12], 17)), 4);
    return png;
}

size_t FindMarker(const Bytes& jpeg, uint8_t marker)
{
    for (size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) return i;
    return 0;
}

struct Lie {
    const char* name;
    Bytes bytes;
};

struct Format {
    const char* name;
    Bytes good;
    // Cut shorter than refusedBelow the file gives no surface; cut to
    // loadableFrom or longer it loads (the lost data filled in). In between
    // the decoder may do either. What loads has the file's whole size.
    size_t refusedBelow;
    size_t loadableFrom;
    std::vector<Lie> lies;
};

std::vector<ImageGen::Rgba> Pixels(int n)
{
    std::vector<ImageGen::Rgba> out;
    for (int i = 0; i < n; ++i)
        out.push_back(ImageGen::Rgba{ static_cast<uint8_t>(i * 13), static_cast<uint8_t>(i * 7), 90,
                                      static_cast<uint8_t>(i * 31) });
    return out;
}

Bytes Ramp(size_t size)
{
    Bytes out(size);
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(i * 37 + 11);
    return out;
}

std::vector<Format> Formats()
{
    std::vector<Format> formats;
    ImageGen::PngOptions interlaced;
    interlaced.interlace = true;
    Bytes png = ImageGen::MakePng(8, 8, Pixels(64), ImageGen::PngOptions());
    formats.push_back({ "png", png, png.size(), png.size(), {
        { "zero width", PngHeader(png, 0, 8, 8, 6) },
        { "huge width", PngHeader(png, 0x7FFFFFFF, 8, 8, 6) },
        { "wider than the limit", PngHeader(png, 20000, 8, 8, 6) },
        { "more pixels than the data", PngHeader(png, 8, 4000, 8, 6) },
        { "colour type 5", PngHeader(png, 8, 8, 8, 5) },
        { "bit depth 3", PngHeader(png, 8, 8, 3, 6) },
    } });
    Bytes interlacedPng = ImageGen::MakePng(8, 8, Pixels(64), interlaced);
    formats.push_back({ "interlaced png", interlacedPng, interlacedPng.size(), interlacedPng.size(), {} });

    Bytes rgb;
    for (int i = 0; i < 16 * 16 * 3; ++i) rgb.push_back(static_cast<uint8_t>(i * 5));
    Bytes jpeg = ImageGen::MakeJpeg(16, 16, rgb, 3, 90);
    size_t sof = FindMarker(jpeg, 0xC0);
    Bytes zeroWide = jpeg, hugeJpeg = jpeg;
    SetBe(zeroWide, sof + 7, 0, 2);
    SetBe(hugeJpeg, sof + 5, 60000, 2);
    SetBe(hugeJpeg, sof + 7, 60000, 2);
    // libjpeg decodes a file cut inside its image data, with a warning; a
    // cut scan header's last fields may only draw a warning too. A
    // progressive file cut in a later scan's tables fails, in its data loads.
    formats.push_back({ "jpeg", jpeg, JpegScanHeader(jpeg), JpegScanData(jpeg),
                        { { "zero width", zeroWide }, { "huge size", hugeJpeg } } });
    Bytes progressive = ImageGen::MakeJpeg(16, 16, rgb, 3, 90, true);
    formats.push_back({ "progressive jpeg", progressive, JpegScanHeader(progressive), progressive.size(), {} });

    Bytes dds = ImageGen::MakeDds(8, 8, "DXT5", Ramp(64 + 16 + 16), 3);
    Bytes ddsZero = dds, ddsNegative = dds, ddsWide = dds, ddsLevels = dds, ddsFourCC = dds;
    SetLe32(ddsZero, 16, 0);
    SetLe32(ddsNegative, 12, 0xFFFFFFF0u);
    SetLe32(ddsWide, 16, 1u << 20);
    SetLe32(ddsLevels, 28, 1000);
    memcpy(&ddsFourCC[84], "XXXX", 4);
    Bytes dx10 = ImageGen::MakeDds(8, 8, "DX10", Ramp(32), 0, 71);
    dx10.resize(140);
    formats.push_back({ "dds", dds, dds.size(), dds.size(), {
        { "zero width", ddsZero }, { "negative height", ddsNegative }, { "too wide", ddsWide },
        { "1000 levels", ddsLevels }, { "unknown FourCC", ddsFourCC }, { "extended header cut", dx10 },
    } });

    Bytes pvr2 = ImageGen::MakePvrV2(8, 8, 0x19, 4, true, 1, Ramp(32 + 32));
    Bytes bpp3 = pvr2, pvrZero = pvr2, pvrTall = pvr2, pvrLevels = pvr2;
    SetLe32(bpp3, 24, 3);
    SetLe32(pvrZero, 8, 0);
    SetLe32(pvrTall, 4, 0x7FFFFFFF);
    SetLe32(pvrLevels, 12, 100);
    formats.push_back({ "pvr v2", pvr2, pvr2.size(), pvr2.size(), {
        { "3 bits per pixel", bpp3 }, { "zero width", pvrZero }, { "huge height", pvrTall }, { "100 levels", pvrLevels },
    } });
    Bytes pvr3 = ImageGen::MakePvrV3(16, 8, 1, 2, Bytes(7, 1), Ramp(32 + 32));
    Bytes metadata = pvr3, pvr3Levels = pvr3, pvr3Wide = pvr3;
    SetLe32(metadata, 48, 0x7FFFFFF0u);
    SetLe32(pvr3Levels, 44, 0xFFFFFFFFu);
    SetLe32(pvr3Wide, 28, 0x80000010u);
    formats.push_back({ "pvr v3", pvr3, pvr3.size(), pvr3.size(), {
        { "huge metadata", metadata }, { "all levels", pvr3Levels }, { "negative width", pvr3Wide },
    } });

    Bytes etc = ImageGen::MakePvrV3(20, 8, 6, 2, {}, Ramp(80 + 20));
    Bytes etcTall = etc, etcLevels = etc;
    SetLe32(etcTall, 24, 70000);
    SetLe32(etcLevels, 44, 40);
    formats.push_back({ "etc1", etc, etc.size(), etc.size(), { { "too tall", etcTall }, { "40 levels", etcLevels } } });

    Bytes c565 = ImageGen::MakeC565(3, 2, { 1, 2, 3, 4, 5, 6 });
    Bytes c565Huge = c565, c565Zero = c565, c565Lie = c565;
    SetLe32(c565Huge, 4, 0xFFFFFFFFu);
    SetLe32(c565Zero, 8, 0);
    SetLe32(c565Lie, 8, 3);
    formats.push_back({ "c565", c565, c565.size(), c565.size(), {
        { "huge width", c565Huge }, { "zero height", c565Zero }, { "more rows than data", c565Lie },
    } });

    Bytes pvrPlus = ImageGen::MakePvrPlus(0x08, png, ImageGen::MakePvrV3(8, 8, 6, 1, {}, Ramp(32)));
    Bytes badKind = pvrPlus;
    badKind[4] = 0x03;
    formats.push_back({ "pvr+", pvrPlus, pvrPlus.size(), pvrPlus.size(), { { "colour kind 3", badKind } } });
    return formats;
}

// Loading must not crash; a surface that does come back has a sane size.
void LoadAny(const Bytes& bytes)
{
    SmartPtr<Surface> s = Load(bytes);
    if (s) {
        EXPECT_GT(s->GetWidth(), 0);
        EXPECT_LE(s->GetWidth(), ImageLoader::MAX_SIDE);
    }
}

} // namespace

class DamagedImageTest : public ::testing::TestWithParam<bool> {
protected:
    // With the parameter set, the compressed formats take their GPU paths.
    DamagedImageTest() : m_caps(GetParam(), GetParam(), GetParam()) {}
    ScopedCaps m_caps;
};

TEST_P(DamagedImageTest, TruncatedFilesGiveNoSurfaceOrTheirWholeSize)
{
    for (const Format& f : Formats()) {
        SCOPED_TRACE(f.name);
        ASSERT_GT(f.refusedBelow, 0u);
        SmartPtr<Surface> good = Load(f.good);
        ASSERT_FALSE(good.IsNull()) << "the undamaged file loads";
        for (size_t size = 0; size < f.good.size(); ++size) {
            SmartPtr<Surface> cut = Load(Bytes(f.good.begin(), f.good.begin() + size));
            if (size < f.refusedBelow) {
                ASSERT_TRUE(cut.IsNull()) << "cut to " << size;
            }
            if (size >= f.loadableFrom) {
                ASSERT_FALSE(cut.IsNull()) << "cut to " << size;
            }
            if (cut) {
                EXPECT_EQ(cut->GetWidth(), good->GetWidth());
                EXPECT_EQ(cut->GetHeight(), good->GetHeight());
            }
        }
    }
}

TEST_P(DamagedImageTest, LyingHeadersGiveNoSurface)
{
    for (const Format& f : Formats())
        for (const Lie& lie : f.lies) EXPECT_TRUE(Load(lie.bytes).IsNull()) << f.name << ": " << lie.name;
}

TEST_P(DamagedImageTest, CorruptedBytesAreHandled)
{
    for (const Format& f : Formats()) {
        SCOPED_TRACE(f.name);
        for (size_t i = 0; i < f.good.size(); ++i) {
            for (uint8_t mask : { 0xFF, 0x80, 0x01 }) {
                Bytes bad = f.good;
                bad[i] ^= mask;
                LoadAny(bad);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SoftwareAndGpuPaths, DamagedImageTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Gpu" : "Software"; });

TEST(DamagedJpgaTest, TruncatedContainerAndParts)
{
    ScopedAssets assets;
    Bytes grey(64, 100), rgb(192, 50);
    Bytes colour = ImageGen::MakeJpeg(8, 8, rgb, 3), alpha = ImageGen::MakeJpeg(8, 8, grey, 1);
    ASSERT_TRUE(assets.Put("c.jpg", colour));
    ASSERT_TRUE(assets.Put("a.jpg", alpha));
    std::string text = ImageGen::MakeJpga("c.jpg", "a.jpg");
    Bytes jpga(text.begin(), text.end());
    ASSERT_FALSE(Load(jpga).IsNull());
    // Without its final line break the file still names both parts.
    for (size_t size = 0; size + 1 < jpga.size(); ++size)
        EXPECT_TRUE(Load(Bytes(jpga.begin(), jpga.begin() + size)).IsNull()) << size;
    // A part cut inside its image data still decodes; cut before its scan,
    // it fails.
    for (size_t size = 0; size < alpha.size(); size += 7) {
        ASSERT_TRUE(assets.Put("a.jpg", Bytes(alpha.begin(), alpha.begin() + size)));
        if (size < JpegScanHeader(alpha)) {
            EXPECT_TRUE(Load(jpga).IsNull()) << size;
        }
        if (size >= JpegScanData(alpha)) {
            EXPECT_FALSE(Load(jpga).IsNull()) << size;
        }
    }
}
