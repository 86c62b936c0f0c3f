#include "anime_studio/AtlasMgr.h"

#include "zelk/base/AssetDict.h"
#include "zelk/base/Xml.h"

namespace AnimeStudio {

namespace {

// The asset name of a sub-image: the id, with the atlas's load flags.
Zelk::NarrowString ImageKey(const Zelk::NarrowString& id, const Zelk::NarrowString& flags)
{
    return flags.empty() ? id : Zelk::NarrowString(id + "@" + flags);
}

// The ids an atlas description lists: its "asset" elements, or its "rect"
// elements when it has no "asset" element. A missing or broken description
// lists nothing.
std::set<Zelk::NarrowString> ListIds(const Zelk::NarrowString& path)
{
    std::set<Zelk::NarrowString> ids;
    Zelk::SmartPtr<Zelk::Xml> document = Zelk::Xml::LoadFile(path.c_str());
    if (!document) return ids;
    Zelk::XmlIterator root = Zelk::XmlIterator::Root(document.Get());
    if (!root.IsValid()) return ids;
    Zelk::XmlIterator element = root.Child("asset");
    if (!element.IsValid()) element = root.Child("rect");
    for (; element.IsValid(); element.Next()) {
        Zelk::NarrowString id;
        element.ReadStringAttribute("id", id);
        ids.insert(id);
    }
    return ids;
}

} // namespace

// Never destroyed: at exit its textures would be released after the GL
// context and the texture registry may have gone. Clear empties it.
AtlasMgr* AtlasMgr::GetInstance()
{
    static AtlasMgr* manager = new AtlasMgr();
    return manager;
}

void AtlasMgr::LoadAtlas(const Zelk::NarrowString& name, bool skipDict)
{
    if (name.empty()) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_atlases.count(name)) return;
    }
    // The dictionary and the file system are asked outside the lock.
    if (!skipDict) Zelk::AssetDict::AddAtlas(name);
    Zelk::NarrowString path, flags;
    Zelk::AssetDict::SplitName(name, path, flags);
    Zelk::SmartPtr<ManagedAtlas> atlas = new ManagedAtlas();
    atlas->m_imageIds = ListIds(path);
    atlas->m_flags = flags;

    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_atlases.emplace(name, atlas).second) return;
    for (const Zelk::NarrowString& id : atlas->m_imageIds) {
        auto it = m_images.find(id);
        if (it != m_images.end()) it->second = Zelk::AssetDict::Get<Zelk::Surface>(ImageKey(id, flags));
    }
}

void AtlasMgr::UnloadAtlas(const Zelk::NarrowString& name, bool skipDict)
{
    Zelk::SmartPtr<ManagedAtlas> atlas;
    std::vector<Zelk::SmartPtr<Zelk::Surface>> released;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_atlases.find(name);
        if (found == m_atlases.end()) return;
        atlas = found->second;
        for (const Zelk::NarrowString& id : atlas->m_imageIds) {
            auto it = m_images.find(id);
            if (it == m_images.end() || !it->second) continue;
            released.push_back(it->second);
            it->second = nullptr;
        }
        m_atlases.erase(found);
    }
    // Surfaces die outside the lock.
    released.clear();
    if (!skipDict) Zelk::AssetDict::Remove(name);
}

Zelk::SmartPtr<Zelk::Surface> AtlasMgr::GetImage(const Zelk::NarrowString& id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_images.find(id);
    if (found != m_images.end()) return found->second;
    // Remembered as missing unless an atlas lists it.
    Zelk::SmartPtr<Zelk::Surface>& entry = m_images[id];
    for (const auto& atlas : m_atlases) {
        if (atlas.second->m_imageIds.count(id)) {
            entry = Zelk::AssetDict::Get<Zelk::Surface>(ImageKey(id, atlas.second->m_flags));
            break;
        }
    }
    return entry;
}

void AtlasMgr::Clear()
{
    std::map<Zelk::NarrowString, Zelk::SmartPtr<ManagedAtlas>> atlases;
    std::map<Zelk::NarrowString, Zelk::SmartPtr<Zelk::Surface>> images;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        atlases.swap(m_atlases);
        images.swap(m_images);
    }
}

} // namespace AnimeStudio
