#include "zelk/graphics/doruvori/DoruvoriSurface.h"

#include <GLES2/gl2.h>

#include <utility>

#include "platform/GlSurface.h"
#include "platform/WindowSystem.h"
#include "zelk/application/doruvori/DoruvoriApplication.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/batcher/OpenGL.h"
#include "zelk/graphics/doruvori/DoruvoriDisplay.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"

namespace Zelk {

namespace {

// Window properties by number.
const int PROPERTY_FORMAT = 14;
const int PROPERTY_ROTATION = 38;
const int PROPERTY_USAGE = 48;
const int USAGE_GLES2_ROTATION = 0x220;
const int FORMAT_RGBX8888 = 9;

bool WantsColor32()
{
    AbstractApp* app = AbstractApp::s_application;
    return app && (app->GetFlags() & AbstractApp::FLAG_COLOR32) != 0;
}

} // namespace

int DoruvoriSurface::ChooseAngle(int deviceAngle, int mask)
{
    int bit = deviceAngle == 180 ? ORIENTATION_180
            : deviceAngle == 270 ? ORIENTATION_270
            : deviceAngle == 90 ? ORIENTATION_90 : ORIENTATION_0;
    if (mask & bit) return deviceAngle;
    if (mask & ORIENTATION_0) return 0;
    if (mask & ORIENTATION_90) return 90;
    if (mask & ORIENTATION_180) return 180;
    if (mask & ORIENTATION_270) return 270;
    return deviceAngle;
}

DoruvoriSurface* DoruvoriSurface::Create()
{
    DoruvoriApplication* app = DoruvoriApplication::s_instance;
    Platform::Window* window = app && app->GetWindow() ? app->GetWindow() : Platform::GetMainWindow();
    if (!window) return nullptr;
    bool color32 = WantsColor32();
    PixelDataGL* pixels = PixelDataGL::CreateForFramebuffer(window->GetWidth(), window->GetHeight(),
                                                            color32 ? RGBA8888 : RGB565, 0);
    DoruvoriSurface* surface = new DoruvoriSurface(pixels, window, color32);
    if (!surface->m_gl) {
        delete surface;
        return nullptr;
    }
    return surface;
}

DoruvoriSurface::DoruvoriSurface(PixelDataGL* pixels, Platform::Window* window, bool color32)
    : Surface(pixels), m_screenContext(window->GetContext()), m_window(window), m_gl(nullptr),
      m_color32(color32), m_angle(0)
{
    Platform::SetWindowProperty(m_window, PROPERTY_USAGE, USAGE_GLES2_ROTATION);
    Platform::SetWindowProperty(m_window, PROPERTY_FORMAT, FORMAT_RGBX8888);
    int width = 0, height = 0;
    PrepareWindow(ORIENTATION_ALL, false, width, height);
    // The context and the drawable for the prepared buffers, made current.
    m_gl = Platform::GlSurface::Create(m_window, m_color32);
    if (!m_gl) return;
    TakeSize();
    OpenGL::Init();
    glEnable(GL_SCISSOR_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

DoruvoriSurface::~DoruvoriSurface()
{
    if (!m_gl) return;
    // The engine's GL objects go while their context is still current.
    m_gl->MakeCurrent();
    OpenGL::Shutdown();
    delete m_gl;
    m_gl = nullptr;
}

PixelDataGL* DoruvoriSurface::GetDisplayPixels() const { return static_cast<PixelDataGL*>(m_pixelData.Get()); }

void DoruvoriSurface::PrepareWindow(int mask, bool useMask, int& width, int& height)
{
    int device = Platform::GetOrientationAngle();
    int angle = useMask ? ChooseAngle(device, mask) : device;
    width = m_window->GetWidth();
    height = m_window->GetHeight();
    // Portrait buffers for 90 and 270 degrees, landscape otherwise.
    bool portrait = angle == 90 || angle == 270;
    if (portrait ? width > height : width < height) std::swap(width, height);
    Platform::SetWindowBufferSize(m_window, width, height);
    Platform::SetWindowProperty(m_window, PROPERTY_ROTATION, angle);
    m_angle = angle;
}

bool DoruvoriSurface::SetOrientation(int mask)
{
    int oldWidth = m_window->GetWidth(), oldHeight = m_window->GetHeight(), oldAngle = m_angle;
    int width = 0, height = 0;
    PrepareWindow(mask, true, width, height);
    // The same buffers at the same angle: the drawable already fits them, and
    // building it again would cost the start-up a frame's time for nothing.
    if (width == oldWidth && height == oldHeight && m_angle == oldAngle) return true;
    if (!m_gl->Rebuild()) {
        // The old drawable stays: so do the window's buffers and angle.
        Platform::SetWindowBufferSize(m_window, oldWidth, oldHeight);
        Platform::SetWindowProperty(m_window, PROPERTY_ROTATION, oldAngle);
        m_angle = oldAngle;
        return false;
    }
    TakeSize();
    return true;
}

bool DoruvoriSurface::ApplyDeviceOrientation()
{
    // No allowed orientation: the device's angle stays as it is.
    return SetOrientation(0);
}

void DoruvoriSurface::TakeSize()
{
    // The drawable's own size: a native window keeps the size the window
    // system gives it.
    int width = m_gl->GetWidth(), height = m_gl->GetHeight();
    PixelDataGL* pixels = GetDisplayPixels();
    pixels->m_width = width;
    pixels->m_height = height;
    pixels->m_format = m_color32 ? RGBA8888 : RGB565;
    pixels->m_pitch = PixelFormatInfo[pixels->m_format].bytesPerPixel * width;
    m_width = width;
    m_height = height;
    m_clipRect = Rect{ 0, 0, width, height };
}

bool DoruvoriSurface::Begin()
{
    // Tests and tools may have made another context current in between.
    m_gl->MakeCurrent();
    return true;
}

bool DoruvoriSurface::End()
{
    if (g_batcher) g_batcher->Flush();
    return m_gl->SwapBuffers();
}

} // namespace Zelk
