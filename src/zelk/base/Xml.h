#pragma once
// XML documents and the cursor that walks them.
//
// A Xml owns its text buffer and parses it in place, so every name and value
// handed out points into that buffer and lives exactly as long as the
// document. An XmlIterator is two words (a name filter and a node) and holds
// no reference: keep the document alive in a SmartPtr<Xml> while cursors into
// it are used. Readers never print; failures are null, invalid or false, and a
// reader that fails leaves its target unchanged.
#include <cstddef>
#include <cstdint>

#include <pugixml.hpp>

#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"

namespace Zelk {

class SeekableStream;
class Uri;

class Xml : public RefCounter {
public:
    // Takes ownership of buffer (allocated with new[]) and parses it in place.
    Xml(char* buffer, size_t size);
    // Copies the text (without a terminator) into a buffer of its own. An
    // empty text builds no document and counts as not parsed.
    explicit Xml(const NarrowString& text);
    ~Xml() override;

    Xml(const Xml&) = delete;
    Xml& operator=(const Xml&) = delete;

    // Each returns a new document with reference count 0, or null when the
    // source is missing or does not parse.
    static Xml* LoadFile(const char* path);
    // Parses the stream's bytes from its current position; the stream is
    // neither released nor closed.
    static Xml* CreateFromStream(SeekableStream* stream);
    // Takes ownership of a new[] buffer; it is freed at once when parsing
    // fails, so the caller must not touch it afterwards in either case.
    static Xml* CreateFromBuffer(char* buffer, size_t size);
    static Xml* CreateFromString(const NarrowString& text);

    bool IsParsed() const { return m_document && m_result; }
    const pugi::xml_parse_result& GetParseResult() const { return m_result; }
    // Null only for a document built from an empty text.
    pugi::xml_document* GetDocument() const { return m_document; }

private:
    void Parse(size_t size);

    pugi::xml_document* m_document;
    pugi::xml_parse_result m_result;
    char* m_buffer;
};

class XmlIterator {
public:
    // Invalid, no filter.
    XmlIterator() : m_name(nullptr) {}
    // On that very node, no filter (invalid when the node is null).
    explicit XmlIterator(pugi::xml_node node) : m_name(nullptr), m_node(node) {}
    // On the first child of parent named name (case-sensitive), or the first
    // child of any kind when name is null; name becomes the filter that Next
    // follows. The cursor keeps the pointer, not a copy of the name.
    XmlIterator(pugi::xml_node parent, const char* name);
    XmlIterator(const Xml* document, const char* name);
    XmlIterator(const XmlIterator& parent, const char* name);
    XmlIterator(const XmlIterator&) = default;
    XmlIterator& operator=(const XmlIterator&) = default;

    // The document's first child (its root element), no filter.
    static XmlIterator Root(const Xml* document);
    // A cursor on this node's first child (named name, when given).
    XmlIterator Child(const char* name = nullptr) const { return XmlIterator(*this, name); }

    bool IsValid() const { return static_cast<bool>(m_node); }
    // To the next sibling passing the filter; invalid after the last one.
    void Next();

    pugi::xml_node GetNode() const { return m_node; }
    // "" for a node without a name (a text run); null when invalid.
    const char* GetName() const;
    // A text node's own value, else the element's first text or CDATA
    // child; "" when there is none; null when invalid.
    const char* GetText() const;
    // Null when absent or invalid.
    const char* GetAttribute(const char* name) const;
    // False when absent; true for a non-empty value; emptyCounts for "".
    bool HasAttribute(const char* name, bool emptyCounts) const;

    // Readers of the node's text.
    bool ReadText(NarrowString& target) const;
    bool ReadWideText(WideString& target) const;
    // "%i": decimal, 0x hexadecimal or leading-0 octal.
    bool ReadIntText(int& target) const;
    bool ReadShortText(int16_t& target) const;
    // Decimal without exponent; true on a valid cursor whatever the text.
    bool ReadFloatText(float& target) const;
    // "x, y, z"; true only when all three convert.
    bool ReadVectorText(float& x, float& y, float& z) const;
    // Exactly "true" or "false"; any other text leaves target alone.
    void ReadBoolText(bool& target) const;
    bool ReadUriText(Uri& target) const;

    // Readers of one attribute; an absent attribute leaves target alone.
    bool ReadStringAttribute(const char* name, NarrowString& target) const;
    bool ReadWideAttribute(const char* name, WideString& target) const;
    bool ReadIntAttribute(const char* name, int& target) const;
    bool ReadUIntAttribute(const char* name, unsigned int& target) const;
    bool ReadShortAttribute(const char* name, int16_t& target) const;
    bool ReadUShortAttribute(const char* name, uint16_t& target) const;
    bool ReadFloatAttribute(const char* name, float& target) const;
    // "yes"/"no", "1"/"0", "true"/"false" (case-sensitive); any other value
    // leaves target alone.
    void ReadBoolAttribute(const char* name, bool& target) const;
    bool ReadUriAttribute(const char* name, Uri& target) const;

private:
    const char* m_name;
    pugi::xml_node m_node;
};

} // namespace Zelk
