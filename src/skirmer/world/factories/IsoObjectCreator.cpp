/*
 * Shows a picture as separately sorted tiles when an isoset file lies beside it, and as one static
 * object otherwise. The shadow and all tiles but the last go straight to the world; the last is
 * returned to the caller.
 */
#include <algorithm>

#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/scene/IsoObject.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/factories/IsoSet.h"
#include "skirmer/world/factories/SceneCreators.h"
#include "zelk/base/IOStream.h"
#include "zelk/vfs/Vfs.h"

namespace Skirmer {
namespace World {

namespace {

// The whole file, or false when it does not open or reads short.
bool ReadWhole(const std::string& path, std::vector<unsigned char>& bytes)
{
    Zelk::SmartPtr<Zelk::File> file(Zelk::Vfs::Open(path.c_str()));
    if (!file.Get()) return false;
    uint32_t length = file->Length();
    bytes.resize(length);
    // An empty file counts as read, without asking for zero bytes.
    return length == 0 || file->Read(bytes.data(), length) == static_cast<int32_t>(length);
}

// Adds a half before cutting the fraction, so 10 at scale 0.75 gives 8.
int Scaled(int32_t value, float scale) { return static_cast<int>(value * scale + 0.5f); }

} // namespace

Scene::RenderObject* IsoObjectCreator::CreateObjects(const std::string& path, WorldMap* world, const Vec2& position,
                                                     const Vec2& pivot, int layer)
{
    Vec2 at = position - pivot;
    size_t dot = path.rfind('.');
    // Swaps the extension: "maps/tree.png" looks for "maps/tree.isoset".
    std::string setPath = (dot == std::string::npos ? path + "." : path.substr(0, dot + 1)) + "isoset";
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) slash = path.rfind('\\');
    std::string folder = (slash == std::string::npos ? std::string() : path.substr(0, slash)) + "/";

    // A missing or damaged set shows the picture whole.
    std::vector<unsigned char> bytes;
    IsoSet set;
    if (!ReadWhole(setPath, bytes) || !set.Parse(bytes))
        return new Scene::StaticObject(path + "@linear", at, layer, false);

    const Vec2& scale = ApplicationSettings::s_gameScaleVec;
    std::string picture = set.m_picture.empty() ? std::string() : folder + set.m_picture + "@linear";
    if (!set.m_shadow.empty() && world) {
        // The scaled shadow offset is cut, not rounded as tile boxes are: 5 at scale 0.5 becomes 2
        // here, but 3 in a tile.
        Vec2 offset(static_cast<float>(static_cast<int>(set.m_shadowX * scale.x)),
                    static_cast<float>(static_cast<int>(set.m_shadowY * scale.y)));
        world->AddSceneObject(new Scene::IsoShadow(folder + set.m_shadow + "@linear", at + offset, 0));
    }
    // Stays null for a set without tiles, so callers must accept null.
    Scene::RenderObject* last = nullptr;
    for (size_t i = 0; i < set.m_tiles.size(); ++i) {
        const IsoSet::Tile& t = set.m_tiles[i];
        int box[4] = {Scaled(t.x, scale.x), Scaled(t.y, scale.y), Scaled(t.width, scale.x), Scaled(t.height, scale.y)};
        Scene::IsoObject* tile = new Scene::IsoObject(picture, at, box, Scaled(t.depth, scale.y));
        // Without a world nobody would own the earlier tiles, so they are deleted; the last one is
        // made either way and is the caller's to place or delete.
        if (i + 1 < set.m_tiles.size() && world)
            world->AddSceneObject(tile);
        else if (i + 1 < set.m_tiles.size())
            delete tile;
        else
            last = tile;
    }
    return last;
}

} // namespace World
} // namespace Skirmer
