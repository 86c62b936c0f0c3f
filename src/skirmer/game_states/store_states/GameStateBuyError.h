#pragma once
// Screen 32: a purchase failed. The message follows the item's type; for a
// cash pack it also says whether in-app purchases are unavailable (code -2).
#include <string>

#include "skirmer/game_states/store_states/GameStatePopup.h"

namespace Skirmer {

class GameStateBuyError : public GameStatePopup {
public:
    enum { BUTTON_BACK = 0 };

    void SetItemId(const std::string& id) { m_itemId = id; }
    // Read by the next SetItemType.
    void SetErrorCode(int code) { m_errorCode = code; }
    // Stores the type and renews the message from the type and the code.
    void SetItemType(int type);
    void OnButton(int id);

protected:
    Zelk::WideString GetTitle() override;
    Zelk::WideString GetMessage() override;
    void BuildButtons(ZelkExt::UIPanel* panel) override;

private:
    int m_itemType = 0;
    std::string m_itemId;
    ZelkExt::UIXImageLabelButton* m_back = nullptr;
    int m_errorCode = 0;
};

} // namespace Skirmer
