#pragma once
// The localised text table: narrow ids ("IDS_...") to wide texts. A missing
// id is never an error; the id itself comes back as the text.
#include <map>

#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"
#include "zelk/base/ScriptMethod.h"
#include "zelk/base/WeakRefCounter.h"

namespace Zelk {

class TextDict : public RefCounter, public WeakRefCounter {
public:
    explicit TextDict(int tag = 0) : m_tag(tag) {}

    // Replaces the whole content with the "string" elements of the locale
    // file; the first text of a repeated id wins. A missing or malformed file
    // leaves the current content as it is.
    void Load(const char* path);

    WideString Get(const NarrowString& id) const;
    bool Has(const NarrowString& id) const { return m_texts.count(id) != 0; }
    const std::map<NarrowString, WideString>& GetAll() const { return m_texts; }
    int GetTag() const { return m_tag; }

    // Replaces every "$(name)" in text by value and returns the count. The
    // search goes on after each inserted value, so a value holding its own
    // placeholder is inserted once and the loop ends.
    static int Substitute(WideString& text, const NarrowString& name, const WideString& value);

    // Script method "Get" (id) -> UTF-8 text, for the class binding ("TextDict").
    static const char className[];
    static const ScriptMethod<TextDict> methods[];
    int ScriptGet(lua_State* L);

private:
    std::map<NarrowString, WideString> m_texts;
    int m_tag;
};

extern SmartPtr<TextDict> g_textDict;

} // namespace Zelk
