// Image widgets against the recording batcher: sizing by the first image,
// stretching, mirroring, tint and alpha; animated images choosing frames,
// playing, and falling back to plain images.
#include <gtest/gtest.h>

#include <vector>

#include "ImageGen.h"
#include "UIDrawRecord.h"
#include "support/TestSupport.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/animated/AnimatedSurface.h"
#include "zelk/vfs/Vfs.h"
#include "zelk_ext/ui/UIAnimatedImage.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UIPanel.h"

using namespace ZelkExt;
using UITest::Box;
using UITest::MakeSurface;
using UITest::Quad;
using Zelk::SmartPtr;

namespace {

// Draw comes from the WidgetCanvas base. Protected inheritance is enough to reach it, because
// TEST_F turns each test into a class derived from this fixture.
class UIImageTest : public ::testing::Test, protected UITest::WidgetCanvas {};

} // namespace

TEST_F(UIImageTest, FirstImageSizesTheWidgetLaterImagesStretch)
{
    UIImage image(UIPoint(10, 20));
    // A widget built with a position alone reports Unsized() as its size. The first image replaces
    // that with its own 64 x 32.
    EXPECT_EQ(UIImage::Unsized(), image.GetSize());
    SmartPtr<Zelk::Surface> wide = MakeSurface(64, 32);
    image.SetImage(wide);
    EXPECT_EQ(UISize(64, 32), image.GetSize());

    SmartPtr<Zelk::Surface> small = MakeSurface(16, 16);
    image.SetImage(small);
    EXPECT_EQ(UISize(64, 32), image.GetSize());
    std::vector<Quad> quads = Draw(image);
    ASSERT_EQ(1u, quads.size());
    // Comparing pixel data pointers shows that the second surface is the one drawn, although the
    // size still comes from the first.
    EXPECT_EQ(small->GetPixelData(), quads[0].texture);
    // All 16 x 16 texels over 64 x 32 pixels: scaled by 4 and 2.
    EXPECT_EQ("10,20 64x32", Box(quads[0]));
    EXPECT_FLOAT_EQ(16.0f, quads[0].texelWidth);
    EXPECT_FLOAT_EQ(16.0f, quads[0].texelHeight);

    // A size the owner sets is kept too.
    image.SetSize(UISize(8, 4));
    // The image that once gave the widget 64 x 32 does not bring that size back: it is squeezed
    // into 8 x 4.
    image.SetImage(wide);
    EXPECT_EQ("10,20 8x4", Box(Draw(image).at(0)));
}

TEST_F(UIImageTest, ClearingOrFailingImageKeepsSizeAndDrawsNothing)
{
    // Declared first, so it is destroyed last, after the code that uses the files written here.
    TestSupport::ScopedTempDir dir;
    TestSupport::MakeDirs("app/native/ui");
    // A 6 x 3 picture needs exactly 18 pixels. The uneven sides would show up a swapped width and
    // height.
    ImageGen::Bytes png = ImageGen::MakePng(6, 3, std::vector<ImageGen::Rgba>(18, ImageGen::Rgba{ 1, 2, 3, 255 }),
                                            ImageGen::PngOptions());
    TestSupport::WriteFileBytes("app/native/ui/icon.png", std::vector<unsigned char>(png.begin(), png.end()));
    Zelk::Vfs::Init();
    // With the file system set up, the name ui/icon.png finds the file written under
    // app/native/ui.
    Zelk::Vfs::MountNative("", "", 0);

    struct Case {
        const char* what;
        void (*clear)(UIImage&);
    };
    // The lambdas capture nothing, so they convert to plain function pointers. The cast in the
    // second entry selects the overload taking a name, so that a null name is tested apart from a
    // null surface.
    const Case cases[] = {
        { "null surface", [](UIImage& i) { i.SetImage(SmartPtr<Zelk::Surface>()); } },
        { "null name", [](UIImage& i) { i.SetImage(static_cast<const char*>(nullptr)); } },
        { "name that does not load", [](UIImage& i) { i.SetImage("ui/missing.png"); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIImage image(UIPoint(0, 0));
        image.SetImage("ui/icon.png");
        // Without this check, a failed first load would let the later checks for a missing image
        // pass without any clearing having taken place.
        ASSERT_TRUE(image.GetImage());
        EXPECT_EQ(UISize(6, 3), image.GetSize());
        c.clear(image);
        EXPECT_FALSE(image.GetImage());
        EXPECT_EQ(UISize(6, 3), image.GetSize());
        EXPECT_TRUE(Draw(image).empty());
    }
    Zelk::Vfs::Shutdown();
}

TEST_F(UIImageTest, FlipTintAndAlpha)
{
    SmartPtr<Zelk::Surface> surface = MakeSurface(8, 4);
    struct Case {
        uint16_t flip;
        bool mirroredX;
        bool mirroredY;
    };
    // Bit 0 mirrors top to bottom and bit 1 left to right, so 3 does both. The value 7 adds a
    // higher bit and gives the same result as 3, so that bit has no effect on mirroring.
    const Case cases[] = { { 0, false, false }, { 1, false, true }, { 2, true, false }, { 3, true, true },
                           { 7, true, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flip);
        UIImage image(UIPoint(0, 0));
        image.SetImage(surface);
        image.m_flip = c.flip;
        Quad q = Draw(image).at(0);
        EXPECT_EQ(c.mirroredX, q.mirroredX);
        EXPECT_EQ(c.mirroredY, q.mirroredY);
        // Mirroring swaps texture coordinates only; the box on screen must not move.
        EXPECT_EQ("0,0 8x4", Box(q));
    }

    // 0.5 x 0.5 = 0.25 of 255 is 63.75, truncated; the tint colours the vertices.
    UIPanel panel(UIPoint(5, 5));
    // The raw pointer is kept to adjust the child after AddChild; the test itself never deletes
    // it.
    UIImage* image = new UIImage(UIPoint(3, 4));
    image->SetImage(surface);
    image->m_tint = Zelk::Color(200, 100, 50, 10);
    panel.AddChild(image);
    panel.SetAlpha(0.5f);
    image->SetAlpha(0.5f);
    Quad q = Draw(panel).at(0);
    // The product of both alphas is written to the surface and is still there after drawing, so
    // other users of the same surface would see 63 as well.
    EXPECT_EQ(63, surface->m_alpha);
    EXPECT_EQ(63, q.textureAlpha);
    // The tint's own alpha of 10 is not used: the vertices take its three colours and the widget's
    // 63.
    EXPECT_EQ(Zelk::Color(200, 100, 50, 63), q.color);
    // The child's position is relative to the panel: 5 + 3 = 8 across and 5 + 4 = 9 down.
    EXPECT_EQ("8,9 8x4", Box(q));
}

namespace {

// Three frames of different sizes and offsets, 0.1 seconds each.
SmartPtr<Zelk::AnimatedSurface> MakeAnimation()
{
    // No two frames share a size, so the widget's size alone tells which frame it took.
    std::vector<Zelk::AnimatedSurface::Frame> frames = {
        { MakeSurface(10, 10), 0.1f, 0, 0 },
        { MakeSurface(12, 6), 0.1f, 3, 4 },
        { MakeSurface(20, 8), 0.1f, 5, -2 },
    };
    return new Zelk::AnimatedSurface(frames, true, nullptr);
}

} // namespace

TEST_F(UIImageTest, AnimatedImageTakesTheChosenFrameAndPlacesIt)
{
    SmartPtr<Zelk::AnimatedSurface> animation = MakeAnimation();
    UIAnimatedImage image;
    // The animation is passed as a plain Surface, so the widget must find out for itself that
    // there are frames. The local pointer refers to the same object and lets the test read the
    // current frame.
    image.SetImage(SmartPtr<Zelk::Surface>(animation.Get()));
    EXPECT_EQ(UISize(10, 10), image.GetSize());
    image.SetPosition(UIPoint(100, 50));
    image.SetSize(UISize(40, 40));

    // Unlike a later plain image, a chosen frame overrides the size the owner set: 40 x 40 becomes
    // the frame's 20 x 8.
    image.SetFrame(2);
    EXPECT_EQ(2, image.GetFrameIndex());
    EXPECT_EQ(UISize(20, 8), image.GetSize());
    // The frame's offset is taken away again: the frame lands at the top-left.
    Quad q = Draw(image).at(0);
    // With its offset of 5, -2 left in, frame 2 would land at 105,48 instead of the widget's own
    // 100,50.
    EXPECT_EQ("100,50 20x8", Box(q));
    EXPECT_EQ(255, q.textureAlpha);

    // Frames that do not exist change nothing.
    for (int index : { 3, -1 }) {
        image.SetFrame(index);
        EXPECT_EQ(2, image.GetFrameIndex());
        EXPECT_EQ(2u, animation->GetCurrentFrame());
        EXPECT_EQ(UISize(20, 8), image.GetSize());
    }
}

TEST_F(UIImageTest, AnimatedImagePlaysOnlyWhilePlaying)
{
    SmartPtr<Zelk::AnimatedSurface> animation = MakeAnimation();
    UIAnimatedImage image;
    image.SetImage(SmartPtr<Zelk::Surface>(animation.Get()));
    image.m_playing = 0;
    // 0.15 seconds is longer than the 0.1 of a frame, so a running animation would have moved on.
    // The paused time is not saved up either: a total of 0.3 seconds would have gone past frame 1
    // after the next update.
    image.Update(0.15f);
    EXPECT_EQ(0u, animation->GetCurrentFrame());
    image.m_playing = 1;
    image.Update(0.15f);
    EXPECT_EQ(1u, animation->GetCurrentFrame());
    // The widget's own index stays where SetFrame left it.
    EXPECT_EQ(0, image.GetFrameIndex());

    image.SetLooping(false);
    EXPECT_FALSE(animation->m_loop);
}

TEST_F(UIImageTest, AnimatedImageOverPlainSurfaceDrawsAsImage)
{
    SmartPtr<Zelk::Surface> plain = MakeSurface(8, 4);
    UIAnimatedImage image;
    image.SetImage(plain);
    // A plain surface has no frames, so choosing one, looping and updating must all leave the
    // index at 0 and the size alone.
    image.SetFrame(1);
    image.SetLooping(true);
    image.Update(1.0f);
    EXPECT_EQ(0, image.GetFrameIndex());
    EXPECT_EQ(UISize(8, 4), image.GetSize());
    image.m_tint = Zelk::Color(10, 20, 30);
    image.m_flip = 2;
    image.SetAlpha(0.5f);
    Quad q = Draw(image).at(0);
    EXPECT_EQ("0,0 8x4", Box(q));
    EXPECT_TRUE(q.mirroredX);
    // Half of 255 is 127.5, truncated to 127.
    EXPECT_EQ(Zelk::Color(10, 20, 30, 127), q.color);
}
