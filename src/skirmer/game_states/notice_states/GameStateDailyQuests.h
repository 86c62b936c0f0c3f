#pragma once
// Screen 21, the daily quests popup over the play screen: the day's three
// daily quests, the complete-all quest and a live countdown to the next set.
// On every opening it presents, one after another, the rows whose quest is
// among the mission solver's finished missions waiting to be turned in: each
// shows open, then cross-fades to its completed look with a sound. It grants
// nothing; it saves missions and progress when it opens with finished
// missions waiting.
#include <map>
#include <string>

#include "skirmer/game_states/WidgetScreen.h"
#include "skirmer/io/EventHandlers.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/logic/missions/Mission.h"
#include "zelk_ext/ui/UIPanel.h"

namespace ZelkExt {
class UIComponent;
class UILabel;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {
class DailyQuestPanel;
class Hud;
} // namespace Ui

class GameStateDailyQuests : public WidgetScreen<ZelkExt::UIPanel>, public Io::GameEventHandler {
public:
    static constexpr int SCREEN_ID = SCREEN_DAILY_QUESTS;
    static constexpr int ROW_COUNT = 3;
    enum Presentation { IDLE = 0, PRESENTING = 1, DONE = 2 };
    static constexpr float START_DELAY = 0.5f;
    static constexpr float ROW_DELAY = 0.75f;

    GameStateDailyQuests();
    ~GameStateDailyQuests() override;

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void Update(ScreenHost* host, Machine& machine, int dtMs) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void OnBackKey() override;
    using WidgetScreen::OnEvent;
    bool OnEvent(const Io::GameEvent& event) override;

    void Close();
    // Rows back to the current daily list and complete-all quest.
    void RefreshQuests();

    int GetState() const { return m_state; }
    Ui::DailyQuestPanel* GetRow(int index) const { return m_rows[index]; }

private:
    void SetState(int state);
    void BuildUi();

    Ui::DailyQuestPanel* m_rows[ROW_COUNT];
    Ui::DailyQuestPanel* m_completeAll;
    ZelkExt::UILabel* m_countdown;
    ZelkExt::UIComponent* m_closeButton;
    float m_timer;
    int m_state;
    std::map<std::string, Zelk::SmartPtr<Logic::Mission>> m_pending;
    int m_index;
};

} // namespace Skirmer
