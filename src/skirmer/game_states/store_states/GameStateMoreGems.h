#pragma once
// Screen 36, more gems: a popup for a player low on gems with three ways to
// more (the daily quests, a rewarded video, the store's cash page), each a
// button that closes the popup and opens its screen. It is shown at most
// once a run of the program.
#include <utility>
#include <vector>

#include "skirmer/game_states/store_states/MenuScreen.h"
#include "zelk_ext/ui/UIGrid.h"

namespace ZelkExt {
class UIComponent;
class UIList;
class UIXImageLabelButton;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {
class Hud;
class Popup;
} // namespace Ui

class GameStateMoreGems : public MenuScreen<ZelkExt::UIGrid> {
public:
    enum Option { OPTION_DAILY = 0, OPTION_EARN = 1, OPTION_BUY = 2, OPTION_COUNT = 3 };

    // Not shown yet in this run and the gems at most the threshold.
    static bool ShouldShow();
    // Forgets the showing (tests; a new run starts with it cleared).
    static void ResetShown();
    GameStateMoreGems() = default;
    ~GameStateMoreGems() override;

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void OnBackKey() override { Close(); }

    void Close();
    // Closes the popup and opens the option's screen.
    void Choose(int option);

private:
    void BuildUi();
    void Teardown();
    ZelkExt::UIXImageLabelButton* m_back = nullptr;
    ZelkExt::UIList* m_options = nullptr;
    // Each option's button, by option; owned by the widget tree.
    std::vector<std::pair<int, ZelkExt::UIComponent*>> m_optionButtons;
    Ui::Popup* m_popup = nullptr;
    Machine* m_machine = nullptr;
};

} // namespace Skirmer
