/*
 * Keeps the asset dictionary in step with a table from atlas id to file. Loading and unloading
 * count, by scanning the table, how many ids name a file, and call the dictionary only for a
 * file's first and last id. Image lookups bypass the table and ask the engine's asset dictionary
 * by name, even when another Dictionary was passed in.
 */
#include "skirmer/common/AtlasManager.h"

#include "zelk/base/AssetDict.h"
#include "zelk/graphics/surface/Surface.h"

namespace Skirmer {

AtlasManager::Dictionary AtlasManager::EngineDictionary()
{
    return Dictionary{ &Zelk::AssetDict::AddAtlas, &Zelk::AssetDict::Remove };
}

AtlasManager::AtlasManager(const Dictionary& dictionary) : m_dictionary(dictionary)
{
    s_pInstance = this;
}

AtlasManager::~AtlasManager() = default;

size_t AtlasManager::CountUses(const std::string& file) const
{
    size_t uses = 0;
    for (const auto& entry : m_atlases) {
        if (entry.second == file) ++uses;
    }
    return uses;
}

void AtlasManager::LoadAtlas(const char* id, const char* file)
{
    if (!id || !file) return;
    const std::string newFile(file);
    auto it = m_atlases.find(id);
    if (it != m_atlases.end()) {
        if (it->second == newFile) return;
        // The table still holds the old file for this id, so a count of 1 means no other id names
        // it.
        if (CountUses(it->second) == 1) m_dictionary.remove(it->second);
        if (CountUses(newFile) == 0) m_dictionary.addAtlas(newFile);
        it->second = newFile;
        return;
    }
    if (CountUses(newFile) == 0) m_dictionary.addAtlas(newFile);
    m_atlases.emplace(id, newFile);
}

void AtlasManager::UnloadAtlas(const char* id)
{
    if (!id) return;
    auto it = m_atlases.find(id);
    if (it == m_atlases.end()) return;
    // Counted before the erase, so 1 again stands for this id alone.
    if (CountUses(it->second) == 1) m_dictionary.remove(it->second);
    m_atlases.erase(it);
}

Zelk::SmartPtr<Zelk::Surface> AtlasManager::GetSurface(const char* name)
{
    if (!name || !*name) return Zelk::SmartPtr<Zelk::Surface>();
    return Zelk::AssetDict::Get<Zelk::Surface>(name);
}

uint32_t AtlasManager::PixelDataKey(const Zelk::Surface* image)
{
    if (!image || !image->GetPixelData()) return 0;
    // The address of the shared pixel data, folded to 32 bits. Keys are only
    // compared for equality and order; live pixel data never share a key
    // unless their addresses differ by a multiple of 2^32.
    const uintptr_t address = reinterpret_cast<uintptr_t>(image->GetPixelData());
    const uint64_t wide = static_cast<uint64_t>(address);
    const uint32_t key = static_cast<uint32_t>(wide ^ (wide >> 32));
    // 0 is kept for a missing image, so a key that folds to 0 becomes 1: address 0x100000001 gives
    // 1 ^ 1 = 0, then 1.
    return key ? key : 1;
}

uint32_t AtlasManager::GetPixelData(const char* name)
{
    Zelk::SmartPtr<Zelk::Surface> image = GetSurface(name);
    return PixelDataKey(image.Get());
}

std::string AtlasManager::GetAtlasFile(const char* id) const
{
    // A std::string can't be built from null, so a null id is looked up as an empty one.
    auto it = m_atlases.find(id ? id : "");
    return it == m_atlases.end() ? std::string() : it->second;
}

} // namespace Skirmer
