#pragma once
// A screenshot writer: owns an off-screen render target and writes the
// frame buffer of a surface to a PNG file (8-bit RGB, top row first).
#include "zelk/base/RefCounter.h"

namespace Zelk {
class Surface;
}

namespace Skirmer {
namespace Io {

class ScreenSaver {
public:
    // The capture: an RGB render target of width x height.
    ScreenSaver(int width, int height);
    ~ScreenSaver();

    // Writes the capture to path.
    bool Save(const char* path);
    // False when the file cannot be opened, the surface has no frame buffer
    // or the PNG cannot be written; a half-written file is removed.
    static bool WritePng(const char* path, Zelk::Surface& surface);
    // Redraws the capture onto the target while the draw flag is set.
    void Present();

    Zelk::Surface* GetCapture() const { return m_capture.Get(); }
    void SetTarget(Zelk::Surface* target) { m_target = target; }
    void SetDraw(bool draw, bool once)
    {
        m_draw = draw;
        m_once = once;
    }

private:
    Zelk::Surface* m_target;
    Zelk::SmartPtr<Zelk::Surface> m_capture;
    bool m_draw;
    bool m_once;
    bool m_pending;
};

} // namespace Io
} // namespace Skirmer
