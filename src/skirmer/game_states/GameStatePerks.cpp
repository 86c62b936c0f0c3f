/*
 * Lists the perk groups in a scrolling popup and leads from a perk's tile to its details. OnEnter
 * builds the widget tree once, then Refresh brings tiles, opacity and click callbacks in line with
 * the player's level and perks. Building and refreshing share two flat lists, the level cells and
 * the tiles, which are matched to the database by position alone, so both must walk the groups and
 * perks in the same order. Refresh also finds the group the list scrolls to on entry. A click
 * passes through the tile's callback to ShowPerkDetails, which prepares the next screen before
 * asking for it by event.
 */
#include "skirmer/game_states/GameStatePerks.h"

#include <algorithm>

#include "skirmer/common/AtlasConstants.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/common/ProgressConstants.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/GameStatePerkDetails.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/game_states/ScreenWidgets.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/PerkGroup.h"
#include "skirmer/ui/PerksPanel.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/UiText.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/world/objects/active_entities/Citizen.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/monetization/Playhaven.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXScrolledComponent.h"

namespace Skirmer {

namespace {

const int HUD_MENU = 4;
const int TRAINER = 4;
const int GREETING = 1;
const char* const SEPARATOR = "ui/game/menu/separator_long.png@linear";
// The perks' pictures (the game data's "icon" and "iconDisabled" names).
const char* const PERKS_ATLAS_ID = "PERKS_ICONS";
const char* const PERKS_ATLAS_FILE = AtlasConstants::PERKS_ICONS_PATH;
const Zelk::Color COVER_COLOR(10, 10, 10, 100);

// Makes a cell whose width is a share of its parent's. The share is merely noted here; Row turns
// it into pixels once the parent has a size.
ZelkExt::UIPanel* Cell(float width, int vAlign, int hAlign)
{
    ZelkExt::UIPanel* cell = new ZelkExt::UIPanel();
    cell->m_relativeMask = ZelkExt::UIComponent::RELATIVE_WIDTH;
    cell->m_relativeWidth = width;
    cell->SetAlignment(ZelkExt::UIAlignment(vAlign, hAlign), false);
    return cell;
}

ZelkExt::UIImage* Separator()
{
    ZelkExt::UIImage* image = new ZelkExt::UIImage(ZelkExt::UIPoint(0, 0));
    image->SetImage(SEPARATOR);
    ScreenWidgets::Centre(image);
    return image;
}

// A row that spans its parent: two cells side by side.
ZelkExt::UIPanel* Row(ZelkExt::UIPanel* left, ZelkExt::UIPanel* right, int width)
{
    // The row takes the height of its taller cell, so 30 and 64 give 64. Its size must be set
    // before the cells' relative layout is applied, since their shares are taken from it: in a row
    // 600 wide, cells of 0.3 and 0.7 come to about 180 and 420.
    ZelkExt::UIPanel* row = new ZelkExt::UIPanel();
    row->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_START, ZelkExt::ALIGN_CENTER), false);
    const int height = std::max(left->GetHeight(), right->GetHeight());
    row->SetSize(ZelkExt::UISize(width, height));
    row->AddChild(left);
    row->AddChild(right);
    left->ApplyRelativeLayout(row);
    right->ApplyRelativeLayout(row);
    row->Layout();
    return row;
}

// Sizes a cell around its one child.
void Wrap(ZelkExt::UIPanel* cell, ZelkExt::UIComponent* child)
{
    // The child must have its final size by now, as the cell does not follow later changes. Row
    // reads the height set here, while the width gives way to the cell's relative share.
    cell->SetSize(ZelkExt::UISize(child->GetWidth(), child->GetHeight()));
    cell->AddChild(child);
}

float PlayerLevel() { return World::Player::CurrentLevel(); }

int PerkState(const Logic::Perk& perk)
{
    return Ui::PerksPanel::PlayerPerkState(perk);
}

// Click handler of one unlocked tile. It shares ownership of the perk but holds the screen as a
// plain pointer, so the screen must outlive the tiles that carry it.
class PerkButtonCallback : public ZelkExt::UIFunctor {
public:
    PerkButtonCallback(GameStatePerks* screen, const Zelk::SmartPtr<Logic::Perk>& perk)
        : m_screen(screen), m_perk(perk)
    {
    }
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override
    {
        if (Sfx::SoundManager* sounds = Sfx::SoundManager::Instance())
            sounds->Play(SoundConstants::ID_SFX_COMMON_CLICK, false, true);
        m_screen->ShowPerkDetails(m_perk);
    }

private:
    GameStatePerks* m_screen;
    Zelk::SmartPtr<Logic::Perk> m_perk;
};

} // namespace

GameStatePerks::GameStatePerks()
{
    // The screen lives as long as the game's screens: so do the pictures.
    if (AtlasManager* atlases = AtlasManager::Instance()) atlases->LoadAtlas(PERKS_ATLAS_ID, PERKS_ATLAS_FILE);
}

GameStatePerks::~GameStatePerks()
{
    if (AtlasManager* atlases = AtlasManager::Instance()) atlases->UnloadAtlas(PERKS_ATLAS_ID);
}

// The order matters: the tree must exist before Refresh fills it, and Refresh must have chosen the
// scroll group before the list is moved to it.
void GameStatePerks::OnEnter(ScreenHost*, Machine& machine, const int&)
{
    m_machine = &machine;
    RegisterTouch();
    GameStatePlay* play = dynamic_cast<GameStatePlay*>(machine.GetState(SCREEN_PLAY));
    m_hud = play ? play->GetHud() : nullptr;
    if (m_hud) m_hud->SetMode(HUD_MENU, false);
    // Built on the first entry only. Build appends to the tile and cell lists without emptying
    // them, so a second run would leave the old entries in front and break the matching by
    // position.
    if (!m_root) Build();
    Refresh();
    if (Logic::CharacterDatabase* db = Logic::CharacterDatabase::Instance()) {
        // Records how many perks are unlocked at this visit and saves at once, so the count
        // survives even if the player buys nothing.
        if (Zelk::g_registry) Zelk::g_registry->SetInt(ProgressConstants::BRANCH_PERKS_VIEWED, db->CountUnlockedPerks());
        if (Io::SaveManager* saves = Io::SaveManager::Instance()) saves->SaveProgress();
    }
    // Moving the content up takes a negative offset: with a pitch of 120 and group 2 the list goes
    // to -240, which puts that group's row at the top. Group 0 gives 0.
    const float offset = -static_cast<float>(m_rowPitch * m_scrollGroup);
    m_scrolled->ScrollTo(ZelkExt::UIXVector(offset, offset), false);
    m_covered = false;
    if (Sfx::SoundManager* sounds = Sfx::SoundManager::Instance())
        sounds->PlayExclusive(World::Citizen::GetVoiceOverId(TRAINER, GREETING), true);
    Io::MonetizationManager::ShowPlacement("trainer");
}

void GameStatePerks::Build()
{
    SetRoot(new ZelkExt::UIPanel());
    m_root->m_relativeMask = ZelkExt::UIComponent::RELATIVE_WIDTH | ZelkExt::UIComponent::RELATIVE_HEIGHT;
    m_root->m_relativeWidth = 1.0f;
    m_root->m_relativeHeight = 1.0f;
    m_root->ApplyRelativeLayout(nullptr);

    ZelkExt::UIList* content = ScreenWidgets::List(ZelkExt::UIList::VERTICAL, 0);
    ZelkExt::UIList* rows = ScreenWidgets::List(ZelkExt::UIList::VERTICAL, 0);
    rows->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_START, ZelkExt::ALIGN_CENTER), false);
    // Rows and the header span their list, whose widest child is the
    // separator; the gaps between a row's labels and tiles are shares of
    // the separator's width too.
    ZelkExt::UIImage* first = Separator();
    // The width is measured before any row is made, because the rows, their gaps and the header
    // are all sized from it.
    const int rowWidth = first->GetWidth();
    rows->AddChild(first);

    const std::vector<Zelk::SmartPtr<Logic::PerkGroup>> none;
    Logic::CharacterDatabase* db = Logic::CharacterDatabase::Instance();
    // Without a character database the empty list stands in, and the screen still gets its header
    // and back button.
    const auto& groups = db ? db->GetPerkGroups() : none;
    m_rowPitch = 0;
    for (const auto& group : groups) {
        ZelkExt::UIPanel* row = BuildGroupRow(*group, rowWidth);
        rows->AddChild(row);
        ZelkExt::UIImage* separator = Separator();
        rows->AddChild(separator);
        // The pitch is one row plus the separator below it. Each pass overwrites it, so the last
        // group's value stays, and the scroll offset relies on rows of equal height.
        m_rowPitch = separator->GetHeight() + row->GetHeight();
    }

    ZelkExt::UIPanel* left = Cell(0.3f, ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_START);
    Wrap(left, ScreenWidgets::Label(FontConstants::PAUSE_SMALL_FONT, FontConstants::DEFAULT_FONT_COLOR,
                                    "IDS_PERKS_SCREEN_REQ_LEVEL_HEADER"));
    ZelkExt::UIPanel* right = Cell(0.7f, ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_END);
    Wrap(right, ScreenWidgets::Label(FontConstants::SUMMARY_REWARD_FONT, FontConstants::DEFAULT_FONT_COLOR,
                                     "IDS_PERKS_SCREEN_PERKS_HEADER"));
    // The header goes into the outer list and not among the rows, so it stays in place while the
    // rows scroll.
    content->AddChild(Row(left, right, rowWidth));

    m_scrolled = new ZelkExt::UIXScrolledComponent();
    ScreenWidgets::Centre(m_scrolled);
    m_scrolled->SetContent(rows, true);
    // Two and a half rows are visible, so a pitch of 120 gives a height of 300 and the cut row
    // hints that there is more below. The pitch comes from the loop above, which has to run first.
    m_scrolled->SetSize(ZelkExt::UISize(rows->GetWidth(), static_cast<int>(m_rowPitch * 2.5f)));
    content->AddChild(m_scrolled);

    m_back = ScreenWidgets::Button("IDS_BUTTON_BACK_HOME", UiFileConstants::BUTTON_RED,
                                   UiFileConstants::BUTTON_RED_PRESSED);
    ScreenWidgets::Attach(m_back, this, &GameStatePerks::Close);
    content->AddChild(m_back);

    Ui::Popup* popup = new Ui::Popup(Ui::Popup::ALL_CORNERS);
    ScreenWidgets::Centre(popup);
    popup->SetContent(content, m_back->GetHeight() / 2);
    m_root->AddChild(popup);
    m_root->Layout();
}

// Appends one level cell and one tile per perk to the screen's lists, in database order, which
// Refresh depends on. The gaps are shares of the row's width cut to whole pixels: for a width of
// 610, 6 between the level's labels and 30 between the tiles.
ZelkExt::UIPanel* GameStatePerks::BuildGroupRow(const Logic::PerkGroup& group, int rowWidth)
{
    ZelkExt::UIList* level = ScreenWidgets::List(ZelkExt::UIList::HORIZONTAL, static_cast<int>(rowWidth * 0.01f));
    level->AddChild(
        ScreenWidgets::Label(FontConstants::PAUSE_SMALL_FONT, FontConstants::DEFAULT_FONT_COLOR, "IDS_PERKS_SCREEN_LEVEL"));
    ZelkExt::UILabel* number =
        ScreenWidgets::Label(FontConstants::SUMMARY_REWARD_FONT, FontConstants::DEFAULT_FONT_COLOR, nullptr);
    number->SetText(Ui::Decimal(group.GetMinLevel()));
    level->AddChild(number);
    ZelkExt::UIPanel* levelCell = Cell(0.3f, ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_START);
    Wrap(levelCell, level);
    m_levelCells.push_back(levelCell);

    ZelkExt::UIList* tiles = ScreenWidgets::List(ZelkExt::UIList::HORIZONTAL, static_cast<int>(rowWidth * 0.05f));
    for (const auto& perk : group.GetPerks()) {
        Ui::PerksPanel* tile = new Ui::PerksPanel();
        tile->Build();
        // The tile gets its perk already here so that it has its content before Wrap measures the
        // list. Refresh sets it again with the current state.
        tile->SetPerk(perk.Get(), false);
        tiles->AddChild(tile);
        m_tiles.push_back(tile);
    }
    ZelkExt::UIPanel* perkCell = Cell(0.7f, ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_END);
    Wrap(perkCell, tiles);
    return Row(levelCell, perkCell, rowWidth);
}

// Updates the existing widgets in place and builds none, so it can run on entry and again after
// the details screen closes. Without a database the widgets stay as they are and the scroll group
// is 0.
void GameStatePerks::Refresh()
{
    m_scrollGroup = 0;
    Logic::CharacterDatabase* db = Logic::CharacterDatabase::Instance();
    if (!db) return;
    const float level = PlayerLevel();
    // Runs on across the groups, because the tiles lie in one flat list: if the first group has
    // three perks, the second group's first tile is number 3.
    size_t tile = 0;
    const auto& groups = db->GetPerkGroups();
    for (size_t i = 0; i < groups.size() && i < m_levelCells.size(); ++i) {
        // Reaching the level exactly is enough: at level 5 a group with minimum level 5 is open,
        // one with 6 is not.
        const bool unlocked = static_cast<float>(groups[i]->GetMinLevel()) <= level;
        m_levelCells[i]->SetAlpha(unlocked ? 1.0f : 0.5f);
        for (const auto& perk : groups[i]->GetPerks()) {
            if (tile >= m_tiles.size()) return;
            Ui::PerksPanel* panel = m_tiles[tile++];
            panel->SetPerk(perk.Get(), false);
            // Stays null for a locked group, and setting it regardless also replaces whatever
            // callback the tile had before.
            Zelk::SmartPtr<ZelkExt::UIFunctor> callback;
            if (unlocked) callback = new PerkButtonCallback(this, perk);
            panel->SetCallback(ZelkExt::UIComponent::EVENT_CLICK, callback);
            // Later groups overwrite earlier ones, so the highest group with an owned perk wins:
            // perks owned in groups 0 and 2 give 2.
            if (PerkState(*perk) == Ui::PerksPanel::STATE_OWNED) m_scrollGroup = static_cast<int>(i);
        }
    }
}

// The perk must be handed over before the push, since the details screen builds its widgets from
// it on entry and the event carries just the screen id.
void GameStatePerks::ShowPerkDetails(const Zelk::SmartPtr<Logic::Perk>& perk)
{
    GameState* screen = m_machine ? static_cast<GameState*>(m_machine->GetState(DETAILS_SCREEN_ID)) : nullptr;
    if (GameStatePerkDetails* details = dynamic_cast<GameStatePerkDetails*>(screen)) details->SetPerk(perk);
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::PUSH_SCREEN, static_cast<float>(DETAILS_SCREEN_ID));
}

void GameStatePerks::Close() { Io::GameEventDispatcher::SendEvent(Io::GameEvent::POP_SCREEN, 1.0f); }

// A perk may have been bought in the meantime, so the tiles are read afresh. The list is not
// scrolled here and stays where the player left it.
void GameStatePerks::OnUncovered(ScreenHost*, Machine&, const int&)
{
    m_covered = false;
    Refresh();
}

void GameStatePerks::Render(Zelk::Surface& target)
{
    if (m_root) m_root->Render(&target);
    // The cover is drawn after the tree so that it darkens the whole list. Its alpha of 100 out of
    // 255 lets the list show through behind the screen on top.
    if (m_covered)
        target.FillRect(0.0f, 0.0f, static_cast<float>(target.GetWidth()), static_cast<float>(target.GetHeight()),
                        COVER_COLOR);
}

bool GameStatePerks::OnEvent(const Io::TouchEvent& event)
{
    // While covered the list takes no touches, so a tap meant for the details screen cannot open
    // another perk.
    if (m_covered) return false;
    return ScreenWidgets::ForwardTouch(m_root.get(), event);
}

} // namespace Skirmer
