#pragma once
// A list of image buttons of which at most one is selected: selecting one
// deselects the one selected before. The group owns its buttons as
// children; buttons report clicks through their own callbacks.
#include <cstdint>

#include "zelk_ext/ui/UIList.h"

namespace ZelkExt {

class UIXImageButton;

class UIXRadioGroup : public UIList {
public:
    // initialSelection: the index, in adding order, of the button that
    // starts selected; -1 for none.
    UIXRadioGroup();
    explicit UIXRadioGroup(int32_t initialSelection);
    ~UIXRadioGroup() override;

    void Reserved() override {}
    // A child added this way takes no part in the selection.
    void AddChild(UIComponent* child) override;
    // The group forgets its selection, and buttons handed back no longer
    // report to it.
    void RemoveAllChildren(bool destroy) override;

    // Adds button (null: nothing) as a radio member after the others.
    virtual void AddButton(UIXImageButton* button);
    // Called by a member whose selection changed: a newly selected member
    // deselects the previous one.
    void OnButtonSelected(UIXImageButton* button);

    UIXImageButton* GetSelected() const { return m_selected; }

private:
    int32_t m_initialCountdown;
    UIXImageButton* m_selected;
};

} // namespace ZelkExt
