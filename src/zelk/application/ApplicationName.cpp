/*
 * Defines the one shared application name string, which starts out empty.
 */
#include "zelk/application/ApplicationName.h"

namespace Zelk {
NarrowString g_applicationName;
} // namespace Zelk
