#pragma once
// Screen 28: not enough coins or gems for an item. The title says which
// currency is short; "get" leads to more: the store's cash packs when the
// store is below, or the purchase of the smallest cash pack that covers
// both shortfalls when a level-up, boss-requirements or offer screen is.
#include <string>

#include "skirmer/game_states/store_states/GameStatePopup.h"
#include "zelk/base/RNG.h"

namespace Skirmer {

class GameStateNoCash : public GameStatePopup {
public:
    enum { BUTTON_BACK = 0, BUTTON_GET = 1 };

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void Update(ScreenHost* host, Machine& machine, int dt) override;

    // Stores the item and works out how many coins and gems are missing.
    void SetItem(int type, const std::string& id);
    void OnButton(int id);

    // The cash pack of the current cash list whose amounts cover both
    // shortfalls with the least to spare; "" when none does.
    static std::string ChooseCashPack(float missingCoins, float missingGems);

    float GetMissingCoins() const { return m_missingCoins; }
    float GetMissingGems() const { return m_missingGems; }

protected:
    Zelk::WideString GetTitle() override;
    Zelk::WideString GetMessage() override;
    void BuildButtons(ZelkExt::UIPanel* panel) override;

private:
    static bool BuysPackDirectly(int screen);

    bool m_getMore = false;
    int m_itemType = 0;
    std::string m_itemId;
    float m_missingGems = 0.0f;
    float m_missingCoins = 0.0f;
    int m_previous = 0;
    Zelk::RNG m_rng;
};

} // namespace Skirmer
