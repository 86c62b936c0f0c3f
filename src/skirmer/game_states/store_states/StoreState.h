#pragma once
// A page of the store screen's own page machine. The store forwards drawing,
// resizing, touches and the store manager's notifications to its pages, and
// the tutorial's focus requests.
#include <string>

#include "pellux/patterns/State.h"
#include "pellux/patterns/StateMachine.h"
#include "skirmer/io/EventsFwd.h"

namespace Zelk {
class Surface;
}
namespace ZelkExt {
class UIXImageButton;
}

namespace Skirmer {

class GameStateStore;

namespace Ui {
class StoreCell;
}

class StoreState : public Pellux::Patterns::State<GameStateStore, int> {
public:
    virtual void Render(Zelk::Surface& target) = 0;
    virtual void OnResize(int width, int height) = 0;
    virtual void OnItemPurchased(int, const std::string&) {}
    virtual void OnItemEquipped(const std::string&, const std::string&) {}
    virtual void OnPurchaseResult(const std::string&, int, int) {}
    virtual void OnBuyRequested(const std::string&) {}
    // The tutorial's focus: the cell or tab stays enabled, the rest of the
    // page is disabled and dimmed; null when the page has no such widget.
    virtual Ui::StoreCell* FocusItem(const std::string&) { return nullptr; }
    virtual ZelkExt::UIXImageButton* FocusCategory(int) { return nullptr; }
    virtual void ClearFocus() {}
    virtual bool OnTouch(const Io::TouchEvent&) { return false; }
};

typedef Pellux::Patterns::StateMachine<GameStateStore, int> StorePageMachine;

} // namespace Skirmer
