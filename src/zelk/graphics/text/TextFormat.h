#pragma once
// The style of a run of rich text. Each of the nine properties has a "set"
// flag; a property whose flag is clear takes the value of the parent format,
// so a chain of formats acts as a stack of style overrides. Links between
// formats are weak: a format whose parent died resolves everything from its
// own fields.
#include <cstdint>

#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"
#include "zelk/base/WeakRefCounter.h"
#include "zelk/graphics/Color.h"
#include "zelk/graphics/text/FontSet.h"

namespace Zelk {
namespace Text {


class Format : public RefCounter, public WeakRefCounter {
public:
    // Set flags, one bit per property.
    enum : uint32_t {
        FLAG_FONT_NAME = 1,
        FLAG_COLOR = 2,
        FLAG_LETTER_SPACING = 4,
        FLAG_LINE_SPACING = 8,
        FLAG_ALIGNMENT = 16,
        FLAG_PROPERTY32 = 32,
        FLAG_WHITESPACE = 64,
        FLAG_PROPERTY128 = 128,
        FLAG_VERTICAL_ALIGNMENT = 256,
    };
    // Horizontal alignment of a line; other values act as left.
    enum { ALIGN_LEFT = 0, ALIGN_RIGHT = 1, ALIGN_CENTER = 2 };
    // Vertical placement of the text block; other values act as top.
    enum { VALIGN_TOP = 0, VALIGN_CENTER = 1, VALIGN_BOTTOM = 2 };
    // Blank handling; other values act as WHITESPACE_TRIM.
    enum : uint32_t {
        WHITESPACE_TRIM_COLLAPSE = 0,
        WHITESPACE_COLLAPSE = 1,
        WHITESPACE_TRIM = 2,
        WHITESPACE_KEEP = 3,
    };

    // Nothing set, opaque black, empty font name, integers 0, no font set, no links.
    Format();
    // Copies flags, font set (shared) and properties; the copy has no links.
    Format(const Format& other);
    Format& operator=(const Format&) = delete;
    ~Format() override;

    // Inherited values: the nearest format up the parent chain whose flag is
    // set answers; the root answers from its own field when none is.
    const NarrowString& GetFontName() const;
    const Color& GetColor() const;
    int32_t GetLetterSpacing() const;
    int32_t GetLineSpacing() const;
    int32_t GetAlignment() const;
    int32_t GetProperty32() const;
    uint32_t GetWhitespace() const;
    int32_t GetProperty128() const;
    int32_t GetVerticalAlignment() const;

    // Write a property and set its flag.
    void SetFontName(const NarrowString& name) { m_fontName = name; m_setFlags |= FLAG_FONT_NAME; }
    void SetColor(const Color& color) { m_color = color; m_setFlags |= FLAG_COLOR; }
    void SetLetterSpacing(int32_t value) { m_letterSpacing = value; m_setFlags |= FLAG_LETTER_SPACING; }
    void SetLineSpacing(int32_t value) { m_lineSpacing = value; m_setFlags |= FLAG_LINE_SPACING; }
    void SetAlignment(int32_t value) { m_alignment = value; m_setFlags |= FLAG_ALIGNMENT; }
    void SetWhitespace(uint32_t value) { m_whitespace = value; m_setFlags |= FLAG_WHITESPACE; }
    void SetVerticalAlignment(int32_t value) { m_verticalAlignment = value; m_setFlags |= FLAG_VERTICAL_ALIGNMENT; }

    // The live parent and child, or null. No reference is taken.
    Format* GetParent() const;
    Format* GetChild() const;

    // Takes the parent's font set; the parent must be alive.
    void InheritFontSet();
    // Splices this format in: its parent link becomes parent and its child
    // link child (null empties a link); the child's parent link and the
    // parent's child link then point here.
    void InsertBetween(Format* parent, Format* child);
    // Makes this format show what leaf shows for every property set anywhere
    // on the way from leaf up to stop (stop included when it is an ancestor;
    // without that, up to the end of the chain). Font set and links stay.
    void Merge(Format* stop, Format* leaf);

    WeakPtr<Format> m_child;   // the format most recently linked below this one
    WeakPtr<Format> m_parent;  // the format this one inherits from
    uint32_t m_setFlags;
    SmartPtr<FontSet> m_fontSet;  // where the typesetter finds fontName; not inherited
    NarrowString m_fontName;
    Color m_color;
    int32_t m_letterSpacing;   // pixels added after every character
    int32_t m_lineSpacing;     // pixels added between lines
    int32_t m_alignment;
    int32_t m_property32;      // carried, inherited and merged; no layout reads it
    uint32_t m_whitespace;
    int32_t m_property128;     // carried, inherited and merged; no layout reads it
    int32_t m_verticalAlignment;

private:
    // The format that answers for flag: this one or the nearest ancestor.
    const Format* Resolve(uint32_t flag) const;
};

} // namespace Text
} // namespace Zelk
