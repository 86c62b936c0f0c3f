/*
 * Fills the text table from an XML document and answers lookups from C++ and scripts. Load parses
 * the file before it touches the table, and Get turns a miss into the id itself, so ScriptGet
 * pushes a string for unknown ids too. Substitute works on the caller's text alone and does not
 * read the table.
 */
#include "zelk/base/TextDict.h"

#include "zelk/base/Lunar.h"
#include "zelk/base/Xml.h"

namespace Zelk {

SmartPtr<TextDict> g_textDict;

void TextDict::Load(const char* path)
{
    // Held until the loop ends: the cursor and the id pointers refer to memory this document owns.
    SmartPtr<Xml> document(Xml::LoadFile(path));
    if (!document) return;
    m_texts.clear();
    XmlIterator root = XmlIterator::Root(document.Get());
    for (XmlIterator it = root.Child("string"); it.IsValid(); it.Next()) {
        const char* id = it.GetAttribute("id");
        if (!id) continue;
        WideString text;
        // An element without text is stored as an empty text and still claims its id.
        it.ReadWideText(text);
        m_texts.emplace(NarrowString(id), text); // keeps the first text of an id
    }
}

WideString TextDict::Get(const NarrowString& id) const
{
    auto it = m_texts.find(id);
    if (it != m_texts.end()) return it->second;
    return WideString(id);
}

int TextDict::Substitute(WideString& text, const NarrowString& name, const WideString& value)
{
    NarrowString narrowPlaceholder("$(");
    narrowPlaceholder << name << ")";
    WideString placeholder(narrowPlaceholder);
    int count = 0;
    size_t from = 0;
    for (;;) {
        size_t at = text.find(placeholder, from);
        if (at == WideString::npos) return count;
        text.replace(at, placeholder.size(), value);
        // With "a$(n)b" and the value "xy", at is 1 and the search resumes at 3, on the "b".
        from = at + value.size();
        ++count;
    }
}

} // namespace Zelk

namespace Zelk {

const char TextDict::className[] = "TextDict";
const Lunar<TextDict>::RegType TextDict::methods[] = {
    {"Get", &TextDict::ScriptGet},
    {nullptr, nullptr},
};

int TextDict::ScriptGet(lua_State* L)
{
    const char* id = luaL_checkstring(L, 1);
    NarrowString text(Get(id));
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

} // namespace Zelk
