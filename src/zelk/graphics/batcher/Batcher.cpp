#include "zelk/graphics/batcher/Batcher.h"

namespace Zelk {

SmartPtr<Batcher> g_batcher;

} // namespace Zelk
