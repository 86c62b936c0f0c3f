#pragma once
// A fraction shown as a bar: a background over the whole widget and, over
// it, a bar covering the fraction of the widget's length from its left (or
// top) edge. Background and bar are each a solid colour, an image repeated
// along the length, or the colour with the image over it. Repeated images
// are never stretched: the end of the length cuts the last copy. The bar
// ignores its alpha.
#include "zelk/base/RefCounter.h"
#include "zelk/graphics/Color.h"
#include "zelk_ext/ui/UIComponent.h"

namespace ZelkExt {

class UIProgressBar : public UIComponent {
public:
    enum Direction { HORIZONTAL = 0, VERTICAL = 1 };

    // Horizontal, progress 0, an opaque black visible background, no images;
    // color is the bar's.
    UIProgressBar(const UIPoint& position, const UISize& size, Zelk::Color color);
    UIProgressBar(const UIPoint& position, Zelk::Color color);
    ~UIProgressBar() override;

    void Reserved() override {}
    void Render(Zelk::Surface* target) override;

    void SetColor(const Zelk::Color& color) { m_barColor = color; }
    const Zelk::Color& GetColor() const { return m_barColor; }
    void SetBackgroundColor(const Zelk::Color& color) { m_backgroundColor = color; }
    void SetBackgroundVisible(bool visible) { m_backgroundVisible = visible ? 1 : 0; }
    // Stored as given; drawing covers at most the whole length and nothing
    // below 0.
    void SetProgress(float progress) { m_progress = progress; }
    // HORIZONTAL grows rightwards, anything else downwards; the size stays.
    void SetDirection(int direction) { m_direction = direction; }

    // withColor also fills the colour under the image. A new image makes the
    // bar as thick as the thicker of its two images; null keeps the size.
    void SetBarImage(const Zelk::SmartPtr<Zelk::Surface>& image, bool withColor);
    // Looked up in the asset dictionary under exactly name; a null name
    // clears the image, and one that cannot be loaded leaves none.
    void SetBarImage(const char* name, bool withColor);
    void SetBackgroundImage(const Zelk::SmartPtr<Zelk::Surface>& image, bool withColor);
    void SetBackgroundImage(const char* name, bool withColor);

    void RenderBackground(Zelk::Surface* target);
    void RenderBar(Zelk::Surface* target);
    // Repeat image from (x, y) rightwards (downwards) over length, whole
    // copies while more than one fits and the first part of the image last;
    // mirror flips every piece top to bottom (left to right). An image
    // without extent, or a length that is not finite, draws nothing.
    void DrawHorizontal(Zelk::Surface* target, Zelk::Surface* image, float x, float y, float length, bool mirror);
    void DrawVertical(Zelk::Surface* target, Zelk::Surface* image, float x, float y, float length, bool mirror);

    float GetProgress() const { return m_progress; }
    int32_t GetDirection() const { return m_direction; }
    const Zelk::SmartPtr<Zelk::Surface>& GetBarImage() const { return m_barImage; }
    const Zelk::SmartPtr<Zelk::Surface>& GetBackgroundImage() const { return m_backgroundImage; }

private:
    void DrawTiled(Zelk::Surface* target, Zelk::Surface* image, float x, float y, float length, bool mirror,
                   bool horizontal);
    bool IsHorizontal() const { return m_direction == HORIZONTAL; }
    // Makes the bar as thick as its thicker image across its direction.
    void FitImages();
    // The image repeated along the bar's direction over length.
    void DrawAlong(Zelk::Surface* target, Zelk::Surface* image, float left, float top, float length);
    // The progress limited to 0 .. 1 for drawing.
    float DrawnProgress() const;

    int32_t m_direction;
    uint8_t m_backgroundVisible;
    float m_progress;
    Zelk::Color m_barColor;
    Zelk::SmartPtr<Zelk::Surface> m_barImage;
    uint8_t m_barWithColor;
    Zelk::Color m_backgroundColor;
    Zelk::SmartPtr<Zelk::Surface> m_backgroundImage;
    uint8_t m_backgroundWithColor;
};

} // namespace ZelkExt
