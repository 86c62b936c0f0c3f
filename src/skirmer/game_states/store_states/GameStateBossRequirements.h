#pragma once
// Screens 9 (weapons: the boss asks for strength) and 10 (armour: it asks
// for defence), opened over the world map for its selected boss location:
// how much the player still lacks, the hero with his strength, defence and
// maximum life, and the best equipment of the kind that his level allows,
// to buy and equip on the spot.
#include <string>

#include "skirmer/game_states/store_states/PurchaseScreen.h"

namespace ZelkExt {
class UIComponent;
class UILabel;
class UIList;
class UIXImageLabelButton;
class UIXTextArea;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {
class Hud;
class InventoryStatus;
} // namespace Ui

class GameStateBossRequirements : public CellPurchaseScreen {
public:
    enum Mode { MODE_WEAPONS = 0, MODE_ARMOUR = 1 };

    explicit GameStateBossRequirements(int mode);
    GameStateBossRequirements() = default;
    ~GameStateBossRequirements() override;

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void Update(ScreenHost* host, Machine& machine, int dtMs) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void OnBackKey() override { Close(); }
    // The cells follow, then the requirement (and after equipping, the
    // player's figures) is shown again.
    void OnItemPurchased(int category, const std::string& id) override;
    void OnItemEquipped(int category, const std::string& previousId, const std::string& newId) override;

    void Close();
    void UpdateRequirementLabel();
    void UpdateStats();

private:
    void Build();
    void Teardown();
    ZelkExt::UILabel* m_numberLabel = nullptr;
    ZelkExt::UIXTextArea* m_requirementText = nullptr;
    ZelkExt::UIList* m_numberRow = nullptr;
    ZelkExt::UIXImageLabelButton* m_back = nullptr;
    ZelkExt::UIComponent* m_frame = nullptr; // the popup, inside the tree
    int m_mode = MODE_WEAPONS;
    int m_missing = 0;
    // The machine the screen was last entered in, whose map screen has the
    // boss location.
    const Machine* m_machine = nullptr;
    Ui::InventoryStatus* m_strengthStatus = nullptr;
    Ui::InventoryStatus* m_defenseStatus = nullptr;
    Ui::InventoryStatus* m_lifeStatus = nullptr;
};

} // namespace Skirmer
