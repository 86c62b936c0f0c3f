#include "skirmer/game_states/store_states/GameStateLevelUp.h"

#include <algorithm>
#include <cmath>

#include "platform/Platform.h"
#include "skirmer/common/Collectibles.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/store_states/StoreScreenSupport.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/PopupListContent.h"
#include "skirmer/ui/game/Avatar.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/ui/store/InventoryStatus.h"
#include "skirmer/ui/store/StoreFileConstants.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk_ext/monetization/Playhaven.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace Skirmer {

using namespace StoreScreen;
namespace SF = Ui::StoreFileConstants;

namespace {

const Zelk::Color SHADE(10, 10, 10, 150);

float Stat(int index)
{
    float value = 0.0f;
    PlayerStat(index, value);
    return value;
}

// int(now + 0.5 - before), truncated toward zero.
int Gain(float now, float before) { return static_cast<int>(now + 0.5f - before); }

Ui::InventoryStatus* StatusRow(const char* icon)
{
    Ui::InventoryStatus* row = new Ui::InventoryStatus(false);
    row->SetIcon(icon);
    row->SetValueColor(FontConstants::DEFAULT_FONT_COLOR);
    Centre(row);
    return row;
}

} // namespace

GameStateLevelUp::GameStateLevelUp() : Io::GameEventHandler(false)
{
    // Registered once whole: the loader thread may send to it.
    RegisterGame();
}

GameStateLevelUp::~GameStateLevelUp()
{
    UnregisterGame();
    Teardown();
}

GameStateLevelUp::Stats GameStateLevelUp::ReadPlayer()
{
    Stats stats;
    stats.strength = Stat(World::Humanoid::CA_BASE_STRENGTH);
    stats.defense = Stat(World::Humanoid::CA_BASE_DEFENSE);
    stats.lifeMax = Stat(World::Humanoid::CA_LIFE_MAX);
    stats.level = Collectible(CI_LEVEL);
    return stats;
}

GameStateLevelUp::Stats GameStateLevelUp::GetSnapshot() const
{
    std::lock_guard<std::mutex> lock(m_snapshotLock);
    return m_snapshot;
}

bool GameStateLevelUp::OnEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::LEVEL_STARTED) return false;
    const Stats now = ReadPlayer();
    std::lock_guard<std::mutex> lock(m_snapshotLock);
    m_snapshot = now;
    return true;
}

void GameStateLevelUp::OnEnter(ScreenHost* host, Machine& machine, const int& previous)
{
    EnterMenu(host, machine, previous);
    m_glowTime = 0.0f;
    Setup();
    if (Io::MonetizationManager* money = Io::MonetizationManager::Instance())
        if (ZelkExt::Playhaven* content = money->GetContentUnits()) content->ShowContent("level_up");
}

void GameStateLevelUp::Setup()
{
    Hook(true);
    const Stats now = ReadPlayer();
    Stats before;
    {
        std::lock_guard<std::mutex> lock(m_snapshotLock);
        before = m_snapshot;
        // A second level gained before the next load shows only its own.
        m_snapshot = now;
    }
    StoreChoices::ChooseUpgradeItems(before.level, now.level, m_items);
    m_gains.strength = Gain(now.strength, before.strength);
    m_gains.defense = Gain(now.defense, before.defense);
    m_gains.life = Gain(now.lifeMax, before.lifeMax);
    if (m_items.size() > MAX_ITEMS) m_items.resize(MAX_ITEMS);
    BuildUi();
    if (Platform::Tracing()) {
        // Where scripts put their fingers: the back button, then the cells.
        // The tutorial's script and the screen's own readers know the back
        // button by two names; both lines come from the one centre.
        const ZelkExt::UIPoint at = m_back->GetScreenOrigin();
        const std::string centre =
            std::to_string(at.x + m_back->GetWidth() / 2) + " " + std::to_string(at.y + m_back->GetHeight() / 2);
        Platform::Trace("levelup button back " + centre);
        Platform::Trace("level-up open back " + centre);
        m_cells.TraceButtons("level-up item");
        // What the box shows: each row's figure and the area it stands in,
        // and the glow's size against its picture's.
        const struct {
            const char* name;
            const Ui::InventoryStatus* row;
        } rows[] = {{"strength", m_strengthRow}, {"defense", m_defenseRow}, {"life", m_lifeRow}, {"level", m_levelRow}};
        for (const auto& r : rows) {
            if (!r.row) continue;
            const ZelkExt::UIPanel* area = r.row->GetValueArea();
            Platform::Trace("level-up row " + std::string(r.name) + " " +
                            std::string(Zelk::NarrowString(r.row->GetValueLabel()->GetText())) + " " +
                            std::to_string(area->GetWidth()) + " " + std::to_string(area->GetHeight()) + " icon " +
                            std::to_string(r.row->GetIconImage()->GetWidth()));
        }
        Platform::Trace("level-up glow " + std::to_string(m_glow->GetWidth()) + " " +
                        std::to_string(m_glow->GetHeight()) + " of " + std::to_string(m_glow->GetSourceWidth()) + " " +
                        std::to_string(m_glow->GetSourceHeight()));
    }
}

ZelkExt::UIPanel* GameStateLevelUp::BuildStatsBox()
{
    ZelkExt::UIPanel* box = new ZelkExt::UIPanel();
    box->AddChild(Picture(SF::PATH_CELL_BG_UP_AVAILABLE));
    ZelkExt::UIList* gains = MakeList(ZelkExt::UIList::VERTICAL, 0);
    m_strengthRow = m_defenseRow = m_lifeRow = nullptr;
    int s = 0;
    const struct {
        int gain;
        const char* icon;
        Ui::InventoryStatus** row;
    } rows[] = {{m_gains.strength, SF::PATH_ICON_SWORD, &m_strengthRow},
                {m_gains.defense, SF::PATH_ICON_SHIELD, &m_defenseRow},
                {m_gains.life, SF::PATH_ICON_HEART, &m_lifeRow}};
    for (const auto& r : rows) {
        if (r.gain <= 0) continue;
        Ui::InventoryStatus* row = StatusRow(r.icon);
        row->SetPrefixedValue(r.gain, "+");
        if (row->GetIconImage()) s = std::max(s, row->GetIconImage()->GetWidth());
        gains->AddChild(row);
        *r.row = row;
    }
    // The gains' figures share one area as wide as the widest icon, so they
    // stand in one column with the level's.
    for (Ui::InventoryStatus* row : {m_strengthRow, m_defenseRow, m_lifeRow})
        if (row) row->SetValueWidth(s, s);
    gains->SetSpacing(ZelkExt::UIList::SPACING_FIXED, s / 4);
    box->AddChild(gains);

    ZelkExt::UIPanel* levelPanel = new ZelkExt::UIPanel();
    levelPanel->SetAlignment(ZelkExt::UIAlignment(3, 2), false);
    levelPanel->AddChild(Picture(SF::PATH_CELL_BAR_UP_AVAILABLE));
    m_levelRow = StatusRow(SF::PATH_ICON_LEVEL);
    m_levelRow->SetValue(static_cast<int>(Collectible(CI_LEVEL)));
    if (s > 0) m_levelRow->SetValueWidth(s, s);
    levelPanel->AddChild(m_levelRow);
    levelPanel->Layout();
    box->AddChild(levelPanel);
    gains->SetPosition(ZelkExt::UIPoint(0, -static_cast<int>(0.45f * static_cast<float>(levelPanel->GetHeight()))));
    box->Layout();
    return box;
}

// What BuildUi makes before it arranges the box one of two ways: with the
// cards of new equipment beside the column, or the column alone.
struct GameStateLevelUp::Parts {
    PopupListContent* content = nullptr;
    ZelkExt::UIImage* inscription = nullptr;
    Ui::Popup* stats = nullptr;
    ZelkExt::UIList* column = nullptr;    // inscription, figure, stats, button row
    ZelkExt::UIList* buttonRow = nullptr; // Back, when there are no cards
    ZelkExt::UIPanel* left = nullptr;     // holds the column
    int b = 0;                            // the Back button's height
    int h = 0;                            // the inscription's height
    // The room under the display's top band, less the frame's margin.
    int roomWidth = 0;
    int roomHeight = 0;
};

void GameStateLevelUp::BuildUi()
{
    NewRoot();
    Parts parts;

    m_back = MakeButton(UiFileConstants::BUTTON_RED, UiFileConstants::BUTTON_RED_PRESSED, Text("IDS_BUTTON_BACK"));
    Attach(m_back, Callback(this, &GameStateLevelUp::Close), true);
    parts.b = m_back->GetHeight();

    parts.content = new PopupListContent(1, m_items.empty() ? 1 : 2);
    Centre(parts.content);

    parts.inscription = Picture("ui/game/menu/level_up_inscription.png@linear");
    parts.inscription->SetSize(ZelkExt::UISize(static_cast<int>(0.75f * parts.inscription->GetWidth()),
                                               static_cast<int>(0.75f * parts.inscription->GetHeight())));
    parts.h = parts.inscription->GetHeight();

    BuildFigure();
    parts.stats = new Ui::Popup(15);
    Centre(parts.stats);
    parts.stats->SetContent(BuildStatsBox(), 0);

    parts.buttonRow = MakeList(ZelkExt::UIList::HORIZONTAL, parts.b / 2);
    parts.column = MakeList(ZelkExt::UIList::VERTICAL, parts.h / 2);
    parts.column->AddChild(parts.inscription);
    parts.column->AddChild(m_figurePanel);
    parts.column->AddChild(parts.stats);
    parts.column->AddChild(parts.buttonRow);
    parts.left = new ZelkExt::UIPanel();
    Centre(parts.left);
    parts.left->AddChild(parts.column);

    // The room under the display's top band, less a margin for the frame's
    // corner pieces. The gaps and the cards' sizes are the look's; where
    // they would run off the screen, the gaps close up first and then the
    // cards shrink to what is left, so every card and the Back button stay
    // in view on a small display.
    const int margin = parts.b / 2;
    parts.roomWidth = m_root->GetWidth() - 2 * margin;
    parts.roomHeight = m_root->GetHeight() - (m_hud ? m_hud->GetTopBarSize() : 0) - 2 * margin;
    if (m_items.empty()) LayOutAlone(parts);
    else LayOutWithCards(parts);

    Ui::Popup* outer = new Ui::Popup(15);
    Centre(outer);
    outer->SetContent(parts.content, 0);
    m_root->AddToCell(1, outer, true);
    m_figurePanel->Layout();
    LayOutRoot();
}

void GameStateLevelUp::BuildFigure()
{
    m_figurePanel = new ZelkExt::UIPanel();
    Centre(m_figurePanel);
    m_glow = Picture("ui/game/menu/level_up_character.png@linear");
    Ui::Avatar* figure = new Ui::Avatar("Player");
    figure->SetAlignment(ZelkExt::UIAlignment(1, 2), false);
    m_figurePanel->AddChild(m_glow);
    m_figurePanel->AddChild(figure);
    // The glow's top lies its height's 80% above the figure's foot. When the
    // glow is the taller, the figure moves down instead of the glow up, so
    // neither reaches out of the panel over the inscription.
    const int glowY = figure->GetHeight() - static_cast<int>(0.8f * static_cast<float>(m_glow->GetHeight()));
    m_glow->SetPosition(ZelkExt::UIPoint(0, std::max(0, glowY)));
    figure->SetPosition(ZelkExt::UIPoint(0, std::max(0, -glowY)));
    // The glow at its largest pulse, so the column is measured as tall as it
    // gets.
    m_glow->SetSize(ZelkExt::UISize(static_cast<int>(1.05f * static_cast<float>(m_glow->GetSourceWidth())),
                                    static_cast<int>(1.05f * static_cast<float>(m_glow->GetSourceHeight()))));
    m_figurePanel->Layout();
}

void GameStateLevelUp::LayOutWithCards(const Parts& parts)
{
    const int b = parts.b, h = parts.h;
    ZelkExt::UIList* column = parts.column;
    column->m_relativeMask = ZelkExt::UIComponent::RELATIVE_HEIGHT;
    column->m_relativeWidth = 1.0f;
    column->m_relativeHeight = 1.0f;
    column->SetSpacing(ZelkExt::UIList::SPACING_SPREAD, 0);
    ZelkExt::UIImage* nowAvailable = Picture("ui/game/menu/now_available.png@linear");
    const CardFit wanted = {static_cast<int>(1.1f * parts.stats->GetWidth()),
                            static_cast<int>(1.1f * 2 * parts.stats->GetHeight()), h, h, h / 2};
    const CardFit fit = FitCards(wanted, static_cast<int>(m_items.size()), column->GetWidth(),
                                 nowAvailable->GetHeight() + b, parts.roomWidth, parts.roomHeight, b / 8);
    ZelkExt::UIList* right = MakeList(ZelkExt::UIList::VERTICAL, fit.columnGap);
    right->AddChild(nowAvailable);
    ZelkExt::UIList* cellRow = MakeList(ZelkExt::UIList::HORIZONTAL, fit.cellGap);
    m_cells.Build(m_items, std::max(1, fit.cellWidth), std::max(1, fit.cellHeight), cellRow);
    right->AddChild(cellRow);
    right->AddChild(m_back);
    ZelkExt::UIPanel* rightPanel = new ZelkExt::UIPanel();
    Centre(rightPanel);
    rightPanel->AddChild(right);
    rightPanel->SetSize(right->GetSize());
    parts.left->SetSize(ZelkExt::UISize(column->GetWidth(), rightPanel->GetHeight()));
    parts.content->SetItem(0, parts.left, fit.spacing);
    parts.content->SetItem(1, rightPanel, fit.spacing);
}

void GameStateLevelUp::LayOutAlone(const Parts& parts)
{
    ZelkExt::UIList* column = parts.column;
    parts.buttonRow->AddChild(m_back);
    column->SetSize(ZelkExt::UISize(0, 0));
    column->Layout();
    // One column. Where it is taller than the room, the figure and the
    // stats box stand side by side instead of one above the other.
    if (column->GetHeight() > parts.roomHeight) {
        column->RemoveAllChildren(false);
        column->SetSize(ZelkExt::UISize(0, 0));
        ZelkExt::UIList* middle = MakeList(ZelkExt::UIList::HORIZONTAL, parts.h / 2);
        middle->AddChild(m_figurePanel);
        middle->AddChild(parts.stats);
        column->AddChild(parts.inscription);
        column->AddChild(middle);
        column->AddChild(parts.buttonRow);
        for (int pass = 0; pass < 2; ++pass) column->Layout();
    }
    parts.left->SetSize(column->GetSize());
    parts.content->SetItem(0, parts.left, parts.h);
}

void GameStateLevelUp::Close() { SendPop(); }

void GameStateLevelUp::Update(ScreenHost* host, Machine& machine, int dtMs)
{
    GameStateTransaction::Update(host, machine, dtMs);
    const float t = static_cast<float>(dtMs) * 0.001f;
    if (m_root) m_root->Update(t);
    if (World::Player* player = World::WorldMap::CurrentPlayer()) player->Update(t);
    if (!m_glow) return;
    m_glowTime += t;
    const float p = std::sin(7.0f * m_glowTime);
    m_glow->SetAlpha(0.8f + (p + 1.0f) * 0.1f);
    const float k = 0.95f + (p + 1.0f) * 0.05f;
    m_glow->SetSize(ZelkExt::UISize(static_cast<int>(k * static_cast<float>(m_glow->GetSourceWidth())),
                                    static_cast<int>(k * static_cast<float>(m_glow->GetSourceHeight()))));
    if (m_figurePanel) m_figurePanel->Layout();
}

void GameStateLevelUp::Teardown()
{
    Release();
    m_glow = nullptr;
    m_figurePanel = nullptr;
    m_strengthRow = m_defenseRow = m_lifeRow = m_levelRow = nullptr;
    m_back = nullptr;
}

void GameStateLevelUp::OnExit(ScreenHost* host, Machine& machine, const int& next)
{
    GameStateTransaction::OnExit(host, machine, next);
    Teardown();
}

void GameStateLevelUp::Render(Zelk::Surface& target)
{
    // The whole screen below dims, the display's top band included, as under
    // every modal screen.
    target.FillRect(0, 0, static_cast<float>(target.GetWidth()), static_cast<float>(target.GetHeight()), SHADE);
    PurchaseScreen::Render(target);
}

} // namespace Skirmer
