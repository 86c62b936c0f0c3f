/*
 * Defines the shared time scale, constant-initialised so that no global's constructor can read it
 * unset.
 */
#include "zelk/application/TimeSkew.h"

namespace Zelk {
std::atomic<float> g_timeSkew{1.0f};
} // namespace Zelk
