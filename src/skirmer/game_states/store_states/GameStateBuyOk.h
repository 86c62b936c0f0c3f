#pragma once
// Screen 27: a purchase went through. The message names what was bought;
// closing the popup in any way uses the potion or equips the piece just
// bought (a cash pack needs nothing more).
#include <string>

#include "skirmer/game_states/store_states/GameStatePopup.h"

namespace Skirmer {

class GameStateBuyOk : public GameStatePopup {
public:
    enum { BUTTON_CLOSE = 1 };

    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;

    // The id first: the type rebuilds the message, which reads the id.
    void SetItemId(const std::string& id) { m_itemId = id; }
    // Stores the type, renews the message and the button's caption.
    void SetItemType(int type);
    void OnButton(int id);

    int GetItemType() const { return m_itemType; }
    const std::string& GetItemId() const { return m_itemId; }

protected:
    Zelk::WideString GetTitle() override;
    Zelk::WideString GetMessage() override;
    void BuildButtons(ZelkExt::UIPanel* panel) override;

private:
    static const char* CaptionId(int type);

    int m_itemType = 0;
    std::string m_itemId;
    ZelkExt::UIXImageLabelButton* m_button = nullptr;
    Zelk::WideString m_caption;
};

} // namespace Skirmer
