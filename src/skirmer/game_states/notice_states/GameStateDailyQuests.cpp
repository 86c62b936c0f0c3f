/*
 * Runs a popup that reveals finished daily quests one row at a time. Opening it gathers the
 * solver's finished missions into m_pending, fills the rows and enters PRESENTING; Update then
 * acts as a timer-driven state machine that turns matching rows completed and removes them from
 * m_pending until it reaches DONE. The widget tree is built on the first opening and kept, so
 * later openings only refresh what the rows show. Rows must hold their current quests before
 * PRESENTING starts, because missions are matched to rows by quest name.
 */
#include "skirmer/game_states/notice_states/GameStateDailyQuests.h"

#include <iterator>
#include <vector>

#include "skirmer/common/FontConstants.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/notice_states/NoticeSupport.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/QuestPanel.h"
#include "skirmer/ui/UiText.h"
#include "skirmer/ui/game/Hud.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"

namespace Skirmer {

namespace {

const char* const HEADER_ICON = "ui/game/hud/chest_gold.png@linear";
const char* const TITLE_TEXT = "IDS_DAILY_QUESTS_CHALLENGES";
const char* const COUNTDOWN_ICON = "ui/game/hud/clock.png@linear";
const char* const CLOSE_TEXT = "IDS_BUTTON_BACK_HOME";

using ZelkExt::ALIGN_CENTER;
using ZelkExt::ALIGN_END;
using ZelkExt::ALIGN_NONE;
using ZelkExt::ALIGN_START;

// In this file orientation 0 stacks children in a column and 1 sets them side by side; alignment
// is given vertical first, then horizontal.
ZelkExt::UIList* MakeList(int orientation, int gap, int vertical, int horizontal)
{
    ZelkExt::UIList* list = new ZelkExt::UIList();
    list->SetOrientation(orientation);
    list->SetSpacing(0, gap);
    list->SetAlignment(ZelkExt::UIAlignment(vertical, horizontal), false);
    return list;
}

void FollowWidth(ZelkExt::UIComponent* widget)
{
    // The bit is added to the mask rather than assigned, so other relative settings of the widget
    // survive.
    widget->m_relativeMask |= ZelkExt::UIComponent::RELATIVE_WIDTH;
    widget->m_relativeWidth = 1.0f;
}

// The daily list's first three entries; null for the missing ones.
void DailyQuests(Zelk::SmartPtr<Logic::Mission> (&out)[GameStateDailyQuests::ROW_COUNT])
{
    const Logic::QuestManager::QuestList& daily = Logic::QuestManager::Instance()->GetDailyQuests();
    auto it = daily.begin();
    // Only the iterator is advanced past taken entries, and it stops at the end: a list of two
    // gives two missions and one null, a longer list is cut at three.
    for (int i = 0; i < GameStateDailyQuests::ROW_COUNT; ++i) out[i] = it != daily.end() ? *it++ : nullptr;
}

} // namespace

GameStateDailyQuests::GameStateDailyQuests()
    : Io::GameEventHandler(false), m_rows{nullptr, nullptr, nullptr},
      m_completeAll(nullptr), m_countdown(nullptr), m_closeButton(nullptr), m_timer(0.0f), m_state(IDLE), m_index(0)
{
}

GameStateDailyQuests::~GameStateDailyQuests()
{
    UnregisterGame();
}

void GameStateDailyQuests::BuildUi()
{
    SetRoot(new ZelkExt::UIPanel());
    m_root->m_relativeMask = ZelkExt::UIComponent::RELATIVE_WIDTH | ZelkExt::UIComponent::RELATIVE_HEIGHT;
    m_root->m_relativeWidth = m_root->m_relativeHeight = 1.0f;
    LayOutRoot();

    ZelkExt::UIList* content = MakeList(0, 0, ALIGN_CENTER, ALIGN_CENTER);
    ZelkExt::UIPanel* header = new ZelkExt::UIPanel();
    header->SetAlignment(ZelkExt::UIAlignment(ALIGN_START, ALIGN_CENTER), false);
    FollowWidth(header);
    header->AddChild(Notices::MakeImage(HEADER_ICON, ALIGN_CENTER, ALIGN_START));
    header->AddChild(Notices::MakeLabel(FontConstants::SUMMARY_REWARD_FONT, FontConstants::DEFAULT_FONT_COLOR,
                                        Ui::Text(TITLE_TEXT), ALIGN_CENTER, ALIGN_CENTER));
    ZelkExt::UIList* clock = MakeList(1, 0, ALIGN_CENTER, ALIGN_END);
    clock->AddChild(Notices::MakeImage(COUNTDOWN_ICON, ALIGN_CENTER, ALIGN_NONE));
    // This text stands until the first Update replaces it, and the layout at the end of this
    // method runs with it in place.
    m_countdown = Notices::MakeLabel(FontConstants::PAUSE_SMALL_FONT, FontConstants::DEFAULT_FONT_COLOR,
                                     Zelk::WideString(U"00:00:00"), ALIGN_CENTER, ALIGN_NONE);
    clock->AddChild(m_countdown);
    header->AddChild(clock);
    content->AddChild(header);

    ZelkExt::UIImage* separator = Notices::MakeImage(Notices::SEPARATOR_IMAGE, ALIGN_NONE, ALIGN_CENTER);
    const int separatorHeight = separator->GetHeight();
    content->AddChild(separator);
    // The gap scales with the separator art and is cut to whole pixels: a height of 25 gives 7.
    ZelkExt::UIList* rows = MakeList(0, static_cast<int>(separatorHeight * 0.3), ALIGN_START, ALIGN_CENTER);
    FollowWidth(rows);
    Zelk::SmartPtr<Logic::Mission> daily[ROW_COUNT];
    DailyQuests(daily);
    for (int i = 0; i < ROW_COUNT; ++i) {
        m_rows[i] = new Ui::DailyQuestPanel(false);
        FollowWidth(m_rows[i]);
        Notices::ShowQuest(m_rows[i], daily[i]);
        rows->AddChild(m_rows[i]);
    }
    content->AddChild(rows);
    content->AddChild(Notices::MakeImage(Notices::SEPARATOR_IMAGE, ALIGN_NONE, ALIGN_CENTER));
    // This row is kept out of m_rows, so the one-by-one presentation never touches it.
    m_completeAll = new Ui::DailyQuestPanel(true);
    FollowWidth(m_completeAll);
    Notices::ShowQuest(m_completeAll, Logic::QuestManager::Instance()->GetCompleteAllDailyMission());
    content->AddChild(m_completeAll);

    m_closeButton = Notices::MakeButton(CLOSE_TEXT, UiFileConstants::BUTTON_RED, UiFileConstants::BUTTON_RED_PRESSED,
                                        new Notices::MemberCallback<GameStateDailyQuests>(this, &GameStateDailyQuests::Close));
    m_closeButton->SetAlignment(ZelkExt::UIAlignment(ALIGN_CENTER, ALIGN_CENTER), false);
    content->AddChild(m_closeButton);
    // Widened once, by a tenth of what the built rows take; the rows follow
    // the column's width from then on, whatever quests they are given.
    content->Layout();
    content->SetSize(ZelkExt::UISize(static_cast<int>(content->GetWidth() * 1.1), content->GetHeight()));

    Ui::Popup* popup = new Ui::Popup(Ui::Popup::ALL_CORNERS);
    popup->SetAlignment(ZelkExt::UIAlignment(ALIGN_CENTER, ALIGN_CENTER), false);
    popup->SetContent(content, m_closeButton->GetHeight() / 2);
    m_root->AddChild(popup);
}

void GameStateDailyQuests::OnEnter(ScreenHost*, Machine& machine, const int&)
{
    // SetState ignores a change to the state it is already in. Going through IDLE first makes
    // PRESENTING below take effect even if the screen was left in the middle of a presentation.
    SetState(IDLE);
    RegisterTouch();
    RegisterGame();
    m_hud = Notices::TakeHud(machine);
    Notices::PlaySound(Notices::PRESENT_SOUND);

    std::vector<Logic::MissionSolver::MissionPtr> waiting;
    Logic::MissionSolver::Instance()->GetMissions(Logic::MissionSolver::OBJECTIVES_DONE, waiting);
    m_pending.clear();
    // Keyed by mission id because SetState and Update look missions up by a row's quest name. The
    // map may also hold missions that no row shows; they still cause the save below but animate
    // nothing.
    for (const Logic::MissionSolver::MissionPtr& mission : waiting) m_pending[mission->GetId()] = mission;

    if (!m_root) BuildUi();
    // Needed on reopening, when the kept rows may still show an earlier set. It must come before
    // PRESENTING, which reads the quest names from the rows.
    RefreshQuests();
    SetState(PRESENTING);
    if (!m_pending.empty()) {
        if (Io::SaveManager* saves = Io::SaveManager::Instance()) {
            saves->SaveMissions();
            saves->SaveProgress();
        }
    }
}

void GameStateDailyQuests::RefreshQuests()
{
    // A change event can find no widgets built, and the rows are null until then.
    if (!m_root) return;
    Zelk::SmartPtr<Logic::Mission> daily[ROW_COUNT];
    DailyQuests(daily);
    for (int i = 0; i < ROW_COUNT; ++i) Notices::ShowQuest(m_rows[i], daily[i]);
    Notices::ShowQuest(m_completeAll, Logic::QuestManager::Instance()->GetCompleteAllDailyMission());
}

void GameStateDailyQuests::SetState(int state)
{
    if (state == m_state) return;
    m_state = state;
    m_timer = 0.0f;
    // The other states need only the timer reset. PRESENTING first puts each waiting row back to
    // its open look, so that Update has something to change.
    if (state != PRESENTING) return;
    for (Ui::DailyQuestPanel* row : m_rows)
        if (row && m_pending.count(row->GetQuestName())) row->SetCompleted(false, 0.0f);
    m_index = 0;
    m_timer = START_DELAY;
}

void GameStateDailyQuests::Update(ScreenHost*, Machine&, int dtMs)
{
    const float dt = static_cast<float>(dtMs) * 0.001f;
    if (m_countdown) m_countdown->SetText(Logic::QuestManager::Instance()->GetTimeToNextDailyQuests());
    if (m_root) m_root->Update(dt);
    if (m_state != PRESENTING) return;
    if (m_timer > 0.0f) {
        m_timer -= dt;
        return;
    }
    // Ends when all rows have been passed or nothing is left to show. The first test is what stops
    // the run when m_pending holds only missions without a row.
    if (m_index == ROW_COUNT || m_pending.empty()) {
        SetState(DONE);
        m_timer -= dt;
        return;
    }
    // Handles at most one row per call. The break leaves m_index on that row, but its mission has
    // just been erased, so the next search walks past it. If no row matches, m_index reaches
    // ROW_COUNT and the next call ends the presentation.
    for (; m_index < ROW_COUNT; ++m_index) {
        Ui::DailyQuestPanel* row = m_rows[m_index];
        auto found = row ? m_pending.find(row->GetQuestName()) : m_pending.end();
        if (found == m_pending.end()) continue;
        // The wait before the next row equals the length passed to SetCompleted. This frame's time
        // is taken off below, so a 250 ms frame leaves 0.5 of the 0.75 seconds.
        m_timer = ROW_DELAY;
        row->SetCompleted(true, ROW_DELAY);
        m_pending.erase(found);
        Notices::PlaySound(Notices::PRESENT_SOUND);
        break;
    }
    m_timer -= dt;
}

void GameStateDailyQuests::OnExit(ScreenHost*, Machine&, const int&)
{
    // The widgets stay alive here; only the event registrations end, and OnEnter makes them again.
    UnregisterTouch();
    UnregisterGame();
}

void GameStateDailyQuests::OnBackKey() { Close(); }

bool GameStateDailyQuests::OnEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::DAILY_QUESTS_CHANGED) return false;
    // Refreshing leaves m_index and m_pending alone, so a presentation in progress goes on from
    // the row it had reached.
    RefreshQuests();
    return true;
}

void GameStateDailyQuests::Close() { Notices::SendPop(1.0f); }

} // namespace Skirmer
