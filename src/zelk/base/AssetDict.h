#pragma once
// The engine's cache of loaded assets by name. An asset name is a path,
// optionally followed by "@" and comma-separated load flags
// ("ui/game/hud/chest_time.png@linear"). A request returns the asset loaded
// under that name while anybody still holds it and otherwise loads it again;
// the index only observes its assets (weak handles). Callers can ask the
// dictionary to hold an asset itself, and register texture atlases whose
// sub-images then answer requests by their own names.
//
// Loader threads and the main thread use the one dictionary, so every map
// access happens under a re-entrant mutex. Loading itself runs outside the
// lock; when two threads load the same name at once, the first to enter its
// result wins and both get that asset.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "zelk/base/Any.h"
#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"
#include "zelk/base/WeakRefCounter.h"

namespace Zelk {

class Surface;
class FontEx;
class Atlas;

class AssetDict : public RefCounter {
public:
    AssetDict();
    // Empties the atlas map, then the held map, then the index.
    ~AssetDict() override;
    AssetDict(const AssetDict&) = delete;
    AssetDict& operator=(const AssetDict&) = delete;

    // The asset under name, loading it on a miss (Surface: LoadSurface, with
    // the other image extensions probed among already loaded names first;
    // FontEx: LoadFont). keep: the dictionary holds the asset as well. Null
    // when it cannot be loaded; nothing is then remembered. Without
    // g_assetDict the asset is loaded and returned uncached.
    template <class T>
    static SmartPtr<T> Get(const NarrowString& name, bool keep = false);

    // The live asset indexed under name (or, with probeImages, under name
    // with an image extension put before its "@" part), erasing dead entries
    // met on the way; null on a miss. Loaders that make their assets
    // themselves (the sound manager) use Find and Insert directly.
    template <class T>
    SmartPtr<T> Find(const NarrowString& name, bool keep, bool probeImages = false);
    // Indexes asset weakly under name (and holds it when keep is set) unless
    // a live asset of that name is indexed already; returns the indexed one.
    template <class T>
    SmartPtr<T> Insert(const NarrowString& name, const SmartPtr<T>& asset, bool keep);

    // One image file with the name's load flags applied; a new surface
    // (count 0) or null. Never caches.
    static Surface* LoadSurface(const NarrowString& name);
    // A new font (count 0) from a font description name with optional load
    // flags; defined with the widget kit's labels (link zelk_ext to use it).
    static FontEx* LoadFont(const NarrowString& name);

    // Loads the atlas "path.xml@flags" and indexes its sub-images. A name
    // registered before keeps its first atlas and the index its sub-images.
    static void AddAtlas(const NarrowString& name);
    // Forgets a registered atlas; an unknown name changes nothing.
    static void Remove(const NarrowString& name);

    // Splits at the last "@": path before it, flags after it ("" without "@").
    static void SplitName(const NarrowString& name, NarrowString& path, NarrowString& flags);
    // Applies a load-flag list ("ck,linear") to a freshly loaded surface, in
    // the order written; unknown flags and empty items are skipped.
    static void ApplyFlags(Surface& surface, const NarrowString& flags);
    static bool IsComma(char c) { return c == ','; }
    static bool IsNotComma(char c) { return c != ','; }

    // One index entry as the debug console lists it.
    struct EntryInfo {
        NarrowString name;
        bool held;  // the held map has an entry of that name
        bool alive; // the indexed asset still lives
    };
    // The index in key order.
    std::vector<EntryInfo> ListEntries();

    // Introspection for tests and the debug console.
    size_t GetIndexCount();
    size_t GetHeldCount();
    bool IsHeld(const NarrowString& name);
    SmartPtr<Atlas> GetAtlas(const NarrowString& name);

private:
    // An index or held entry: the handle and the type it was stored as, so a
    // request never reads a handle of another asset type.
    struct Entry {
        const void* type;
        Any handle; // WeakPtr<T> in the index, SmartPtr<T> in the held map
        bool (*alive)(const Any& handle); // for index entries
    };
    typedef std::map<std::string, Entry> EntryMap;

    template <class T>
    static const void* TypeTag()
    {
        static const char tag = 0;
        return &tag;
    }
    template <class T>
    static bool IsAlive(const Any& handle)
    {
        return !handle.template Get<WeakPtr<T>>().IsExpired();
    }
    template <class T>
    static Entry IndexEntry(T* asset)
    {
        return Entry{ TypeTag<T>(), Any(WeakPtr<T>(asset)), &AssetDict::IsAlive<T> };
    }
    // The live asset of exactly that name; a dead or foreign entry is erased
    // when eraseDead is set.
    template <class T>
    SmartPtr<T> Lookup(const std::string& name, bool eraseDead);
    template <class T>
    void Hold(const std::string& name, const SmartPtr<T>& asset);
    template <class T>
    static T* Load(const NarrowString& name);
    template <class T>
    static bool ProbesImages();
    // Image extensions to probe for a surface name, null-terminated.
    static const char* const* ImageExtensions();

    void AddAtlasImpl(const NarrowString& name);

    std::recursive_mutex m_mutex;
    EntryMap m_index;
    EntryMap m_held;
    std::map<std::string, SmartPtr<Atlas>> m_atlases;
};

// The one dictionary: created by the game's start-up, released by the
// application base.
extern SmartPtr<AssetDict> g_assetDict;

// ---------------------------------------------------------------------------

template <>
inline Surface* AssetDict::Load<Surface>(const NarrowString& name) { return LoadSurface(name); }
template <>
inline FontEx* AssetDict::Load<FontEx>(const NarrowString& name) { return LoadFont(name); }
template <class T>
bool AssetDict::ProbesImages() { return false; }
template <>
inline bool AssetDict::ProbesImages<Surface>() { return true; }

template <class T>
SmartPtr<T> AssetDict::Lookup(const std::string& name, bool eraseDead)
{
    EntryMap::iterator it = m_index.find(name);
    if (it == m_index.end()) return SmartPtr<T>();
    if (it->second.type == TypeTag<T>()) {
        SmartPtr<T> asset = it->second.handle.template Get<WeakPtr<T>>().Lock();
        if (asset) return asset;
    }
    if (eraseDead) m_index.erase(it);
    return SmartPtr<T>();
}

template <class T>
void AssetDict::Hold(const std::string& name, const SmartPtr<T>& asset)
{
    if (m_held.find(name) != m_held.end()) return;
    m_held.emplace(name, Entry{ TypeTag<T>(), Any(asset), nullptr });
}

template <class T>
SmartPtr<T> AssetDict::Find(const NarrowString& name, bool keep, bool probeImages)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    SmartPtr<T> asset = Lookup<T>(name, false);
    if (!asset && probeImages) {
        NarrowString path, flags;
        SplitName(name, path, flags);
        const std::string suffix = name.size() > path.size() ? name.substr(path.size()) : std::string();
        for (const char* const* ext = ImageExtensions(); *ext && !asset; ++ext)
            asset = Lookup<T>(path + *ext + suffix, true);
    }
    if (asset) {
        if (keep) Hold(name, asset);
        return asset;
    }
    // The exact name's entry is dead (or of another type): the asset loaded
    // next takes its place.
    Lookup<T>(name, true);
    return SmartPtr<T>();
}

template <class T>
SmartPtr<T> AssetDict::Insert(const NarrowString& name, const SmartPtr<T>& asset, bool keep)
{
    if (!asset) return asset;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    SmartPtr<T> indexed = Lookup<T>(name, true);
    if (!indexed) {
        m_index[name] = IndexEntry<T>(asset.Get());
        indexed = asset;
    }
    if (keep) Hold(name, indexed);
    return indexed;
}

template <class T>
SmartPtr<T> AssetDict::Get(const NarrowString& name, bool keep)
{
    SmartPtr<AssetDict> dict = g_assetDict;
    if (dict) {
        SmartPtr<T> found = dict->template Find<T>(name, keep, ProbesImages<T>());
        if (found) return found;
    }
    SmartPtr<T> loaded = Load<T>(name);
    if (!loaded || !dict) return loaded;
    return dict->Insert(name, loaded, keep);
}

} // namespace Zelk
