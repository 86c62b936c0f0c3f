#pragma once
// What the application base asks of the debug overlay: the overlay derives
// from this interface and is reached through g_debugOverlay. While the handle
// is null (the game never creates an overlay) every hook does nothing.
#include "zelk/base/RefCounter.h"

namespace Zelk {

class Surface;

class DebugOverlayHooks : public RefCounter {
public:
    ~DebugOverlayHooks() override {}
    virtual void Update(float seconds) = 0;
    virtual void Render(Surface& target) = 0;
    // The console's open flag (the overlay keeps it in a static).
    virtual bool IsConsoleEnabled() const = 0;
    virtual void SetConsoleEnabled(bool enabled) = 0;
    virtual void ConsoleTouchDown(int x, int y, int id) = 0;
    virtual void ConsoleTouchUp(int x, int y, int id) = 0;
    virtual void ConsoleTouchMove(int x, int y, int id) = 0;
    virtual void ConsoleKeyDown(int key) = 0;
    virtual void ConsoleKeyUp(int key) = 0;
};

extern SmartPtr<DebugOverlayHooks> g_debugOverlay;
// Set while the crash screen is up; a tap dismisses it.
extern bool g_debugOverlayException;

} // namespace Zelk
