/*
 * Both Load overloads obtain a parsed document, from a path or an open stream, and ReadDocument
 * hands its root to the derived class's LoadFromXml, whose result they return. The plain
 * Serializable base refuses to save or load.
 */
#include "skirmer/io/SerializableXml.h"

#include "zelk/base/IOStream.h"
#include "zelk/base/Xml.h"

namespace Skirmer {
namespace Io {

namespace {

bool ReadDocument(SerializableXml& record, Zelk::Xml* parsed)
{
    // The reference keeps the document alive while the reader runs.
    Zelk::SmartPtr<Zelk::Xml> document(parsed);
    // Checked here for both overloads, which pass the parser's result on unexamined.
    if (!document) return false;
    Zelk::XmlIterator root = Zelk::XmlIterator::Root(document.Get());
    if (!root.IsValid()) return false;
    return record.LoadFromXml(root);
}

} // namespace

bool Serializable::Save(const std::string&) { return false; }

bool Serializable::Load(const std::string&) { return false; }

SerializableXml::SerializableXml() : m_serializableVersion(1) {}

bool SerializableXml::Load(const std::string& path)
{
    return ReadDocument(*this, Zelk::Xml::LoadFile(path.c_str()));
}

bool SerializableXml::Load(Zelk::File* stream)
{
    if (!stream) return false;
    return ReadDocument(*this, Zelk::Xml::CreateFromStream(stream));
}

} // namespace Io
} // namespace Skirmer
