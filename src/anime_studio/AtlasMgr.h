#pragma once
// The process-wide cache that maps the image ids of animation layers to
// sub-images of loaded texture atlases. An id is resolved lazily on its first
// request, through the first loaded atlas (by name) that lists it; an id no
// atlas lists is remembered as missing, so it is never searched again until an
// atlas that lists it is loaded. Unloading an atlas drops the images it gave.
//
// The asset dictionary holds the surfaces weakly; the manager holds the strong
// references. Level loader threads resolve images while animations load, so
// the manager's maps are guarded by one mutex.
#include <map>
#include <mutex>
#include <set>

#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"
#include "zelk/graphics/surface/Surface.h"

namespace AnimeStudio {

class AtlasMgr {
public:
    class ManagedAtlas : public Zelk::RefCounter {
    public:
        std::set<Zelk::NarrowString> m_imageIds; // every id the description lists
        Zelk::NarrowString m_flags;               // after the name's last "@"
    };

    static AtlasMgr* GetInstance();

    // name: an atlas description path with optional "@" and load flags. A
    // name loaded already, or an empty one, does nothing. skipDict keeps the
    // asset dictionary out of it (the caller registered the atlas itself).
    // Ids of the atlas that were requested before are looked up afresh.
    void LoadAtlas(const Zelk::NarrowString& name, bool skipDict);
    // The name given to LoadAtlas. Images the atlas gave become missing.
    void UnloadAtlas(const Zelk::NarrowString& name, bool skipDict);
    // The sub-image of that id; null when no loaded atlas lists it.
    Zelk::SmartPtr<Zelk::Surface> GetImage(const Zelk::NarrowString& id);

    // Forgets every atlas and image: the game's end lets go of them while
    // the display that holds their textures still stands.
    void Clear();

private:
    AtlasMgr() {}

    std::mutex m_mutex;
    std::map<Zelk::NarrowString, Zelk::SmartPtr<ManagedAtlas>> m_atlases;
    // Null records an id that was requested but not found (or unloaded).
    std::map<Zelk::NarrowString, Zelk::SmartPtr<Zelk::Surface>> m_images;
};

} // namespace AnimeStudio
