/*
 * Gives show and hide reports empty defaults, so a listener must implement just the move report.
 */
#include "skirmer/io/PadObserver.h"

namespace Skirmer {
namespace Io {

void PadObserver::OnPadShown(int, const Vec2&, bool) {}
void PadObserver::OnPadHidden(int, const Vec2&, bool) {}

} // namespace Io
} // namespace Skirmer
