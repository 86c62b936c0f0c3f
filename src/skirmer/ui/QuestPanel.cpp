/*
 * Turns a mission record into a line of widgets and fades between its progress text and its check
 * mark. SetQuest clears the old contents and calls the virtual Build, so DailyQuestPanel supplies
 * its own line while sharing the rest. Both versions of Build get their right end from
 * BuildStatus, which also stores the two widgets that SetCompleted and Update work on.
 * SetCompleted sets up a fade and Update carries it on frame by frame until m_fadeDirection
 * returns to 0. The record is read during the build and not kept; its name is copied.
 */
#include "skirmer/ui/QuestPanel.h"

#include "skirmer/common/FontConstants.h"
#include "skirmer/ui/UiText.h"
#include "zelk_ext/ui/UIList.h"

namespace Skirmer {
namespace Ui {

using ZelkExt::ALIGN_CENTER;
using ZelkExt::ALIGN_END;
using ZelkExt::ALIGN_START;
using ZelkExt::UIAlignment;
using ZelkExt::UIPoint;
using ZelkExt::UISize;

const char* const QuestPanel::CHECK_MARK = "ui/game/menu/green_V.@linear";
const char* const DailyQuestPanel::BONUS_MISSION = "dq_complete_all_daily";

namespace {

ZelkExt::UILabel* SmallLabel(const Zelk::Color& color)
{
    return new ZelkExt::UILabel(UIPoint(0, 0), FontConstants::PAUSE_SMALL_FONT, color);
}

ZelkExt::UIImage* Picture(const Zelk::NarrowString& name)
{
    ZelkExt::UIImage* image = new ZelkExt::UIImage(UIPoint(0, 0));
    // An empty name still gives an image widget, just with no picture set.
    if (!name.empty()) image->SetImage(name.c_str());
    return image;
}

ZelkExt::UIList* List(int orientation)
{
    ZelkExt::UIList* list = new ZelkExt::UIList();
    list->SetOrientation(orientation);
    return list;
}

// A label moved down by a tenth of its height, to sit on the icons' line.
void Lower(ZelkExt::UILabel* label) { label->SetPosition(UIPoint(0, static_cast<int>(0.1f * label->GetHeight()))); }

} // namespace

// The result points into the record's own vectors, so it is good only as long as they are not
// changed.
const QuestRecord::Objective* QuestRecord::Shown() const
{
    if (!pending.empty()) return &pending.front();
    if (!completed.empty()) return &completed.front();
    return nullptr;
}

QuestPanel::QuestPanel()
    : ZelkExt::UIPanel(UIPoint(0, 0)), m_checkMark(nullptr), m_progressLabel(nullptr), m_fadeTime(0.0f),
      m_fadeTimer(0.0f), m_fadeDirection(0)
{
}

QuestPanel::~QuestPanel() = default;

void QuestPanel::Clear()
{
    RemoveAllChildren(true);
    // The widgets were just deleted with the other children. The null pointers and the zero
    // direction are what make SetCompleted and Update return early.
    m_checkMark = nullptr;
    m_progressLabel = nullptr;
    m_fadeDirection = 0;
    m_questName.clear();
}

void QuestPanel::SetQuest(const QuestRecord* quest)
{
    Clear();
    // Build dereferences Shown() without a check, so a mission with no objective has to stop here.
    // The panel then stays empty, with an empty name.
    if (!quest || !quest->Shown()) return;
    Build(*quest);
    m_questName = quest->name;
}

// Creates both widgets at the same place and hides one, so that SetCompleted can swap or fade them
// without a rebuild. The choice depends on the whole mission: with one objective done and another
// pending, the progress text is shown. The caller has to add the returned panel to its own
// children.
ZelkExt::UIPanel* QuestPanel::BuildStatus(const QuestRecord& quest, const QuestRecord::Objective& shown)
{
    const UIAlignment right(ALIGN_CENTER, ALIGN_END);
    ZelkExt::UIPanel* status = new ZelkExt::UIPanel(UIPoint(0, 0));
    status->SetAlignment(right, false);
    m_progressLabel = SmallLabel(FontConstants::DEFAULT_FONT_COLOR);
    m_progressLabel->SetAlignment(right, false);
    m_progressLabel->SetText(shown.summary);
    m_checkMark = Picture(CHECK_MARK);
    m_checkMark->SetAlignment(right, false);
    const bool pending = !quest.pending.empty();
    m_progressLabel->m_visible = pending ? 1 : 0;
    m_checkMark->m_visible = pending ? 0 : 1;
    status->AddChild(m_progressLabel);
    status->AddChild(m_checkMark);
    return status;
}

void QuestPanel::Build(const QuestRecord& quest)
{
    const QuestRecord::Objective& shown = *quest.Shown();
    // The spacing and the icon box are worked out from the panel's width at this moment, so the
    // width has to be set before SetQuest. A width of 400 gives a spacing of 20 and a box of 60 by
    // 60; a later change of width does not alter them until the next build.
    const int width = GetWidth();
    const UIAlignment centre(ALIGN_CENTER, ALIGN_CENTER);

    ZelkExt::UIList* line = List(ZelkExt::UIList::HORIZONTAL);
    line->SetSpacing(ZelkExt::UIList::SPACING_FIXED, static_cast<int>(0.05f * width));

    ZelkExt::UIPanel* iconBox = new ZelkExt::UIPanel(UIPoint(0, 0));
    iconBox->SetVerticalAlignment(ALIGN_CENTER, false);
    const int iconSide = static_cast<int>(0.15f * width);
    iconBox->SetSize(UISize(iconSide, iconSide));
    ZelkExt::UIImage* icon = Picture(shown.icon);
    icon->SetAlignment(centre, false);
    iconBox->AddChild(icon);
    line->AddChild(iconBox);

    ZelkExt::UIList* texts = List(ZelkExt::UIList::VERTICAL);
    texts->SetAlignment(centre, false);
    texts->m_relativeMask = ZelkExt::UIComponent::RELATIVE_HEIGHT;
    texts->m_relativeHeight = 0.85f;
    texts->SetSpacing(ZelkExt::UIList::SPACING_SPREAD, 0);
    ZelkExt::UILabel* briefing = SmallLabel(FontConstants::DEFAULT_FONT_COLOR);
    briefing->SetText(shown.briefing);
    texts->AddChild(briefing);

    ZelkExt::UIList* rewards = List(ZelkExt::UIList::HORIZONTAL);
    ZelkExt::UILabel* caption = SmallLabel(FontConstants::YELLOW_FONT_COLOR);
    caption->SetText(Text("IDS_QUESTS_REWARD"));
    // Lowering comes after SetText because the shift is a tenth of the label's height at that
    // moment.
    Lower(caption);
    rewards->SetSpacing(ZelkExt::UIList::SPACING_FIXED, caption->GetHeight() / 8);
    rewards->AddChild(caption);
    for (const QuestRecord::Award& award : quest.awards) {
        ZelkExt::UILabel* amount = SmallLabel(FontConstants::DEFAULT_FONT_COLOR);
        amount->SetText(award.summary);
        const int h = amount->GetHeight();
        // An empty square panel sets the award apart from what stands before it. Its side is a
        // quarter of the text height in whole pixels, so a height of 26 gives 6.
        rewards->AddChild(new ZelkExt::UIPanel(UIPoint(0, 0), UISize(h / 4, h / 4)));
        Lower(amount);
        rewards->AddChild(amount);
        rewards->AddChild(Picture(award.icon));
    }
    texts->AddChild(rewards);
    line->AddChild(texts);

    AddChild(line);
    AddChild(BuildStatus(quest, shown));
}

void QuestPanel::SetCompleted(bool completed, float fadeSeconds)
{
    if (!m_checkMark || !m_progressLabel) return;
    if (fadeSeconds <= 0.0f) {
        m_checkMark->m_visible = completed ? 1 : 0;
        m_progressLabel->m_visible = completed ? 0 : 1;
        // Both opacities are restored because an earlier fade, finished or cut short, may have
        // left either widget partly or fully transparent.
        m_checkMark->SetAlpha(1.0f);
        m_progressLabel->SetAlpha(1.0f);
        m_fadeDirection = 0;
        return;
    }
    // Both widgets must be visible during a fade. It starts from the full opposite state, so a
    // call in the middle of another fade jumps there instead of going on from the present
    // opacities.
    m_checkMark->m_visible = 1;
    m_progressLabel->m_visible = 1;
    m_checkMark->SetAlpha(completed ? 0.0f : 1.0f);
    m_progressLabel->SetAlpha(completed ? 1.0f : 0.0f);
    m_fadeDirection = completed ? 1 : -1;
    // Above 0 at this point, so Update can divide by it.
    m_fadeTime = fadeSeconds;
    m_fadeTimer = 0.0f;
}

void QuestPanel::Update(float dt)
{
    if (m_fadeDirection == 0 || !m_checkMark || !m_progressLabel) return;
    m_fadeTimer += dt;
    float t = m_fadeTimer / m_fadeTime;
    if (t > 1.0f) t = 1.0f;
    // a is the check mark's opacity and the text gets the rest. With a fade time of 0.5 and 0.1
    // seconds gone, t is 0.2: towards completed the mark has 0.2 and the text 0.8, the other way
    // round 0.8 and 0.2.
    const float a = m_fadeDirection > 0 ? t : 1.0f - t;
    m_checkMark->SetAlpha(a);
    m_progressLabel->SetAlpha(1.0f - a);
    // As t was capped at 1, the last step has set the opacities to exactly 0 and 1 even when dt
    // overshot the end. Both widgets stay visible.
    if (t >= 1.0f) m_fadeDirection = 0;
}

DailyQuestPanel::DailyQuestPanel(bool bonus) : m_bonus(bonus) {}

// Unlike the base version, this one has no objective icon and no reward caption, and it sets
// minimum widths from the finished texts. The bonus look changes the colour and the reward font,
// puts the icon before the amount and moves the briefing next to the rewards.
void DailyQuestPanel::Build(const QuestRecord& quest)
{
    const QuestRecord::Objective& shown = *quest.Shown();
    ZelkExt::UIPanel* line = new ZelkExt::UIPanel(UIPoint(1, 1), UISize(2, 2));
    line->m_relativeMask = ZelkExt::UIComponent::RELATIVE_WIDTH;
    line->m_relativeWidth = 0.82f;

    ZelkExt::UILabel* briefing = SmallLabel(m_bonus ? FontConstants::YELLOW_FONT_COLOR : FontConstants::DEFAULT_FONT_COLOR);
    briefing->SetAlignment(UIAlignment(ALIGN_CENTER, ALIGN_START), false);
    briefing->SetText(shown.briefing);
    line->AddChild(briefing);

    ZelkExt::UIList* rewards = List(ZelkExt::UIList::HORIZONTAL);
    rewards->SetAlignment(UIAlignment(ALIGN_CENTER, ALIGN_END), false);
    for (const QuestRecord::Award& award : quest.awards) {
        ZelkExt::UILabel* amount = new ZelkExt::UILabel(
            UIPoint(0, 0), m_bonus ? FontConstants::SUMMARY_REWARD_FONT : FontConstants::PAUSE_SMALL_FONT,
            FontConstants::DEFAULT_FONT_COLOR);
        amount->SetVerticalAlignment(ALIGN_CENTER, false);
        amount->SetText(award.summary);
        Lower(amount);
        ZelkExt::UIImage* icon = Picture(award.icon);
        icon->SetVerticalAlignment(ALIGN_CENTER, false);
        const int h = amount->GetHeight();
        rewards->AddChild(new ZelkExt::UIPanel(UIPoint(0, 0), UISize(h / 4, h / 4)));
        if (m_bonus) {
            rewards->AddChild(icon);
            rewards->AddChild(amount);
        } else {
            rewards->AddChild(amount);
            rewards->AddChild(icon);
        }
    }
    line->AddChild(rewards);
    // This has to wait until the rewards are filled, because their width decides the offset:
    // rewards 120 pixels wide put the briefing at x = -140 from the right edge.
    if (m_bonus) {
        // The briefing ends 20 pixels left of the rewards.
        briefing->SetHorizontalAlignment(ALIGN_END, false);
        briefing->SetPosition(UIPoint(-20 - rewards->GetWidth(), 0));
    }
    // The minimum is the sum of both parts: rewards of 120 and a briefing of 300 give 420.
    line->m_minWidth = rewards->GetWidth() + briefing->GetWidth();
    line->m_minHeight = 0;
    line->Layout();
    AddChild(line);

    ZelkExt::UIPanel* status = BuildStatus(quest, shown);
    // The status and the line are both laid out before their widths are added up for the panel's
    // own minimum; a line of 420 and a status of 60 ask for 480.
    status->Layout();
    AddChild(status);
    // Room for the line and the status side by side.
    m_minWidth = status->GetWidth() + line->GetWidth();
    m_minHeight = 0;
    Layout();
}

} // namespace Ui
} // namespace Skirmer
