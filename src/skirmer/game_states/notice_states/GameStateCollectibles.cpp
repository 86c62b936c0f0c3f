/*
 * Shows the current collectible quest in a popup and, when it is already fulfilled, plays its
 * completion and slides the next quest into view. OnEnter does the lasting work before the
 * animation: it completes the quest, fetches the next one and saves. Update then steps m_state
 * from WAITING through COMPLETING and SLIDING to DONE, with m_timer counting down in seconds; an
 * unfulfilled quest stays IDLE. The tree is built on the first entry and reused, so each entry
 * resets the rows and the scroll.
 */
#include "skirmer/game_states/notice_states/GameStateCollectibles.h"

#include <algorithm>

#include "skirmer/common/FontConstants.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/notice_states/NoticeSupport.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/QuestPanel.h"
#include "skirmer/ui/UiText.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/world/objects/active_entities/Citizen.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXScrolledComponent.h"

namespace Skirmer {

namespace {

const char* const HEADER_TEXT = "IDS_COLLECTIBLE_HEADER";
// Seconds of each phase: 0.5 waiting, 0.75 completing, then a pause of 0.5 and a slide of 0.75,
// about 2.5 in all.
const float WAIT_TIME = 0.5f;
const float COMPLETE_TIME = 0.75f;
const float SLIDE_PAUSE = 0.5f;
const float SLIDE_TIME = 0.75f;

using ZelkExt::ALIGN_CENTER;
using ZelkExt::ALIGN_NONE;
using ZelkExt::ALIGN_START;

// Refreshes once when there is no quest and asks again; the result may still be null, which
// OnEnter allows for.
Zelk::SmartPtr<Logic::Mission> CurrentQuest()
{
    Logic::QuestManager* quests = Logic::QuestManager::Instance();
    Zelk::SmartPtr<Logic::Mission> quest = quests->GetCollectibleQuest();
    if (!quest) {
        quests->RefreshCollectibleQuests();
        quest = quests->GetCollectibleQuest();
    }
    return quest;
}

} // namespace

GameStateCollectibles::GameStateCollectibles()
    : m_current(nullptr), m_next(nullptr), m_scroll(nullptr), m_topSeparator(nullptr), m_closeButton(nullptr), m_timer(0.0f), m_state(IDLE), m_slide(0.0f)
{
}

void GameStateCollectibles::BuildUi()
{
    SetRoot(new ZelkExt::UIPanel());
    m_root->m_relativeMask = ZelkExt::UIComponent::RELATIVE_WIDTH | ZelkExt::UIComponent::RELATIVE_HEIGHT;
    m_root->m_relativeWidth = m_root->m_relativeHeight = 1.0f;
    LayOutRoot();
    ZelkExt::UIPanel* centre = new ZelkExt::UIPanel();
    centre->SetAlignment(ZelkExt::UIAlignment(ALIGN_CENTER, ALIGN_CENTER), false);
    m_root->AddChild(centre);

    ZelkExt::UIList* content = new ZelkExt::UIList();
    content->SetAlignment(ZelkExt::UIAlignment(ALIGN_CENTER, ALIGN_CENTER), false);
    content->AddChild(Notices::MakeLabel(FontConstants::SUMMARY_REWARD_FONT, FontConstants::DEFAULT_FONT_COLOR,
                                         Ui::Text(HEADER_TEXT), ALIGN_NONE, ALIGN_CENTER));
    m_topSeparator = Notices::MakeImage(Notices::SEPARATOR_IMAGE, ALIGN_NONE, ALIGN_CENTER);
    content->AddChild(m_topSeparator);
    // The separator's size sets the rows' width and how far they show past the window, so it has
    // to be made first.
    const int separatorWidth = m_topSeparator->GetWidth();
    const int separatorHeight = m_topSeparator->GetHeight();

    m_scroll = new ZelkExt::UIXScrolledComponent();
    m_scroll->SetAlignment(ZelkExt::UIAlignment(ALIGN_CENTER, ALIGN_CENTER), false);
    m_scroll->m_relativeMask |= ZelkExt::UIComponent::RELATIVE_WIDTH;
    m_scroll->m_relativeWidth = 1.0f;
    // The rows show a little beyond the window, under the separators.
    m_scroll->m_clipTop = -(separatorHeight >> 1);
    m_scroll->m_clipBottom = separatorHeight >> 1;
    m_scroll->SetEnabled(false);
    ZelkExt::UIList* rows = new ZelkExt::UIList();
    rows->SetAlignment(ZelkExt::UIAlignment(ALIGN_START, ALIGN_CENTER), false);
    m_current = new Ui::QuestPanel();
    m_next = new Ui::QuestPanel();
    for (Ui::QuestPanel* row : {m_current, m_next}) {
        row->SetSize(ZelkExt::UISize(separatorWidth, 0));
        rows->AddChild(row);
    }
    m_scroll->SetContent(rows, true);
    content->AddChild(m_scroll);
    content->AddChild(Notices::MakeImage(Notices::SEPARATOR_IMAGE, ALIGN_NONE, ALIGN_CENTER));

    ZelkExt::UIList* buttons = new ZelkExt::UIList();
    buttons->SetOrientation(1);
    buttons->SetAlignment(ZelkExt::UIAlignment(ALIGN_CENTER, ALIGN_CENTER), false);
    m_closeButton = Notices::MakeButton(Notices::BACK_HOME_TEXT, UiFileConstants::BUTTON_RED,
                                        UiFileConstants::BUTTON_RED_PRESSED,
                                        new Notices::MemberCallback<GameStateCollectibles>(this, &GameStateCollectibles::Close));
    m_closeButton->SetAlignment(ZelkExt::UIAlignment(ALIGN_CENTER, ALIGN_CENTER), false);
    buttons->AddChild(m_closeButton);
    content->AddChild(buttons);

    Ui::Popup* popup = new Ui::Popup(Ui::Popup::ALL_CORNERS);
    popup->SetAlignment(ZelkExt::UIAlignment(ALIGN_CENTER, ALIGN_CENTER), false);
    popup->SetContent(content, m_closeButton->GetHeight() / 2);
    centre->AddChild(popup);
}

void GameStateCollectibles::PlayVoice(int situation)
{
    if (Sfx::SoundManager* sound = Sfx::SoundManager::Instance())
        sound->PlayExclusive(World::Citizen::GetVoiceOverId(OLD_HAG, situation), true);
}

void GameStateCollectibles::OnEnter(ScreenHost*, Machine& machine, const int&)
{
    // After an earlier visit this clears the completed marks; on the first one m_state is already
    // IDLE and SetState returns at once, before the rows exist.
    SetState(IDLE);
    RegisterTouch();
    m_hud = Notices::TakeHud(machine);
    PlayVoice(VOICE_GREETING);
    if (!m_root) BuildUi();

    const Zelk::SmartPtr<Logic::Mission> quest = CurrentQuest();
    Notices::ShowQuest(m_current, quest);
    // An earlier visit may have left its next quest in this row.
    Notices::ShowQuest(m_next, nullptr);
    m_scroll->Layout();
    const int separatorHeight = m_topSeparator->GetHeight();
    // The window is the current row less half a separator, so the row must be laid out first. A
    // row of 120 and a separator of 10 give 115.
    m_scroll->SetSize(ZelkExt::UISize(m_topSeparator->GetWidth(), std::max(0, m_current->GetHeight() - separatorHeight / 2)));
    m_scroll->Layout();
    LayOutRoot();
    m_scroll->ScrollTo(ZelkExt::UIXVector(0.0f, 0.0f), false);

    // True once nothing is pending any more.
    if (quest && quest->UpdateObjectives()) {
        Logic::MissionSolver::Instance()->CompleteMissionsOfType(Logic::Mission::TYPE_COLLECTIBLE_QUEST);
        // Has to follow the completion, so that GetCollectibleQuest below gives the quest to show
        // next.
        Logic::QuestManager::Instance()->RefreshCollectibleQuests();
        SetState(WAITING);
        // Saved before the animation starts, so closing the popup midway loses neither the
        // completion nor the new quest.
        if (Io::SaveManager* saves = Io::SaveManager::Instance()) {
            saves->SaveMissions();
            saves->SaveProgress();
        }
        Notices::ShowQuest(m_next, Logic::QuestManager::Instance()->GetCollectibleQuest());
    }
    for (int pass = 0; pass < 3; ++pass) LayOutRoot();
}

void GameStateCollectibles::SetState(int state)
{
    // Setting the same state again must not restart the timer or repeat the sound.
    if (state == m_state) return;
    m_state = state;
    m_timer = 0.0f;
    switch (state) {
    case IDLE:
        if (m_current) m_current->SetCompleted(false, 0.0f);
        if (m_next) m_next->SetCompleted(false, 0.0f);
        break;
    case WAITING:
        m_current->SetCompleted(false, 0.0f);
        m_timer = WAIT_TIME;
        break;
    case COMPLETING:
        m_timer = COMPLETE_TIME;
        m_current->SetCompleted(true, COMPLETE_TIME);
        Notices::PlaySound(Notices::PRESENT_SOUND);
        break;
    case SLIDING:
        m_timer = SLIDE_PAUSE;
        // Moving by the height of the current row brings the next one into its place.
        m_slide = static_cast<float>(m_current->GetHeight());
        break;
    default: break;
    }
}

void GameStateCollectibles::Update(ScreenHost*, Machine&, int dtMs)
{
    const float dt = static_cast<float>(dtMs) * 0.001f;
    if (m_root) m_root->Update(dt);
    switch (m_state) {
    case WAITING:
    case COMPLETING:
        // Relies on WAITING, COMPLETING and SLIDING having consecutive values. SetState loads the
        // new timer first, so this frame's dt already counts towards the new phase.
        if (m_timer <= 0.0f) SetState(m_state + 1);
        m_timer -= dt;
        break;
    case SLIDING:
        if (m_timer < -SLIDE_TIME) {
            // Sets the exact end position, as the last partial step may have stopped short of it.
            m_scroll->ScrollTo(ZelkExt::UIXVector(-m_slide, -m_slide), true);
            SetState(DONE);
        } else {
            if (m_timer <= 0.0f) {
                // The pause lasts while m_timer is positive; the slide runs from 0 down to
                // -SLIDE_TIME. With m_slide 120 and m_timer -0.375 the offset is -60, halfway.
                const float offset = m_timer * m_slide * (1.0f / SLIDE_TIME);
                m_scroll->ScrollTo(ZelkExt::UIXVector(offset, offset), true);
            }
            m_timer -= dt;
        }
        break;
    default: break;
    }
}

// Replaces the base's OnExit, so it has to stop the touches itself. The tree is kept for the next
// entry.
void GameStateCollectibles::OnExit(ScreenHost*, Machine&, const int&)
{
    PlayVoice(VOICE_ACCEPTED);
    UnregisterTouch();
}

// The separator belongs to the tree as well and is drawn a second time to cover the rows.
void GameStateCollectibles::Render(Zelk::Surface& target)
{
    if (!m_root) return;
    m_root->Render(&target);
    // The rows slide under the top separator.
    m_topSeparator->Render(&target);
}

void GameStateCollectibles::OnBackKey() { Close(); }

void GameStateCollectibles::Close() { Notices::SendPop(1.0f); }

} // namespace Skirmer
