#pragma once
// The tile of one perk: its icon inside a button frame and, while the perk
// can be bought, a price bar with the cost in coins or gems. The tile keeps
// no perk: each SetPerk reads the perk's state for the player anew.
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIPanel.h"

namespace Skirmer {
namespace Logic {
class Perk;
}
namespace Ui {

class PerksPanel : public ZelkExt::UIPanel {
public:
    enum PerkState { STATE_OWNED = 0, STATE_FOR_SALE = 1, STATE_LOCKED = 2 };

    // The state of a perk for the world map's player: owned when the player
    // holds a perk of the same kind, else for sale once the player's level
    // (rounded to the nearest whole level) reaches the group's minimum, else
    // locked.
    static int PlayerPerkState(const Logic::Perk& perk);

    static const char* const FRAME_OWNED;
    static const char* const FRAME_FOR_SALE;
    static const char* const FRAME_LOCKED;
    static const char* const BAR_COINS;
    static const char* const BAR_GEMS;

    PerksPanel();

    void Reserved() override {}
    // Creates the widgets; called once before the first SetPerk.
    virtual void Build();
    // Shows the perk as the player has it; detailed is the single-perk form
    // (no frame, opaque icon), else the grid form. A perk for sale in an
    // unknown currency shows no price.
    virtual void SetPerk(const Logic::Perk* perk, bool detailed);
    // Shows the perk in the given state (a PerkState).
    void SetPerk(const Logic::Perk* perk, bool detailed, int state);

    bool IsBuilt() const { return m_built; }

private:
    bool m_built;
    ZelkExt::UIImage* m_background;
    ZelkExt::UIImage* m_ownedIcon;
    ZelkExt::UIImage* m_icon;
    ZelkExt::UIPanel* m_pricePanel;
    ZelkExt::UIImage* m_priceBar;
    ZelkExt::UILabel* m_priceLabel;
};

} // namespace Ui
} // namespace Skirmer
