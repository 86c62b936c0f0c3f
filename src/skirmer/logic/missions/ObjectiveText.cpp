/*
 * Turns the number into decimal text and hands it to the text dictionary, which substitutes it in
 * place.
 */
#include "skirmer/logic/missions/ObjectiveText.h"

#include <string>

#include "zelk/base/TextDict.h"

namespace Skirmer {
namespace Logic {
namespace Missions {

void ObjectiveText::Fill(Zelk::WideString& text, const char* name, int value)
{
    Zelk::TextDict::Substitute(text, name, Zelk::WideString(Zelk::NarrowString(std::to_string(value))));
}

} // namespace Missions
} // namespace Logic
} // namespace Skirmer
