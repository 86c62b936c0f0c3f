/*
 * Builds a font from an XML description and answers glyph and kerning lookups. Load checks metrics
 * as it goes and inserts glyphs and pairs one by one, so a failure keeps what was already added.
 * Lookups always give a usable answer: GetChar falls back through other glyphs to an empty one,
 * and GetKerning falls back to the default distance.
 */
#include "zelk/graphics/text/FontEx.h"

#include "zelk/base/IOStream.h"
#include "zelk/base/Xml.h"
#include "zelk/vfs/Vfs.h"

namespace Zelk {

namespace {

const FontEx::Glyph EMPTY_GLYPH = {0, 0, 0, 0};

// Present with a non-empty value: a missing or empty attribute ends a list.
bool HasAll(const XmlIterator& node, const char* const* names)
{
    // The name arrays must end in a null pointer, which stops this loop.
    for (; *names; ++names)
        if (!node.HasAttribute(*names, false)) return false;
    return true;
}

// The largest texture side; no glyph position, size or spacing lies beyond it.
const int32_t MAX_METRIC = 16384;

bool InRange(int32_t value, int32_t lowest) { return value >= lowest && value <= MAX_METRIC; }

const char* const CHAR_ATTRIBUTES[] = {"code", "x", "y", "width", "height", nullptr};
const char* const PAIR_ATTRIBUTES[] = {"left", "right", "distance", nullptr};

} // namespace

FontEx::FontEx() : m_defaultKerning(0), m_leadingOffset(0) {}

FontEx::FontEx(const NarrowString& xmlPath, const NarrowString& imageName)
    : m_defaultKerning(0), m_leadingOffset(0)
{
    SmartPtr<File> file = Vfs::Open(xmlPath.c_str());
    if (file) Load(file.Get());
    file = nullptr;
    // The image is fetched whether or not the description could be loaded.
    FetchImage(imageName);
}

FontEx::~FontEx() {}

bool FontEx::Load(SeekableStream* stream)
{
    if (!stream) return false;
    SmartPtr<Xml> xml = Xml::CreateFromStream(stream);
    if (!xml || !xml->IsParsed()) return false;
    XmlIterator root = XmlIterator::Root(xml.Get());
    // The document's first child may be a declaration or comment: take the
    // first element.
    while (root.IsValid() && root.GetNode().type() != pugi::node_element) root.Next();
    if (!root.IsValid()) return false;

    root.ReadIntAttribute("leadingOffset", m_leadingOffset);
    if (!InRange(m_leadingOffset, -MAX_METRIC)) return false;

    int32_t fontHeight = 0;
    for (XmlIterator c(root.Child("characters"), "char"); c.IsValid(); c.Next()) {
        // An incomplete entry ends the list but not the load: kerning is still read. A metric out
        // of range, by contrast, fails the whole load.
        if (!HasAll(c, CHAR_ATTRIBUTES)) break;
        unsigned int code = 0;
        Glyph glyph = {0, 0, 0, 0};
        c.ReadUIntAttribute("code", code);
        c.ReadIntAttribute("x", glyph.x);
        c.ReadIntAttribute("y", glyph.y);
        c.ReadIntAttribute("width", glyph.width);
        c.ReadIntAttribute("height", glyph.height);
        // A font file is outside input: metrics beyond any texture side would
        // overflow the layout's width sums.
        if (!InRange(glyph.x, -MAX_METRIC) || !InRange(glyph.y, -MAX_METRIC) || !InRange(glyph.width, 0) || !InRange(glyph.height, 0))
            return false;
        // The first height other than 0 becomes the shared one. Heights 12, 12, 14 fail at the
        // third glyph, with the first two kept.
        if (fontHeight == 0) fontHeight = glyph.height;
        else if (glyph.height != fontHeight) return false;
        glyph.height = fontHeight;
        // A code listed twice keeps its first glyph, since emplace does not overwrite.
        m_glyphs.emplace(code, glyph);
    }

    XmlIterator kerning = root.Child("kerning");
    if (kerning.IsValid()) {
        kerning.ReadIntAttribute("default", m_defaultKerning);
        if (!InRange(m_defaultKerning, -MAX_METRIC)) return false;
        for (XmlIterator p(kerning, "pair"); p.IsValid(); p.Next()) {
            if (!HasAll(p, PAIR_ATTRIBUTES)) break;
            unsigned int left = 0;
            unsigned int right = 0;
            int distance = 0;
            p.ReadUIntAttribute("left", left);
            p.ReadUIntAttribute("right", right);
            p.ReadIntAttribute("distance", distance);
            if (!InRange(distance, -MAX_METRIC)) return false;
            AddKerning(left, right, distance);
        }
    }
    // Glyphs that were in the font before this call count too.
    return !m_glyphs.empty();
}

const FontEx::Glyph* FontEx::GetChar(uint32_t code) const
{
    auto it = m_glyphs.find(code);
    if (it != m_glyphs.end()) return &it->second;
    it = m_glyphs.find(REPLACEMENT_CHARACTER);
    if (it != m_glyphs.end()) return &it->second;
    // The map is ordered by code, so begin() is the lowest one.
    return m_glyphs.empty() ? &EMPTY_GLYPH : &m_glyphs.begin()->second;
}

int32_t FontEx::GetKerning(uint32_t left, uint32_t right) const
{
    if (left == 0) return 0;
    auto it = m_kerning.find(std::make_pair(left, right));
    // A pair listed with distance 0 yields 0, not the default, so a listing can switch the default
    // off for that pair.
    return it != m_kerning.end() ? it->second : m_defaultKerning;
}

int32_t FontEx::GetHeight() const
{
    return m_glyphs.empty() ? 0 : m_glyphs.begin()->second.height;
}

void FontEx::AddGlyph(uint32_t code, const Glyph& glyph) { m_glyphs.emplace(code, glyph); }

void FontEx::AddKerning(uint32_t left, uint32_t right, int32_t distance)
{
    m_kerning.emplace(std::make_pair(left, right), distance);
}

} // namespace Zelk
