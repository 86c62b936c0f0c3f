#pragma once
// The creators of a level's scenery: "Sprite" (ground sprites and decals,
// animated water and rivers), "LightObject" (skeletal light effects) and
// "IsoObject" (pictures cut into depth-sorted tiles by their .isoset file),
// and the glow lights that some pictures bring along.
#include <string>

#include "skirmer/world/factories/ObjectFactory.h"

namespace Skirmer {
namespace World {

typedef Pellux::Math::Vector2<float> Vec2;

// The glow animation of a picture ("game/effects/<key>_glow.anm" for the
// first key the name holds), or "" when it has none.
std::string GlowAnimationFor(const std::string& name);
// Adds the picture's glow light, if it has one, with AddAnimatedObject.
void AddGlowLight(const std::string& name, WorldMap* world, const Vec2& position, int layer, bool depthSorted);

class SpriteCreator : public ObjectFactory::Creator {
public:
    // The animated-image description of a water ground or river decal
    // picture (water_01.png -> grounds/anims/water_01.xml); "" for other
    // pictures and for names too short to rename.
    static std::string AnimatedPath(const std::string& path);

    Scene::RenderObject* Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform,
                                int layer) override;
};

class LightObjectCreator : public ObjectFactory::Creator {
public:
    Scene::RenderObject* Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform,
                                int layer) override;
};

class IsoObjectCreator : public ObjectFactory::Creator {
public:
    // Places the tiles and shadow of the picture's set; every tile but the
    // last goes to the world, the last is returned for the caller to add
    // (null for a set without tiles). Without a readable set the picture is
    // returned as one static object.
    static Scene::RenderObject* CreateObjects(const std::string& path, WorldMap* world, const Vec2& position,
                                              const Vec2& pivot, int layer);

    Scene::RenderObject* Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform,
                                int layer) override;
};

// Registers the three scenery creators with the object factory, and takes
// them out again.
void RegisterSceneCreators();
void UnregisterSceneCreators();

} // namespace World
} // namespace Skirmer
