#pragma once
// Base of the screens drawn as one widget tree: it owns the tree's root and
// the play screen's display the screen shows over, and supplies what such a
// screen does each frame (step and draw the tree), on a resize (lay the tree
// out again, resize the display), on a touch (hand it to the tree) and on
// exit (stop taking touches). A screen keeps only what differs: building
// its tree, its buttons, and any extra work around these.
//
// Base is GameState, or a GameState with work of its own (the selling
// screens' GameStateTransaction); that work is the derived screen's to call.
// It may also be the state of another machine that draws and resizes, such
// as a page of the store screen, which then is the owner the calls carry;
// such a page gets its touches from its owner rather than the dispatcher.
#include <memory>
#include <string>

#include "skirmer/game_states/GameState.h"
#include "skirmer/game_states/ScreenWidgets.h"
#include "skirmer/io/EventHandlers.h"

namespace ZelkExt {
class UIComponent;
}

namespace Skirmer {
namespace Ui {
class Hud;
}

namespace WidgetScreenParts {
// The tree steps by the frame's milliseconds as seconds.
void Step(ZelkExt::UIComponent* root, int dtMs);
void Draw(ZelkExt::UIComponent* root, Zelk::Surface& target);
// Sizes the tree to its parent (the screen for a root) and lays it out.
void Relayout(ZelkExt::UIComponent* root);
void Resize(Ui::Hud* hud, int width, int height);
// Down, move and up reach the tree and are taken; without a tree they are
// taken only when claimed, and other events never are.
bool Touch(ZelkExt::UIComponent* root, const Io::TouchEvent& event, bool claimed);
} // namespace WidgetScreenParts

template <class Root, class Base = GameState>
class WidgetScreen : public Base, public Io::TouchEventHandler {
public:
    using typename Base::Machine;
    typedef typename Base::OwnerType Owner;

    ~WidgetScreen() override = default;

    void Update(Owner*, Machine&, int dtMs) override { WidgetScreenParts::Step(m_root.get(), dtMs); }
    void Render(Zelk::Surface& target) override { WidgetScreenParts::Draw(m_root.get(), target); }
    void OnResize(int width, int height) override
    {
        LayOutRoot();
        WidgetScreenParts::Resize(m_hud, width, height);
    }
    bool OnEvent(const Io::TouchEvent& event) override
    {
        return WidgetScreenParts::Touch(m_root.get(), event, m_claimsTouches);
    }
    void OnExit(Owner*, Machine&, const int&) override { UnregisterTouch(); }

    Root* GetRoot() const { return m_root.get(); }

protected:
    // claimsTouches: the screen takes the touches even before its tree is
    // built (the selling screens), so nothing under it gets them.
    explicit WidgetScreen(bool claimsTouches = false) : Io::TouchEventHandler(false), m_claimsTouches(claimsTouches) {}

    // Takes a new tree, dropping the one before; returns it.
    Root* SetRoot(Root* root)
    {
        m_root.reset(root);
        return root;
    }
    void DropRoot() { m_root.reset(); }
    // Sizes the tree to the screen and lays it out; nothing without a tree.
    void LayOutRoot() { WidgetScreenParts::Relayout(m_root.get()); }
    // The one way a screen writes its script-facing lines: with --trace,
    // "<what> <x> <y>" at the widget's centre, where scripts tap.
    static void TraceCentre(const std::string& what, const ZelkExt::UIComponent* widget)
    {
        ScreenWidgets::TraceCentre(what, widget);
    }

    std::unique_ptr<Root> m_root;
    // The play screen's display; null when there is no play screen.
    Ui::Hud* m_hud = nullptr;

private:
    const bool m_claimsTouches;
};

} // namespace Skirmer
