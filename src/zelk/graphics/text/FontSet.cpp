/*
 * Keeps fonts by name and falls back to the first name added when a lookup misses.
 */
#include "zelk/graphics/text/FontSet.h"

namespace Zelk {
namespace Text {

void FontSet::AddFont(const NarrowString& name, FontEx* font)
{
    SmartPtr<FontEx> held(font);
    if (m_defaultName.empty()) m_defaultName = name;
    m_fonts.emplace(name, held);
}

FontEx* FontSet::GetFont(const NarrowString& name) const
{
    auto it = m_fonts.find(name);
    if (it != m_fonts.end()) return it->second.Get();
    // The default name itself was just looked up without success, so a second search would find
    // nothing either.
    if (name == m_defaultName) return nullptr;
    it = m_fonts.find(m_defaultName);
    return it != m_fonts.end() ? it->second.Get() : nullptr;
}

bool FontSet::HasDefaultFont() const
{
    return !m_fonts.empty() && m_fonts.count(m_defaultName) != 0;
}

} // namespace Text
} // namespace Zelk
