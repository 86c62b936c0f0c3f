/*
 * Shows what the player lacks for the selected boss location, beside his figures and a choice of
 * items to buy and equip. Entering picks the items, builds the widgets around them and then fills
 * in the numbers, which start as zeros. The shortfall is not worked out here but asked of the map
 * screen, through the machine remembered on entry. After a purchase or a change of equipment the
 * base class acts first, then the requirement is asked for again. Exit runs the base class's part
 * before the widgets are dropped.
 */
#include "skirmer/game_states/store_states/GameStateBossRequirements.h"

#include <string>

#include "platform/Platform.h"

#include "skirmer/common/FontConstants.h"
#include "skirmer/common/Services.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/store_states/StoreScreenSupport.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/PopupListContent.h"
#include "skirmer/game_states/GameStateMap.h"
#include "skirmer/ui/game/Avatar.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/ui/store/InventoryStatus.h"
#include "skirmer/ui/store/StoreFileConstants.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace Skirmer {

using namespace StoreScreen;
namespace SF = Ui::StoreFileConstants;


namespace {

const int LEVEL = 4;

// Gives 0 when PlayerStat writes nothing, since the value is set before the call.
float Stat(int index)
{
    float value = 0.0f;
    PlayerStat(index, value);
    return value;
}

ZelkExt::UILabel* Label(const char* font, const Zelk::Color& color, const Zelk::WideString& text)
{
    ZelkExt::UILabel* label = new ZelkExt::UILabel(ZelkExt::UIPoint(0, 0), font, color);
    label->SetText(text);
    Centre(label);
    return label;
}

// Starts at 0; the real figure comes from UpdateStats after the tree is built.
Ui::InventoryStatus* Status(const char* icon)
{
    Ui::InventoryStatus* status = new Ui::InventoryStatus(false);
    status->SetIcon(icon);
    status->SetValue(0);
    Centre(status);
    return status;
}

} // namespace

GameStateBossRequirements::GameStateBossRequirements(int mode) : m_mode(mode) {}

GameStateBossRequirements::~GameStateBossRequirements() { Teardown(); }

void GameStateBossRequirements::OnEnter(ScreenHost* host, Machine& machine, const int& previous)
{
    EnterMenu(host, machine, previous);
    // Needed before UpdateRequirementLabel, which finds the map screen through it and reports
    // nothing missing without it.
    m_machine = &machine;
    Hook(true);
    // Chosen before Build, which lays out one column or two depending on whether this list is
    // empty.
    StoreChoices::ChooseBossItems(m_mode, Collectible(LEVEL), m_items);
    Build();
    UpdateRequirementLabel();
    UpdateStats();
    // Where scripted runs tap: the cells' Buy (Confirm and Equip show
    // there too) and Back.
    m_cells.TraceButtons("boss-req item");
    TraceCentre("boss-req button back", m_back);
    TraceFrame("boss-req frame", m_frame);
}

// Builds a left column with the hero, his figures, the requirement and Back, and, only if there
// are items, a right column with their cells. The popup goes into the root last, when its content
// is complete.
void GameStateBossRequirements::Build()
{
    NewRoot();
    int screenWidth = 0, screenHeight = 0;
    ZelkExt::UIComponent::ScreenSize(screenWidth, screenHeight);
    const int fifth = static_cast<int>(0.2f * static_cast<float>(screenWidth));
    const bool anyItem = !m_items.empty();
    PopupListContent* content = new PopupListContent(1, anyItem ? 2 : 1);
    Centre(content);

    // Made ahead of the rest because its height sets most of the gaps and its width the size of
    // the item cells.
    ZelkExt::UIXImageLabelButton* back =
        MakeButton(UiFileConstants::BUTTON_RED, UiFileConstants::BUTTON_RED_PRESSED, Text("IDS_BUTTON_BACK"));
    Attach(back, Callback(this, &GameStateBossRequirements::Close), true);
    m_back = back;
    const int b = back->GetHeight();

    ZelkExt::UIList* stats = MakeList(ZelkExt::UIList::VERTICAL, 0);
    Ui::Avatar* figure = new Ui::Avatar("Player");
    figure->SetAlignment(ZelkExt::UIAlignment(3, 2), false);
    stats->AddChild(figure);
    m_strengthStatus = Status(SF::PATH_ICON_SWORD);
    m_defenseStatus = Status(SF::PATH_ICON_SHIELD);
    m_lifeStatus = Status(SF::PATH_ICON_HEART);
    ZelkExt::UIGrid* statGrid = new ZelkExt::UIGrid(ZelkExt::UIGrid::HORIZONTAL, 3);
    statGrid->SetAlignment(ZelkExt::UIAlignment(1, 2), false);
    // The three figures share a fifth of the screen's width, as does the requirement text below
    // them: 204 pixels on a screen 1024 wide.
    statGrid->SetSize(ZelkExt::UISize(fifth, m_strengthStatus->GetHeight()));
    statGrid->AddToCell(0, m_strengthStatus, false);
    statGrid->AddToCell(1, m_defenseStatus, false);
    statGrid->AddToCell(2, m_lifeStatus, true);
    stats->AddChild(statGrid);

    m_numberLabel = Label(FontConstants::MAP_FONT, FontConstants::DEFAULT_FONT_COLOR, U"0");
    m_numberLabel->SetPosition(
        ZelkExt::UIPoint(0, static_cast<int>(0.15f * static_cast<float>(m_numberLabel->GetHeight()))));
    // The gaps in the requirement block follow the height of the number, so they scale with the
    // font.
    const int n = m_numberLabel->GetHeight();
    m_requirementText = new ZelkExt::UIXTextArea(FontConstants::STORE_FONT_DEFAULT, FontConstants::RED_FONT_COLOR);
    m_requirementText->SetSize(ZelkExt::UISize(fifth, 0));
    m_requirementText->SetTextAlignment(2);
    m_requirementText->SetText(Text("IDS_BOSS_REQ_LABEL"));
    Centre(m_requirementText);
    m_numberRow = MakeList(ZelkExt::UIList::HORIZONTAL, n / 2);
    ZelkExt::UIImage* icon = new ZelkExt::UIImage(ZelkExt::UIPoint(0, 0));
    // Any mode other than MODE_ARMOUR counts as weapons, here and in UpdateRequirementLabel.
    icon->SetImage(m_mode == MODE_ARMOUR ? SF::PATH_ICON_SHIELD : SF::PATH_ICON_SWORD);
    Centre(icon);
    m_numberRow->AddChild(icon);
    m_numberRow->AddChild(m_numberLabel);
    ZelkExt::UIList* requirement = MakeList(ZelkExt::UIList::VERTICAL, n / 4);
    requirement->AddChild(m_requirementText);
    requirement->AddChild(m_numberRow);

    ZelkExt::UIList* buttonRow = MakeList(ZelkExt::UIList::HORIZONTAL, b / 2);
    buttonRow->AddChild(back);

    ZelkExt::UIList* column = MakeList(ZelkExt::UIList::VERTICAL, b / 2);
    column->AddChild(Label(FontConstants::STORE_FONT_TITLE, FontConstants::YELLOW_FONT_COLOR,
                           Text("IDS_BOSS_REQ_HEADER")));
    column->AddChild(stats);
    column->AddChild(requirement);
    column->AddChild(buttonRow);
    ZelkExt::UIPanel* left = new ZelkExt::UIPanel();
    Centre(left);
    left->AddChild(column);

    if (anyItem) {
        // Beside the items the column follows the height of its panel, which is set below to that
        // of the right panel, and spreads its parts over it. So both sides end level although
        // their contents differ.
        column->m_relativeMask = ZelkExt::UIComponent::RELATIVE_HEIGHT;
        column->m_relativeWidth = 1.0f;
        column->m_relativeHeight = 1.0f;
        column->SetSpacing(ZelkExt::UIList::SPACING_SPREAD, 0);
        ZelkExt::UIList* right = MakeList(ZelkExt::UIList::VERTICAL, b / 2);
        right->AddChild(Label(FontConstants::STORE_FONT_TITLE, FontConstants::YELLOW_FONT_COLOR,
                              Text("IDS_BOSS_REQ_ITEMS_HEADER")));
        ZelkExt::UIList* cellRow = MakeList(ZelkExt::UIList::HORIZONTAL, b / 2);
        const int w = back->GetWidth();
        // Cells are 1.2 button widths wide and twice as tall as wide: a button of 200 gives 240 by
        // 480.
        m_cells.Build(m_items, static_cast<int>(1.2f * w), static_cast<int>(1.2f * 2 * w), cellRow);
        right->AddChild(cellRow);
        ZelkExt::UIPanel* rightPanel = new ZelkExt::UIPanel();
        Centre(rightPanel);
        rightPanel->AddChild(right);
        // The right panel must have its size before the left one copies its height.
        rightPanel->SetSize(right->GetSize());
        left->SetSize(ZelkExt::UISize(column->GetWidth(), rightPanel->GetHeight()));
        content->SetItem(0, left, b);
        content->SetItem(1, rightPanel, b);
    } else {
        // With no items there is nothing to match, so the panel just fits its column.
        left->SetSize(column->GetSize());
        content->SetItem(0, left, b);
    }
    Ui::Popup* popup = new Ui::Popup(15);
    Centre(popup);
    popup->SetContent(content, 0);
    m_root->AddToCell(1, popup, true);
    m_frame = popup;
}

// Takes two separate answers from the map: the amount missing steers the number and the colour of
// the figure, while being barred steers the sentence and its colour. With 12 missing and the way
// barred, the row shows 12, and the sentence and the figure are red; with 0 missing and the way
// open, the row is hidden and both take the default colour.
void GameStateBossRequirements::UpdateRequirementLabel()
{
    // The map's own test decides: ready exactly when the map would let the
    // hero go, and the amount, once bought, is enough. Without a selected
    // location nothing is missing.
    const GameStateMap* map = m_machine ? GameStateMap::Of(*m_machine) : nullptr;
    int missing = 0;
    bool barred = false;
    if (map) map->SelectedShortfall(m_mode, missing, barred);
    m_missing = missing;
    if (Platform::Tracing())
        Platform::Trace("boss-req " + std::to_string(m_mode) + " missing " + std::to_string(m_missing) +
                        (barred ? " barred" : " ready"));
    // The stored amount and the trace are renewed even without widgets; only the display is
    // skipped.
    if (!m_root) return;
    const bool lacking = m_missing > 0;
    m_numberLabel->SetText(Zelk::WideString(Zelk::NarrowString(std::to_string(m_missing))));
    m_requirementText->SetText(Text(barred ? "IDS_BOSS_REQ_LABEL" : "IDS_BOSS_REQ_READY_TO_GO"));
    m_requirementText->SetColor(barred ? FontConstants::RED_FONT_COLOR : FontConstants::DEFAULT_FONT_COLOR);
    m_numberRow->m_visible = lacking ? 1 : 0;
    Ui::InventoryStatus* asked = m_mode == MODE_ARMOUR ? m_defenseStatus : m_strengthStatus;
    asked->SetValueColor(lacking ? FontConstants::RED_FONT_COLOR : FontConstants::DEFAULT_FONT_COLOR);
    // Comes last because the texts and the visibility of the number row have changed.
    m_root->Layout();
}

void GameStateBossRequirements::UpdateStats()
{
    // One test serves for all three, which are created together in Build and cleared together in
    // Teardown. The casts below drop fractions, so 12.9 is shown as 12.
    if (!m_strengthStatus) return;
    m_strengthStatus->SetValue(static_cast<int>(Stat(World::Humanoid::CA_STRENGTH)));
    m_defenseStatus->SetValue(static_cast<int>(Stat(World::Humanoid::CA_DEFENSE)));
    m_lifeStatus->SetValue(static_cast<int>(Stat(World::Humanoid::CA_LIFE_MAX)));
}

void GameStateBossRequirements::Close() { SendPop(); }

// The base class goes first, so the map is asked only after it has handled the purchase.
void GameStateBossRequirements::OnItemPurchased(int category, const std::string& id)
{
    CellPurchaseScreen::OnItemPurchased(category, id);
    UpdateRequirementLabel();
}

// Unlike a plain purchase, this also rereads the hero's figures, as worn equipment can change
// them.
void GameStateBossRequirements::OnItemEquipped(int category, const std::string& previousId, const std::string& newId)
{
    CellPurchaseScreen::OnItemEquipped(category, previousId, newId);
    UpdateRequirementLabel();
    UpdateStats();
}

void GameStateBossRequirements::Update(ScreenHost* host, Machine& machine, int dtMs)
{
    const float dt = static_cast<float>(dtMs) * 0.001f;
    // The player object is advanced from here while this screen updates; there may be none. It
    // takes seconds, whereas the base class is given the milliseconds unchanged.
    if (World::Player* player = World::WorldMap::CurrentPlayer()) player->Update(dt);
    GameStateTransaction::Update(host, machine, dtMs);
    if (m_root) m_root->Update(dt);
}

// Reached from OnExit and again from the destructor; a repeat finds the pointers already null. The
// null m_strengthStatus makes a later UpdateStats return at once.
void GameStateBossRequirements::Teardown()
{
    Release();
    m_numberLabel = nullptr;
    m_requirementText = nullptr;
    m_numberRow = nullptr;
    m_back = nullptr;
    m_frame = nullptr;
    m_strengthStatus = m_defenseStatus = m_lifeStatus = nullptr;
}

void GameStateBossRequirements::OnExit(ScreenHost* host, Machine& machine, const int& next)
{
    GameStateTransaction::OnExit(host, machine, next);
    Teardown();
}

} // namespace Skirmer
