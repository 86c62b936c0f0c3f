#pragma once
// Screen 4, the village shop, in three fronts chosen by a store kind set
// before the push: 0 the smith, 1 the herbalist, 2 a cash page. It holds a
// machine of pages (one per kind) and forwards input, drawing and the store
// manager's notifications to the page on top; it puts the heads-up display
// into its store mode, asks the monetization services for the shop's
// placement and banner, and lets the tutorial focus one cell or tab.
// Purchase results become popups through the transaction base.
#include <string>

#include "skirmer/game_states/store_states/GameStateTransaction.h"
#include "skirmer/game_states/store_states/StoreState.h"
#include "skirmer/io/EventHandlers.h"

namespace Skirmer {

namespace Ui {
class Hud;
}

class GameStateStore : public GameStateTransaction, public Io::TouchEventHandler, public Io::GameEventHandler {
public:
    enum Kind { KIND_SMITH = 0, KIND_HERBALIST = 1, KIND_CASH = 2 };

    GameStateStore();
    ~GameStateStore() override;

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void Update(ScreenHost* host, Machine& machine, int dt) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void OnCovered(ScreenHost* host, Machine& machine, const int& pushed) override;
    void OnUncovered(ScreenHost* host, Machine& machine, const int& popped) override;
    void Render(Zelk::Surface& target) override;
    void OnResize(int width, int height) override;
    void OnBackKey() override;

    void OnPurchaseResult(int category, const std::string& id, int result) override;
    void OnItemPurchased(int category, const std::string& id) override;
    void OnItemEquipped(int category, const std::string& previousId, const std::string& newId) override;
    // A cell's buy button: the page shows that cell's confirm button.
    void OnItemSelected(int category, const std::string& id) override;

    bool OnEvent(const Io::TouchEvent& event) override;
    bool OnEvent(const Io::GameEvent& event) override;

    // Set before the push; kept between visits.
    void SetStoreKind(int kind) { m_storeKind = kind; }
    void SetPlacementsEnabled(bool enabled) { m_placementsEnabled = enabled; }

    Ui::StoreCell* FocusItem(const std::string& id);
    ZelkExt::UIXImageButton* FocusCategory(int category);
    void ClearFocus();
    // The top page selects and shows the category.
    void ShowCategory(int category);
    // Asks the game state to pop the store.
    void Close();

    int GetStoreKind() const { return m_storeKind; }
    bool ArePlacementsEnabled() const { return m_placementsEnabled; }
    const std::string& GetNpcName() const { return m_npcName; }
    Ui::Hud* GetHud() const { return m_hud; }
    StorePageMachine& GetPages() { return m_pages; }
    StoreState* GetTopPage() const;

private:
    void BuildPages();
    bool TutorialActive() const;
    template <class Call>
    void ForEachPage(Call call);

    Ui::Hud* m_hud;
    StorePageMachine m_pages;
    bool m_pagesBuilt;
    bool m_bannerPending;
    std::string m_npcName;
    ScreenHost* m_owner;
    int m_storeKind;
    bool m_placementsEnabled;
    int m_savedHudMode;
    int m_entryHudMode; // the HUD's mode before the store, given back on exit
};

} // namespace Skirmer
