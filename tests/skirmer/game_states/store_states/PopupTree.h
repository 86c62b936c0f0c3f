#pragma once
// A popup screen's parts as its tree holds them: one frame, inside it a
// column of rows (the title, the picture when there is one, the message,
// the buttons), the message the tree's only text area.
#include <string>
#include <vector>

#include "WidgetTree.h"
#include "skirmer/game_states/store_states/GameStatePopup.h"
#include "skirmer/ui/Popup.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace StoreTest {

inline Skirmer::Ui::Popup* PopupFrame(const Skirmer::GameStatePopup& popup)
{
    return UiTest::FindOnly<Skirmer::Ui::Popup>(popup.GetRoot());
}

// The column: the outermost list in the frame.
inline ZelkExt::UIList* PopupColumn(const Skirmer::GameStatePopup& popup)
{
    const std::vector<ZelkExt::UIList*> lists = UiTest::FindAll<ZelkExt::UIList>(popup.GetRoot());
    return lists.empty() ? nullptr : lists.front();
}

inline std::vector<ZelkExt::UIComponent*> PopupRows(const Skirmer::GameStatePopup& popup)
{
    ZelkExt::UIList* column = PopupColumn(popup);
    return column ? column->GetChildren() : std::vector<ZelkExt::UIComponent*>();
}

// The first row's label.
inline ZelkExt::UILabel* PopupTitle(const Skirmer::GameStatePopup& popup)
{
    const std::vector<ZelkExt::UIComponent*> rows = PopupRows(popup);
    return rows.empty() ? nullptr : UiTest::FindOnly<ZelkExt::UILabel>(rows.front());
}

inline ZelkExt::UIXTextArea* PopupMessage(const Skirmer::GameStatePopup& popup)
{
    return UiTest::FindOnly<ZelkExt::UIXTextArea>(popup.GetRoot());
}

// The picture in the second of four rows; null with three.
inline ZelkExt::UIImage* PopupPicture(const Skirmer::GameStatePopup& popup)
{
    const std::vector<ZelkExt::UIComponent*> rows = PopupRows(popup);
    return rows.size() == 4 ? UiTest::FindOnly<ZelkExt::UIImage>(rows[1]) : nullptr;
}

// The last row, holding the buttons.
inline ZelkExt::UIComponent* PopupButtons(const Skirmer::GameStatePopup& popup)
{
    const std::vector<ZelkExt::UIComponent*> rows = PopupRows(popup);
    return rows.empty() ? nullptr : rows.back();
}

// The buttons' captions in the order shown.
inline std::vector<std::string> PopupCaptions(const Skirmer::GameStatePopup& popup)
{
    std::vector<std::string> captions;
    for (const auto* button : UiTest::FindAll<ZelkExt::UIXImageLabelButton>(PopupButtons(popup)))
        captions.push_back(UiTest::TextOf(button->GetCaption()));
    return captions;
}

} // namespace StoreTest
