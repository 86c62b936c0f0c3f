#pragma once
// The display's button callbacks. Each plays the click and then only sends
// game events (and, for the store buttons, prepares the store screen and
// logs the tap); none changes game state itself.
#include "zelk_ext/uix/UIFunctor.h"

namespace Skirmer {
namespace Ui {

// Pause menu: {45}.
class PauseButtonCallback : public ZelkExt::UIFunctor {
public:
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override;
};

// Pop of the top screen: {8}.
class CloseButtonCallback : public ZelkExt::UIFunctor {
public:
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override;
};

// The return-to-village screen: {7, 13}.
class VillageButtonCallback : public ZelkExt::UIFunctor {
public:
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override;
};

// The daily quests screen: {7, 21}.
class DailyQuestsButtonCallback : public ZelkExt::UIFunctor {
public:
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override;
};

// The store on its currency packs: {7, 4}.
class AddCashButtonCallback : public ZelkExt::UIFunctor {
public:
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override;
};

// The out-of-energy screen: {7, 3}.
class EnergyButtonCallback : public ZelkExt::UIFunctor {
public:
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override;
};

// The store without counting a visit, then the offer wall.
class FreeGemsButtonCallback : public ZelkExt::UIFunctor {
public:
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override;
};

} // namespace Ui
} // namespace Skirmer
