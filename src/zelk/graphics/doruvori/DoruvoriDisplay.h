#pragma once
// The display: the window's display surface and the orientations the
// application allows. A new display is made at start-up and after every
// orientation change; all of them share the one display surface, whose
// window buffers are rebuilt for the new angle.
#include "zelk/base/RefCounter.h"
#include "zelk/graphics/surface/Surface.h"

namespace Zelk {

// Orientation bits, by the angle of the device from its natural landscape.
enum OrientationMask {
    ORIENTATION_90 = 1,
    ORIENTATION_0 = 2,
    ORIENTATION_270 = 4,
    ORIENTATION_180 = 8,
    ORIENTATION_ALL = 15,
};

class Display : public RefCounter {
public:
    ~Display() override;

    // Restricts the orientations the window may take. The base class knows
    // only mask 1 and stores nothing.
    virtual bool SetOrientation(int mask) { return mask == ORIENTATION_90; }
    // The mask last set; the base class says 1.
    virtual int GetOrientation() const { return ORIENTATION_90; }
    virtual int GetSupportedOrientations() const { return ORIENTATION_90; }

    SmartPtr<Surface> m_surface;
};

class DoruvoriDisplay : public Display {
public:
    // A new display (reference count 0) for the application's window. The
    // first call creates the display surface with every orientation allowed;
    // later calls (orientation changes) turn the existing surface to the
    // device's angle within the mask of the application's current display,
    // which the new display keeps. Null when the GL context or the window's
    // drawable cannot be made.
    static Display* CreateDisplay();

    // Stores the mask and turns the window to the first allowed angle.
    bool SetOrientation(int mask) override;
    int GetOrientation() const override { return m_orientationMask; }
    int GetSupportedOrientations() const override { return ORIENTATION_ALL; }

    int m_orientationMask = ORIENTATION_ALL;
};

} // namespace Zelk
