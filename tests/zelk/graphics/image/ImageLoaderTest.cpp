/*
 * Checks how ImageLoader picks a loader from a file's leading bytes, which file extensions it
 * prefers under given GPU capabilities, and how it finds and loads an image by path. The
 * recognition tests wrap byte arrays in streams, while the path tests put files into a
 * ScopedAssets. The animated-image factory and the extension list are static state that outlives a
 * test, so tests that change them reset them at the end.
 */
#include <cstring>
#include <typeinfo>

#include "ImageTestSupport.h"
#include "zelk/graphics/image/DdsImageLoader.h"
#include "zelk/graphics/image/EtcImageLoader.h"
#include "zelk/graphics/image/ImageLoader565.h"
#include "zelk/graphics/image/JpegImageLoader.h"
#include "zelk/graphics/image/JpgaImageLoader.h"
#include "zelk/graphics/image/PngImageLoader.h"
#include "zelk/graphics/image/PvrImageLoader.h"
#include "zelk/graphics/image/PvrPlusImageLoader.h"

using namespace Zelk;
using namespace ImageTest;
using ImageGen::Bytes;

namespace {

// Gives the XML cases a type of their own for typeid to find; it is only created and compared, so
// Load has nothing to return.
class FakeAnimLoader : public ImageLoader {
public:
    Surface* Load() override { return nullptr; }
};

ImageLoader* NewFakeAnim() { return new FakeAnimLoader; }

// strlen stops at the first zero byte, so "C565\2\0\0\0" becomes just five bytes: the four letters
// and a 2.
Bytes Text(const char* s) { return Bytes(s, s + strlen(s)); }

// Pads with zeros up to size; the max keeps a head that is already longer from being cut.
Bytes WithTail(Bytes head, size_t size)
{
    head.resize(std::max(head.size(), size), 0);
    return head;
}

// A stream whose every seek fails.
class NoSeekStream : public CachedFile {
public:
    explicit NoSeekStream(const Bytes& b) : CachedFile(b.data(), static_cast<uint32_t>(b.size()), true) {}
    bool Seek(int32_t, int32_t) override { return false; }
};

} // namespace

TEST(ImageRecognitionTest, LeadingBytesPickTheLoader)
{
    // The two XML rows depend on this factory: the double-quoted one must reach it, the
    // single-quoted one must not.
    ImageLoader::SetAnimLoaderFactory(NewFakeAnim);
    Bytes pvrtc(32, 0);
    struct Case {
        const char* name;
        Bytes bytes;
        const std::type_info* loader; // null: not recognised
    };
    // The v3 magic "PVR" 3 with its four bytes reversed. These four bytes alone must pick the
    // loader, although a header in the usual order cut to 40 bytes is refused.
    Bytes v3Swapped = { 0x03, 0x52, 0x56, 0x50 };
    Bytes v2BadTag = ImageGen::MakePvrV2(8, 8, 0x19, 4, false, 0, pvrtc);
    // Byte 44 holds the v2 header's tag; only its last character changes, so the rest of the
    // header stays valid.
    memcpy(&v2BadTag[44], "PVR?", 4);
    Bytes shortV3 = ImageGen::MakePvrV3(8, 8, 2, 1, {}, {});
    shortV3.resize(40);
    // Many rows are near misses of an accepted one. For example, 6 | (1ull << 32) has the low word
    // of format 6, so a check of that word alone would wrongly accept it.
    const Case cases[] = {
        { "png", { 137, 80, 78, 71, 13, 10, 26, 10 }, &typeid(PngImageLoader) },
        { "png, three bytes", { 137, 80, 78 }, nullptr },
        { "jfif", { 0xFF, 0xD8, 0xFF, 0xE0, 0, 16 }, &typeid(JpegImageLoader) },
        { "exif jpeg", { 0xFF, 0xD8, 0xFF, 0xE1, 0, 16 }, nullptr },
        { "xml, double quotes", Text("<?xml version=\"1.0\"?><anim/>"), &typeid(FakeAnimLoader) },
        { "xml, single quotes", Text("<?xml version='1.0'?><anim/>"), nullptr },
        { "c565", Text("C565\2\0\0\0"), &typeid(ImageLoader565) },
        { "dds", WithTail(Text("DDS "), 128), &typeid(DdsImageLoader) },
        { "pvr v2 pvrtc", ImageGen::MakePvrV2(8, 8, 0x19, 4, true, 0, pvrtc), &typeid(PvrImageLoader) },
        { "pvr v2 pvrtc 2bpp", ImageGen::MakePvrV2(16, 8, 0x18, 2, false, 0, pvrtc), &typeid(PvrImageLoader) },
        { "pvr v2 etc1", ImageGen::MakePvrV2(8, 8, 0x36, 4, false, 0, pvrtc), &typeid(EtcImageLoader) },
        { "pvr v2 bad tag", v2BadTag, nullptr },
        { "pvr v2 rgba8888", ImageGen::MakePvrV2(8, 8, 0x12, 32, true, 0, pvrtc), nullptr },
        { "pvr v3 format 2", ImageGen::MakePvrV3(8, 8, 2, 1, {}, pvrtc), &typeid(PvrImageLoader) },
        { "pvr v3 format 0", ImageGen::MakePvrV3(16, 8, 0, 1, {}, pvrtc), &typeid(PvrImageLoader) },
        { "pvr v3 format 6", ImageGen::MakePvrV3(8, 8, 6, 1, {}, pvrtc), &typeid(EtcImageLoader) },
        { "pvr v3 format 6, high word set", ImageGen::MakePvrV3(8, 8, 6 | (1ull << 32), 1, {}, pvrtc), nullptr },
        { "pvr v3 header cut short", shortV3, nullptr },
        { "pvr v3 other byte order", v3Swapped, &typeid(PvrImageLoader) },
        { "pvr+", Text("PVR+\x09"), &typeid(PvrPlusImageLoader) },
        { "jpga", Text("JPGA 1\nc.jpg\na.jpg\n"), &typeid(JpgaImageLoader) },
        { "jpga version 2", Text("JPGA 2\n"), nullptr },
        { "empty", {}, nullptr },
        { "text", Text("hello, world"), nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One stream serves all the calls below with no rewind in between, so each call must cope
        // with the position the one before left.
        SmartPtr<SeekableStream> s = Stream(c.bytes);
        SmartPtr<ImageLoader> loader = ImageLoader::CreateLoader(s.Get());
        if (!c.loader) {
            EXPECT_TRUE(loader.IsNull());
            EXPECT_FALSE(ImageLoader::IsImage(s.Get()));
            continue;
        }
        ASSERT_FALSE(loader.IsNull());
        // typeid gives the dynamic type only for an expression of the polymorphic class itself;
        // applied to a pointer it would give the static pointer type.
        const ImageLoader& made = *loader;
        EXPECT_EQ(typeid(made), *c.loader);
        EXPECT_EQ(loader->GetStream(), nullptr) << "the factory attaches no stream";
        EXPECT_TRUE(ImageLoader::IsImage(s.Get()));
        SmartPtr<ImageLoader> opened = ImageLoader::OpenLoader(s.Get());
        ASSERT_FALSE(opened.IsNull());
        EXPECT_EQ(opened->GetStream(), s.Get());
        EXPECT_EQ(s->Tell(), 0u) << "OpenLoader rewinds";
    }
    ImageLoader::SetAnimLoaderFactory(nullptr);
    SmartPtr<SeekableStream> xml = Stream(Text("<?xml version=\"1.0\"?><anim/>"));
    EXPECT_FALSE(ImageLoader::IsImage(xml.Get())) << "without the animated-image loader, XML is no image";
}

TEST(ImageRecognitionTest, StreamsThatCannotSeekOrDoNotExistAreNoImages)
{
    // The bytes are a full PNG signature, so only the failing seek can cause the refusal.
    SmartPtr<SeekableStream> s = new NoSeekStream({ 137, 80, 78, 71, 13, 10, 26, 10 });
    EXPECT_EQ(ImageLoader::CreateLoader(s.Get()), nullptr);
    EXPECT_EQ(ImageLoader::CreateLoader(nullptr), nullptr);
    // The cast selects the stream overload, since LoadImage also accepts a path.
    EXPECT_EQ(ImageLoader::LoadImage(static_cast<SeekableStream*>(nullptr)), nullptr);
    EXPECT_FALSE(PngImageLoader::IsPng(nullptr));
    EXPECT_FALSE(JpegImageLoader::IsJpeg(nullptr));
    EXPECT_FALSE(PvrImageLoader::IsPvr(nullptr));
    EXPECT_FALSE(ImageLoader565::Is565(nullptr));
}

TEST(ImageExtensionsTest, PreferredListFollowsTheCapabilities)
{
    struct Case {
        bool pvrtc, dxtc, etc1;
        std::vector<std::string> list;
    };
    const Case cases[] = {
        { true, true, true, { "dds", "etc+", "pvr+", "etc", "pvr", "png", "jpga", "jpg" } },
        { true, false, false, { "pvr+", "pvr", "png", "jpga", "jpg" } },
        { false, true, false, { "dds", "png", "jpga", "jpg" } },
        { false, false, true, { "etc+", "etc", "png", "jpga", "jpg" } },
        { true, false, true, { "etc+", "pvr+", "etc", "pvr", "png", "jpga", "jpg" } },
        { false, true, true, { "dds", "etc+", "etc", "png", "jpga", "jpg" } },
        { true, true, false, { "dds", "pvr+", "pvr", "png", "jpga", "jpg" } },
        { false, false, false, { "png", "jpga", "jpg" } },
    };
    for (const Case& c : cases) {
        ScopedCaps caps(c.pvrtc, c.dxtc, c.etc1);
        // The list is built once and then kept, so the reset has to come after the capabilities
        // are set and before GetExtensions.
        ImageLoader::ResetExtensions();
        std::vector<std::string> got;
        // The array ends with a null pointer, which is what stops the loop.
        for (const char* const* e = ImageLoader::GetExtensions(); *e; ++e) got.push_back(*e);
        EXPECT_EQ(got, c.list) << c.pvrtc << c.dxtc << c.etc1;
    }
    {
        ScopedCaps none(false, false, false);
        ImageLoader::ResetExtensions();
        const char* const* first = ImageLoader::GetExtensions();
        // Turning everything on without a reset must change nothing: the same pointer comes back,
        // and "png" still leads instead of "dds".
        ScopedCaps all(true, true, true);
        EXPECT_EQ(ImageLoader::GetExtensions(), first);
        EXPECT_STREQ(ImageLoader::GetExtensions()[0], "png") << "the list is fixed once built";
    }
    // Drops the list built without any capabilities, so that a later test doesn't inherit it.
    ImageLoader::ResetExtensions();
}

TEST(ImageExtensionsTest, FindImageFileTriesTheListInOrder)
{
    ScopedAssets assets;
    // With only DXTC on, the order tried is dds, png, jpga, jpg.
    ScopedCaps caps(false, true, false);
    ImageLoader::ResetExtensions();
    // The content "x" is no image, which shows that the search goes by file name alone.
    ASSERT_TRUE(assets.Put("ui/raw/logo.raw.png", "x"));
    EXPECT_EQ(ImageLoader::FindImageFile("ui/raw/logo.raw."), "ui/raw/logo.raw.png");
    // The png is still there, but dds comes earlier in the list and wins.
    ASSERT_TRUE(assets.Put("ui/raw/logo.raw.dds", "x"));
    EXPECT_EQ(ImageLoader::FindImageFile("ui/raw/logo.raw."), "ui/raw/logo.raw.dds");
    EXPECT_EQ(ImageLoader::FindImageFile("ui/raw/none."), "");
    // The extension is appended as it stands: "logo" + "jpg" gives "logojpg", so callers must pass
    // the trailing dot themselves.
    ASSERT_TRUE(assets.Put("ui/raw/logojpg", "x"));
    EXPECT_EQ(ImageLoader::FindImageFile("ui/raw/logo"), "ui/raw/logojpg") << "no dot is inserted";
    ImageLoader::ResetExtensions();
}

TEST(ImageExtensionsTest, LoadImageByPath)
{
    ScopedAssets assets;
    // Six pixels fill the 3 by 2 image; unequal sides let the checks below catch swapped width and
    // height.
    std::vector<ImageGen::Rgba> pixels(6, ImageGen::Rgba{ 1, 2, 3, 4 });
    ASSERT_TRUE(assets.Put("img/a.png", ImageGen::MakePng(3, 2, pixels, ImageGen::PngOptions())));
    SmartPtr<Surface> s = ImageLoader::LoadImage(NarrowString("img/a.png"));
    ASSERT_FALSE(s.IsNull());
    EXPECT_EQ(s->GetWidth(), 3);
    EXPECT_EQ(s->GetHeight(), 2);
    EXPECT_EQ(ImageLoader::LoadImage(NarrowString("img/missing.png")), nullptr);
    // The file exists and is named .png, but its content matches no loader, so the result is null
    // just as for a missing file.
    ASSERT_TRUE(assets.Put("img/b.png", "not an image"));
    EXPECT_EQ(ImageLoader::LoadImage(NarrowString("img/b.png")), nullptr);
}
