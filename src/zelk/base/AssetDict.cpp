/*
 * Loads images and texture atlases by flagged name and fills the maps that the dictionary's
 * templates search. LoadSurface splits the name, looks for the image and runs the named flags over
 * the new surface through a table of actions. AddAtlas and Remove work on the global dictionary
 * and do nothing without one, while the lookups and listings work on their own instance. One
 * re-entrant mutex guards the maps, and it is released while an atlas is being built.
 */
#include "zelk/base/AssetDict.h"

#include <algorithm>
#include <cstring>

#include "zelk/graphics/animated/AnimImageLoader.h"
#include "zelk/graphics/atlas/Atlas.h"
#include "zelk/graphics/image/ImageLoader.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/Vfs.h"

namespace Zelk {

SmartPtr<AssetDict> g_assetDict;

namespace {

typedef void (*FlagAction)(Surface& surface);

void SetFlag(Surface& surface, uint32_t flag) { surface.m_flags |= flag; }

// The key is opaque magenta (255, 0, 255, 255). A surface without pixel data still gets the flag.
void ApplyColorKey(Surface& surface)
{
    if (PixelData* data = surface.GetPixelData()) {
        data->m_colorKey[0] = 255;
        data->m_colorKey[1] = 0;
        data->m_colorKey[2] = 255;
        data->m_colorKey[3] = 255;
    }
    SetFlag(surface, SURFACE_COLOR_KEY);
}

struct FlagEntry {
    const char* name;
    FlagAction apply;
};

const FlagEntry FLAGS[] = {
    { "565", [](Surface& s) { s.ConvertTo565(); } },
    { "ck", ApplyColorKey },
    { "linear", [](Surface& s) { SetFlag(s, SURFACE_LINEAR); } },
    { "mipmap", [](Surface& s) { SetFlag(s, SURFACE_MIPMAP); } },
    { "mipmap-linear", [](Surface& s) { SetFlag(s, SURFACE_MIPMAP_LINEAR); } },
    { "wrap_repeat", [](Surface& s) { SetFlag(s, SURFACE_WRAP_REPEAT); } },
};

} // namespace

AssetDict::AssetDict()
{
    // Animated images are images: every dictionary's loads recognise them.
    AnimImageLoader::Register();
}

AssetDict::~AssetDict()
{
    m_atlases.clear();
    m_held.clear();
    m_index.clear();
}

void AssetDict::SplitName(const NarrowString& name, NarrowString& path, NarrowString& flags)
{
    size_t at = name.rfind('@');
    if (at == std::string::npos) {
        path = name;
        flags.clear();
    } else {
        path = name.substr(0, at);
        flags = name.substr(at + 1);
    }
}

void AssetDict::ApplyFlags(Surface& surface, const NarrowString& flags)
{
    std::string::const_iterator it = flags.begin();
    while (it != flags.end()) {
        // Skips separators, so "ck,,linear" yields "ck" and then "linear"; trailing commas leave
        // an empty range, which ends the loop below.
        it = std::find_if(it, flags.end(), IsNotComma);
        std::string::const_iterator end = std::find_if(it, flags.end(), IsComma);
        if (it == end) break;
        const std::string item(it, end);
        for (const FlagEntry& flag : FLAGS)
            if (item == flag.name) flag.apply(surface);
        it = end;
    }
}

const char* const* AssetDict::ImageExtensions() { return ImageLoader::GetExtensions(); }

Surface* AssetDict::LoadSurface(const NarrowString& name)
{
    NarrowString path, flags;
    SplitName(name, path, flags);
    const bool hasFlags = name.find('@') != std::string::npos;
    // The opened file is a temporary released at once: this just tests whether the path opens as
    // written before FindImageFile is asked for another.
    bool opens = SmartPtr<File>(Vfs::Open(path.c_str())).Get() != nullptr;
    if (!opens) path = ImageLoader::FindImageFile(path);
    if (hasFlags && path.empty()) return nullptr;
    Surface* surface = ImageLoader::LoadImage(path);
    if (surface && hasFlags) ApplyFlags(*surface, flags);
    return surface;
}

void AssetDict::AddAtlas(const NarrowString& name)
{
    // The local reference keeps the dictionary alive for the whole call, even if the global one is
    // released meanwhile.
    SmartPtr<AssetDict> dict = g_assetDict;
    if (dict) dict->AddAtlasImpl(name);
}

void AssetDict::AddAtlasImpl(const NarrowString& name)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_atlases.find(name) != m_atlases.end()) return;
    }
    NarrowString path, flags;
    SplitName(name, path, flags);
    // Cuts a three-letter extension but keeps the dot: "ui/hud.xml" gives "ui/hud.". A path
    // shorter than three characters gives an empty base.
    NarrowString imageBase = path.size() >= 3 ? NarrowString(path.substr(0, path.size() - 3)) : NarrowString();
    // Built outside the lock: the atlas fetches its image through this dictionary.
    SmartPtr<Atlas> atlas = new Atlas(path, imageBase, flags);
    if (!atlas->IsLoaded()) return;

    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Another thread may have registered the name meanwhile: the first stays.
    if (!m_atlases.emplace(name, atlas).second) return;
    // Assignment replaces an entry already indexed under a sub-image's name, so later requests for
    // that name get the atlas's surface.
    for (const auto& sub : atlas->GetSurfaces())
        m_index[sub.first] = IndexEntry<Surface>(sub.second.Get());
}

void AssetDict::Remove(const NarrowString& name)
{
    SmartPtr<AssetDict> dict = g_assetDict;
    if (!dict) return;
    // Declared before the lock and therefore destroyed after it: if this is the last reference,
    // the atlas is destroyed with the mutex already free. Index entries of its sub-images stay
    // until a lookup finds them dead.
    SmartPtr<Atlas> released;
    std::lock_guard<std::recursive_mutex> lock(dict->m_mutex);
    auto it = dict->m_atlases.find(name);
    if (it == dict->m_atlases.end()) return;
    released = it->second;
    dict->m_atlases.erase(it);
}

std::vector<AssetDict::EntryInfo> AssetDict::ListEntries()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<EntryInfo> list;
    for (const auto& entry : m_index) {
        bool alive = entry.second.alive && entry.second.alive(entry.second.handle);
        list.push_back(EntryInfo{ entry.first, m_held.count(entry.first) != 0, alive });
    }
    return list;
}

size_t AssetDict::GetIndexCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_index.size();
}

size_t AssetDict::GetHeldCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_held.size();
}

bool AssetDict::IsHeld(const NarrowString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_held.find(name) != m_held.end();
}

SmartPtr<Atlas> AssetDict::GetAtlas(const NarrowString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_atlases.find(name);
    return it == m_atlases.end() ? SmartPtr<Atlas>() : it->second;
}

} // namespace Zelk
