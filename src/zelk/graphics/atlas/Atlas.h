#pragma once
// A texture atlas: one image plus an XML description naming sub-images in
// it. Each sub-image becomes an AtlasSurface sharing the atlas image's pixel
// data, either a plain rectangle of the image or an asset reassembled from
// pieces scattered over it (some stored transposed).
//
// Description: any root element; children
//   <rect id x y width height/>                    a plain rectangle
//   <asset id rects w h> <rect x y w h ax ay f/>... </asset>   a pieced asset
// All rect entries are read before all asset entries; the first entry of a
// key wins.
#include <map>

#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"
#include "zelk/graphics/surface/Surface.h"

namespace Zelk {

class XmlIterator;

class AtlasSurface : public Surface {
public:
    // The width x height area of parent at (x, y): shares its pixel data and
    // flags and keeps it alive.
    AtlasSurface(Surface* parent, int x, int y, int width, int height);
    ~AtlasSurface() override;

    Surface* GetParent() const { return m_parent.Get(); }

private:
    SmartPtr<Surface> m_parent;
};

class Atlas : public RefCounter {
public:
    typedef std::map<NarrowString, SmartPtr<Surface>> SurfaceMap;

    // Reads the description at descriptionPath and the image found as
    // imageBase + a preferred image extension (with "@" + flags when flags
    // are given, through the asset dictionary). Sub-images are keyed by id,
    // or id + "@" + flags. When either file is missing or damaged the atlas
    // has no sub-images and IsLoaded is false.
    Atlas(const NarrowString& descriptionPath, const NarrowString& imageBase, const NarrowString& flags);
    ~Atlas() override;
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    bool IsLoaded() const { return m_loaded; }
    Surface* GetImage() const { return m_image.Get(); }
    const SurfaceMap& GetSurfaces() const { return m_surfaces; }
    // The sub-image under key, or null.
    SmartPtr<Surface> GetSurface(const NarrowString& key) const;

    // Refuses piece counts above this, whatever the description claims.
    static constexpr int MAX_PIECES = 4096;

private:
    void ReadRect(const XmlIterator& rect, const NarrowString& suffix);
    void ReadAsset(const XmlIterator& asset, const NarrowString& suffix);

    SmartPtr<Surface> m_image;
    SurfaceMap m_surfaces;
    bool m_loaded;
};

} // namespace Zelk
