#pragma once
// The game's answers about the screens (the map's selected place, an offer
// screen's goods), read from a test's screen machine as the start-up reads
// them from the game's.
#include <memory>

#include "skirmer/GameServicesScreens.h"
#include "skirmer/ui/ScreenLinks.h"

namespace UiTest {

class MachineScreens : public Skirmer::ScreenLinks {
public:
    explicit MachineScreens(Skirmer::GameStateMachine& machine)
        : m_game(Skirmer::MakeGameScreenLinks([&machine] { return &machine; }))
    {
    }
    bool SelectedLocation(Location& out) override { return m_game->SelectedLocation(out); }
    bool BossRequirement(int mode, int& required) override { return m_game->BossRequirement(mode, required); }
    bool OfferHasItems(int screenId) override { return m_game->OfferHasItems(screenId); }

private:
    std::unique_ptr<Skirmer::ScreenLinks> m_game;
};

} // namespace UiTest
