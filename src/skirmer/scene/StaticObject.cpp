/*
 * Gives a render object built around one image its world box, its draw call and its sort depth.
 * The constructors all end in the one that takes an image and a batch key: an image name is first
 * resolved through AtlasImage, then passed on by the protected constructor. The subclasses only
 * fix the depth-sorted flag, and OrderedSprite also replaces the depth.
 */
#include "skirmer/scene/StaticObject.h"

#include "skirmer/scene/AtlasImage.h"
#include "skirmer/scene/Renderer.h"
#include "zelk/graphics/surface/Surface.h"

namespace Skirmer {
namespace Scene {

StaticObject::StaticObject(const Zelk::SmartPtr<Zelk::Surface>& image, uint32_t batchKey, const Vec2& position,
                           uint32_t layer, bool depthSorted)
    : RenderObject(position, layer, 0, depthSorted), m_image(image)
{
    if (!m_image) {
        m_box.SetPoint(position);
        return;
    }
    m_batchKey = batchKey;
    const Zelk::Rect& clip = m_image->m_clipRect;
    // The clip rectangle is relative to the image's corner: at position (100, 50) a clip at (4,
    // 6), 20 wide and 10 high, gives a box from (104, 56) to (124, 66).
    m_box.m_min = position + Vec2(static_cast<float>(clip.x), static_cast<float>(clip.y));
    m_box.m_max = position + Vec2(static_cast<float>(clip.x + clip.width), static_cast<float>(clip.y + clip.height));
}

StaticObject::StaticObject(const std::string& imageName, const Vec2& position, uint32_t layer, bool depthSorted)
    : StaticObject(AtlasImage(imageName), position, layer, depthSorted)
{
}

StaticObject::StaticObject(const AtlasImage& found, const Vec2& position, uint32_t layer, bool depthSorted)
    : StaticObject(found.image, found.batchKey, position, layer, depthSorted)
{
}

StaticObject::~StaticObject() = default;

void StaticObject::Draw(Zelk::Surface& target)
{
    if (m_image) Renderer::DrawImage(target, m_image.Get(), m_position.x, m_position.y);
}

float StaticObject::GetDepth()
{
    return m_position.y;
}

Sprite::Sprite(const Zelk::SmartPtr<Zelk::Surface>& image, uint32_t batchKey, const Vec2& position, uint32_t layer)
    : StaticObject(image, batchKey, position, layer, false)
{
}

Sprite::Sprite(const std::string& imageName, const Vec2& position, uint32_t layer)
    : StaticObject(imageName, position, layer, false)
{
}

// Only the drawing moves; m_position and m_box keep their values.
void Sprite::DrawAt(Zelk::Surface& target, const Vec2& offset)
{
    if (m_image) Renderer::DrawImage(target, m_image.Get(), m_position.x + offset.x, m_position.y + offset.y);
}

OrderedSprite::OrderedSprite(const Zelk::SmartPtr<Zelk::Surface>& image, uint32_t batchKey,
                             const Vec2& position, uint32_t layer)
    : StaticObject(image, batchKey, position, layer, true)
{
}

OrderedSprite::OrderedSprite(const std::string& imageName, const Vec2& position, uint32_t layer)
    : StaticObject(imageName, position, layer, true)
{
}

// With a position y of 50 and a clip y of 6 this gives 56, where StaticObject gives 50.
float OrderedSprite::GetDepth()
{
    return m_box.m_min.y;
}

} // namespace Scene
} // namespace Skirmer
