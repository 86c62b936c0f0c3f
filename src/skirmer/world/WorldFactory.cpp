/*
 * Builds a level in two stages: the generator first settles which sectors are used and in what
 * order, then Load walks that list and works out each sector's origin. The origin travels through
 * LoadSectorFile and ReadLayers to the object and entity factories, together with the layer
 * number. ReadTransform and ReadShape give positions and sizes already multiplied by the game
 * scale but without the sector's origin.
 */
#include "skirmer/world/WorldFactory.h"

#include <algorithm>
#include <set>

#include "pellux/scene/AABB2.h"
#include "pellux/scene/OBB2.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/world/LevelPath.h"
#include "skirmer/world/WorldMapSector.h"
#include "skirmer/world/factories/EntityFactory.h"
#include "skirmer/world/factories/ObjectFactory.h"

namespace Skirmer {
namespace World {

namespace {

float FloatAttribute(const Zelk::XmlIterator& node, const char* name, float fallback)
{
    float value = fallback;
    // The fallback covers a missing element as well as a missing attribute, so callers can pass
    // the result of Child unchecked.
    if (node.IsValid()) node.ReadFloatAttribute(name, value);
    return value;
}

// The document's root element, skipping declarations and comments.
Zelk::XmlIterator RootElement(const Zelk::Xml* document)
{
    if (!document || !document->GetDocument()) return Zelk::XmlIterator();
    return Zelk::XmlIterator(document->GetDocument()->document_element());
}

} // namespace

// The World:: prefix picks the free function; without it the name would find this member again and
// recurse without end.
bool WorldFactory::IsSafeLevelPath(const std::string& path) { return World::IsSafeLevelPath(path); }

Transform WorldFactory::ReadTransform(const Zelk::XmlIterator& transform)
{
    const Vec2& scale = ApplicationSettings::s_gameScaleVec;
    Transform placed;
    Zelk::XmlIterator position = transform.Child("position");
    Zelk::XmlIterator pivot = transform.Child("pivot");
    placed.m_position = Vec2(FloatAttribute(position, "x", 0) * scale.x, FloatAttribute(position, "y", 0) * scale.y);
    placed.m_pivot = Vec2(FloatAttribute(pivot, "x", 0) * scale.x, FloatAttribute(pivot, "y", 0) * scale.y);
    // The angle is passed on as written; only lengths take the game scale.
    placed.m_angle = FloatAttribute(transform.Child("rotation"), "angle", 0);
    placed.m_scale = 1.0f;
    return placed;
}

Pellux::Scene::BoundingArea2* WorldFactory::ReadShape(const Zelk::XmlIterator& element)
{
    const Vec2& scale = ApplicationSettings::s_gameScaleVec;
    Zelk::XmlIterator shape = element.Child("bv").Child("shape");
    const char* type = shape.GetAttribute("type");
    std::string kind = type ? type : "";
    Zelk::XmlIterator size = shape.Child("size");
    Pellux::Scene::BoundingArea2* area;
    if (kind == "circle") {
        // A circle has one radius, so only the horizontal game scale applies to it.
        area = new Pellux::Scene::Sphere2(Vec2(0, 0), FloatAttribute(size, "r", 0) * scale.x);
    } else {
        // The file gives full sizes and the boxes take half: w = 40 at a horizontal scale of 1.5
        // becomes 30.
        Vec2 half(FloatAttribute(size, "w", 0) * 0.5f * scale.x, FloatAttribute(size, "h", 0) * scale.y * 0.5f);
        // A missing or unknown type ends up as the oriented box too.
        if (kind == "aabb")
            area = new Pellux::Scene::AABB2(Vec2(0, 0), half);
        else
            area = new Pellux::Scene::OBB2(Vec2(0, 0), half, Vec2(1, 0), Vec2(0, 1));
    }
    Zelk::XmlIterator rotation = shape.Child("rotation");
    if (rotation.IsValid()) area->Rotate(FloatAttribute(rotation, "angle", 0));
    Zelk::XmlIterator scaling = shape.Child("scale");
    // Only x is read and it scales the whole shape; without the attribute the factor is 1 and the
    // size stays.
    if (scaling.IsValid()) area->Scale(FloatAttribute(scaling, "x", 1));
    return area;
}

void WorldFactory::Load(Vec2& size, WorldMap* world, const char* path)
{
    // Cleared first so that each early return below reports an empty world.
    size = Vec2(0, 0);
    if (!path || !IsSafeLevelPath(path)) return;
    Zelk::SmartPtr<Zelk::Xml> map(Zelk::Xml::LoadFile(path));
    Zelk::XmlIterator root = RootElement(map.Get());
    if (!root.IsValid()) return;

    // The records own the sectors and placed only points into them, so records must outlive the
    // loop. With duplicates allowed, one sector can appear in placed several times.
    SectorRecords records;
    std::vector<WorldMapSector*> placed;
    int columns = 0;
    GenerateSectors(root, records, placed, columns);
    if (placed.empty()) return;

    Vec2 origin(0, 0);
    int column = 0;
    float widest = 0, height = 0;
    for (WorldMapSector* sector : placed) {
        // A sector whose file is refused or missing still moves the origin by the size given in
        // the map file, so its neighbours keep their places.
        LoadSectorFile(world, origin, sector->GetPath());
        float w = static_cast<float>(sector->GetWidth()), h = static_cast<float>(sector->GetHeight());
        // With 2 columns and four sectors of 100 by 50, the origins are (0, 0), (100, 0), (0, 50)
        // and (100, 50), and the size is (200, 100). The last sector of a row sets the height of
        // that row.
        if (++column < columns) {
            origin.x += w;
        } else {
            widest = std::max(widest, origin.x + w);
            origin.y += h;
            height += h;
            origin.x = 0;
            column = 0;
        }
    }
    // Runs once, after the last sector, when the entities of all sectors have been read.
    EntityFactory::Instance()->FinishLoading(world);
    size = Vec2(widest, height);
}

void WorldFactory::LoadSectorFile(WorldMap* world, const Vec2& origin, const std::string& path)
{
    if (!IsSafeLevelPath(path)) return;
    Zelk::SmartPtr<Zelk::Xml> sector(Zelk::Xml::LoadFile(path.c_str()));
    Zelk::XmlIterator root = RootElement(sector.Get());
    if (root.IsValid()) ReadLayers(world, origin, root);
}

void WorldFactory::ReadLayers(WorldMap* world, const Vec2& origin, const Zelk::XmlIterator& root)
{
    // Declared outside the loop: a layer without an id keeps the number of the one before it, or 0
    // at the start of the file. Within a layer, objects are created before entities.
    int layer = 0;
    for (Zelk::XmlIterator it(root, "layer"); it.IsValid(); it.Next()) {
        Zelk::XmlIterator id = it.Child("id");
        if (id.IsValid()) id.ReadIntText(layer);
        Zelk::XmlIterator children = it.Child("children");
        if (!children.IsValid()) continue;
        for (Zelk::XmlIterator object(children, "object"); object.IsValid(); object.Next())
            ObjectFactory::Instance()->CreateFromXml(object, world, origin, layer);
        for (Zelk::XmlIterator entity(children, "entity"); entity.IsValid(); entity.Next())
            EntityFactory::Instance()->CreateFromXml(entity, world, origin, layer);
    }
}

} // namespace World
} // namespace Skirmer
