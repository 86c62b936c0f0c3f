#pragma once
// Screen 34: announces restored in-app purchases one after another. It has
// no widgets of its own: for each restored product it pushes the purchase
// succeeded popup naming the pack, and when none is left it asks the game
// state to pop it.
#include <deque>
#include <string>

#include "skirmer/game_states/GameState.h"

namespace Skirmer {

class GameStateIapRestored : public GameState {
public:
    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void Update(ScreenHost* host, Machine& machine, int dt) override;
    void OnUncovered(ScreenHost* host, Machine& machine, const int& popped) override;
    void Render(Zelk::Surface&) override {}
    void OnResize(int, int) override {}

    // Queues a product to announce; the notice is active from now until its
    // queue has run empty.
    void AddItem(const std::string& productId);

    bool IsActive() const { return m_active; }

private:
    std::deque<std::string> m_products;
    bool m_showNext = false;
    bool m_active = false;
};

} // namespace Skirmer
