#pragma once
// The tutorial steps that run over the smith's store: buy the first weapon,
// open the helmets and buy the first helmet, then leave by the display's
// close button. The store's input is narrowed to one cell or tab through its
// tutorial focus, and a bobbing arrow points at what to press.
#include <string>

#include "pellux/math/Harmonic.h"
#include "skirmer/game_states/tutorial_states/TutorialState.h"
#include "skirmer/io/ScreenIds.h"

namespace ZelkExt {
class UIComponent;
class UIImage;
} // namespace ZelkExt

namespace Skirmer {

// What the store screen offers the tutorial: input narrowed to one item
// cell or one category tab (every other widget of the page disabled), and
// the id of the page it shows (-1 before its first page).
class TutorialStoreFocus {
public:
    virtual ~TutorialStoreFocus() {}
    // The focused widget; null, with the whole page enabled again, when the
    // page has no such item or tab.
    virtual ZelkExt::UIComponent* FocusItem(const std::string& itemId) = 0;
    virtual ZelkExt::UIComponent* FocusCategory(int category) = 0;
    virtual void ClearFocus() = 0;
    virtual int GetCurrentPageId() const = 0;
};

// The arrow and its bob, shared by the three store steps.
class TutorialStoreStep : public TutorialState {
public:
    static constexpr int SMITH_PAGE = 0;

    TutorialStoreStep(const char* textId, bool arrowFirst) : m_textId(textId), m_arrowFirst(arrowFirst) {}
    void OnExit(ScreenHost* owner, Machine& machine, const int& next) override;

    static TutorialStoreFocus* Store(ScreenHost* owner);
    // The store when it is the current screen; null otherwise.
    static TutorialStoreFocus* CurrentStore(ScreenHost* owner);

protected:
    void CreateUi();
    // Puts the arrow under the target (nothing without one) and starts its bob.
    void PlaceArrowUnder(const ZelkExt::UIComponent* target);
    void BobArrow(int dtMs);
    static void UpdateMissions(int dtMs);
    // A store screen without pages (a stand-in) counts as the smith's page.
    static int PageOf(TutorialStoreFocus* store) { return store ? store->GetCurrentPageId() : SMITH_PAGE; }

    ZelkExt::UIImage* m_arrow = nullptr;
    Pellux::Math::HarmonicSines<float, float> m_bob;
    int m_arrowBaseY = 0;

private:
    const char* m_textId;
    bool m_arrowFirst;
};

class TutorialStateBuySword : public TutorialStoreStep {
public:
    TutorialStateBuySword();
    void OnEnter(ScreenHost* owner, Machine& machine, const int& previous) override;
    void Update(ScreenHost* owner, Machine& machine, int dtMs) override;
};

class TutorialStateBuyHelmet : public TutorialStoreStep {
public:
    TutorialStateBuyHelmet();
    void OnEnter(ScreenHost* owner, Machine& machine, const int& previous) override;
    void Update(ScreenHost* owner, Machine& machine, int dtMs) override;

private:
    bool m_itemFocused = false;
};

class TutorialStateShopExit : public TutorialStoreStep {
public:
    static const char* const BOUGHT_HELMET; // "ArmorHelmet_002"

    TutorialStateShopExit();
    void OnEnter(ScreenHost* owner, Machine& machine, const int& previous) override;
    void Update(ScreenHost* owner, Machine& machine, int dtMs) override;
    void OnExit(ScreenHost* owner, Machine& machine, const int& next) override;

private:
    bool m_storePrepared = false;
};

} // namespace Skirmer
