#pragma once
// A widget that shows one surface (an image file, an atlas cell or any other
// surface) stretched to its rectangle, optionally mirrored, multiplied by a
// tint and faded by the widget's absolute alpha. Built with the position
// constructor it is unsized until the first image arrives and takes that
// image's size; from then on every image is stretched to the widget's size.
#include <cstdint>

#include "zelk/base/NarrowString.h"
#include "zelk/graphics/Color.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk_ext/ui/UIComponent.h"

namespace ZelkExt {

class UIImage : public UIComponent {
public:
    // Bits of m_flip.
    enum FlipBits : uint16_t {
        FLIP_VERTICAL = 1,   // top to bottom
        FLIP_HORIZONTAL = 2, // left to right
    };

    // Size (-1, -1): the first image sets the size.
    explicit UIImage(const UIPoint& position);
    ~UIImage() override;

    void Reserved() override {}
    void Render(Zelk::Surface* target) override;

    // Holds the surface and records its size as the source size; an unsized
    // widget takes that size. Null clears the image and keeps the size.
    virtual void SetImage(const Zelk::SmartPtr<Zelk::Surface>& image);
    // The asset dictionary's surface for the name (load flags allowed); a
    // null name or a name that does not load clears the image.
    virtual void SetImage(const char* name);

    Zelk::SmartPtr<Zelk::Surface> GetImage() const { return m_image; }
    int32_t GetSourceWidth() const { return m_sourceWidth; }
    int32_t GetSourceHeight() const { return m_sourceHeight; }

    // A widget size of exactly (-1, -1) means "take the first image's size".
    static UISize Unsized() { return UISize(-1, -1); }

protected:
    // Both source sides above 0, so a scale can be computed.
    bool HasDrawableSource() const { return m_image && m_sourceWidth > 0 && m_sourceHeight > 0; }

    Zelk::SmartPtr<Zelk::Surface> m_image;
    int32_t m_sourceWidth;
    int32_t m_sourceHeight;

public:
    // Owners write these directly: FlipBits, and the colour the image is
    // multiplied with (its alpha is not used; the widget's alpha is).
    uint16_t m_flip;
    Zelk::Color m_tint;
};

} // namespace ZelkExt
