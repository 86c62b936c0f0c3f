#pragma once
// Screen 11, the captain's popup in the village: the quest log and the
// bestiary, switched by their buttons. Entering hands in the finished
// quests (their awards are paid), advances the quest set and the rank when
// the set is done, and plays it back: the handed-in quests tick one after
// another, the list scrolls to the new quests, the rank cross-fades and its
// gem reward flashes.
#include <map>
#include <string>
#include <vector>

#include "skirmer/game_states/WidgetScreen.h"
#include "skirmer/logic/missions/Mission.h"
#include "zelk_ext/ui/UIPanel.h"

namespace ZelkExt {
class UIImage;
class UILabel;
class UIList;
class UIXImageLabelButton;
class UIXScrolledComponent;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {
class BestiaryPanel;
class Hud;
class PanelSwitch;
class Popup;
class QuestPanel;
} // namespace Ui

class GameStateQuests : public WidgetScreen<ZelkExt::UIPanel> {
public:
    enum Phase { PHASE_NONE = 0, PHASE_HAND_IN, PHASE_SCROLL, PHASE_RANK, PHASE_REWARD, PHASE_DONE };
    static constexpr int PANELS = 3;

    GameStateQuests();
    ~GameStateQuests() override;

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void Update(ScreenHost* host, Machine& machine, int dtMs) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void Render(Zelk::Surface& target) override;
    void OnResize(int width, int height) override;
    void OnBackKey() override { Close(); }

    void Close();
    void SelectPage(ZelkExt::UIPanel* page);

private:
    void BuildUi();
    ZelkExt::UIPanel* BuildQuestsPage();
    // The rank (old and new names stacked) above the current quests'
    // caption, the rank-up reward and the old and new badges stacked.
    ZelkExt::UIList* BuildHeader();
    ZelkExt::UIPanel* BuildBestiaryPage();
    ZelkExt::UIList* ButtonRow(ZelkExt::UIXImageLabelButton*& second, const char* secondId);
    void SetPhase(int phase);
    void StepPhase(float dt);
    // The current quests, the rank as the player came in, then the quest
    // set checked and the new quests it opened.
    void FillQuests();
    // The rank after the check: the new name, badge and gem reward when it
    // rose.
    void ShowRankNow();
    void FillBestiary();
    void Relayout();

    ZelkExt::UIPanel* m_questsPage = nullptr;
    ZelkExt::UIPanel* m_bestiaryPage = nullptr;
    Ui::PanelSwitch* m_switch = nullptr;
    Ui::QuestPanel* m_current[PANELS] = {};
    Ui::QuestPanel* m_new[PANELS] = {};
    std::string m_currentIds[PANELS];
    ZelkExt::UIXScrolledComponent* m_questView = nullptr;
    ZelkExt::UIXScrolledComponent* m_bestiaryView = nullptr;
    ZelkExt::UIList* m_bestiaryContent = nullptr;
    Ui::Popup* m_bestiaryPopup = nullptr;
    ZelkExt::UILabel* m_oldRankName = nullptr;
    ZelkExt::UILabel* m_newRankName = nullptr;
    ZelkExt::UIImage* m_oldBadge = nullptr;
    ZelkExt::UIImage* m_newBadge = nullptr;
    ZelkExt::UIList* m_rewardRow = nullptr;
    ZelkExt::UIImage* m_headerSeparator = nullptr;
    ZelkExt::UILabel* m_rewardLabel = nullptr;
    ZelkExt::UIXImageLabelButton* m_questsButton = nullptr;
    ZelkExt::UIXImageLabelButton* m_bestiaryButton = nullptr;
    std::vector<Ui::BestiaryPanel*> m_entries;
    float m_timer = 0.0f;
    int m_phase = PHASE_NONE;
    std::map<std::string, Zelk::SmartPtr<Logic::Mission>> m_finished;
    int m_handInIndex = 0;
    int m_newCount = 0;
    int m_rankReward = 0;
    float m_scrollDistance = 0.0f;
    int m_rankAtEntry = 0;
    int m_rankNow = 0;
};

} // namespace Skirmer
