/*
 * Runs the screen on which quests are handed in, with a quest page and a bestiary page that slide
 * in turn. OnEnter lets the mission solver complete finished quests, builds the widgets on the
 * first visit, fills both pages and starts a chain of phases that Update drives through one timer:
 * ticks, scroll to new quests, change of rank, gem reward. FillQuests has to run before
 * ShowRankNow, because it records the entry rank and then lets the quest manager check the set for
 * completion. OnExit asks for the rank's gems once more, for visits cut short.
 */
#include "skirmer/game_states/GameStateQuests.h"

#include <algorithm>

#include "platform/Platform.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/common/EntityConstants.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/game_states/QuestRecords.h"
#include "skirmer/game_states/ScreenWidgets.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/RankDb.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "skirmer/ui/BestiaryPanel.h"
#include "skirmer/ui/PanelSwitch.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/QuestPanel.h"
#include "skirmer/ui/UiText.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/world/objects/active_entities/Citizen.h"
#include "zelk_ext/monetization/Playhaven.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXScrolledComponent.h"

namespace Skirmer {

namespace {

const int HUD_MENU = 4;
const int CAPTAIN = 0;
const int GREETING = 1;
const int CANCELED = 2;
const int TIERS = 3;
const float FIRST_WAIT = 0.5f;
const float TICK_SECONDS = 0.75f;
// The inverse of TICK_SECONDS: while the timer runs from 0 to -0.75 its product with this rate
// runs from 0 to -1, the whole scroll. The two have to be changed together.
const float SCROLL_RATE = 1.3333334f;
const char* const SEPARATOR = "ui/game/menu/separator_long.png@linear";
const char* const GEM = "ui/game/hud/icon_cristal.png@linear";
// The rank badges and the bestiary's creature pictures (the game data's
// "icon" and "iconGray" names).
const char* const RANKS_ATLAS_ID = "QUESTS_RANKS";
const char* const RANKS_ATLAS_FILE = AtlasConstants::RANKS_PATH;
const char* const BESTIARY_ATLAS_ID = "QUESTS_BESTIARY";
const char* const BESTIARY_ATLAS_FILE = AtlasConstants::BESTIARY_PATH;

ZelkExt::UIImage* Picture(const char* name)
{
    ZelkExt::UIImage* image = new ZelkExt::UIImage(ZelkExt::UIPoint(0, 0));
    image->SetImage(name);
    ScreenWidgets::Centre(image);
    return image;
}

void RelativeWidth(ZelkExt::UIComponent* widget)
{
    widget->m_relativeMask |= ZelkExt::UIComponent::RELATIVE_WIDTH;
    widget->m_relativeWidth = 1.0f;
}

// Visibility and alpha are set apart from each other: a widget shown with alpha 0 is switched on
// but still transparent, ready for StepPhase to fade in.
void Show(ZelkExt::UIComponent* widget, bool shown, float alpha)
{
    widget->m_visible = shown ? 1 : 0;
    widget->SetAlpha(alpha);
}

// Holds plain pointers to the screen and the page and owns neither, so both have to outlive the
// button it is attached to.
class PanelCallback : public ZelkExt::UIFunctor {
public:
    PanelCallback(GameStateQuests* screen, ZelkExt::UIPanel* page) : m_screen(screen), m_page(page) {}
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override
    {
        if (Sfx::SoundManager* sounds = Sfx::SoundManager::Instance())
            sounds->Play(SoundConstants::ID_SFX_COMMON_CLICK, false, true);
        m_screen->SelectPage(m_page);
    }

private:
    GameStateQuests* m_screen;
    ZelkExt::UIPanel* m_page;
};

void PlaySound(const char* id)
{
    if (Sfx::SoundManager* sounds = Sfx::SoundManager::Instance()) sounds->Play(id, false, true);
}

} // namespace

GameStateQuests::GameStateQuests()
{
    // The screen lives as long as the game's screens: so do the pictures.
    if (AtlasManager* atlases = AtlasManager::Instance()) {
        atlases->LoadAtlas(RANKS_ATLAS_ID, RANKS_ATLAS_FILE);
        atlases->LoadAtlas(BESTIARY_ATLAS_ID, BESTIARY_ATLAS_FILE);
    }
}

GameStateQuests::~GameStateQuests()
{
    if (AtlasManager* atlases = AtlasManager::Instance()) {
        atlases->UnloadAtlas(BESTIARY_ATLAS_ID);
        atlases->UnloadAtlas(RANKS_ATLAS_ID);
    }
}

// Builds the row at the foot of either page. The second button is handed back through the
// reference without an action, because the page it leads to may not exist yet; BuildUi attaches
// that later.
ZelkExt::UIList* GameStateQuests::ButtonRow(ZelkExt::UIXImageLabelButton*& second, const char* secondId)
{
    ZelkExt::UIXImageLabelButton* close = ScreenWidgets::Button("IDS_BUTTON_BACK_HOME", UiFileConstants::BUTTON_RED,
                                                                UiFileConstants::BUTTON_RED_PRESSED);
    ScreenWidgets::Attach(close, this, &GameStateQuests::Close);
    second = ScreenWidgets::Button(secondId, UiFileConstants::BUTTON_GREEN, UiFileConstants::BUTTON_GREEN_PRESSED);
    ZelkExt::UIList* row = ScreenWidgets::List(ZelkExt::UIList::HORIZONTAL, close->GetHeight() / 8);
    row->AddChild(close);
    row->AddChild(second);
    return row;
}

void GameStateQuests::BuildUi()
{
    SetRoot(new ZelkExt::UIPanel());
    m_root->m_relativeMask = ZelkExt::UIComponent::RELATIVE_WIDTH | ZelkExt::UIComponent::RELATIVE_HEIGHT;
    m_root->m_relativeWidth = 1.0f;
    m_root->m_relativeHeight = 1.0f;
    // The root needs its size before the pages are built: BuildBestiaryPage takes half its height
    // for the view.
    Relayout();
    m_questsPage = BuildQuestsPage();
    m_bestiaryPage = BuildBestiaryPage();
    // The callbacks store the page pointers by value, so they can be made only after both pages
    // are built.
    ScreenWidgets::Attach(m_bestiaryButton, Zelk::SmartPtr<ZelkExt::UIFunctor>(new PanelCallback(this, m_bestiaryPage)));
    ScreenWidgets::Attach(m_questsButton, Zelk::SmartPtr<ZelkExt::UIFunctor>(new PanelCallback(this, m_questsPage)));
    m_switch = new Ui::PanelSwitch();
    m_switch->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_END), false);
    SelectPage(m_questsPage);
    m_root->AddChild(m_switch);
    m_bestiaryPage->SetEnabled(false);
    m_bestiaryPage->m_visible = 0;
}

ZelkExt::UIPanel* GameStateQuests::BuildQuestsPage()
{
    ZelkExt::UIPanel* page = new ZelkExt::UIPanel();
    ScreenWidgets::Centre(page);
    m_root->AddChild(page);
    ZelkExt::UIList* content = ScreenWidgets::List(ZelkExt::UIList::VERTICAL, 0);

    content->AddChild(BuildHeader());

    m_headerSeparator = Picture(SEPARATOR);
    content->AddChild(m_headerSeparator);

    m_questView = new ZelkExt::UIXScrolledComponent();
    ScreenWidgets::Centre(m_questView);
    m_questView->SetEnabled(false);
    RelativeWidth(m_questView);
    // The clipped area reaches half a separator above and below the view.
    const int s = m_headerSeparator->GetHeight();
    m_questView->m_clipLeft = 0;
    // An odd separator height puts the extra pixel above: height 5 reaches 3 above and 2 below.
    m_questView->m_clipTop = -((s + 1) / 2);
    m_questView->m_clipRight = 0;
    m_questView->m_clipBottom = s / 2;
    ZelkExt::UIList* quests = ScreenWidgets::List(ZelkExt::UIList::VERTICAL, 0);
    quests->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_START, ZelkExt::ALIGN_CENTER), false);
    // Current and new panels share one list, the current ones first, so the new quests lie below
    // the view and PHASE_SCROLL can bring them in. Separators go between panels, with none after
    // the last.
    for (int i = 0; i < 2 * PANELS; ++i) {
        Ui::QuestPanel* panel = new Ui::QuestPanel();
        RelativeWidth(panel);
        (i < PANELS ? m_current[i] : m_new[i - PANELS]) = panel;
        quests->AddChild(panel);
        if (i + 1 < 2 * PANELS) quests->AddChild(Picture(SEPARATOR));
    }
    m_questView->SetContent(quests, true);
    content->AddChild(m_questView);
    content->AddChild(Picture(SEPARATOR));
    content->AddChild(ButtonRow(m_bestiaryButton, "IDS_BUTTON_BESTIARY"));

    Ui::Popup* popup = new Ui::Popup(Ui::Popup::ALL_CORNERS);
    ScreenWidgets::Centre(popup);
    popup->SetContent(content, m_bestiaryButton->GetHeight() / 2);
    page->AddChild(popup);
    return page;
}

ZelkExt::UIList* GameStateQuests::BuildHeader()
{
    m_oldRankName = ScreenWidgets::Label(FontConstants::STORE_FONT_PLAYER_NAME, FontConstants::YELLOW_FONT_COLOR, nullptr);
    m_newRankName = ScreenWidgets::Label(FontConstants::STORE_FONT_PLAYER_NAME, FontConstants::YELLOW_FONT_COLOR, nullptr);
    // The rank name's height is the unit for gaps and offsets in this column: 40 gives a gap of 20
    // between the lines, 10 in the rank row and an offset of 8 for the small label.
    const int r = m_oldRankName->GetHeight();
    // The header spreads the rank, the rank's reward and the badge over the
    // popup's width.
    ZelkExt::UIList* header = ScreenWidgets::List(ZelkExt::UIList::HORIZONTAL, 0);
    header->SetSpacing(ZelkExt::UIList::SPACING_SPREAD, 0);
    RelativeWidth(header);
    ZelkExt::UIList* rankColumn = ScreenWidgets::List(ZelkExt::UIList::VERTICAL, r / 2);
    rankColumn->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_END, ZelkExt::ALIGN_START), false);
    ZelkExt::UIList* rankRow = ScreenWidgets::List(ZelkExt::UIList::HORIZONTAL, r / 4);
    ZelkExt::UILabel* rankLabel =
        ScreenWidgets::Label(FontConstants::PAUSE_SMALL_FONT, FontConstants::DEFAULT_FONT_COLOR, "IDS_QUESTS_RANK");
    rankLabel->SetHorizontalAlignment(ZelkExt::ALIGN_END, false);
    rankLabel->SetPosition(ZelkExt::UIPoint(0, static_cast<int>(0.2f * static_cast<float>(r))));
    rankRow->AddChild(rankLabel);
    // Old and new name lie over each other in one panel, so that PHASE_RANK can fade one into the
    // other in place; the badges are stacked the same way.
    ZelkExt::UIPanel* names = new ZelkExt::UIPanel();
    ScreenWidgets::Centre(names);
    names->AddChild(m_oldRankName);
    names->AddChild(m_newRankName);
    rankRow->AddChild(names);
    rankColumn->AddChild(rankRow);
    ZelkExt::UILabel* current =
        ScreenWidgets::Label(FontConstants::PAUSE_SMALL_FONT, FontConstants::DEFAULT_FONT_COLOR, "IDS_QUESTS_CURRENT");
    current->SetHorizontalAlignment(ZelkExt::ALIGN_START, false);
    rankColumn->AddChild(current);
    rankColumn->SetPosition(ZelkExt::UIPoint(rankColumn->GetHeight() / 4, 0));
    header->AddChild(rankColumn);

    m_rewardLabel = ScreenWidgets::Label(FontConstants::STORE_FONT_PLAYER_NAME, FontConstants::DEFAULT_FONT_COLOR, nullptr);
    ZelkExt::UIImage* gem = Picture(GEM);
    m_rewardRow = ScreenWidgets::List(ZelkExt::UIList::HORIZONTAL, gem->GetWidth() / 4);
    m_rewardRow->AddChild(m_rewardLabel);
    m_rewardRow->AddChild(gem);
    header->AddChild(m_rewardRow);

    m_oldBadge = Picture("");
    m_newBadge = Picture("");
    ZelkExt::UIPanel* badges = new ZelkExt::UIPanel();
    ScreenWidgets::Centre(badges);
    badges->AddChild(m_oldBadge);
    badges->AddChild(m_newBadge);
    header->AddChild(badges);
    return header;
}

ZelkExt::UIPanel* GameStateQuests::BuildBestiaryPage()
{
    ZelkExt::UIPanel* page = new ZelkExt::UIPanel();
    ScreenWidgets::Centre(page);
    m_root->AddChild(page);
    ZelkExt::UIList* content = ScreenWidgets::List(ZelkExt::UIList::VERTICAL, 0);
    content->AddChild(
        ScreenWidgets::Label(FontConstants::SUMMARY_REWARD_FONT, FontConstants::DEFAULT_FONT_COLOR, "IDS_BESTIARY_HEADER"));
    ZelkExt::UILabel* subheader =
        ScreenWidgets::Label(FontConstants::PAUSE_SMALL_FONT, FontConstants::DEFAULT_FONT_COLOR, "IDS_BESTIARY_SUBHEADER");
    subheader->SetHorizontalAlignment(ZelkExt::ALIGN_START, false);
    content->AddChild(subheader);

    m_bestiaryView = new ZelkExt::UIXScrolledComponent();
    ScreenWidgets::Centre(m_bestiaryView);
    ZelkExt::UIList* entries = ScreenWidgets::List(ZelkExt::UIList::VERTICAL, 0);
    entries->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_START, ZelkExt::ALIGN_CENTER), false);
    ZelkExt::UIImage* firstSeparator = Picture(SEPARATOR);
    entries->AddChild(firstSeparator);
    // One entry for a common monster in each of the three tiers, then one for a boss; FillBestiary
    // fills them in that order, so the two have to agree.
    const int count = EntityConstants::NUM_COMMON_MONSTERS * TIERS + EntityConstants::NUM_BOSS_MONSTERS;
    for (int i = 0; i < count; ++i) {
        Ui::BestiaryPanel* entry = new Ui::BestiaryPanel();
        ScreenWidgets::Centre(entry);
        RelativeWidth(entry);
        // The entry lays its parts out in shares of its width: it takes the
        // list's width before it is built.
        entries->AddChild(entry);
        entry->Build();
        m_entries.push_back(entry);
        entries->AddChild(Picture(SEPARATOR));
    }
    m_bestiaryView->SetContent(entries, true);
    m_bestiaryView->SetSize(ZelkExt::UISize(entries->GetWidth(), m_root->GetHeight() / 2));
    content->AddChild(m_bestiaryView);
    content->AddChild(ButtonRow(m_questsButton, "IDS_BUTTON_QUESTS"));

    Ui::Popup* popup = m_bestiaryPopup = new Ui::Popup(Ui::Popup::ALL_CORNERS);
    ScreenWidgets::Centre(popup);
    popup->SetContent(content, m_questsButton->GetHeight() / 2);
    page->AddChild(popup);
    m_bestiaryContent = content;
    return page;
}

void GameStateQuests::Relayout()
{
    m_root->ApplyRelativeLayout(nullptr);
    m_root->Layout();
}

void GameStateQuests::SelectPage(ZelkExt::UIPanel* page)
{
    // Returns early for the page already current, so the repeated call in OnEnter after BuildUi
    // neither slides nor logs a second view.
    if (!m_switch || m_switch->GetCurrentPanel() == page) return;
    m_switch->SetCurrentPanel(page);
    m_switch->StartSlide(true, false);
    m_questView->SetEnabled(false);
    const bool bestiary = page == m_bestiaryPage;
    Io::MonetizationManager::ShowPlacement(bestiary ? "bestiary" : "captain");
    Io::AnalyticsManager::LogEvent(bestiary ? "bestiary_viewed" : "quests_viewed");
}

void GameStateQuests::OnEnter(ScreenHost*, Machine& machine, const int&)
{
    // Without this, a visit left during PHASE_HAND_IN would make the SetPhase call at the end of
    // the next OnEnter return early, as the phase would not have changed.
    SetPhase(PHASE_NONE);
    RegisterTouch();
    GameStatePlay* play = dynamic_cast<GameStatePlay*>(machine.GetState(SCREEN_PLAY));
    m_hud = play ? play->GetHud() : nullptr;
    if (m_hud) m_hud->SetMode(HUD_MENU, false);
    if (Sfx::SoundManager* sounds = Sfx::SoundManager::Instance())
        sounds->PlayExclusive(World::Citizen::GetVoiceOverId(CAPTAIN, GREETING), true);

    m_finished.clear();
    if (Logic::MissionSolver* solver = Logic::MissionSolver::s_pInstance) {
        // Collected before CompleteMissionsOfType, which files the finished quests as completed.
        // Missions that are not quests may be among them, but StepPhase ticks just those whose id
        // is in a panel.
        std::vector<Logic::MissionSolver::MissionPtr> done;
        solver->GetMissions(Logic::MissionSolver::OBJECTIVES_DONE, done);
        for (const auto& mission : done)
            if (mission) m_finished[mission->GetId()] = mission;
    }
    // The captain hands in every quest whose objectives are done: the solver
    // pays their awards and files them as completed.
    if (Logic::MissionSolver* solver = Logic::MissionSolver::Instance())
        solver->CompleteMissionsOfType(Logic::Mission::TYPE_QUEST);

    // Widgets are made on the first visit and kept; later visits only refill them.
    if (!m_root) BuildUi();
    SelectPage(m_questsPage);
    m_bestiaryView->ScrollTo(ZelkExt::UIXVector(0.0f, 0.0f), false);
    FillQuests();
    ShowRankNow();
    FillBestiary();
    for (int i = 0; i < 3; ++i) Relayout();
    // Where the page's buttons sit once it has slid in.
    TraceCentre("quests button bestiary", m_bestiaryButton);
    m_switch->StartSlide(true, true);
    SetPhase(PHASE_HAND_IN);
    // Comes after FillQuests, whose check of the quest set can change quests and rank, so that the
    // save includes it. A visit that hands in nothing writes no save here.
    if (!m_finished.empty()) {
        if (Io::SaveManager* saves = Io::SaveManager::Instance()) {
            saves->SaveMissions();
            saves->SaveProgress();
        }
    }
}

void GameStateQuests::FillQuests()
{
    Logic::QuestManager* manager = Logic::QuestManager::Instance();
    int i = 0;
    for (int p = 0; p < PANELS; ++p) m_currentIds[p].clear();
    if (manager) {
        for (const auto& quest : manager->GetQuests()) {
            if (i == PANELS) break;
            if (!quest) continue;
            const Ui::QuestRecord record = QuestRecordOf(*quest);
            m_current[i]->SetQuest(&record);
            // The id sits at the same index as its panel; the phases rely on that to find the
            // panel of a finished quest.
            m_currentIds[i++] = quest->GetId();
        }
    }
    m_questView->GetContent()->Layout();
    const int separator = m_headerSeparator->GetHeight();
    // Room for the current panels only, with the separators between them: heights of 100 and a
    // separator of 10 give 317. The width 0 is a placeholder that the relative width replaces at
    // the next Relayout.
    m_questView->SetSize(ZelkExt::UISize(0, m_current[0]->GetHeight() + m_current[1]->GetHeight() - 3 +
                                                 m_current[2]->GetHeight() + 2 * separator));
    RelativeWidth(m_questView);
    Relayout();
    m_questView->ScrollTo(ZelkExt::UIXVector(0.0f, 0.0f), false);

    // The rank as the player came in.
    const Logic::Rank* rank = manager ? &manager->GetPlayerRank() : nullptr;
    // Taken before CheckQuestSetCompleted, because comparing it with the later rank is how
    // ShowRankNow and the phases learn of a promotion. Without a manager both are 0, so no change
    // is seen.
    m_rankAtEntry = rank ? rank->GetIndex() : 0;
    m_oldRankName->SetSize(ZelkExt::UISize(0, 0));
    m_oldRankName->SetText(rank ? rank->GetLocalizedName() : Zelk::WideString());
    Show(m_oldRankName, true, 1.0f);
    const bool oldIcon = rank && !rank->GetIcon().empty();
    if (oldIcon) {
        m_oldBadge->SetSize(ZelkExt::UISize(-1, -1));
        m_oldBadge->SetImage(rank->GetIcon().c_str());
    }
    Show(m_oldBadge, oldIcon, 1.0f);
    Relayout();

    // The code above shows the state before this call, the code below the state after it; moving
    // it would lose the old rank or the new quests.
    if (manager) manager->CheckQuestSetCompleted();

    // New quests: those not shown among the current ones.
    m_newCount = 0;
    for (Ui::QuestPanel* panel : m_new) panel->Clear();
    if (manager) {
        for (const auto& quest : manager->GetQuests()) {
            if (m_newCount == PANELS) break;
            if (!quest || std::find(std::begin(m_currentIds), std::end(m_currentIds), quest->GetId()) !=
                              std::end(m_currentIds))
                continue;
            const Ui::QuestRecord record = QuestRecordOf(*quest);
            m_new[m_newCount++]->SetQuest(&record);
        }
    }
    if (m_newCount) m_questView->GetContent()->Layout();
}

// Prepares the new rank's widgets at alpha 0 for PHASE_RANK to fade in. With an unchanged rank
// they are hidden and the reward is 0, which lets PHASE_RANK and PHASE_REWARD end at once.
void GameStateQuests::ShowRankNow()
{
    Logic::QuestManager* manager = Logic::QuestManager::Instance();
    const Logic::Rank* rank = manager ? &manager->GetPlayerRank() : nullptr;
    m_rankNow = rank ? rank->GetIndex() : 0;
    if (rank && m_rankNow != m_rankAtEntry) {
        m_newRankName->SetSize(ZelkExt::UISize(0, 0));
        m_newRankName->SetText(rank->GetLocalizedName());
        Show(m_newRankName, true, 0.0f);
        // Measured afresh: an earlier rise may have sized it to another
        // rank's icon.
        const bool newIcon = !rank->GetIcon().empty();
        if (newIcon) {
            m_newBadge->SetSize(ZelkExt::UISize(-1, -1));
            m_newBadge->SetImage(rank->GetIcon().c_str());
        }
        Show(m_newBadge, newIcon, 0.0f);
        Relayout();
        m_rankReward = rank->GetRewardGem();
        m_rewardLabel->SetText(Zelk::WideString(U"+") + Ui::Decimal(m_rankReward));
    } else {
        m_rankReward = 0;
        Show(m_newRankName, false, 0.0f);
        Show(m_newBadge, false, 0.0f);
    }
}

void GameStateQuests::FillBestiary()
{
    // The index runs on through both groups: common monsters tier by tier, then bosses. With 5
    // common monsters, the first of tier 1 is entry 5. The size check stops at the entries that
    // were built.
    size_t next = 0;
    for (int tier = 0; tier < TIERS; ++tier)
        for (int i = 0; i < EntityConstants::NUM_COMMON_MONSTERS && next < m_entries.size(); ++i)
            m_entries[next++]->SetMonster(EntityConstants::COMMON_MONSTERS[i], tier);
    for (int i = 0; i < EntityConstants::NUM_BOSS_MONSTERS && next < m_entries.size(); ++i)
        m_entries[next++]->SetBoss(EntityConstants::BOSS_MONSTERS[i]);
    int tallest = 0;
    for (Ui::BestiaryPanel* entry : m_entries) tallest = std::max(tallest, entry->GetHeight());
    for (Ui::BestiaryPanel* entry : m_entries) entry->SetSize(ZelkExt::UISize(entry->GetWidth(), tallest));
    m_bestiaryView->GetContent()->Layout();
    // Four and a half rows, separators not counted: a tallest entry of 80 gives 360.
    m_bestiaryView->SetSize(ZelkExt::UISize(m_bestiaryView->GetWidth(), static_cast<int>(4.5f * tallest)));
    // The view's height changed with the entries: the popup is measured
    // afresh round it (lists and popups only ever grow by themselves).
    m_bestiaryContent->SetSize(ZelkExt::UISize(0, 0));
    for (int pass = 0; pass < 2; ++pass) m_bestiaryContent->Layout();
    // The popup and the page follow the content from the inside out, as each is sized round what
    // it holds.
    m_bestiaryPopup->SetSize(ZelkExt::UISize(0, 0));
    m_bestiaryPopup->Layout();
    m_bestiaryPage->SetSize(ZelkExt::UISize(0, 0));
    m_bestiaryPage->Layout();
}

// Holds what is done once on entering a phase; StepPhase does the rest frame by frame. Setting the
// current phase again does nothing, so its sound, payment and timer are not repeated.
void GameStateQuests::SetPhase(int phase)
{
    if (phase == m_phase) return;
    m_phase = phase;
    switch (phase) {
    case PHASE_HAND_IN:
        // These quests are already completed in the solver; their marks are taken back so that
        // StepPhase can set them one after another.
        for (int i = 0; i < PANELS; ++i)
            if (m_finished.count(m_currentIds[i])) m_current[i]->SetCompleted(false, 0.0f);
        m_handInIndex = 0;
        m_rewardRow->m_visible = 0;
        m_timer = FIRST_WAIT;
        break;
    case PHASE_SCROLL:
        // The height of the new panels with one separator each: two panels of 100 and a separator
        // of 10 give 220.
        m_scrollDistance = 0.0f;
        for (int i = 0; i < m_newCount; ++i)
            m_scrollDistance += static_cast<float>(m_new[i]->GetHeight() + m_headerSeparator->GetHeight());
        m_timer = FIRST_WAIT;
        break;
    case PHASE_RANK:
        m_timer = FIRST_WAIT;
        if (m_rankNow != m_rankAtEntry) PlaySound(SoundConstants::ID_SFX_PLAYER_LEVELUP);
        break;
    case PHASE_REWARD:
        m_timer = 0.0f;
        if (m_rankReward != 0) {
            Show(m_rewardRow, true, 0.0f);
            // Paid when the row starts to appear. OnExit makes the same call, so a visit can reach
            // it twice and relies on the manager to pay a reward once.
            if (Logic::QuestManager* manager = Logic::QuestManager::Instance()) manager->GrantRankReward();
        }
        break;
    default:
        m_timer = 0.0f;
        break;
    }
}

// m_timer counts down through zero: above it a phase waits, below it the negative time drives the
// animation. A phase change returns without the subtraction at the end, so the next phase starts
// with its full timer.
void GameStateQuests::StepPhase(float dt)
{
    const bool rankChanged = m_rankNow != m_rankAtEntry;
    switch (m_phase) {
    case PHASE_HAND_IN:
        if (m_timer > 0.0f) break;
        if (m_handInIndex >= PANELS || m_finished.empty()) {
            SetPhase(PHASE_SCROLL);
            return;
        }
        // Ticks one quest, then waits TICK_SECONDS. The index is not advanced by the break: the
        // next round finds the same slot's id erased and moves on from there. If no further slot
        // matches, the loop runs to PANELS and the phase ends on the next step.
        for (; m_handInIndex < PANELS; ++m_handInIndex) {
            auto found = m_finished.find(m_currentIds[m_handInIndex]);
            if (found == m_finished.end()) continue;
            m_current[m_handInIndex]->SetCompleted(true, TICK_SECONDS);
            m_finished.erase(found);
            PlaySound(SoundConstants::ID_SFX_COMMON_STATUE_AND_GO);
            m_timer = TICK_SECONDS;
            break;
        }
        break;
    case PHASE_SCROLL:
        if (m_timer < -TICK_SECONDS || m_newCount == 0) {
            // Sets the exact end position, since a frame need not fall on -0.75; with no new
            // quests the distance is 0.
            m_questView->ScrollTo(ZelkExt::UIXVector(-m_scrollDistance, -m_scrollDistance), true);
            SetPhase(PHASE_RANK);
            return;
        }
        if (m_timer <= 0.0f) {
            // With a distance of 220, a timer of -0.375 gives -110, half the way.
            const float v = m_timer * m_scrollDistance * SCROLL_RATE;
            m_questView->ScrollTo(ZelkExt::UIXVector(v, v), true);
        }
        break;
    case PHASE_RANK:
        // An unchanged rank skips even the first wait; a change fades for one second after it.
        if (m_timer < -1.0f || !rankChanged) {
            if (rankChanged) {
                m_newRankName->SetAlpha(1.0f);
                m_newBadge->SetAlpha(1.0f);
                m_oldRankName->m_visible = 0;
                m_oldBadge->m_visible = 0;
            }
            SetPhase(PHASE_REWARD);
            return;
        }
        if (m_timer <= 0.0f) {
            // At -0.25 the new rank has alpha 0.25 and the old one 0.75.
            m_newRankName->SetAlpha(-m_timer);
            m_newBadge->SetAlpha(-m_timer);
            m_oldRankName->SetAlpha(1.0f + m_timer);
            m_oldBadge->SetAlpha(1.0f + m_timer);
        }
        break;
    case PHASE_REWARD:
        if (m_timer < -2.0f || m_rankReward == 0) {
            if (rankChanged) Show(m_rewardRow, false, 0.0f);
            SetPhase(PHASE_DONE);
            return;
        }
        if (m_timer <= 0.0f) {
            // u goes from 0 to 1 in two seconds. The row rises to full alpha within 0.2 seconds,
            // holds until 1 second and then fades: u 0.05 gives 0.5, u 0.3 gives 1, u 0.75 gives
            // 0.5 again.
            const float u = -m_timer * 0.5f;
            m_rewardRow->SetAlpha(u < 0.1f ? 10.0f * u : (u < 0.5f ? 1.0f : 2.0f * (1.0f - u)));
        }
        break;
    default:
        return;
    }
    m_timer -= dt;
}

void GameStateQuests::Update(ScreenHost*, Machine&, int dtMs)
{
    const float dt = ScreenWidgets::Seconds(dtMs);
    if (m_root) m_root->Update(dt);
    StepPhase(dt);
}

void GameStateQuests::Close() { Io::GameEventDispatcher::SendEvent(Io::GameEvent::POP_SCREEN, 1.0f); }

void GameStateQuests::Render(Zelk::Surface& target)
{
    if (!m_root) return;
    // Drawn first, so that the second drawing of the separator covers the quest list; with the
    // bestiary page current it is left out, as the separator belongs to the quests page.
    m_root->Render(&target);
    // The quest list slides under the header's separator.
    if (m_switch && m_switch->GetCurrentPanel() == m_questsPage && m_headerSeparator) m_headerSeparator->Render(&target);
}

void GameStateQuests::OnResize(int width, int height)
{
    if (m_root) Relayout();
    if (m_hud) m_hud->OnResize(width, height);
}

void GameStateQuests::OnExit(ScreenHost*, Machine&, const int&)
{
    // The rank's gems are paid at the latest when the captain is left.
    if (Logic::QuestManager* manager = Logic::QuestManager::Instance()) manager->GrantRankReward();
    UnregisterTouch();
    PlaySound(World::Citizen::GetVoiceOverId(CAPTAIN, CANCELED).c_str());
}

} // namespace Skirmer
