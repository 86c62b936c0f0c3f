#pragma once
// The heads-up display's and the virtual pad's pictures: round buttons with
// a sign on them, frames, bar strips, icons and badges, each named by a kind.
#include <string>

#include "Canvas.h"

namespace ContentGen {

// Draws the picture of kind in colour over the whole canvas; a kind ending
// in "-push" draws the pressed look of the same picture. False for an
// unknown kind.
bool DrawHudPicture(Canvas& c, Colour colour, const std::string& kind);

} // namespace ContentGen
