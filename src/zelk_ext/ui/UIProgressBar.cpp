/*
 * Draws a background over the whole widget and then a bar over the part given by the progress.
 * Each layer fills its colour when it has no image or was asked for both, then repeats its image
 * on top. Both layers go through DrawAlong, which picks the axis, and end in DrawTiled, where the
 * copies are laid and the last one is cut. Setting an image also refits the widget's thickness,
 * while its length stays under the caller's control.
 */
#include "zelk_ext/ui/UIProgressBar.h"

#include <algorithm>
#include <cmath>

#include "zelk/base/AssetDict.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/triangle/TriangleEngine.h"

namespace ZelkExt {

namespace {

// Mirrored pieces turn about their own top-left corner.
const float PIVOT_X = 0.0f;
const float PIVOT_Y = 0.0f;

Zelk::SmartPtr<Zelk::Surface> LoadImage(const char* name)
{
    return Zelk::AssetDict::Get<Zelk::Surface>(Zelk::NarrowString(name));
}

// The last piece's length in whole pixels, between 0 and the image's size.
int32_t PieceLength(float remaining, float size)
{
    // Written as a negated test so that NaN gives 0 as well as zero and negative lengths.
    if (!(remaining > 0.0f)) return 0;
    // The fraction is cut off, not rounded: 10.7 pixels left of a 16 pixel image give 10.
    return static_cast<int32_t>(std::min(remaining, size));
}

} // namespace

UIProgressBar::UIProgressBar(const UIPoint& position, const UISize& size, Zelk::Color color)
    : UIComponent(position, size), m_direction(HORIZONTAL), m_backgroundVisible(1), m_progress(0.0f),
      m_barColor(color), m_barWithColor(0), m_backgroundColor(0, 0, 0, 255), m_backgroundWithColor(0)
{
}

// Starts with an empty size. Images supply only the thickness, so the length has to be set
// separately before anything shows.
UIProgressBar::UIProgressBar(const UIPoint& position, Zelk::Color color)
    : UIProgressBar(position, UISize(), color)
{
}

UIProgressBar::~UIProgressBar()
{
    m_backgroundImage = nullptr;
    m_barImage = nullptr;
}

void UIProgressBar::SetBarImage(const Zelk::SmartPtr<Zelk::Surface>& image, bool withColor)
{
    m_barImage = image;
    m_barWithColor = withColor ? 1 : 0;
    // The image is stored before fitting because FitImages reads both image members. Clearing an
    // image skips the fit, so the widget keeps the thickness it had.
    if (image) FitImages();
}

// A null name clears the image.
void UIProgressBar::SetBarImage(const char* name, bool withColor)
{
    SetBarImage(name ? LoadImage(name) : Zelk::SmartPtr<Zelk::Surface>(), withColor);
}

void UIProgressBar::SetBackgroundImage(const Zelk::SmartPtr<Zelk::Surface>& image, bool withColor)
{
    m_backgroundImage = image;
    m_backgroundWithColor = withColor ? 1 : 0;
    if (image) FitImages();
}

// A null name clears the image.
void UIProgressBar::SetBackgroundImage(const char* name, bool withColor)
{
    SetBackgroundImage(name ? LoadImage(name) : Zelk::SmartPtr<Zelk::Surface>(), withColor);
}

// The thickness is taken from the images alone, so it can shrink as well as grow: a horizontal bar
// 40 high with images 12 and 16 high becomes 16 high.
void UIProgressBar::FitImages()
{
    int32_t thickness = 0;
    for (Zelk::Surface* image : {m_barImage.Get(), m_backgroundImage.Get()})
        if (image) thickness = std::max(thickness, IsHorizontal() ? image->GetHeight() : image->GetWidth());
    SetSize(IsHorizontal() ? UISize(m_width, thickness) : UISize(thickness, m_height));
}

// The limit applies to drawing only and m_progress stays as stored. A progress of 1.5 draws as 1,
// and NaN fails the comparison and draws as 0.
float UIProgressBar::DrawnProgress() const
{
    // Callers pass 0 to 1; anything else must neither draw outside the
    // widget nor repeat an image without end.
    if (!(m_progress > 0.0f)) return 0.0f;
    return std::min(m_progress, 1.0f);
}

void UIProgressBar::Render(Zelk::Surface* target)
{
    if (!target) return;
    // The background goes first, since the bar is drawn over the same area.
    if (m_backgroundVisible) RenderBackground(target);
    RenderBar(target);
}

void UIProgressBar::DrawAlong(Zelk::Surface* target, Zelk::Surface* image, float left, float top, float length)
{
    if (IsHorizontal()) DrawHorizontal(target, image, left, top, length, false);
    else DrawVertical(target, image, left, top, length, false);
}

void UIProgressBar::RenderBackground(Zelk::Surface* target)
{
    UIPoint at = GetScreenOrigin();
    float left = static_cast<float>(at.x), top = static_cast<float>(at.y);
    float length = static_cast<float>(IsHorizontal() ? m_width : m_height);
    if (!m_backgroundImage || m_backgroundWithColor)
        target->FillRect(left, top, left + static_cast<float>(m_width), top + static_cast<float>(m_height),
                         m_backgroundColor);
    if (m_backgroundImage) DrawAlong(target, m_backgroundImage.Get(), left, top, length);
}

void UIProgressBar::RenderBar(Zelk::Surface* target)
{
    UIPoint at = GetScreenOrigin();
    float left = static_cast<float>(at.x), top = static_cast<float>(at.y);
    float width = static_cast<float>(m_width), height = static_cast<float>(m_height);
    float progress = DrawnProgress();
    // A horizontal bar 200 wide at progress 0.25 covers 50 pixels. An image is cut at that length,
    // not squeezed into it.
    float length = (IsHorizontal() ? width : height) * progress;
    if (!m_barImage || m_barWithColor) {
        if (IsHorizontal()) target->FillRect(left, top, left + width * progress, top + height, m_barColor);
        else target->FillRect(left, top, left + width, top + height * progress, m_barColor);
    }
    if (m_barImage) DrawAlong(target, m_barImage.Get(), left, top, length);
}

void UIProgressBar::DrawHorizontal(Zelk::Surface* target, Zelk::Surface* image, float x, float y, float length,
                                   bool mirror)
{
    DrawTiled(target, image, x, y, length, mirror, true);
}

void UIProgressBar::DrawVertical(Zelk::Surface* target, Zelk::Surface* image, float x, float y, float length,
                                 bool mirror)
{
    DrawTiled(target, image, x, y, length, mirror, false);
}

// Whole copies of the image along the length, then its leading part for
// what remains; mirrored across the bar's direction when asked.
void UIProgressBar::DrawTiled(Zelk::Surface* target, Zelk::Surface* image, float x, float y, float length,
                              bool mirror, bool horizontal)
{
    // An infinite length would never be used up by the loop below.
    if (!target || !image || !std::isfinite(length)) return;
    const int32_t size = horizontal ? image->GetWidth() : image->GetHeight();
    // A step of 0 would leave the remaining length unchanged on each turn, and a negative one
    // would make it grow.
    if (size <= 0) return;
    // The flip is across the direction of repetition, so the copies keep their order and the cut
    // end stays at the end of the length.
    const uint8_t flip = horizontal ? Zelk::TriangleEngine::FLIP_VERTICAL : Zelk::TriangleEngine::FLIP_HORIZONTAL;
    // Captures x and y by reference, so each call draws at the position the loop has advanced to.
    auto draw = [&](const Zelk::Rect& source) {
        if (mirror)
            Zelk::TriangleEngine::Blit(target, image, x, y, 0.0f, 1.0f, 1.0f, PIVOT_X, PIVOT_Y, flip, source);
        else target->Blit(x, y, image, &source);
    };
    const float step = static_cast<float>(size);
    float remaining = length;
    // The strict comparison leaves an exact last copy to the final piece: length 32 with a 16
    // pixel image draws one copy here and a full 16 pixels below. Length 50 draws three copies
    // here and a piece of 2.
    while (remaining > step) {
        draw(image->m_clipRect);
        (horizontal ? x : y) += step;
        // At around 1e9 neighbouring floats are 64 apart, so subtracting 16 gives the same value
        // back and the loop would not finish.
        if (remaining - step == remaining) break;  // beyond float precision: no end
        remaining -= step;
    }
    // The last piece, empty when less than a pixel remains.
    const int32_t piece = PieceLength(remaining, step);
    draw(horizontal ? Zelk::Rect{0, 0, piece, image->GetHeight()} : Zelk::Rect{0, 0, image->GetWidth(), piece});
}

} // namespace ZelkExt
