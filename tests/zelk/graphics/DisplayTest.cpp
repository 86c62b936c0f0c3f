// The display and its surface on the headless platform: orientation with
// scripted device angles, buffer sizes, frames, and what survives a second
// display.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "platform/GlSurface.h"
#include "platform/Platform.h"
#include "platform/WindowSystem.h"
#include "zelk/application/AbstractApp.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/doruvori/DoruvoriDisplay.h"
#include "zelk/graphics/doruvori/DoruvoriSurface.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"

using namespace Zelk;

namespace {

typedef std::array<uint8_t, 4> Pixel;

// Builds a headless platform with an application, a context and usually a window, but no display:
// a test calls Start first and then NewDisplay. Start is not SetUp because the tests need
// different flags, injected failures or no window.
class DisplayTest : public ::testing::Test {
protected:
    // A failed ASSERT in here returns from Start only; the calling test still runs on.
    void Start(uint32_t flags = 0, unsigned failures = 0, bool window = true)
    {
        Platform::Options options;
        options.backend = Platform::BACKEND_HEADLESS;
        // Traced and TraceCount search these lines, so the trace has to be kept in memory.
        options.traceToMemory = true;
        options.failures = failures;
        std::string error;
        ASSERT_TRUE(Platform::Configure(options, error)) << error;
        Platform::Initialize();
        m_app = new AbstractApp(flags);
        m_context = Platform::CreateContext();
        ASSERT_TRUE(m_context);
        if (window) {
            m_window = Platform::CreateWindow(m_context);
            ASSERT_TRUE(m_window);
        }
    }

    // The order matters: the application goes first, while the context still exists, then the
    // checks that nothing of the GL side is left, then the platform and last the context. This
    // also runs after a failed Start, hence the null check on the context.
    void TearDown() override
    {
        m_app = nullptr; // the last display goes with it, and the surface with that
        EXPECT_FALSE(g_batcher) << "the display surface shut the engine's GL side down";
        EXPECT_EQ(Platform::LiveGlSurfaceCount(), 0);
        Platform::Shutdown();
        if (m_context) Platform::DestroyContext(m_context);
    }

    // A new display handed to the application, as the platform layer does.
    Display* NewDisplay()
    {
        // On failure the application keeps the display it had and the caller gets null.
        Display* display = DoruvoriDisplay::CreateDisplay();
        if (display) m_app->SetDisplay(display);
        return display;
    }

    // The cast is unchecked, and the application must already have a display, so call this only
    // after NewDisplay has succeeded.
    DoruvoriSurface* Screen() const
    {
        return static_cast<DoruvoriSurface*>(m_app->GetDisplay()->m_surface.Get());
    }

    // The window pixel at (x, y), y counted from the top row.
    Pixel Read(int x, int y)
    {
        // Geometry still queued in the batcher would be missing from the pixels read back.
        g_batcher->Flush();
        Pixel p = { 0, 0, 0, 0 };
        // GL counts rows from the bottom. In a buffer 1024 high, row 1019 from the top is GL row
        // 1024 - 1 - 1019 = 4.
        glReadPixels(x, Screen()->GetHeight() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }

    // Matches the whole line, unlike TraceCount, which matches the start of a line and so counts
    // an event whatever sizes follow it.
    static bool Traced(const std::string& line)
    {
        for (const std::string& l : Platform::TraceLines())
            if (l == line) return true;
        return false;
    }

    static int TraceCount(const std::string& prefix)
    {
        int n = 0;
        for (const std::string& l : Platform::TraceLines()) n += l.compare(0, prefix.size(), prefix) == 0;
        return n;
    }

    SmartPtr<AbstractApp> m_app;
    // Plain pointers: TearDown destroys the context itself, while the window gets no separate call
    // here.
    Platform::Context* m_context = nullptr;
    Platform::Window* m_window = nullptr;
};

const Color RED(255, 0, 0), BLACK(0, 0, 0);

} // namespace

// The base class needs no platform, so this runs without the fixture. A refused mask must leave
// the orientation as it was.
TEST(DisplayBase, KnowsOnlyTheFirstOrientation)
{
    SmartPtr<Display> base(new Display());
    EXPECT_TRUE(base->SetOrientation(1));
    EXPECT_FALSE(base->SetOrientation(2));
    EXPECT_EQ(base->GetOrientation(), 1);
    EXPECT_EQ(base->GetSupportedOrientations(), 1);
}

// In the mask, 2 allows angle 0, 1 allows 90, 8 allows 180 and 4 allows 270. A device angle that
// is allowed wins, and an empty mask accepts the device angle as it is. Otherwise the allowed
// angles are tried in rising order: device 90 with 4 | 8 gives 180, not 270. An angle of 45 has no
// bit of its own; it is kept with mask 2 but becomes 90 with mask 1.
TEST(DisplayBase, AngleChoiceTable)
{
    struct Case { int device, mask, angle; };
    const Case cases[] = {
        { 90, 2, 0 }, { 0, 2, 0 }, { 0, 1 | 8, 90 }, { 180, 1 | 8, 180 }, { 90, 0, 90 }, { 270, 0, 270 },
        { 270, 15, 270 }, { 180, 4, 270 }, { 0, 8 | 4, 180 }, { 90, 4 | 8, 180 }, { 45, 2, 45 }, { 45, 1, 90 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DoruvoriSurface::ChooseAngle(c.device, c.mask), c.angle) << c.device << " " << c.mask;
}

TEST_F(DisplayTest, StartUpMakesA16BitDisplayForTheDeviceAngle)
{
    Start();
    // Set before the display exists, so that the very first buffers are already made in portrait,
    // with no later rebuild.
    Platform::SetOrientationAngle(90);
    Display* display = NewDisplay();
    ASSERT_TRUE(display);
    // The starting mask of 15 allows all four angles, so the device's 90 is taken.
    EXPECT_EQ(display->GetOrientation(), 15);
    EXPECT_EQ(display->GetSupportedOrientations(), 15);
    DoruvoriSurface* screen = Screen();
    EXPECT_EQ(screen->GetAngle(), 90);
    EXPECT_EQ(screen->GetWidth(), 600);
    EXPECT_EQ(screen->GetHeight(), 1024);
    EXPECT_EQ(screen->m_clipRect, (Rect{ 0, 0, 600, 1024 }));
    EXPECT_EQ(m_window->GetProperty(48, 0), 0x220);
    EXPECT_EQ(m_window->GetProperty(14, 0), 9);
    EXPECT_EQ(m_window->GetProperty(38, -1), 90);
    EXPECT_TRUE(Traced("gl-surface create 600x1024 rgb565"));

    PixelDataGL* pixels = screen->GetDisplayPixels();
    EXPECT_EQ(pixels->m_kind, PIXELDATA_GL);
    EXPECT_EQ(pixels->m_format, RGB565);
    // 600 pixels of 2 bytes each.
    EXPECT_EQ(pixels->m_pitch, 1200);
    EXPECT_EQ(pixels->GetTextureName(), 0u);
    // Framebuffer 0 is the window's own in GL. The display pixels stand for it, so they have no
    // texture, no source in memory and no entry in the live set.
    EXPECT_EQ(pixels->GetFramebufferName(), 0u);
    EXPECT_TRUE(pixels->IsUploaded());
    EXPECT_EQ(pixels->GetSource(), nullptr);
    EXPECT_EQ(PixelDataGL::GetLive().count(pixels), 0u);
    ASSERT_TRUE(g_batcher);

    GLboolean scissor = GL_FALSE;
    glGetBooleanv(GL_SCISSOR_TEST, &scissor);
    EXPECT_TRUE(scissor);
    EXPECT_TRUE(screen->Begin());
    screen->Clear(Color(0, 0, 255, 0));
    // The arguments are two corners, not a corner and a size: this is a 10 x 10 square, and the
    // probe at (595, 1019) lies in its middle.
    screen->FillRect(590, 1014, 600, 1024, RED);
    EXPECT_EQ(Read(595, 1019)[0], 255) << "the bottom-right corner of the portrait buffer";
    EXPECT_EQ(Read(300, 500)[2], 255);
    EXPECT_EQ(Read(300, 500)[3], 255) << "a 16-bit window clears opaque";
    EXPECT_TRUE(screen->End());
    EXPECT_EQ(Platform::FramesPresented(), 1);
}

TEST_F(DisplayTest, ThirtyTwoBitWindowClearsTransparent)
{
    Start(AbstractApp::FLAG_COLOR32);
    ASSERT_TRUE(NewDisplay());
    PixelDataGL* pixels = Screen()->GetDisplayPixels();
    EXPECT_EQ(pixels->m_format, RGBA8888);
    // 1024 pixels of 4 bytes each.
    EXPECT_EQ(pixels->m_pitch, 4096);
    EXPECT_TRUE(Traced("gl-surface create 1024x600 rgba8888"));
    // Asks for alpha 255 and must read back 0, the reverse of the 16-bit window, where alpha 0 is
    // asked for and 255 is read.
    Screen()->Clear(Color(255, 0, 0, 255));
    Pixel p = Read(10, 10);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[3], 0);
}

// The rows run on one display and build on each other, so changing their order changes the rebuild
// count checked at the end.
TEST_F(DisplayTest, OrientationTableTurnsTheBuffers)
{
    Start();
    ASSERT_TRUE(NewDisplay());
    Display* display = m_app->GetDisplay();
    struct Case { int device, mask, angle, width, height; };
    const Case cases[] = {
        { 90, 2, 0, 1024, 600 },      // landscape only: stays at 0
        { 0, 2, 0, 1024, 600 },
        { 0, 1 | 8, 90, 600, 1024 },  // 90 is tried before 180
        { 180, 1 | 8, 180, 1024, 600 },
        { 90, 0, 90, 600, 1024 },     // no mask: the device angle
        { 270, 15, 270, 600, 1024 },
        { 180, 4, 270, 600, 1024 },
        { 0, 15, 0, 1024, 600 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.device) + " mask " + std::to_string(c.mask));
        // Must come before SetOrientation, which chooses the angle from the device angle and the
        // mask.
        Platform::SetOrientationAngle(c.device);
        ASSERT_TRUE(display->SetOrientation(c.mask));
        EXPECT_EQ(display->GetOrientation(), c.mask);
        DoruvoriSurface* screen = Screen();
        EXPECT_EQ(screen->GetAngle(), c.angle);
        EXPECT_EQ(m_window->GetProperty(38, -1), c.angle);
        EXPECT_EQ(screen->GetWidth(), c.width);
        EXPECT_EQ(screen->GetHeight(), c.height);
        EXPECT_EQ(screen->GetDisplayPixels()->m_width, c.width);
        EXPECT_EQ(screen->GetDisplayPixels()->m_pitch, 2 * c.width);
        EXPECT_EQ(screen->m_clipRect, (Rect{ 0, 0, c.width, c.height }));
        EXPECT_EQ(m_window->GetWidth(), c.width);
        // The batcher follows the new size: viewport and flipped scissor.
        screen->Clear(BLACK);
        // An 8 x 8 square in the far corner, which a viewport or scissor left at the old size
        // would move or cut off. The probes lie inside it, 4 pixels to its left, and in the
        // opposite corner.
        screen->FillRect(static_cast<float>(c.width - 8), static_cast<float>(c.height - 8),
                         static_cast<float>(c.width), static_cast<float>(c.height), RED);
        EXPECT_EQ(Read(c.width - 4, c.height - 4)[0], 255);
        EXPECT_EQ(Read(c.width - 12, c.height - 4)[0], 0);
        EXPECT_EQ(Read(4, 4)[0], 0);
    }
    EXPECT_EQ(TraceCount("gl-surface create"), 1);
    // Only a change of buffers or angle builds the drawable again: the
    // first, second and seventh rows keep what the row before left.
    EXPECT_EQ(TraceCount("gl-surface rebuild"), 5);
}

TEST_F(DisplayTest, SecondDisplayKeepsSurfaceBatcherAndTextures)
{
    Start();
    Display* first = NewDisplay();
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->SetOrientation(ORIENTATION_0 | ORIENTATION_180)); // the game allows landscape only
    // This reference keeps the surface alive in its own right, so its address can be compared
    // after the first display is replaced.
    SmartPtr<Surface> surface = first->m_surface;
    Batcher* batcher = g_batcher.Get();

    SmartPtr<MemPixelData> mem(new MemPixelData(1, 1, RGBA8888));
    const uint8_t green[4] = { 0, 255, 0, 255 };
    memcpy(mem->GetData(), green, 4);
    SmartPtr<Surface> image(new Surface(mem.Get()));
    // Drawing and flushing once gets the texture uploaded, so that there is a GL name to compare
    // later.
    surface->Blit(0, 0, image.Get(), nullptr);
    g_batcher->Flush();
    PixelDataGL* texture = static_cast<PixelDataGL*>(image->GetPixelData());
    uint32_t name = texture->GetTextureName();
    // With a name of 0 the later comparison would pass without any texture having survived.
    ASSERT_NE(name, 0u);

    // The navigator turns the device to 90 degrees.
    Platform::SetOrientationAngle(90);
    Display* second = NewDisplay();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->m_surface.Get(), surface.Get());
    EXPECT_EQ(g_batcher.Get(), batcher);
    EXPECT_EQ(second->GetOrientation(), ORIENTATION_0 | ORIENTATION_180) << "the replaced display's mask";
    EXPECT_EQ(Screen()->GetAngle(), 0) << "kept within the allowed orientations";
    EXPECT_EQ(surface->GetWidth(), 1024);

    // The context survived: the texture draws without a new upload.
    surface->Clear(BLACK);
    // Drawn away from (0, 0), where the first copy went, and after a clear, so the green read back
    // can only come from this blit.
    surface->Blit(20, 20, image.Get(), nullptr);
    EXPECT_EQ(Read(20, 20)[1], 255);
    EXPECT_EQ(texture->GetTextureName(), name);

    // With every orientation allowed the next change follows the device.
    ASSERT_TRUE(second->SetOrientation(ORIENTATION_ALL));
    // The device is still at 90 degrees, which the mask now allows, so the width becomes 600.
    Display* third = NewDisplay();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->GetOrientation(), ORIENTATION_ALL);
    EXPECT_EQ(surface->GetWidth(), 600);
    // Three displays have shared one drawable.
    EXPECT_EQ(TraceCount("gl-surface create"), 1);
    // No handle may outlast the test body: TearDown expects the surface and the batcher to go with
    // the application.
    image = nullptr;
    surface = nullptr;
}

TEST_F(DisplayTest, FailedDisplayCreationReportsNull)
{
    // Calls CreateDisplay directly, so the application never gets a display and TearDown has to
    // cope with that too.
    Start(0, Platform::FAIL_GL);
    EXPECT_EQ(DoruvoriDisplay::CreateDisplay(), nullptr);
    EXPECT_FALSE(g_batcher);
    EXPECT_EQ(m_window->GetProperty(48, 0), 0x220) << "the window was prepared before the drawable failed";
}

// The context exists here but the window does not; creation must return null and leave no batcher
// behind.
TEST_F(DisplayTest, WithoutAWindowThereIsNoDisplay)
{
    Start(0, 0, false);
    EXPECT_EQ(DoruvoriDisplay::CreateDisplay(), nullptr);
    EXPECT_FALSE(g_batcher);
}
