/*
 * Moves a cursor through pugixml nodes and converts their text and attributes to typed values. The
 * constructors and Next choose the node, GetText and GetAttribute fetch the raw string, and the
 * readers build on those two. A null string stands for an invalid cursor or an absent attribute,
 * and the readers stop on it before they touch the target. Numbers go through Scan or StrToFloat,
 * which differ in how they treat text that is not a number.
 */
#include <cstdio>
#include <cstring>

#include "zelk/base/Xml.h"
#include "zelk/network/Uri.h"
#include "zelk/system/CUtils.h"

namespace Zelk {

namespace {

// A null parent node gives a null child in pugixml, so a cursor made from an invalid one is itself
// invalid rather than an error.
pugi::xml_node FirstChild(pugi::xml_node parent, const char* name)
{
    return name ? parent.child(name) : parent.first_child();
}

// One value by a scanf format; the target changes only when it converted.
template <class T>
bool Scan(const char* text, const char* format, T& target)
{
    // The format must match T, because sscanf writes through the pointer unchecked. Conversion
    // stops at the first character that does not fit: "12px" stores 12 and succeeds, while "px"
    // and "" fail and leave the target alone.
    if (!text) return false;
    T value{};
    if (std::sscanf(text, format, &value) != 1) return false;
    target = value;
    return true;
}

// The value is an int rather than a bool so that the end entry can carry a third state, -1.
struct BoolWord {
    const char* text;
    int value;
};

// Ended by an entry without text whose value -1 means "leave the target".
const BoolWord BOOL_ATTRIBUTE_WORDS[] = {
    {"yes", 1}, {"no", 0}, {"1", 1}, {"0", 0}, {"true", 1}, {"false", 0}, {nullptr, -1},
};

} // namespace

XmlIterator::XmlIterator(pugi::xml_node parent, const char* name)
    : m_name(name)
    , m_node(FirstChild(parent, name))
{
}

XmlIterator::XmlIterator(const Xml* document, const char* name)
    : m_name(name)
{
    // A missing document leaves m_node null, so the cursor starts invalid.
    if (document && document->GetDocument()) m_node = FirstChild(*document->GetDocument(), name);
}

// The filter is the name given here; the parent's own filter is not inherited.
XmlIterator::XmlIterator(const XmlIterator& parent, const char* name)
    : m_name(name)
    , m_node(FirstChild(parent.m_node, name))
{
}

XmlIterator XmlIterator::Root(const Xml* document)
{
    return XmlIterator(document, nullptr);
}

void XmlIterator::Next()
{
    // Stepping past the end is harmless: an invalid cursor stays invalid.
    if (!m_node) return;
    m_node = m_name ? m_node.next_sibling(m_name) : m_node.next_sibling();
}

const char* XmlIterator::GetName() const
{
    return m_node ? m_node.name() : nullptr;
}

const char* XmlIterator::GetText() const
{
    return m_node ? m_node.text().get() : nullptr;
}

const char* XmlIterator::GetAttribute(const char* name) const
{
    if (!m_node || !name) return nullptr;
    pugi::xml_attribute attribute = m_node.attribute(name);
    // Keeps an absent attribute (null) apart from one that is present but empty ("").
    return attribute ? attribute.value() : nullptr;
}

bool XmlIterator::HasAttribute(const char* name, bool emptyCounts) const
{
    const char* value = GetAttribute(name);
    if (!value) return false;
    return *value ? true : emptyCounts;
}

// False only on an invalid cursor. An element without text yields "", so the target is then
// emptied and the result is true.
bool XmlIterator::ReadText(NarrowString& target) const
{
    const char* text = GetText();
    if (!text) return false;
    target = text;
    return true;
}

bool XmlIterator::ReadWideText(WideString& target) const
{
    const char* text = GetText();
    if (!text) return false;
    target = WideString(text);
    return true;
}

bool XmlIterator::ReadIntText(int& target) const
{
    return Scan(GetText(), "%i", target);
}

bool XmlIterator::ReadShortText(int16_t& target) const
{
    // Unlike "%i" this reads decimal only: "010" gives 10 here but 8 in ReadIntText, and "0x10"
    // gives 0 here but 16 there.
    return Scan(GetText(), "%hd", target);
}

bool XmlIterator::ReadFloatText(float& target) const
{
    const char* text = GetText();
    if (!text) return false;
    target = static_cast<float>(StrToFloat(text));
    return true;
}

bool XmlIterator::ReadVectorText(float& x, float& y, float& z) const
{
    const char* text = GetText();
    if (!text) return false;
    float v[3] = {0.0f, 0.0f, 0.0f};
    // Blanks in the format match any run of white space, even none, but the commas are required:
    // "1,2,3" converts three, "1 2 3" only one. The values go through v so that a partial match
    // changes none of the three targets.
    if (std::sscanf(text, " %f , %f , %f ", &v[0], &v[1], &v[2]) != 3) return false;
    x = v[0];
    y = v[1];
    z = v[2];
    return true;
}

void XmlIterator::ReadBoolText(bool& target) const
{
    const char* text = GetText();
    if (!text) return;
    // The match is exact, so "True" or a text with surrounding blanks changes nothing.
    if (std::strcmp(text, "true") == 0) {
        target = true;
    } else if (std::strcmp(text, "false") == 0) {
        target = false;
    }
}

bool XmlIterator::ReadUriText(Uri& target) const
{
    const char* text = GetText();
    if (!text) return false;
    // The result tells only that there was text to parse, not what Parse made of it.
    target.Parse(text);
    return true;
}

bool XmlIterator::ReadStringAttribute(const char* name, NarrowString& target) const
{
    const char* value = GetAttribute(name);
    if (!value) return false;
    target = value;
    return true;
}

bool XmlIterator::ReadWideAttribute(const char* name, WideString& target) const
{
    const char* value = GetAttribute(name);
    if (!value) return false;
    target = WideString(value);
    return true;
}

bool XmlIterator::ReadIntAttribute(const char* name, int& target) const
{
    return Scan(GetAttribute(name), "%i", target);
}

bool XmlIterator::ReadUIntAttribute(const char* name, unsigned int& target) const
{
    return Scan(GetAttribute(name), "%u", target);
}

bool XmlIterator::ReadShortAttribute(const char* name, int16_t& target) const
{
    return Scan(GetAttribute(name), "%hd", target);
}

bool XmlIterator::ReadUShortAttribute(const char* name, uint16_t& target) const
{
    return Scan(GetAttribute(name), "%hu", target);
}

bool XmlIterator::ReadFloatAttribute(const char* name, float& target) const
{
    const char* value = GetAttribute(name);
    if (!value) return false;
    target = static_cast<float>(StrToFloat(value));
    return true;
}

// Walks the word table until a word matches or the end entry is reached. "no" stops at the second
// entry and stores false; "TRUE" runs to the end entry, whose -1 leaves the target as it was.
void XmlIterator::ReadBoolAttribute(const char* name, bool& target) const
{
    const char* value = GetAttribute(name);
    if (!value) return;
    const BoolWord* word = BOOL_ATTRIBUTE_WORDS;
    while (word->text && std::strcmp(word->text, value) != 0) ++word;
    if (word->value != -1) target = word->value != 0;
}

bool XmlIterator::ReadUriAttribute(const char* name, Uri& target) const
{
    const char* value = GetAttribute(name);
    if (!value) return false;
    target.Parse(value);
    return true;
}

} // namespace Zelk
