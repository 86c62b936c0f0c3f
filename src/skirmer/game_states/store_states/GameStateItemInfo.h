#pragma once
// Screen 25: an item's name, store icon and description, opened by the
// information button of a store cell.
#include <string>

#include "skirmer/game_states/store_states/GameStatePopup.h"

namespace Skirmer {

class GameStateItemInfo : public GameStatePopup {
public:
    enum { BUTTON_BACK = 0 };

    // Builds the popup, then fills it with the item's texts and picture.
    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;

    void SetItem(int type, const std::string& id);
    void OnButton(int id);

protected:
    Zelk::WideString GetTitle() override { return Zelk::WideString(); }
    Zelk::WideString GetMessage() override { return Zelk::WideString(); }
    void BuildButtons(ZelkExt::UIPanel* panel) override;

private:
    int m_itemType = 0;
    std::string m_itemId;
};

} // namespace Skirmer
