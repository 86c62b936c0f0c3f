#pragma once
// The level summary's progress row: the current level, a three-layer
// experience bar and the next level. It replays a level's gain: after a
// pause it fills the bar at a fifth of a level's requirement a second
// through every level gained (stepping the labels at each level-up), stops
// at the final experience, pauses again and extends the bar by the bonus.
#include "zelk_ext/ui/UIList.h"

namespace ZelkExt {
class UILabel;
class UIProgressBar;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {

class XpBar : public ZelkExt::UIList {
public:
    // Layers in drawing order.
    enum Layer { LAYER_BONUS = 0, LAYER_GAIN = 1, LAYER_START = 2 };

    XpBar();

    void AnimateTo(float fromLevel, float fromExperience, float toLevel, float toExperience, float bonusFraction);
    // Advances the replay; the children are not updated.
    void Update(float dt) override;
    // Shows level and level + 1 and empties every layer.
    void SetLevel(int level);
    // The layer's share of the shown level's requirement, within 0..1.
    void SetBarProgress(float experience, int layer);

    int GetLevel() const { return m_level; }
    bool IsFinished() const { return m_finished; }

private:
    ZelkExt::UILabel* m_levelLabel;
    ZelkExt::UILabel* m_nextLabel;
    ZelkExt::UIProgressBar* m_bars[3];
    int m_level;
    int m_targetLevel;
    float m_experience;
    float m_targetExperience;
    float m_bonusEnd;
    bool m_gainDone;
    bool m_finished;
    float m_delay;
};

} // namespace Ui
} // namespace Skirmer
