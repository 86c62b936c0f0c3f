/*
 * Plays an animated surface inside the plain image widget. Playback lives in the surface: Update
 * moves it on, while the frame index kept here records the last SetFrame and serves Render as the
 * reference for placing whatever frame is current.
 */
#include "zelk_ext/ui/UIAnimatedImage.h"

#include "zelk/graphics/animated/AnimatedSurface.h"
#include "zelk/graphics/triangle/TriangleEngine.h"

namespace ZelkExt {

UIAnimatedImage::UIAnimatedImage() : UIImage(UIPoint(0, 0)), m_frameIndex(0), m_playing(1) {}

Zelk::AnimatedSurface* UIAnimatedImage::GetAnimatedSurface() const
{
    return dynamic_cast<Zelk::AnimatedSurface*>(m_image.Get());
}

void UIAnimatedImage::SetFrame(int index)
{
    Zelk::AnimatedSurface* surface = GetAnimatedSurface();
    if (!surface || index < 0 || static_cast<uint32_t>(index) >= surface->GetFrameCount()) return;
    m_frameIndex = index;
    surface->SetFrame(static_cast<uint32_t>(index));
    // Read after the surface has switched, so these are the new frame's sizes. Source and widget
    // size then match, which makes Render's scale 1 until the widget is resized.
    m_sourceWidth = surface->GetWidth();
    m_sourceHeight = surface->GetHeight();
    SetSize(UISize(m_sourceWidth, m_sourceHeight));
}

void UIAnimatedImage::SetLooping(bool loop)
{
    if (Zelk::AnimatedSurface* surface = GetAnimatedSurface()) surface->m_loop = loop;
}

void UIAnimatedImage::Update(float dt)
{
    // The widget's frame index stays where SetFrame put it: the surface
    // advances on its own.
    if (m_playing && m_image) m_image->Update(dt);
}

void UIAnimatedImage::Render(Zelk::Surface* target)
{
    Zelk::AnimatedSurface* surface = GetAnimatedSurface();
    if (!surface) {
        UIImage::Render(target);
        return;
    }
    if (!target || !HasDrawableSource()) return;
    // The offset stays 0 when the surface has no frame at the stored index.
    int32_t dx = 0, dy = 0;
    if (static_cast<uint32_t>(m_frameIndex) < surface->GetFrameCount()) {
        dx = surface->GetFrame(static_cast<uint32_t>(m_frameIndex)).x;
        dy = surface->GetFrame(static_cast<uint32_t>(m_frameIndex)).y;
    }
    // A widget 200 wide over a stored source width of 100 draws at scale 2.
    const float scaleX = static_cast<float>(m_width) / static_cast<float>(m_sourceWidth);
    const float scaleY = static_cast<float>(m_height) / static_cast<float>(m_sourceHeight);
    const Zelk::Rect source = { 0, 0, surface->GetWidth(), surface->GetHeight() };
    // The blit adds the current frame's draw offset; taking the chosen
    // frame's offset away puts that frame exactly at the top-left.
    const UIPoint at = GetScreenOrigin();
    // At scale 1, with the widget at x 50, a chosen frame offset of 8 and a current one of 12, the
    // blit gets 42 and the frame lands at 54: the frames keep their movement relative to each
    // other.
    Zelk::TriangleEngine::Blit(target, surface, static_cast<float>(at.x - dx), static_cast<float>(at.y - dy), 0.0f,
                               scaleX, scaleY, 0.0f, 0.0f, static_cast<uint8_t>(m_flip & 3), source);
}

} // namespace ZelkExt
