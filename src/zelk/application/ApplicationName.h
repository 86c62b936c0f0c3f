#pragma once
#include "zelk/base/NarrowString.h"

namespace Zelk {
// The application's name, set by the application at start-up; the remote
// debug console greets its clients with it.
extern NarrowString g_applicationName;
} // namespace Zelk
