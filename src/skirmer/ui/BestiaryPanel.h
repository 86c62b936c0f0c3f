#pragma once
// One entry of the bestiary: one tier of a common monster, or a boss, with
// its picture, its name, and either the number of kills or a hint why the
// player has not met it yet. Kill counts are registry integers under
// /progress/kills/<monster>/<tier>; a missing one counts as 0.
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace Skirmer {
namespace Ui {

class BestiaryPanel : public ZelkExt::UIPanel {
public:
    static const char* const SKULL;
    static const int BOSS_TIERS = 3;

    BestiaryPanel();

    void Reserved() override {}
    // Creates the widgets at the entry's present width; called once, before
    // the first SetMonster or SetBoss.
    virtual void Build();
    // One tier of a common monster: kills, or why it has none yet (level too
    // low, or not met).
    virtual void SetMonster(const char* monster, int tier);
    // A boss: tier 0's picture and name, the kills of all three tiers.
    virtual void SetBoss(const char* boss);

    // The registry count of kills of one monster and tier; 0 when absent or
    // when the name cannot be a registry key.
    static int KillCount(const char* monster, int tier);

    bool IsBuilt() const { return m_built; }

private:
    void Fill(const char* monster, int tier, int kills, bool checkLevel);

    bool m_built;
    ZelkExt::UIPanel* m_iconBox;
    ZelkExt::UIImage* m_picture;
    ZelkExt::UILabel* m_nameLabel;
    ZelkExt::UIXTextArea* m_hint;
    ZelkExt::UIPanel* m_killsBox;
    ZelkExt::UILabel* m_killsLabel;
    ZelkExt::UIList* m_textColumn;
    ZelkExt::UIList* m_row;
};

} // namespace Ui
} // namespace Skirmer
