#pragma once
// Base of every screen the player buys from. While the screen is on the
// stack it observes the store manager; each purchase result or information
// request it reports is kept and, at the screen's next update, turned into
// exactly one popup (failed, succeeded, level too low, not enough currency,
// wait, item information), and offer-wall points not yet announced into the
// offer-wall popup. A result that arrives under the wait popup replaces it
// in the same frame.
#include <string>

#include "skirmer/game_states/GameState.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/logic/StoreManager.h"

namespace Skirmer {

class GameStateTransaction : public GameState, public Logic::StoreManager::StoreManagerObserver {
public:
    enum Pending { PENDING_NONE = 0, PENDING_RESULT = 1, PENDING_INFO = 2 };

    GameStateTransaction();
    ~GameStateTransaction() override;

    // Derived screens call these first (Render last, over their widgets).
    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void Update(ScreenHost* host, Machine& machine, int dt) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    // Under the wait popup, a pending report pops it and shows its popup.
    void UpdateCovered(ScreenHost* host, Machine& machine, int dt) override;
    void Render(Zelk::Surface& target) override;

    // A result 5 (payment under way) does not replace a pending report.
    void OnPurchaseResult(int category, const std::string& id, int result) override;
    void OnItemInfo(int category, const std::string& id) override;

    // Turns the pending report into its popup, or announces offer-wall
    // points when nothing is pending.
    void ShowResult(Machine& machine);

protected:
    int m_pending;
    std::string m_itemId;
    int m_itemType;
    int m_result;
    bool m_dimNextFrame;

private:
    void ShowPurchaseResult(Machine& machine);
};

} // namespace Skirmer
