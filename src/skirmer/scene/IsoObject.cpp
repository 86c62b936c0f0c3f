/*
 * Draws tiles cut from a larger image and fixes the sorting depth of tiles and shadows when they
 * are built. Construction from a surface and from a name ends in the same helper, so both follow
 * one depth rule.
 */
#include "skirmer/scene/IsoObject.h"

#include "skirmer/scene/Renderer.h"
#include "zelk/graphics/surface/Surface.h"

namespace Skirmer {
namespace Scene {

IsoObject::IsoObject(const Zelk::SmartPtr<Zelk::Surface>& image, uint32_t batchKey, const Vec2& position,
                     const int tile[4], int baseOffset)
    : StaticObject(image, batchKey, position, LAYER, true)
{
    PlaceTile(position, tile, baseOffset);
}

IsoObject::IsoObject(const std::string& imageName, const Vec2& position, const int tile[4], int baseOffset)
    : StaticObject(imageName, position, LAYER, true)
{
    PlaceTile(position, tile, baseOffset);
}

// Tile {64, 32, 64, 48} at (100, 200) with base offset 10 gets depth 32 + 200 + 10 = 242 and a box
// from (164, 232) to (228, 280).
void IsoObject::PlaceTile(const Vec2& position, const int tile[4], int baseOffset)
{
    m_tile = Zelk::Rect{tile[0], tile[1], tile[2], tile[3]};
    m_depth = static_cast<float>(tile[1]) + position.y + static_cast<float>(baseOffset);
    m_box.m_min = position + Vec2(static_cast<float>(tile[0]), static_cast<float>(tile[1]));
    m_box.m_max = m_box.m_min + Vec2(static_cast<float>(tile[2]), static_cast<float>(tile[3]));
}

void IsoObject::Draw(Zelk::Surface& target)
{
    if (!m_image) return;
    // The tile's x and y serve twice, as source corner and as offset from the position, so tiles
    // sharing a position keep their arrangement from the image.
    Renderer::DrawImageRect(target, m_image.Get(), m_position.x + m_tile.x, m_position.y + m_tile.y, m_tile);
}

IsoShadow::IsoShadow(const Zelk::SmartPtr<Zelk::Surface>& image, uint32_t batchKey, const Vec2& position,
                     unsigned variant)
    : StaticObject(image, batchKey, position, IsoObject::LAYER, true)
{
    SetDepth(position, variant);
}

IsoShadow::IsoShadow(const std::string& imageName, const Vec2& position, unsigned variant)
    : StaticObject(imageName, position, IsoObject::LAYER, true)
{
    SetDepth(position, variant);
}

// Runs after the base constructor because it reads the image. An image 48 high at y 200 gives 248
// for variants 0 and 1; other variants, or no image, give 200.
void IsoShadow::SetDepth(const Vec2& position, unsigned variant)
{
    m_depth = position.y;
    if (variant <= 1 && m_image) m_depth = position.y + static_cast<float>(m_image->m_clipRect.height);
}

} // namespace Scene
} // namespace Skirmer
