/*
 * Fills a message popup with two caller-given texts and one OK button. SetText keeps the texts in
 * members, from which GetTitle and GetMessage answer, and the button's callback plays the click
 * and then asks the box to close.
 */
#include "skirmer/game_states/notice_states/GameStateMessageBox.h"

#include "skirmer/common/UiFileConstants.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace Skirmer {

class GameStateMessageBox::OKButtonCallback : public ZelkExt::UIFunctor {
public:
    explicit OKButtonCallback(GameStateMessageBox* box) : m_box(box) {}
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override
    {
        PlayClick();
        m_box->RequestClose();
    }

private:
    // Not owned: the functor just points back at the box, so the box has to outlive the button
    // holding it.
    GameStateMessageBox* m_box;
};

GameStateMessageBox::GameStateMessageBox() {}

void GameStateMessageBox::SetText(const Zelk::WideString& title, const Zelk::WideString& message)
{
    m_title = title;
    m_message = message;
    SetMessageText(m_message);
    SetTitleText(m_title);
}

void GameStateMessageBox::BuildButtons(ZelkExt::UIPanel* panel)
{
    ZelkExt::UIXImageLabelButton* ok = MakeButton("IDS_BUTTON_OK", UiFileConstants::BUTTON_GREEN,
                                          UiFileConstants::BUTTON_GREEN_PRESSED,
                                          ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER),
                                          new OKButtonCallback(this));
    panel->AddChild(ok);
}

} // namespace Skirmer
