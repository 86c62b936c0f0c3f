/*
 * Draws a bar stretched to a value and then its frame on top. The constructor looks both images up
 * through AtlasImage and takes the local box from the frame's clip rectangle. Draw works
 * everything out again from the public fields, so a changed value or position shows at the next
 * call.
 */
#include "skirmer/scene/ProgressBar.h"

#include "skirmer/scene/AtlasImage.h"
#include "skirmer/scene/Renderer.h"
#include "zelk/graphics/surface/Surface.h"

namespace Skirmer {
namespace Scene {

namespace {

const uint8_t BAR_ALPHA = 191;

} // namespace

ProgressBar::ProgressBar(const std::string& frameImage, const std::string& barImage, const Vec2& barScale,
                         const Vec2& position, uint32_t layer, bool depthSorted)
    : AnimObject(position, layer, depthSorted), m_barScale(barScale)
{
    if (!frameImage.empty()) {
        m_frameImage = AtlasImage(frameImage).image;
        if (m_frameImage) {
            m_frameImage->m_alpha = BAR_ALPHA;
            const Zelk::Rect& clip = m_frameImage->m_clipRect;
            m_localBox.m_min = Vec2(static_cast<float>(clip.x), static_cast<float>(clip.y));
            m_localBox.m_max = Vec2(static_cast<float>(clip.x + clip.width), static_cast<float>(clip.y + clip.height));
        }
    }
    if (!barImage.empty()) {
        m_barImage = AtlasImage(barImage).image;
        if (m_barImage) m_barImage->m_alpha = BAR_ALPHA;
    }
    UpdateBounds();
}

ProgressBar::~ProgressBar() = default;

void ProgressBar::Draw(Zelk::Surface& target)
{
    if (!m_frameImage) return;
    // The width check protects the division by bw below.
    if (m_barImage && m_barImage->GetWidth() > 0) {
        const float fw = static_cast<float>(m_frameImage->GetWidth());
        const float fh = static_cast<float>(m_frameImage->GetHeight());
        const float bw = static_cast<float>(m_barImage->GetWidth());
        const float bh = static_cast<float>(m_barImage->GetHeight());
        const float r = fw / bw;
        // The value is left out of the offset, so the left edge stays put as the bar shrinks. With
        // a frame 100 wide, a bar 50 wide and barScale.x 0.9, r is 2 and the bar starts 5 in; it
        // is 90 wide at value 1 and 45 at 0.5.
        const Vec2 at(m_position.x + (fw - r * m_barScale.x * bw) / 2.0f,
                      m_position.y + (fh - bh * m_barScale.y) / 2.0f);
        Renderer::DrawImageRotated(target, m_barImage.Get(), at, 0.0f, Vec2(r * m_barScale.x * m_value, m_barScale.y),
                                   Vec2(0, 0));
    }
    Renderer::DrawImage(target, m_frameImage.Get(), m_position.x, m_position.y);
}

} // namespace Scene
} // namespace Skirmer
