#pragma once
// The tiles of isometric sets (buildings, rocks, trees) and their shadows.
// Both live on layer 4 with the characters and are ordered by a depth fixed
// at construction, so a character lower on the screen covers a tile behind
// it.
#include "skirmer/scene/StaticObject.h"
#include "zelk/graphics/Rect.h"

namespace Skirmer {
namespace Scene {

class IsoObject : public StaticObject {
public:
    static const uint32_t LAYER = 4;

    // tile: x, y, width, height of the tile inside the image. Depth = tile y
    // + position y + base offset; the box is the tile's place in the world.
    IsoObject(const Zelk::SmartPtr<Zelk::Surface>& image, uint32_t batchKey, const Vec2& position,
              const int tile[4], int baseOffset);
    IsoObject(const std::string& imageName, const Vec2& position, const int tile[4], int baseOffset);

    // The tile's pixels at position + (tile x, tile y).
    void Draw(Zelk::Surface& target) override;
    float GetDepth() override { return m_depth; }

    Zelk::Rect m_tile;
    float m_depth;

private:
    void PlaceTile(const Vec2& position, const int tile[4], int baseOffset);
};

class IsoShadow : public StaticObject {
public:
    // Depth = position y, plus the image height for variants 0 and 1.
    IsoShadow(const Zelk::SmartPtr<Zelk::Surface>& image, uint32_t batchKey, const Vec2& position,
              unsigned variant);
    IsoShadow(const std::string& imageName, const Vec2& position, unsigned variant);

    float GetDepth() override { return m_depth; }

    float m_depth;

private:
    void SetDepth(const Vec2& position, unsigned variant);
};

} // namespace Scene
} // namespace Skirmer
