#pragma once
// The display: the window's display surface and its orientation. A new
// display is made at start-up and after every orientation change; all of them
// share the one display surface, which is rebuilt for the new window size.
#include "zelk/base/RefCounter.h"
#include "zelk/graphics/surface/Surface.h"

namespace Zelk {

class Display : public RefCounter {
public:
    ~Display() override {}
    // The orientation mask last set; the base class has none and says 1.
    virtual int GetOrientation() const { return 1; }

    SmartPtr<Surface> m_surface;
};

class DoruvoriDisplay : public Display {
public:
    // A new display (reference count 0) for the application's window. The
    // first call creates the display surface; later calls rebuild it for the
    // current orientation and window size. Null when the GL context or
    // drawable cannot be made.
    static Display* CreateDisplay();

    int GetOrientation() const override { return m_orientation; }
    void SetOrientation(int mask) { m_orientation = mask; }

private:
    int m_orientation = 15; // all four orientations
};

} // namespace Zelk
