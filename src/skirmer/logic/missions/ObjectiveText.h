#pragma once
// Fills the $(NAME) placeholders of an objective's localized text.
#include "zelk/base/NarrowString.h"

namespace Skirmer {
namespace Logic {
namespace Missions {

struct ObjectiveText {
    // Replaces every $(name) in text by the decimal digits of value.
    static void Fill(Zelk::WideString& text, const char* name, int value);
};

} // namespace Missions
} // namespace Logic
} // namespace Skirmer
