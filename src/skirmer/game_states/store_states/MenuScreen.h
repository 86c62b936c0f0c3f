#pragma once
// Base of the screens of the store and purchase family that show one widget
// tree over the play screen: they take the play screen's display in its
// menu mode, take touches from the dispatcher only while they are on top
// (claiming them even before their tree exists, so nothing under them gets
// one), and most start their tree as a grid that leaves the display's top
// band free.
#include "skirmer/game_states/WidgetScreen.h"
#include "skirmer/game_states/store_states/StoreScreenSupport.h"
#include "zelk_ext/ui/UIGrid.h"

namespace Skirmer {

template <class Root, class Base = GameState>
class MenuScreen : public WidgetScreen<Root, Base> {
public:
    ~MenuScreen() override { Hook(false); }

protected:
    MenuScreen() : WidgetScreen<Root, Base>(true) {}

    // The play screen's display, in its menu mode; null without a play
    // screen.
    void TakeMenuDisplay(GameStateMachine& machine) { this->m_hud = StoreScreen::TakeMenuHud(machine); }
    // Drops the tree before and starts a new one: a grid over the whole
    // screen whose first cell keeps the display's top band free.
    ZelkExt::UIGrid* NewRoot()
    {
        this->DropRoot();
        return this->SetRoot(StoreScreen::MakeRootGrid(this->m_hud));
    }
    // Takes touches from the dispatcher, or stops taking them.
    void Hook(bool on)
    {
        if (on == m_hooked) return;
        if (on) this->RegisterTouch();
        else this->UnregisterTouch();
        m_hooked = on;
    }
    // Stops taking touches and drops the tree.
    void Release()
    {
        Hook(false);
        this->DropRoot();
    }

private:
    bool m_hooked = false;
};

} // namespace Skirmer
