/*
 * Holds the overlay handle, empty at start, and the crash flag.
 */
#include "zelk/application/DebugOverlayHooks.h"

namespace Zelk {

SmartPtr<DebugOverlayHooks> g_debugOverlay;
bool g_debugOverlayException = false;

} // namespace Zelk
