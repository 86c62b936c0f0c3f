#pragma once
// An image button with a second picture, its icon, centred over the first.
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/uix/UIXImageButton.h"

namespace ZelkExt {

class UIXImageIconButton : public UIXImageButton {
public:
    explicit UIXImageIconButton(int mode);

    void Reserved() override {}

    // Gives the icon its picture (null or unloadable: none) and lays the
    // button out.
    void SetIcon(const Zelk::SmartPtr<Zelk::Surface>& icon);
    void SetIcon(const char* name);
    void SetIconAlignment(const UIAlignment& alignment, bool keepPosition);

    // Owned by the button as its second child.
    UIImage* GetIcon() const { return m_icon; }

private:
    UIImage* m_icon;
};

} // namespace ZelkExt
