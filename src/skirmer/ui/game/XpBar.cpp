/*
 * Replays an experience gain as a small state machine driven by Update. AnimateTo stores the start
 * and the target, caps both below the highest level, works out where the bonus ends and starts a
 * pause. Update then climbs level by level, fills the gain layer to the target, pauses again and
 * fills the bonus layer, after which m_finished stops it. The steps share m_level and
 * m_experience, and bar fractions are taken against the requirement of m_level, so the level has
 * to be set before a layer is drawn.
 */
#include "skirmer/ui/game/XpBar.h"

#include <algorithm>
#include <climits>
#include <string>

#include "skirmer/common/FontConstants.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/ui/UIProgressBar.h"

using ZelkExt::UIAlignment;
using ZelkExt::UIComponent;
using ZelkExt::UIPoint;

namespace Skirmer {
namespace Ui {

namespace {

const float PAUSE_SECONDS = 1.0f;
// Each second fills this share of the shown level's requirement.
const float FILL_RATE = 0.2f;

ZelkExt::UILabel* NewLevelLabel()
{
    ZelkExt::UILabel* label =
        new ZelkExt::UILabel(UIPoint(0, 0), FontConstants::PAUSE_SMALL_FONT, FontConstants::DEFAULT_FONT_COLOR);
    label->SetAlignment(UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER), true);
    label->SetText(Zelk::WideString("0"));
    label->SetPosition(UIPoint(0, static_cast<int>(0.10000002f * label->GetHeight())));
    return label;
}

ZelkExt::UIImage* NewBadge()
{
    ZelkExt::UIImage* badge = new ZelkExt::UIImage(UIPoint(0, 0));
    badge->SetImage("ui/game/store/weapon_level.png@linear");
    return badge;
}

// The creature script's level table: the experience needed to leave a
// level, and the highest level. Without the script no level needs
// experience and levels have no cap.
float Requirement(int level)
{
    Logic::EntityParamsDb* script = Logic::EntityParamsDb::s_pInstance;
    return script ? script->GetLevelUpReq(level) : 0.0f;
}

int MaxLevel()
{
    Logic::EntityParamsDb* script = Logic::EntityParamsDb::s_pInstance;
    return script ? script->GetMaxPlayerLevel() : INT_MAX;
}

} // namespace

// The bar starts out finished, so Update does nothing until AnimateTo has supplied a replay.
XpBar::XpBar()
    : m_levelLabel(nullptr), m_nextLabel(nullptr), m_bars{}, m_level(0), m_targetLevel(0), m_experience(0.0f),
      m_targetExperience(0.0f), m_bonusEnd(0.0f), m_gainDone(false), m_finished(true), m_delay(0.0f)
{
    SetOrientation(HORIZONTAL);
    ZelkExt::UIImage* firstBadge = NewBadge();
    ZelkExt::UIImage* secondBadge = NewBadge();
    m_levelLabel = NewLevelLabel();
    m_nextLabel = NewLevelLabel();

    ZelkExt::UIImage* frame = new ZelkExt::UIImage(UIPoint(0, 0));
    frame->SetImage("ui/game/menu/frame_experience.png@linear");
    frame->SetAlignment(UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER), true);
    ZelkExt::UIPanel* group = new ZelkExt::UIPanel(UIPoint(0, 0), frame->GetSize());
    group->SetAlignment(UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER), true);
    const Zelk::Color colours[3] = { Zelk::Color(109, 109, 109, 255), Zelk::Color(57, 138, 29, 255),
                                     Zelk::Color(219, 195, 0, 255) };
    // Starting fills that shrink from the bottom layer to the top one, so a part of each shows;
    // the first SetLevel clears them.
    const float fills[3] = { 1.0f, 0.5f, 0.25f };
    for (int i = 0; i < 3; ++i) {
        m_bars[i] = new ZelkExt::UIProgressBar(UIPoint(0, 0), frame->GetSize(), colours[i]);
        m_bars[i]->SetBarImage("ui/game/hud/fill_energy_2.png@linear", true);
        m_bars[i]->SetBackgroundVisible(false);
        m_bars[i]->SetAlignment(UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER), true);
        m_bars[i]->m_relativeMask = UIComponent::RELATIVE_WIDTH;
        m_bars[i]->m_relativeWidth = 0.95f;
        m_bars[i]->SetProgress(fills[i]);
        group->AddChild(m_bars[i]);
    }
    // Added after the bars so that the frame is drawn over their ends.
    group->AddChild(frame);

    SetSpacing(SPACING_FIXED, firstBadge->GetHeight() >> 2);
    AddChild(firstBadge);
    AddChild(m_levelLabel);
    AddChild(group);
    AddChild(secondBadge);
    AddChild(m_nextLabel);
}

void XpBar::SetLevel(int level)
{
    m_level = level;
    m_levelLabel->SetText(Zelk::WideString(std::to_string(level).c_str()));
    m_nextLabel->SetText(Zelk::WideString(std::to_string(level + 1).c_str()));
    // This empties the start layer too, so after a level-up only the new gain is seen.
    // m_experience is left alone, and callers set it themselves.
    for (ZelkExt::UIProgressBar* bar : m_bars) bar->SetProgress(0.0f);
    Layout();
}

void XpBar::SetBarProgress(float experience, int layer)
{
    const float required = Requirement(m_level);
    // With 200 required, 50 gives 0.25, 250 gives a full bar and a negative value an empty one. A
    // requirement of zero also gives a full bar, without dividing.
    m_bars[layer]->SetProgress(experience <= required && required > 0.0f ? std::max(experience, 0.0f) / required
                                                                          : 1.0f);
}

void XpBar::AnimateTo(float fromLevel, float fromExperience, float toLevel, float toExperience, float bonusFraction)
{
    m_experience = fromExperience;
    m_targetLevel = static_cast<int>(toLevel);
    m_targetExperience = toExperience;
    m_level = static_cast<int>(fromLevel);
    m_gainDone = false;
    m_finished = false;
    m_delay = PAUSE_SECONDS;

    const int maxLevel = MaxLevel();
    // The highest level has nothing left to gain, so the replay stays on the level before it, one
    // point short of full. With a highest level of 10 and 500 needed at level 9, it shows level 9
    // at 499.
    if (m_level >= maxLevel) {
        m_level = maxLevel - 1;
        m_experience = Requirement(maxLevel - 1) - 1.0f;
    }
    if (m_targetLevel >= maxLevel) {
        m_targetLevel = maxLevel - 1;
        m_targetExperience = Requirement(maxLevel - 1) - 1.0f;
    }
    // The replay only climbs: a target below the start would never be met.
    if (m_targetLevel < m_level) {
        m_targetLevel = m_level;
        m_targetExperience = std::max(m_targetExperience, m_experience);
    }

    // Going from level 3 at 80 of 100 to level 4 at 30 gains 30 - 80 + 100 = 50. A bonus fraction
    // of 0.5 then ends at 30 + 25 = 55. The cap at the requirement keeps the bonus from causing a
    // level-up.
    float gained = toExperience - fromExperience;
    for (int l = m_level; l < m_targetLevel; ++l) gained += Requirement(l);
    m_bonusEnd = std::min(m_targetExperience + gained * bonusFraction, Requirement(m_targetLevel));

    // SetLevel empties all layers, so the start layer can only be filled after it.
    SetLevel(m_level);
    SetBarProgress(m_experience, LAYER_START);
}

void XpBar::Update(float dt)
{
    if (m_finished) return;
    if (m_delay > 0.0f) {
        // The update that uses up the pause does not fill as well. With steps of 0.4 the delay
        // goes 0.6, 0.2, -0.2, and filling begins on the fourth update.
        m_delay -= dt;
        return;
    }
    // A level that needs 500 fills at 100 a second, so a whole level takes five seconds whatever
    // its size.
    m_experience += dt * FILL_RATE * Requirement(m_level);
    if (m_level != m_targetLevel) {
        if (Requirement(m_level) <= m_experience) {
            // Experience beyond the requirement is dropped, and one update climbs at most one
            // level. Where the requirement is zero, each update here climbs one.
            m_experience = 0.0f;
            SetLevel(m_level + 1);
        } else {
            SetBarProgress(m_experience, LAYER_GAIN);
        }
    } else if (!m_gainDone) {
        if (m_experience >= m_targetExperience) {
            // Clamping makes the bonus start exactly at the target, however long the last step
            // was. With no bonus, the first update after the pause finishes the replay.
            m_experience = m_targetExperience;
            m_gainDone = true;
            m_delay = PAUSE_SECONDS;
        }
        SetBarProgress(std::min(m_experience, m_targetExperience), LAYER_GAIN);
    } else {
        // The bonus layer lies under the gain layer: only its part beyond
        // the gain shows.
        if (m_experience >= m_bonusEnd) {
            m_experience = m_bonusEnd;
            m_finished = true;
        }
        SetBarProgress(std::min(m_experience, m_bonusEnd), LAYER_BONUS);
    }
}

} // namespace Ui
} // namespace Skirmer
