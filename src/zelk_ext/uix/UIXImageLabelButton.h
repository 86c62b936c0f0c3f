#pragma once
// An image button with a one-line caption centred over its picture.
#include "zelk/base/NarrowString.h"
#include "zelk/graphics/Color.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/uix/UIXImageButton.h"

namespace ZelkExt {

class UIXImageLabelButton : public UIXImageButton {
public:
    // fontName as a label takes it; the caption starts empty.
    UIXImageLabelButton(const Zelk::NarrowString& fontName, int mode, Zelk::Color color);

    void Reserved() override {}

    // Measures the caption afresh and lays the button out (it only grows).
    void SetText(const Zelk::WideString& text);
    // Aligns the caption inside the button's present size, without a new
    // layout of the button.
    void SetTextAlignment(const UIAlignment& alignment, bool keepPosition);

    // Owned by the button as its second child.
    UILabel* GetCaption() const { return m_caption; }

private:
    UILabel* m_caption;
};

} // namespace ZelkExt
