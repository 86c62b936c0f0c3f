#pragma once
// Bitmap fonts under names, with a default font (the first name added) that
// answers for any name the set does not hold.
#include <cstdint>
#include <map>

#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"
#include "zelk/graphics/text/FontEx.h"

namespace Zelk {
namespace Text {

class FontSet : public RefCounter {
public:
    FontSet() {}
    ~FontSet() override {}

    // The first name added becomes the default name. A name already present
    // keeps its font; the new one is dropped (released if nobody holds it).
    void AddFont(const NarrowString& name, FontEx* font);
    // The font under name, else the default font, else null. Not owning.
    FontEx* GetFont(const NarrowString& name) const;
    int32_t GetFontCount() const { return static_cast<int32_t>(m_fonts.size()); }
    bool HasDefaultFont() const;
    bool HasFont(const NarrowString& name) const { return m_fonts.count(name) != 0; }
    const NarrowString& GetDefaultName() const { return m_defaultName; }

private:
    NarrowString m_defaultName;
    std::map<NarrowString, SmartPtr<FontEx>> m_fonts;
};

} // namespace Text
} // namespace Zelk
