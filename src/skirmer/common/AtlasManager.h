#pragma once
// The game's single point for texture atlases and atlas images.
//
// An atlas id ("GAME_UI", "WORLD_GROUNDS") names the atlas file that backs it
// at the moment ("ui/ui_atlas.xml@linear"). Several ids may name one file; a
// file is registered in the asset dictionary exactly while at least one id
// names it, and two files are the same only when their strings are equal.
// Images are handed out by asset name, shared with every other user of the
// name, together with the identity of their texture, which render objects
// use as their batch key.
//
// No lock: loader threads use the manager only while the main thread shows a
// loading screen.
#include <cstdint>
#include <map>
#include <string>

#include "pellux/patterns/Singleton.h"
#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"

namespace Zelk {
class Surface;
}

namespace Skirmer {

class AtlasManager : public Pellux::Patterns::Singleton<AtlasManager, Pellux::Patterns::ExplicitCreation> {
public:
    // How atlas files reach the dictionary; the default registers with and
    // removes from the engine's asset dictionary.
    struct Dictionary {
        void (*addAtlas)(const Zelk::NarrowString& file);
        void (*remove)(const Zelk::NarrowString& file);
    };
    static Dictionary EngineDictionary();

    // Registers itself as the instance.
    explicit AtlasManager(const Dictionary& dictionary = EngineDictionary());
    // Frees the table only: registered atlases stay in the dictionary until
    // the dictionary itself goes.
    ~AtlasManager() override;

    // Makes id refer to file. Re-pointing an id removes the old file (when no
    // other id names it) before the new one is registered, so two versions of
    // a level atlas never hold texture memory together.
    void LoadAtlas(const char* id, const char* file);
    // Forgets id; its file leaves the dictionary when no other id names it.
    // Unknown ids are ignored.
    void UnloadAtlas(const char* id);
    // Removal is immediate, so there is never anything to complete.
    void FlushUnloads() {}

    // The image of that asset name (an atlas sub-image, or an image file
    // loaded on first use); null when it can be neither found nor loaded.
    Zelk::SmartPtr<Zelk::Surface> GetSurface(const char* name);
    // The identity of the named image's texture: equal for every image of one
    // atlas, different for different textures, 0 for a missing image.
    uint32_t GetPixelData(const char* name);
    // The same key for an image already at hand.
    static uint32_t PixelDataKey(const Zelk::Surface* image);

    // The file behind id; empty when the id is not loaded.
    std::string GetAtlasFile(const char* id) const;

private:
    size_t CountUses(const std::string& file) const;

    Dictionary m_dictionary;
    std::map<std::string, std::string> m_atlases; // id -> file
};

} // namespace Skirmer
