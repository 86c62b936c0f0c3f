#pragma once
// The numbers of the content's XML files, read as the game's readers read
// them. One table (NumberFields.cpp) names every number a reader takes: the
// kind of file (its root element), the element (with its parent where the
// name alone says too little), the attribute or the element's text, how the
// reader converts it and what the number means. A value the reader would
// not read whole, or whose number the reader's type cannot hold, is a
// problem naming the file, the element, the attribute and what was
// expected ("0.1" in a field of whole milliseconds reads as 0). Elements and
// attributes no reader takes are not looked at, and neither are values the
// reader skips (an empty attribute the reader treats as absent).
#include <string>
#include <vector>

namespace Zelk {
class Xml;
}

namespace ContentCheck {

// One message for each number of the document its reader would misread.
std::vector<std::string> CheckNumbers(const std::string& file, const Zelk::Xml& document);

} // namespace ContentCheck
