#pragma once
// The functor an image button keeps per state: when called it shows its
// picture on the button that fired, whatever the event.
#include "zelk/graphics/surface/Surface.h"
#include "zelk_ext/uix/UIFunctor.h"

namespace ZelkExt {

class ImageChangeFunctor : public UIFunctor {
public:
    // image may be null: calling then clears the button's picture.
    explicit ImageChangeFunctor(const Zelk::SmartPtr<Zelk::Surface>& image) : m_image(image) {}
    ~ImageChangeFunctor() override { m_image = nullptr; }

    // Shows the image on sender; a sender that is not an image button is
    // left alone.
    void operator()(UIComponent* sender, int event, int touchId, const UIPoint* position) override;

    const Zelk::SmartPtr<Zelk::Surface>& GetImage() const { return m_image; }

private:
    Zelk::SmartPtr<Zelk::Surface> m_image;
};

} // namespace ZelkExt
