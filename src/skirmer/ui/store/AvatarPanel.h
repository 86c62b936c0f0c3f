#pragma once
// The player card on the left of the store: a parchment with the player's
// title, the hero himself, attack, defence and health counters, and two
// bars with the monsters killed and the best combo. It only shows what the
// store page writes into it.
#include <string>

#include "zelk_ext/ui/UIPanel.h"

namespace ZelkExt {
class UILabel;
}

namespace Skirmer {
namespace Ui {

class InventoryStatus;

class AvatarPanel : public ZelkExt::UIPanel {
public:
    enum Counter { COUNTER_ATTACK = 0, COUNTER_DEFENCE = 1, COUNTER_HEALTH = 2, COUNTER_COUNT = 3 };
    enum Stat { STAT_KILLS = 0, STAT_MAX_COMBO = 1, STAT_COUNT = 2 };

    AvatarPanel();

    void SetName(const std::wstring& text);
    void SetStat(int index, int value);
    void SetCounter(int index, int value);

private:
    InventoryStatus* m_counters[COUNTER_COUNT];
    ZelkExt::UILabel* m_stats[STAT_COUNT];
    ZelkExt::UILabel* m_title;
};

} // namespace Ui
} // namespace Skirmer
