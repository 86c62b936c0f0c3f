#pragma once
// Screen 5, the victory popup over the play screen after a won level: the
// enemies killed, the experience and coin pickups collected, the experience
// bar replaying the level's gain, and the reward of the world map location
// just played. The player stays in the level (the village button then
// glows) or goes home. The screen hears every level load from start-up to
// remember the player's level and experience at the start of the level.
#include "skirmer/game_states/WidgetScreen.h"
#include "skirmer/io/EventHandlers.h"
#include "zelk_ext/ui/UIGrid.h"

namespace ZelkExt {
class UIImage;
class UILabel;
class UIList;
class UIPanel;
class UIXImageLabelButton;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {
class Hud;
class Popup;
class XpBar;
} // namespace Ui

class GameStateSummary : public WidgetScreen<ZelkExt::UIGrid>, public Io::GameEventHandler {
public:
    static const char* const COIN_ICON;
    static const char* const GEM_ICON;

    GameStateSummary();
    ~GameStateSummary() override;

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void Update(ScreenHost* host, Machine& machine, int dtMs) override;
    // A screen over the popup (a level-up gained behind it) takes the
    // touches alone: the dispatcher hands every touch to every handler, so
    // the popup unhooks while covered and its buttons cannot act unseen.
    void OnCovered(ScreenHost* host, Machine& machine, const int& pushed) override;
    void OnUncovered(ScreenHost* host, Machine& machine, const int& popped) override;
    void OnBackKey() override { OnBackHomeButton(); }
    using WidgetScreen::OnEvent;
    bool OnEvent(const Io::GameEvent& event) override;

    void OnWaitButton();
    void OnBackHomeButton();

private:
    // The figures the popup shows, read as it opens: the hero's level and
    // experience, where the bar runs to, and the level's kills and
    // experience and coin pickups.
    struct Figures {
        float level = 0.0f;
        float xp = 0.0f;
        int kills = 0;
        int stars = 0;
        int coins = 0;
    };

    void BuildUi();
    // The avatar beside three rows of label, value and icon; g is the
    // rows' gap unit.
    ZelkExt::UIPanel* BuildResults(int g);
    // The reward: a frame holding the caption, the amount and its currency.
    ZelkExt::UIPanel* BuildReward();
    // Stay in the level, or go home.
    ZelkExt::UIList* BuildButtons();
    // The results, and the reward of the map's selected location (the one
    // just played) when the machine has the map.
    void ShowResults(const Machine& machine);
    // What the hero and the level hold now.
    static Figures ReadFigures();
    // "summary counts kills stars coins", for scripted runs.
    static void TraceCounts(const Figures& figures);
    // "summary button home|wait x y", for scripted runs.
    void TraceButtons() const;
    void DeleteUi();
    ZelkExt::UILabel* m_kills = nullptr;
    ZelkExt::UILabel* m_experience = nullptr;
    ZelkExt::UILabel* m_coins = nullptr;
    ZelkExt::UILabel* m_reward = nullptr;
    ZelkExt::UIImage* m_rewardIcon = nullptr;
    Ui::XpBar* m_xpBar = nullptr;
    Ui::Popup* m_popup = nullptr;
    ZelkExt::UIXImageLabelButton* m_wait = nullptr;
    ZelkExt::UIXImageLabelButton* m_home = nullptr;
    float m_levelAtStart = 0.0f;
    float m_xpAtStart = 0.0f;
    Figures m_shown; // what the popup shows
};

} // namespace Skirmer
