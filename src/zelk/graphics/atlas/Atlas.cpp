/*
 * Builds named sub-images over one shared atlas image from an XML description. The constructor
 * loads the image first, then the document, and then reads the plain rectangles followed by the
 * pieced assets into a map keyed by id plus the flag suffix. Each AtlasSurface refers to the
 * image's pixel data and holds a reference to the image, so a sub-image handed out can outlive the
 * atlas.
 */
#include "zelk/graphics/atlas/Atlas.h"

#include <algorithm>

#include "zelk/base/AssetDict.h"
#include "zelk/base/Xml.h"
#include "zelk/graphics/image/ImageLoader.h"

namespace Zelk {

namespace {

// The result starts at 0, which stands when the read leaves it untouched.
int IntAttribute(const XmlIterator& it, const char* name)
{
    int value = 0;
    it.ReadIntAttribute(name, value);
    return value;
}

int CountChildren(const XmlIterator& parent, const char* name)
{
    int count = 0;
    for (XmlIterator it = parent.Child(name); it.IsValid(); it.Next()) ++count;
    return count;
}

} // namespace

// Origins add up, so areas can be nested: a parent origin of (10, 20) and an area at (5, 6) give
// (15, 26). The clip rectangle is local and therefore starts at (0, 0).
AtlasSurface::AtlasSurface(Surface* parent, int x, int y, int width, int height) : m_parent(parent)
{
    if (parent) {
        m_pixelData = parent->m_pixelData;
        m_flags = parent->m_flags;
        m_sourceOrigin = IntPoint{ parent->m_sourceOrigin.x + x, parent->m_sourceOrigin.y + y };
    } else {
        m_flags = 0;
        m_sourceOrigin = IntPoint{ x, y };
    }
    m_clipRect = Rect{ 0, 0, width, height };
    m_alpha = 255;
    m_drawOffset = IntPoint{ 0, 0 };
    m_width = width;
    m_height = height;
}

AtlasSurface::~AtlasSurface() { m_parent = nullptr; }

// Every early return leaves m_loaded false and the map empty, though m_image may already be set
// when it is the description that fails.
Atlas::Atlas(const NarrowString& descriptionPath, const NarrowString& imageBase, const NarrowString& flags)
    : m_loaded(false)
{
    NarrowString imageFile = ImageLoader::FindImageFile(imageBase);
    if (imageFile.empty()) return;
    // The same suffix goes on the image name and on the keys: id "button" with flags "x" is found
    // as "button@x".
    const NarrowString suffix = flags.empty() ? NarrowString() : NarrowString("@" + flags);
    m_image = AssetDict::Get<Surface>(imageFile + suffix);
    if (!m_image) return;

    SmartPtr<Xml> document = Xml::LoadFile(descriptionPath.c_str());
    if (!document || !document->IsParsed()) return;
    XmlIterator root = XmlIterator::Root(document.Get());
    // The root is the first element, whatever comes before it.
    while (root.IsValid() && root.GetNode().type() != pugi::node_element) root.Next();
    if (!root.IsValid()) return;

    // This order lets a rect win over an asset with the same id, because both readers skip a key
    // that exists.
    for (XmlIterator rect = root.Child("rect"); rect.IsValid(); rect.Next()) ReadRect(rect, suffix);
    for (XmlIterator asset = root.Child("asset"); asset.IsValid(); asset.Next()) ReadAsset(asset, suffix);
    m_loaded = true;
}

Atlas::~Atlas()
{
    m_surfaces.clear();
    m_image = nullptr;
}

SmartPtr<Surface> Atlas::GetSurface(const NarrowString& key) const
{
    SurfaceMap::const_iterator it = m_surfaces.find(key);
    return it == m_surfaces.end() ? SmartPtr<Surface>() : it->second;
}

void Atlas::ReadRect(const XmlIterator& rect, const NarrowString& suffix)
{
    NarrowString id;
    rect.ReadStringAttribute("id", id);
    NarrowString key = id + suffix;
    // Tested before the surface is made, since assigning through the map would replace the earlier
    // entry.
    if (m_surfaces.count(key)) return;
    m_surfaces[key] = new AtlasSurface(m_image.Get(), IntAttribute(rect, "x"), IntAttribute(rect, "y"),
                                       IntAttribute(rect, "width"), IntAttribute(rect, "height"));
}

void Atlas::ReadAsset(const XmlIterator& asset, const NarrowString& suffix)
{
    NarrowString id;
    asset.ReadStringAttribute("id", id);
    NarrowString key = id + suffix;
    if (m_surfaces.count(key)) return;

    // The origin is (0, 0) because the pieces carry their own atlas positions.
    SmartPtr<AtlasSurface> surface =
        new AtlasSurface(m_image.Get(), 0, 0, IntAttribute(asset, "w"), IntAttribute(asset, "h"));
    // Only pieces that a child describes are made; a damaged count can
    // neither allocate nor cost more than the document holds.
    int count = std::min(std::min(IntAttribute(asset, "rects"), CountChildren(asset, "rect")), MAX_PIECES);
    // A claimed count of 5 with three rect children gives 3 pieces; a claimed count of zero or
    // less ends up here.
    if (count <= 0) {
        // One empty piece: an asset without pieces draws nothing rather than
        // the atlas image's corner.
        surface->SetPieceCount(1);
    } else {
        surface->SetPieceCount(count);
        int i = 0;
        for (XmlIterator rect = asset.Child("rect"); rect.IsValid() && i < count; rect.Next(), ++i) {
            Surface::Piece piece;
            // Position and size within the asset are stored in 16 bits, so they must lie within 0
            // to 65535.
            piece.x = static_cast<uint16_t>(IntAttribute(rect, "x"));
            piece.y = static_cast<uint16_t>(IntAttribute(rect, "y"));
            piece.width = static_cast<uint16_t>(IntAttribute(rect, "w"));
            piece.height = static_cast<uint16_t>(IntAttribute(rect, "h"));
            piece.atlasX = IntAttribute(rect, "ax");
            piece.atlasY = IntAttribute(rect, "ay");
            // The distance from asset to atlas coordinates: x 10 stored at ax 200 gives 190, so
            // for an untransposed piece asset column 12 is atlas column 202.
            piece.dx = piece.atlasX - piece.x;
            piece.dy = piece.atlasY - piece.y;
            bool flipped = false;
            rect.ReadBoolAttribute("f", flipped);
            piece.rotated = flipped ? 1 : 0;
            surface->SetPiece(i, piece);
        }
        surface->FinishPieces();
    }
    m_surfaces[key] = surface.Get();
}

} // namespace Zelk
