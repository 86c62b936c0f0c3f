#pragma once
// Screen 7, level-up: the new level with the player's figure on a pulsing
// glow, the gains in strength, defence and maximum life since the last
// snapshot, and up to three pieces of equipment the new level made
// wearable, in store cells to buy and equip on the spot. The snapshot is
// taken at the end of every level load (game event 1) and after each
// showing, so a second level gained shows only what it brought.
#include <mutex>
#include <string>

#include "skirmer/game_states/store_states/PurchaseScreen.h"
#include "skirmer/io/EventHandlers.h"

namespace ZelkExt {
class UIImage;
class UIList;
class UIPanel;
class UIXImageLabelButton;
} // namespace ZelkExt

namespace Skirmer {
class PopupListContent;
namespace Ui {
class Hud;
class InventoryStatus;
class Popup;
} // namespace Ui

class GameStateLevelUp : public CellPurchaseScreen, public Io::GameEventHandler {
public:
    static const size_t MAX_ITEMS = 3;

    struct Stats {
        float strength = 0.0f;
        float defense = 0.0f;
        float lifeMax = 0.0f;
        float level = 0.0f;
    };
    struct Gains {
        int strength = 0;
        int defense = 0;
        int life = 0;
    };

    GameStateLevelUp();
    ~GameStateLevelUp() override;

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void Update(ScreenHost* host, Machine& machine, int dtMs) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void OnBackKey() override { Close(); }
    // The level-started event (sent once a level has loaded) takes the
    // snapshot; it comes from the level loader's thread.
    using WidgetScreen::OnEvent;
    bool OnEvent(const Io::GameEvent& event) override;

    void Close();
    // The player's base strength, base defence, maximum life and level now.
    static Stats ReadPlayer();

private:
    void Setup();
    // The two columns in their frame: the new level on the left, and the
    // equipment it unlocked, if any, on the right.
    void BuildUi();
    // The inscription at three quarters of its picture; its height measures
    // the screen's gaps.
    ZelkExt::UIImage* BuildInscription();
    // The left column: inscription, figure, stats box and a row that holds
    // Back when there are no cards.
    ZelkExt::UIList* BuildColumn(ZelkExt::UIImage* inscription, Ui::Popup* stats, bool withCards);
    // The right column's panel: the cards of the offered equipment over
    // Back; the left column is stretched to match it.
    ZelkExt::UIPanel* BuildCards(ZelkExt::UIList* column, const Ui::Popup* stats);
    // The outer frame around the columns, in the root's lower cell.
    void FrameContent(PopupListContent* content);
    // The player's figure on its glow, in m_figurePanel.
    void BuildFigure();
    ZelkExt::UIPanel* BuildStatsBox();
    void Teardown();
    Ui::InventoryStatus* m_strengthRow = nullptr;
    Ui::InventoryStatus* m_defenseRow = nullptr;
    Ui::InventoryStatus* m_lifeRow = nullptr;
    Ui::InventoryStatus* m_levelRow = nullptr;
    mutable std::mutex m_snapshotLock;
    Stats m_snapshot;
    Gains m_gains;
    ZelkExt::UIImage* m_glow = nullptr;
    ZelkExt::UIPanel* m_figurePanel = nullptr;
    ZelkExt::UIXImageLabelButton* m_back = nullptr;
    Ui::Popup* m_frame = nullptr; // the outer frame
    int m_inscriptionHeight = 0;  // as shown, the gaps' measure
    float m_glowTime = 0.0f;
};

} // namespace Skirmer
