#pragma once
// Reads a record or database straight from XML text, as its file would.
#include <string>

#include "skirmer/io/SerializableXml.h"
#include "zelk/base/Xml.h"

namespace LogicTest {

// The reader's result on the document's root element; false when the text
// does not parse.
inline bool LoadText(Skirmer::Io::SerializableXml& record, const std::string& text)
{
    Zelk::SmartPtr<Zelk::Xml> xml(Zelk::Xml::CreateFromString(text));
    if (!xml) return false;
    Zelk::XmlIterator root = Zelk::XmlIterator::Root(xml.Get());
    return root.IsValid() && record.LoadFromXml(root);
}

} // namespace LogicTest
