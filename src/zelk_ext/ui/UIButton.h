#pragma once
// The kit's plain text button: a panel showing a frame that fills it and a
// caption label centred on it. Touches reach it like any widget, through the
// event callbacks. A button never shrinks: a caption wider than the frame
// widens frame and button, a narrower one leaves them as they are.
#include "zelk/base/NarrowString.h"
#include "zelk/graphics/Color.h"
#include "zelk_ext/ui/UIFrame.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIPanel.h"

namespace ZelkExt {

class UIButton : public UIPanel {
public:
    // fontName as a label takes it; the caption is white, the frame filled
    // with frameColor.
    UIButton(const UIPoint& position, const UISize& size, const Zelk::NarrowString& fontName,
             Zelk::Color frameColor);

    void Reserved() override {}

    void SetText(const Zelk::WideString& text);

    // Passed on to the frame.
    void SetStyle(const UIFrame::Style& style) { m_frame->SetStyle(style); }
    void SetStyle(const UIFrame::StyleDesc* desc) { m_frame->SetStyle(desc); }
    void SetColor(const Zelk::Color& color) { m_frame->SetColor(color); }
    // Passed on to the caption.
    void SetTextColor(const Zelk::Color& color) { m_caption->SetColor(color); }

    // Owned by the button as its children.
    UILabel* GetCaption() const { return m_caption; }
    UIFrame* GetFrame() const { return m_frame; }

private:
    UILabel* m_caption;
    UIFrame* m_frame;
};

} // namespace ZelkExt
