#pragma once
// Screen 37, the old hag's popup in the village: the current collectible
// quest. Opened with that quest's objectives all met, it collects on the
// spot (the solver completes the finished collectible quests and pays their
// awards), lets the quest manager choose the next quest and saves; then the
// finished quest turns completed with a sound and the new one slides up into
// its place. The old hag greets when it opens and accepts when it closes.
#include "skirmer/game_states/WidgetScreen.h"
#include "skirmer/io/ScreenIds.h"
#include "zelk_ext/ui/UIPanel.h"

namespace ZelkExt {
class UIComponent;
class UIImage;
class UIXScrolledComponent;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {
class Hud;
class QuestPanel;
} // namespace Ui

class GameStateCollectibles : public WidgetScreen<ZelkExt::UIPanel> {
public:
    static constexpr int SCREEN_ID = SCREEN_COLLECTIBLES;
    enum Presentation { IDLE = 0, WAITING = 1, COMPLETING = 2, SLIDING = 3, DONE = 4 };
    static constexpr int OLD_HAG = 5;
    static constexpr int VOICE_GREETING = 1;
    static constexpr int VOICE_ACCEPTED = 3;

    GameStateCollectibles();

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void Update(ScreenHost* host, Machine& machine, int dtMs) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void Render(Zelk::Surface& target) override;
    void OnBackKey() override;

    void Close();

    int GetState() const { return m_state; }

private:
    void SetState(int state);
    void BuildUi();
    void PlayVoice(int situation);

    Ui::QuestPanel* m_current;
    Ui::QuestPanel* m_next;
    ZelkExt::UIXScrolledComponent* m_scroll;
    ZelkExt::UIImage* m_topSeparator;
    ZelkExt::UIComponent* m_closeButton;
    float m_timer;
    int m_state;
    float m_slide;
};

} // namespace Skirmer
