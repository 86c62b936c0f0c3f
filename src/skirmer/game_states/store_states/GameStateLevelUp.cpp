/*
 * Shows what a new level brought the player, by comparing the stats now with a stored snapshot.
 * OnEvent writes the snapshot from the loader's thread and Setup exchanges it on entry, so both
 * take m_snapshotLock. Setup turns the difference into m_gains and m_items first, since BuildUi
 * reads both to decide which rows and cards exist. The building methods hand results on through
 * m_back, m_inscriptionHeight, m_glow and m_figurePanel, so their order in BuildUi matters. Update
 * then pulses the glow until Teardown clears the pointers.
 */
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
    // Unregistered first: OnEvent writes m_snapshot under m_snapshotLock, and no event may reach
    // either once this object is going.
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

bool GameStateLevelUp::OnEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::LEVEL_STARTED) return false;
    // The stats are read before the lock is taken, so the lock covers just the copy.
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
        // The old snapshot is read and the new one stored under one lock, so a level-started event
        // lands wholly before or wholly after the exchange. Until the first such event or showing
        // the snapshot is all zeros.
        std::lock_guard<std::mutex> lock(m_snapshotLock);
        before = m_snapshot;
        // A second level gained before the next load shows only its own.
        m_snapshot = now;
    }
    StoreChoices::ChooseUpgradeItems(before.level, now.level, m_items);
    // Adding 0.5 before the cut rounds a gain to the nearest whole: 10 to 12.4 gives 2.9 and so 2,
    // 10 to 12.5 gives 3. A drop from 10 to 8.4 gives -1.1 and so -1, which BuildStatsBox leaves
    // out just like 0.
    m_gains.strength = Gain(now.strength, before.strength);
    m_gains.defense = Gain(now.defense, before.defense);
    m_gains.life = Gain(now.lifeMax, before.lifeMax);
    // The test keeps a shorter list at its length; resize alone would pad it with blank entries.
    if (m_items.size() > MAX_ITEMS) m_items.resize(MAX_ITEMS);
    BuildUi();
    if (Platform::Tracing()) {
        // Where scripts put their fingers: the back button, then the cells.
        // The tutorial's script and the screen's own readers know the back
        // button by two names; both lines come from the one centre.
        const ZelkExt::UIPoint at = m_back->GetScreenOrigin();
        // Origin plus half the size: a button at 300, 500 that measures 120 by 60 is reported at
        // 360, 530.
        const std::string centre =
            std::to_string(at.x + m_back->GetWidth() / 2) + " " + std::to_string(at.y + m_back->GetHeight() / 2);
        Platform::Trace("levelup button back " + centre);
        Platform::Trace("level-up open back " + centre);
        m_cells.TraceButtons("level-up item");
        // Where the frame and the cards came to lie, and the inscription's
        // height, which sets the gaps between them.
        TraceFrame("level-up frame", m_frame);
        m_cells.TraceFrames("level-up card");
        Platform::Trace("level-up inscription height " + std::to_string(m_inscriptionHeight));
        // What the box shows: each row's figure and the area it stands in,
        // and the glow's size against its picture's.
        const struct {
            const char* name;
            const Ui::InventoryStatus* row;
        } rows[] = {{"strength", m_strengthRow}, {"defense", m_defenseRow}, {"life", m_lifeRow}, {"level", m_levelRow}};
        for (const auto& r : rows) {
            // A stat that brought no gain has no row, so its pointer is null.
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
    // Cleared first, since a new box may lack rows the last one had, and the code that reads these
    // pointers takes null to mean no row.
    m_strengthRow = m_defenseRow = m_lifeRow = nullptr;
    int s = 0;
    const struct {
        int gain;
        const char* icon;
        Ui::InventoryStatus** row;
    } rows[] = {{m_gains.strength, SF::PATH_ICON_SWORD, &m_strengthRow},
                {m_gains.defense, SF::PATH_ICON_SHIELD, &m_defenseRow},
                {m_gains.life, SF::PATH_ICON_HEART, &m_lifeRow}};
    // Each row that is built is written back through r.row into its member, which the width loop
    // and the traces read. s ends as the widest icon among them, or 0 when nothing grew.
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
    // With icons 32 and 40 wide s is 40, and the rows stand 10 apart.
    gains->SetSpacing(ZelkExt::UIList::SPACING_FIXED, s / 4);
    box->AddChild(gains);

    ZelkExt::UIPanel* levelPanel = new ZelkExt::UIPanel();
    levelPanel->SetAlignment(ZelkExt::UIAlignment(3, 2), false);
    levelPanel->AddChild(Picture(SF::PATH_CELL_BAR_UP_AVAILABLE));
    m_levelRow = StatusRow(SF::PATH_ICON_LEVEL);
    m_levelRow->SetValue(static_cast<int>(Collectible(CI_LEVEL)));
    // Without gains there is no icon to measure, and the level's figure keeps the width it has.
    if (s > 0) m_levelRow->SetValueWidth(s, s);
    levelPanel->AddChild(m_levelRow);
    levelPanel->Layout();
    box->AddChild(levelPanel);
    // Lifts the gains by 45% of the level bar's height: a bar 50 high gives 22.5, cut to 22. The
    // bar is laid out above first, because its height is read here.
    gains->SetPosition(ZelkExt::UIPoint(0, -static_cast<int>(0.45f * static_cast<float>(levelPanel->GetHeight()))));
    box->Layout();
    return box;
}

void GameStateLevelUp::BuildUi()
{
    NewRoot();

    // Made first because a later step places it: BuildColumn adds it under the stats box when
    // there are no cards, and BuildCards adds it under the cards otherwise.
    m_back = MakeButton(UiFileConstants::BUTTON_RED, UiFileConstants::BUTTON_RED_PRESSED, Text("IDS_BUTTON_BACK"));
    Attach(m_back, Callback(this, &GameStateLevelUp::Close), true);

    const bool withCards = !m_items.empty();
    PopupListContent* content = new PopupListContent(1, withCards ? 2 : 1);
    Centre(content);

    // Sets m_inscriptionHeight, so h, BuildColumn and BuildCards must come after it. In the same
    // way BuildFigure must make m_figurePanel before BuildColumn adds it.
    ZelkExt::UIImage* inscription = BuildInscription();
    const int h = m_inscriptionHeight;
    BuildFigure();
    Ui::Popup* stats = new Ui::Popup(15);
    Centre(stats);
    stats->SetContent(BuildStatsBox(), 0);

    ZelkExt::UIList* column = BuildColumn(inscription, stats, withCards);
    ZelkExt::UIPanel* left = new ZelkExt::UIPanel();
    Centre(left);
    left->AddChild(column);

    if (withCards) {
        // The column already sits in left here. BuildCards makes its height relative to that
        // parent, and left then takes the cards' height, so the two sides match.
        ZelkExt::UIPanel* cards = BuildCards(column, stats);
        left->SetSize(ZelkExt::UISize(column->GetWidth(), cards->GetHeight()));
        content->SetItem(0, left, h);
        content->SetItem(1, cards, h);
    } else {
        column->Layout();
        left->SetSize(column->GetSize());
        content->SetItem(0, left, h);
    }
    FrameContent(content);
}

ZelkExt::UIImage* GameStateLevelUp::BuildInscription()
{
    ZelkExt::UIImage* inscription = Picture("ui/game/menu/level_up_inscription.png@linear");
    inscription->SetSize(ZelkExt::UISize(static_cast<int>(0.75f * inscription->GetWidth()),
                                         static_cast<int>(0.75f * inscription->GetHeight())));
    m_inscriptionHeight = inscription->GetHeight();
    return inscription;
}

ZelkExt::UIList* GameStateLevelUp::BuildColumn(ZelkExt::UIImage* inscription, Ui::Popup* stats, bool withCards)
{
    // Without cards Back stands under the stats box; with them, under the
    // cards.
    ZelkExt::UIList* buttonRow = MakeList(ZelkExt::UIList::HORIZONTAL, m_back->GetHeight() / 2);
    if (!withCards) buttonRow->AddChild(m_back);
    ZelkExt::UIList* column = MakeList(ZelkExt::UIList::VERTICAL, m_inscriptionHeight / 2);
    column->AddChild(inscription);
    column->AddChild(m_figurePanel);
    column->AddChild(stats);
    column->AddChild(buttonRow);
    return column;
}

ZelkExt::UIPanel* GameStateLevelUp::BuildCards(ZelkExt::UIList* column, const Ui::Popup* stats)
{
    // The left column, already in its panel, stands as tall as the cards'
    // column and spreads its pieces over that height.
    column->m_relativeMask = ZelkExt::UIComponent::RELATIVE_HEIGHT;
    // The mask names the height alone, so this value is not what sets the column's width; BuildUi
    // reads that width for the left panel.
    column->m_relativeWidth = 1.0f;
    column->m_relativeHeight = 1.0f;
    column->SetSpacing(ZelkExt::UIList::SPACING_SPREAD, 0);
    const int h = m_inscriptionHeight;
    ZelkExt::UIList* right = MakeList(ZelkExt::UIList::VERTICAL, h / 2);
    right->AddChild(Picture("ui/game/menu/now_available.png@linear"));
    // For a stats box of 200 by 100 each card below is 220 by 220.
    ZelkExt::UIList* cellRow = MakeList(ZelkExt::UIList::HORIZONTAL, h);
    // Each card as wide as the stats box and twice as tall, and a tenth
    // more.
    m_cells.Build(m_items, static_cast<int>(1.1f * static_cast<float>(stats->GetWidth())),
                  static_cast<int>(1.1f * 2.0f * static_cast<float>(stats->GetHeight())), cellRow);
    right->AddChild(cellRow);
    right->AddChild(m_back);
    ZelkExt::UIPanel* rightPanel = new ZelkExt::UIPanel();
    Centre(rightPanel);
    rightPanel->AddChild(right);
    rightPanel->SetSize(right->GetSize());
    return rightPanel;
}

// Runs last, because it needs the finished content as well as the glow and figure panel from
// BuildFigure. The figure panel is laid out before the root, since the glow in it has just changed
// size.
void GameStateLevelUp::FrameContent(PopupListContent* content)
{
    Ui::Popup* outer = new Ui::Popup(15);
    Centre(outer);
    outer->SetContent(content, 0);
    m_root->AddToCell(1, outer, true);
    m_frame = outer;
    // The glow opens at its largest pulse.
    m_glow->SetSize(ZelkExt::UISize(static_cast<int>(1.05f * static_cast<float>(m_glow->GetSourceWidth())),
                                    static_cast<int>(1.05f * static_cast<float>(m_glow->GetSourceHeight()))));
    m_figurePanel->Layout();
    LayOutRoot();
}

// Fills m_glow and m_figurePanel. The glow's offset counts downward: for a figure 120 high and a
// glow 100 high it is 120 - 80 = 40.
void GameStateLevelUp::BuildFigure()
{
    m_figurePanel = new ZelkExt::UIPanel();
    Centre(m_figurePanel);
    m_glow = Picture("ui/game/menu/level_up_character.png@linear");
    Ui::Avatar* figure = new Ui::Avatar("Player");
    figure->SetAlignment(ZelkExt::UIAlignment(1, 2), false);
    m_figurePanel->AddChild(m_glow);
    m_figurePanel->AddChild(figure);
    // The figure stands on the glow: the glow's top lies 80% of its height
    // above the figure's foot.
    m_glow->SetPosition(
        ZelkExt::UIPoint(0, figure->GetHeight() - static_cast<int>(0.8f * static_cast<float>(m_glow->GetHeight()))));
    m_figurePanel->Layout();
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
    // p completes a swing between -1 and 1 about every 0.9 seconds (2 pi / 7), taking the alpha
    // between 0.8 and 1 and the size between 0.95 and 1.05 of the picture.
    const float p = std::sin(7.0f * m_glowTime);
    m_glow->SetAlpha(0.8f + (p + 1.0f) * 0.1f);
    const float k = 0.95f + (p + 1.0f) * 0.05f;
    // Sized from the source picture, not from the present size, so the cut to whole pixels does
    // not add up from frame to frame.
    m_glow->SetSize(ZelkExt::UISize(static_cast<int>(k * static_cast<float>(m_glow->GetSourceWidth())),
                                    static_cast<int>(k * static_cast<float>(m_glow->GetSourceHeight()))));
    if (m_figurePanel) m_figurePanel->Layout();
}

// Runs on exit and again from the destructor. Update tests m_glow and m_figurePanel for null, so
// they must not keep pointing at released widgets.
void GameStateLevelUp::Teardown()
{
    Release();
    m_glow = nullptr;
    m_figurePanel = nullptr;
    m_strengthRow = m_defenseRow = m_lifeRow = m_levelRow = nullptr;
    m_back = nullptr;
    m_frame = nullptr;
}

void GameStateLevelUp::OnExit(ScreenHost* host, Machine& machine, const int& next)
{
    GameStateTransaction::OnExit(host, machine, next);
    Teardown();
}

} // namespace Skirmer
