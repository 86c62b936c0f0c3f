#pragma once
// Render objects that show one atlas image at a fixed place: level sprites
// and decals, and the clouds effect's sprites. They are built from an image
// and the batch key of its texture (the identity of the atlas pixel data,
// which the atlas manager hands out with the image); a null image makes an
// object that draws nothing, with batch key 0 and a single-point box at its
// position.
#include <string>

#include "zelk/base/RefCounter.h"
#include "skirmer/scene/RenderObject.h"

namespace Skirmer {
namespace Scene {

struct AtlasImage;

class StaticObject : public RenderObject {
public:
    // The box covers the image's clip rectangle placed at the position.
    StaticObject(const Zelk::SmartPtr<Zelk::Surface>& image, uint32_t batchKey, const Vec2& position,
                 uint32_t layer, bool depthSorted);
    // The image of that asset name from the atlas manager, with its texture's
    // batch key.
    StaticObject(const std::string& imageName, const Vec2& position, uint32_t layer, bool depthSorted);
    ~StaticObject() override;

    Pellux::Scene::AABB2* GetBoundingArea() override { return &m_box; }
    // The image's top-left corner at the position.
    void Draw(Zelk::Surface& target) override;
    // The position's y.
    float GetDepth() override;

    Zelk::SmartPtr<Zelk::Surface> m_image;
    Pellux::Scene::AABB2 m_box; // world-space box of the drawn image

protected:
    StaticObject(const AtlasImage& found, const Vec2& position, uint32_t layer, bool depthSorted);
};

// Never depth-sorted; layer 3 unless given.
class Sprite : public StaticObject {
public:
    Sprite(const Zelk::SmartPtr<Zelk::Surface>& image, uint32_t batchKey, const Vec2& position, uint32_t layer = 3);
    Sprite(const std::string& imageName, const Vec2& position, uint32_t layer = 3);

    // Drawn at the position moved by offset.
    void DrawAt(Zelk::Surface& target, const Vec2& offset);
};

// Depth-sorted by the top edge of its image.
class OrderedSprite : public StaticObject {
public:
    OrderedSprite(const Zelk::SmartPtr<Zelk::Surface>& image, uint32_t batchKey, const Vec2& position,
                  uint32_t layer);
    OrderedSprite(const std::string& imageName, const Vec2& position, uint32_t layer);

    float GetDepth() override;
};

} // namespace Scene
} // namespace Skirmer
