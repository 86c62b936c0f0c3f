#include "zelk/application/TimeSkew.h"

namespace Zelk {
float g_timeSkew = 1.0f;
} // namespace Zelk
