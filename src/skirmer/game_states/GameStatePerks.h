#pragma once
// Screen 22, the trainer's perk list: one row per perk group with the
// group's level on the left and a tile per perk on the right. Rows the
// player's level has reached are opaque and their tiles open the perk's
// details (screen 23); rows above it are half transparent and do nothing.
// The tree is built on the first entry and refreshed on every entry and
// whenever the details screen closes.
#include <vector>

#include "skirmer/game_states/WidgetScreen.h"
#include "skirmer/io/EventsFwd.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/logic/Perk.h"
#include "zelk_ext/ui/UIPanel.h"

namespace ZelkExt {
class UIXScrolledComponent;
class UIXImageLabelButton;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {
class Hud;
class PerksPanel;
} // namespace Ui

class GameStatePerks : public WidgetScreen<ZelkExt::UIPanel> {
public:
    static constexpr int SCREEN_ID = SCREEN_PERKS;
    static constexpr int DETAILS_SCREEN_ID = SCREEN_PERK_DETAILS;

    GameStatePerks();
    ~GameStatePerks() override;

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void OnCovered(ScreenHost*, Machine&, const int&) override { m_covered = true; }
    void OnUncovered(ScreenHost* host, Machine& machine, const int& popped) override;
    void Render(Zelk::Surface& target) override;
    void OnBackKey() override { Close(); }
    bool OnEvent(const Io::TouchEvent& event) override;

    // Hands the perk to the details screen and pushes it.
    virtual void ShowPerkDetails(const Zelk::SmartPtr<Logic::Perk>& perk);
    void Close();

    int GetScrollGroup() const { return m_scrollGroup; }
    bool IsCovered() const { return m_covered; }

private:
    void Build();
    // One group's row: its level on the left, its perks' tiles on the right.
    ZelkExt::UIPanel* BuildGroupRow(const Logic::PerkGroup& group, int rowWidth);
    void Refresh();

    bool m_covered = false;
    Machine* m_machine = nullptr;
    ZelkExt::UIXScrolledComponent* m_scrolled = nullptr;
    ZelkExt::UIXImageLabelButton* m_back = nullptr;
    std::vector<Ui::PerksPanel*> m_tiles;
    std::vector<ZelkExt::UIPanel*> m_levelCells;
    int m_rowPitch = 0;
    int m_scrollGroup = 0;
};

} // namespace Skirmer
