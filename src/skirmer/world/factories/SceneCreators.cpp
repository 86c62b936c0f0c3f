/*
 * Turns scenery elements into render objects and adds them to the world. Each Create reads a path
 * or name from the element and returns null, adding nothing, when there is no world or the path
 * check refuses it. Sprites try the animated form first and otherwise become still pictures; still
 * sprites and iso objects may also bring a glow light, chosen by looking for a key in the
 * picture's path. The returned object has already been given to the world, so callers get it for
 * reference and must not add it again.
 */
#include "skirmer/world/factories/SceneCreators.h"

#include "skirmer/scene/AnimSprite.h"
#include "skirmer/scene/LightObject.h"
#include "skirmer/scene/StaticObject.h"
#include "skirmer/world/WorldFactory.h"
#include "skirmer/world/WorldMap.h"

namespace Skirmer {
namespace World {

namespace {

// The order decides when a name holds several keys, because the search stops at the first match: a
// name with both "ring" and "tent" gets the ring glow.
const char* const GLOW_KEYS[] = {"blacksmith", "bush_02", "fireplace_01", "fireplace_02", "ring",
                                 "shop",       "tent",    "tower",        "tree_03"};

// The text of element/child/grandchild, "" when any is missing.
std::string ChildText(const Zelk::XmlIterator& element, const char* child, const char* grandchild)
{
    // GetText can give null, and a std::string must not be built from null, hence the test before
    // returning.
    Zelk::XmlIterator node = element.Child(child).Child(grandchild);
    const char* text = node.GetText();
    return text ? text : "";
}

// Replaces the last `from` by `to`, then from the last `stem` plus 8
// characters up to 10 characters by ".xml"; "" when there is no room.
std::string Rename(std::string path, const char* from, const char* to, const char* stem)
{
    // With "grounds/water_01.png", the first step gives "grounds/anims/water_01.png". The stem
    // "water" plus 8 characters ends after "water_01", and the rest becomes ".xml".
    size_t at = path.rfind(from);
    if (at == std::string::npos) return "";
    path.replace(at, std::char_traits<char>::length(from), to);
    size_t stemAt = path.rfind(stem);
    // replace throws when its start lies past the end, so shorter names are turned away here. A
    // start exactly at the end is allowed and just appends ".xml"; fewer than 10 remaining
    // characters are also fine.
    if (stemAt == std::string::npos || stemAt + 8 > path.size()) return "";
    path.replace(stemAt + 8, 10, ".xml");
    return path;
}

} // namespace

std::string GlowAnimationFor(const std::string& name)
{
    // The key may stand anywhere in the path, folders included: "props/tent_02.png" gives
    // "game/effects/tent_glow.anm".
    for (const char* key : GLOW_KEYS)
        if (name.find(key) != std::string::npos) return std::string("game/effects/") + key + "_glow.anm";
    return "";
}

void AddGlowLight(const std::string& name, WorldMap* world, const Vec2& position, int layer, bool depthSorted)
{
    std::string glow = GlowAnimationFor(name);
    if (glow.empty() || !world) return;
    world->AddAnimatedObject(new Scene::LightObject(glow.c_str(), nullptr, position, layer, depthSorted));
}

std::string SpriteCreator::AnimatedPath(const std::string& path)
{
    if (path.find("grounds/water") != std::string::npos) return Rename(path, "grounds", "grounds/anims", "water");
    if (path.find("decals/river") != std::string::npos) return Rename(path, "decals", "grounds/anims", "river");
    return "";
}

Scene::RenderObject* SpriteCreator::Create(const Zelk::XmlIterator& element, WorldMap* world,
                                           const Transform& transform, int layer)
{
    std::string path = ChildText(element, "gfx", "path");
    if (!world || !WorldFactory::IsSafeLevelPath(path)) return nullptr;
    // The picture is shifted by its pivot, while the glow below uses the unshifted position.
    // Position (100, 50) with pivot (30, 40) puts the picture at (70, 10).
    Vec2 at = transform.m_position - transform.m_pivot;
    std::string animated = AnimatedPath(path);
    // An animated picture replaces the still one and returns before the glow step, so water and
    // rivers get no glow light.
    if (!animated.empty()) {
        Scene::AnimSprite* sprite = new Scene::AnimSprite(animated, at, layer, false);
        world->AddAnimatedObject(sprite);
        return sprite;
    }
    AddGlowLight(path, world, transform.m_position, layer + 1, true);
    std::string name = path + "@linear";
    // Layer 2 takes the OrderedSprite class, other layers the plain Sprite. The cast gives both
    // branches one pointer type, which the conditional needs.
    Scene::StaticObject* sprite = layer == 2 ? static_cast<Scene::StaticObject*>(new Scene::OrderedSprite(name, at, 2))
                                             : new Scene::Sprite(name, at, layer);
    world->AddSceneObject(sprite);
    return sprite;
}

Scene::RenderObject* LightObjectCreator::Create(const Zelk::XmlIterator& element, WorldMap* world,
                                                const Transform& transform, int layer)
{
    std::string name = ChildText(element, "data", "animation");
    // The name is tested before the folder is put in front, because afterwards even an empty name
    // would look like a path.
    if (name.empty() || !world || !WorldFactory::IsSafeLevelPath(name)) return nullptr;
    std::string path = "game/effects/" + name;
    Scene::LightObject* light = new Scene::LightObject(path.c_str(), nullptr, transform.m_position, layer, layer == 4);
    world->AddAnimatedObject(light);
    return light;
}

Scene::RenderObject* IsoObjectCreator::Create(const Zelk::XmlIterator& element, WorldMap* world,
                                              const Transform& transform, int layer)
{
    std::string path = ChildText(element, "gfx", "path");
    if (!world || !WorldFactory::IsSafeLevelPath(path)) return nullptr;
    // The glow always goes on layer 7 without depth sorting, whatever the layer of the object,
    // whereas a sprite's glow follows its layer.
    AddGlowLight(path, world, transform.m_position, 7, false);
    Scene::RenderObject* last = CreateObjects(path, world, transform.m_position, transform.m_pivot, layer);
    world->AddSceneObject(last);
    return last;
}

void RegisterSceneCreators()
{
    ObjectFactory* factory = ObjectFactory::Instance();
    factory->RegisterCreator("IsoObject", new IsoObjectCreator());
    factory->RegisterCreator("Sprite", new SpriteCreator());
    factory->RegisterCreator("LightObject", new LightObjectCreator());
}

void UnregisterSceneCreators()
{
    // These keys must stay the same as those in RegisterSceneCreators, or a creator would remain
    // registered.
    ObjectFactory* factory = ObjectFactory::Instance();
    factory->UnregisterCreator("IsoObject");
    factory->UnregisterCreator("Sprite");
    factory->UnregisterCreator("LightObject");
}

} // namespace World
} // namespace Skirmer
