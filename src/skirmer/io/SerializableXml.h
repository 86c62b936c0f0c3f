#pragma once
// Records and databases read from XML. The base opens or parses the document
// and hands an element cursor on its root element to the class's reader; the
// same reader serves files from the archive and open streams (downloaded
// copies the caller holds under the synchronisation's lock).
#include <string>

namespace Zelk {
class File;
class XmlIterator;
} // namespace Zelk

namespace Skirmer {
namespace Io {

class Serializable {
public:
    virtual bool Save(const std::string& path);
    virtual bool Load(const std::string& path);

protected:
    // Objects are never deleted through this interface.
    ~Serializable() = default;
};

class SerializableXml : public Serializable {
public:
    SerializableXml();
    virtual ~SerializableXml() = default;

    using Serializable::Save;
    // False for a missing file, bad XML, a document without a root element
    // or a reader that refuses; the reader is called only with a root.
    bool Load(const std::string& path) override;
    // The whole stream is read and parsed; the caller keeps and closes it.
    virtual bool Load(Zelk::File* stream);
    virtual bool LoadFromXml(Zelk::XmlIterator& element) = 0;

protected:
    int m_serializableVersion;
};

} // namespace Io
} // namespace Skirmer
