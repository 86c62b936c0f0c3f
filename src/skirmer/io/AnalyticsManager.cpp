#include "skirmer/io/AnalyticsManager.h"

namespace Skirmer {
namespace Io {

bool AnalyticsManager::s_running = false;

} // namespace Io
} // namespace Skirmer
