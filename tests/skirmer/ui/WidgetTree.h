#pragma once
// Finding a screen's widgets as a player sees them: by kind, by the text
// they show and by what they hold, searching down from a root through its
// children.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zelk/base/NarrowString.h"
#include "zelk_ext/ui/UIComponent.h"
#include "zelk_ext/ui/UIContainer.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace UiTest {

// Every widget of kind T under root, root included: parents before their
// children, children in the order drawn.
template <class T>
void CollectAll(ZelkExt::UIComponent* widget, std::vector<T*>& out)
{
    if (!widget) return;
    if (T* found = dynamic_cast<T*>(widget)) out.push_back(found);
    if (ZelkExt::UIContainer* box = dynamic_cast<ZelkExt::UIContainer*>(widget))
        for (ZelkExt::UIComponent* child : box->GetChildren()) CollectAll(child, out);
}

template <class T>
std::vector<T*> FindAll(ZelkExt::UIComponent* root)
{
    std::vector<T*> found;
    CollectAll(root, found);
    return found;
}

// The one widget of kind T under root that match accepts; null, failing
// the test, when none or several do.
template <class T, class Match>
T* FindOnly(ZelkExt::UIComponent* root, Match match)
{
    T* only = nullptr;
    int count = 0;
    for (T* widget : FindAll<T>(root)) {
        if (!match(widget)) continue;
        only = widget;
        ++count;
    }
    EXPECT_EQ(count, 1) << "widgets found";
    return count == 1 ? only : nullptr;
}

template <class T>
T* FindOnly(ZelkExt::UIComponent* root)
{
    return FindOnly<T>(root, [](const T*) { return true; });
}

inline std::string TextOf(const ZelkExt::UILabel* label) { return Zelk::NarrowString(label->GetText()); }

// The label showing text, a button's caption included.
inline ZelkExt::UILabel* FindLabel(ZelkExt::UIComponent* root, const std::string& text)
{
    return FindOnly<ZelkExt::UILabel>(root, [&](const ZelkExt::UILabel* l) { return TextOf(l) == text; });
}

// The button whose caption shows text.
inline ZelkExt::UIXImageLabelButton* FindButton(ZelkExt::UIComponent* root, const std::string& text)
{
    return FindOnly<ZelkExt::UIXImageLabelButton>(
        root, [&](const ZelkExt::UIXImageLabelButton* b) { return TextOf(b->GetCaption()) == text; });
}

// Whether widget stands in the tree under ancestor (or is it).
inline bool Holds(const ZelkExt::UIComponent* ancestor, const ZelkExt::UIComponent* widget)
{
    for (; widget; widget = widget->GetParent())
        if (widget == ancestor) return true;
    return false;
}

} // namespace UiTest
