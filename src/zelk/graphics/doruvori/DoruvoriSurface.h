#pragma once
// The display surface: a surface whose pixel data is the application
// window's back buffer. It owns the window's GL context and drawable, turns
// the window's buffers for the allowed orientation, starts the engine's GL
// side (capabilities and batcher) and presents each frame.
#include "zelk/graphics/surface/Surface.h"

namespace Platform {
class Context;
class GlSurface;
class Window;
} // namespace Platform

namespace Zelk {

class PixelDataGL;

class DoruvoriSurface : public Surface {
public:
    // The display surface of the platform application's window, 32-bit when
    // the application asks for it (flag 0x200), else RGB565. Null when the
    // window, the GL context or the drawable cannot be had.
    static DoruvoriSurface* Create();
    ~DoruvoriSurface() override;

    // Turns the window to the device's angle when mask allows it, else to the
    // first allowed of 0, 90, 180 and 270 degrees, and rebuilds the drawable
    // for it; the GL context and every GL object stay. False (size unchanged)
    // when the drawable cannot be rebuilt.
    bool SetOrientation(int mask);
    // The same for the device's angle as it is.
    bool ApplyDeviceOrientation();

    // Starts a frame; never refuses one.
    bool Begin();
    // Draws what the batcher holds, then presents the frame; false when the
    // buffers could not be swapped.
    bool End();

    // The angle the window's buffers are turned to (0, 90, 180 or 270).
    int GetAngle() const { return m_angle; }
    PixelDataGL* GetDisplayPixels() const;

    // The angle chosen for a device angle under an orientation mask.
    static int ChooseAngle(int deviceAngle, int mask);

private:
    DoruvoriSurface(PixelDataGL* pixels, Platform::Window* window, bool color32);
    // Buffer size and angle for the mask, set on the window. With useMask
    // false the device angle is taken as it is.
    void PrepareWindow(int mask, bool useMask, int& width, int& height);
    // Takes the drawable's size into the pixel data, clip rectangle and size.
    void TakeSize();

    Platform::Context* m_screenContext;
    Platform::Window* m_window;
    Platform::GlSurface* m_gl;
    bool m_color32;
    int m_angle;
};

} // namespace Zelk
