/*
 * Shows what a won level brought and offers the way home or a longer stay. The start of the
 * account is taken long before the popup opens: OnEvent notes the hero's level and experience when
 * a level loads. On entry the widgets are built with placeholder texts, then ShowResults reads the
 * present figures once into m_shown, fills the labels and runs the experience bar from the noted
 * start to those figures. While the popup is up, Update keeps the world moving beneath it. Both
 * buttons answer by sending events.
 */
#include "skirmer/game_states/GameStateSummary.h"

#include <algorithm>
#include <utility>

#include "platform/Platform.h"
#include "skirmer/common/Collectibles.h"
#include "skirmer/common/EntityConstants.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/common/Services.h"
#include "skirmer/common/StatsConstants.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/GameStateMap.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/game_states/PlayFlow.h"
#include "skirmer/game_states/ScreenWidgets.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/UiText.h"
#include "skirmer/ui/game/Avatar.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/ui/game/XpBar.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk_ext/monetization/Playhaven.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace Skirmer {

const char* const GameStateSummary::COIN_ICON = "ui/game/menu/small_coin.png@linear";
const char* const GameStateSummary::GEM_ICON = "ui/game/menu/crystal_icon.png@linear";

namespace {

const int HUD_MENU = 4;
const char* const VICTORY_ICON = "ui/game/menu/victory_icon.png@linear";
const char* const VICTORY = "ui/game/menu/victory.png@linear";
const char* const SEPARATOR = "ui/game/map/separator.png@linear";
const char* const SKULL = "ui/game/menu/small_skull.png@linear";
const char* const STAR = "ui/game/menu/small_star.png@linear";
const char* const FRAME_REWARD = "ui/game/menu/frame_reward.png@linear";
const char* const REWARD = "ui/game/menu/reward.png@linear";

ZelkExt::UIImage* Picture(const char* name)
{
    ZelkExt::UIImage* image = new ZelkExt::UIImage(ZelkExt::UIPoint(0, 0));
    image->SetImage(name);
    ScreenWidgets::Centre(image);
    return image;
}

// A null id makes a label without a text of its own; the callers that pass null set one right
// after.
ZelkExt::UILabel* Small(const char* textId)
{
    return ScreenWidgets::Label(FontConstants::PAUSE_SMALL_FONT, FontConstants::DEFAULT_FONT_COLOR, textId);
}

// Title: the victory banner between two crests, the right one mirrored.
ZelkExt::UIList* TitleRow()
{
    ZelkExt::UIList* title = ScreenWidgets::List(ZelkExt::UIList::HORIZONTAL, 0);
    title->AddChild(Picture(VICTORY_ICON));
    ZelkExt::UIList* banner = ScreenWidgets::List(ZelkExt::UIList::VERTICAL, 0);
    banner->AddChild(Picture(VICTORY));
    banner->AddChild(Picture(SEPARATOR));
    title->AddChild(banner);
    // The flip is a property of the image, so the right crest needs an image of its own; sharing
    // the left one would mirror both.
    ZelkExt::UIImage* mirrored = Picture(VICTORY_ICON);
    mirrored->m_flip = ZelkExt::UIImage::FLIP_HORIZONTAL;
    title->AddChild(mirrored);
    return title;
}

// The closing words under the reward, in an area of the reward's size.
ZelkExt::UIXTextArea* Message(const ZelkExt::UISize& size)
{
    ZelkExt::UIXTextArea* message =
        new ZelkExt::UIXTextArea(FontConstants::PAUSE_SMALL_FONT, FontConstants::DEFAULT_FONT_COLOR);
    message->SetSize(size);
    message->SetText(Ui::Text("IDS_SUMMARY_MESSAGE"));
    message->SetTextAlignment(2);
    ScreenWidgets::Centre(message);
    return message;
}

// The player's collection item: the world's player, or the saved value.
float Collectible(int index)
{
    if (World::Player* player = World::WorldMap::CurrentPlayer()) return player->GetCollectionItem(index);
    return PlayFlow::Collectible(index);
}

// Total minus what is left: what the level saw gone.
int Done(int category, const std::string& id)
{
    Logic::LevelStats* stats = Logic::LevelStats::Instance();
    // With 20 in total and 3 left the result is 17; without level statistics it is 0.
    return stats ? stats->GetTotal(category, id) - stats->GetCurrent(category, id) : 0;
}

// A label's digits and signs as plain text, for the trace.
std::string Ascii(const Zelk::WideString& text)
{
    std::string out;
    // Each character gives exactly one in the result, with a question mark for those outside
    // ASCII, so "+250" comes through unchanged.
    for (char32_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// The experience bar's replay, from the level's start to its end.
void TraceBar(float fromLevel, float fromXp, float toLevel, float toXp)
{
    // Adding a half before the cast rounds to the nearest whole number: 249.6 becomes 250 and
    // 249.4 becomes 249. This holds for values from zero up, since the cast cuts toward zero.
    const auto whole = [](float value) { return std::to_string(static_cast<int>(value + 0.5f)); };
    Platform::Trace("summary bar " + whole(fromLevel) + " " + whole(fromXp) + " to " + whole(toLevel) + " " +
                    whole(toXp));
}

} // namespace

// The level's counts as the popup shows them.
void GameStateSummary::TraceCounts(const Figures& figures)
{
    Platform::Trace("summary counts " + std::to_string(figures.kills) + " " + std::to_string(figures.stars) + " " +
                    std::to_string(figures.coins));
}

GameStateSummary::GameStateSummary() : Io::GameEventHandler(true) {}

// Event delivery is ended first, then the widgets are dropped.
GameStateSummary::~GameStateSummary()
{
    UnregisterGame();
    DeleteUi();
}

// Drops the tree and clears the pointers into it together, so none is left dangling. BuildUi calls
// this on the first entry too, when there is no tree yet. The display pointer is not part of the
// tree and stays.
void GameStateSummary::DeleteUi()
{
    DropRoot();
    m_kills = m_experience = m_coins = m_reward = nullptr;
    m_rewardIcon = nullptr;
    m_xpBar = nullptr;
    m_popup = nullptr;
    m_wait = m_home = nullptr;
}

// The order matters: BuildUi needs the display for its top bar height, ShowResults writes into
// labels that BuildUi makes, and the trace reads the figures that ShowResults stores.
void GameStateSummary::OnEnter(ScreenHost*, Machine& machine, const int&)
{
    GameStatePlay* play = dynamic_cast<GameStatePlay*>(machine.GetState(SCREEN_PLAY));
    m_hud = play ? play->GetHud() : nullptr;
    if (m_hud) m_hud->SetMode(HUD_MENU, false);
    RegisterTouch();
    BuildUi();
    ShowResults(machine);
    // Asked for once per entry; coming back from under another screen does not ask again.
    Io::MonetizationManager::ShowPlacement("stage_cleared");
    if (Platform::Tracing()) {
        Platform::Trace("summary kills " + std::to_string(Done(Logic::LevelStats::CATEGORY_ENEMIES, "")) + " reward " +
                        Ascii(m_reward->GetText()));
        TraceButtons();
        TraceBar(m_levelAtStart, m_xpAtStart, m_shown.level, m_shown.xp);
        TraceCounts(m_shown);
    }
}

// Gives up touch while another screen lies on top. The widgets and their figures are kept, so
// uncovering has nothing to rebuild.
void GameStateSummary::OnCovered(ScreenHost*, Machine&, const int&) { UnregisterTouch(); }

void GameStateSummary::OnUncovered(ScreenHost*, Machine&, const int&)
{
    RegisterTouch();
    TraceButtons();
}

// Where scripted runs tap the way home, or stay in the level: as the popup
// opens and whenever it is on top again.
void GameStateSummary::TraceButtons() const
{
    const std::pair<const char*, ZelkExt::UIComponent*> buttons[] = {{"home", m_home}, {"wait", m_wait}};
    for (const auto& button : buttons) TraceCentre(std::string("summary button ") + button.first, button.second);
}

void GameStateSummary::BuildUi()
{
    // Must come before the experience label is made, since it sets that pointer to null.
    DeleteUi();
    m_experience = Small(nullptr);
    // The placeholder gives the label a text before it is measured. Its height is the unit for the
    // popup's spacing: a height of 24 puts 12 between the lines of the content and passes 24 to
    // the frame.
    m_experience->SetText(U"000");
    const int g = m_experience->GetHeight();

    SetRoot(new ZelkExt::UIGrid(0, 2));
    m_root->m_relativeMask = ZelkExt::UIComponent::RELATIVE_WIDTH | ZelkExt::UIComponent::RELATIVE_HEIGHT;
    m_root->m_relativeWidth = 1.0f;
    m_root->m_relativeHeight = 1.0f;
    // The first cell is kept as high as the display's top bar, or 0 without a display, and the
    // popup goes into the second cell below it.
    m_root->SetCellFixedSize(0, m_hud ? m_hud->GetTopBarSize() : 0, false);
    LayOutRoot();

    ZelkExt::UIList* content = ScreenWidgets::List(ZelkExt::UIList::VERTICAL, g / 2);
    content->AddChild(TitleRow());
    content->AddChild(BuildResults(g));
    m_xpBar = new Ui::XpBar();
    ScreenWidgets::Centre(m_xpBar);
    content->AddChild(m_xpBar);
    // Built ahead of the closing message, which takes its size from this panel.
    ZelkExt::UIPanel* rewardPanel = BuildReward();
    content->AddChild(rewardPanel);
    content->AddChild(Message(rewardPanel->GetSize()));
    content->AddChild(BuildButtons());

    m_popup = new Ui::Popup(Ui::Popup::ALL_CORNERS);
    ScreenWidgets::Centre(m_popup);
    m_popup->SetContent(content, g);
    m_root->AddToCell(1, m_popup, true);
}

// Lays out three columns side by side: labels, values and icons, each in the order kills,
// experience, coins. A new figure needs an entry at the same place in all three. The experience
// label must exist already, as BuildUi makes it to measure the text height.
ZelkExt::UIPanel* GameStateSummary::BuildResults(int g)
{
    // As wide as the popup's column: the hero stands at its left, the
    // figures in its middle.
    ZelkExt::UIPanel* middle = new ZelkExt::UIPanel();
    ScreenWidgets::Centre(middle);
    // The bit is added to the mask rather than assigned, so settings already in it survive.
    middle->m_relativeMask |= ZelkExt::UIComponent::RELATIVE_WIDTH;
    middle->m_relativeWidth = 1.0f;
    Ui::Avatar* avatar = new Ui::Avatar(EntityConstants::ID_PLAYER);
    avatar->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_START), false);
    avatar->SetPosition(ZelkExt::UIPoint(avatar->GetWidth() / 4, 0));
    ZelkExt::UIList* stats = ScreenWidgets::List(ZelkExt::UIList::HORIZONTAL, g / 2);
    ZelkExt::UIList* labels = ScreenWidgets::List(ZelkExt::UIList::VERTICAL, 0);
    ZelkExt::UILabel* killsLabel = Small("IDS_SUMMARY_ENEMIES_KILLED");
    labels->AddChild(killsLabel);
    labels->AddChild(Small("IDS_SUMMARY_XP_EARNED"));
    labels->AddChild(Small("IDS_SUMMARY_COINS_FOUND"));
    ZelkExt::UIList* values = ScreenWidgets::List(ZelkExt::UIList::VERTICAL, 0);
    m_kills = Small(nullptr);
    m_kills->SetText(U"000");
    m_coins = Small(nullptr);
    m_coins->SetText(U"000");
    // The first label and the first value are moved by the same share of their height, which keeps
    // them level with each other. The cast drops the fraction: a height of 24 gives 3.6 and so 3.
    killsLabel->SetPosition(ZelkExt::UIPoint(0, static_cast<int>(0.15f * static_cast<float>(killsLabel->GetHeight()))));
    m_kills->SetPosition(ZelkExt::UIPoint(0, static_cast<int>(0.15f * static_cast<float>(m_kills->GetHeight()))));
    values->AddChild(m_kills);
    values->AddChild(m_experience);
    values->AddChild(m_coins);
    ZelkExt::UIList* icons = ScreenWidgets::List(ZelkExt::UIList::VERTICAL, 0);
    icons->AddChild(Picture(SKULL));
    icons->AddChild(Picture(STAR));
    icons->AddChild(Picture(COIN_ICON));
    // The icon column is stretched to the height of the values and its icons are spread over it,
    // so that each stands beside its figure. The values must therefore be added before this line.
    icons->SetSize(ZelkExt::UISize(icons->GetWidth(), values->GetHeight()));
    icons->SetSpacing(ZelkExt::UIList::SPACING_SPREAD, 0);
    stats->AddChild(labels);
    stats->AddChild(values);
    stats->AddChild(icons);
    middle->AddChild(avatar);
    middle->AddChild(stats);
    return middle;
}

ZelkExt::UIPanel* GameStateSummary::BuildReward()
{
    ZelkExt::UIPanel* rewardPanel = new ZelkExt::UIPanel();
    ScreenWidgets::Centre(rewardPanel);
    ZelkExt::UIImage* frame = Picture(FRAME_REWARD);
    rewardPanel->AddChild(frame);
    ZelkExt::UIList* rewardRow = ScreenWidgets::List(ZelkExt::UIList::HORIZONTAL, 0);
    rewardRow->AddChild(Picture(REWARD));
    m_reward = ScreenWidgets::Label(FontConstants::PAUSE_FONT, FontConstants::DEFAULT_FONT_COLOR, nullptr);
    // The panel below is measured with this placeholder, and it stays on show if ShowResults finds
    // no reward.
    m_reward->SetText(U"+000");
    m_reward->SetPosition(ZelkExt::UIPoint(0, static_cast<int>(0.1f * static_cast<float>(m_reward->GetHeight()))));
    rewardRow->AddChild(m_reward);
    m_rewardIcon = Picture(COIN_ICON);
    m_rewardIcon->SetPosition(ZelkExt::UIPoint(m_rewardIcon->GetWidth() / 4, 0));
    rewardRow->AddChild(m_rewardIcon);
    rewardPanel->AddChild(rewardRow);
    // Each side takes the larger of the two: a frame of 300 by 60 and a row of 220 by 72 make a
    // panel of 300 by 72.
    rewardPanel->SetSize(ZelkExt::UISize(std::max(frame->GetWidth(), rewardRow->GetWidth()),
                                         std::max(frame->GetHeight(), rewardRow->GetHeight())));
    return rewardPanel;
}

ZelkExt::UIList* GameStateSummary::BuildButtons()
{
    ZelkExt::UIList* buttons = ScreenWidgets::List(ZelkExt::UIList::HORIZONTAL, 0);
    m_wait = ScreenWidgets::Button("IDS_SUMMARY_WAIT_BUTTON", UiFileConstants::BUTTON_RED,
                                   UiFileConstants::BUTTON_RED_PRESSED);
    ScreenWidgets::Attach(m_wait, this, &GameStateSummary::OnWaitButton);
    m_home = ScreenWidgets::Button("IDS_BUTTON_BACK_HOME", UiFileConstants::BUTTON_GREEN,
                                   UiFileConstants::BUTTON_GREEN_PRESSED);
    ScreenWidgets::Attach(m_home, this, &GameStateSummary::OnBackHomeButton);
    buttons->AddChild(m_wait);
    buttons->AddChild(m_home);
    return buttons;
}

GameStateSummary::Figures GameStateSummary::ReadFigures()
{
    Figures now;
    now.level = Collectible(CI_LEVEL);
    now.xp = Collectible(CI_XP);
    now.kills = Done(Logic::LevelStats::CATEGORY_ENEMIES, "");
    // Counts the experience pickups gone from the level, not points. The popup shows this count on
    // the line for experience earned, while the bar works with the hero's real experience.
    now.stars = Done(Logic::LevelStats::CATEGORY_PICKUPS, StatsConstants::ID_PICKUP_XP);
    now.coins = Done(Logic::LevelStats::CATEGORY_PICKUPS, StatsConstants::ID_PICKUP_COIN);
    return now;
}

// Fills the widgets made by BuildUi, so it must run after it. The figures are read once and kept,
// so labels, bar and trace agree even if the hero gathers more meanwhile.
void GameStateSummary::ShowResults(const Machine& machine)
{
    // The figures of the win. What the hero gathers while the popup is up
    // (stars still flying to him) is his all the same: the play screen
    // below books it and the display shows it.
    m_shown = ReadFigures();
    m_kills->SetText(Ui::Decimal(m_shown.kills));
    m_experience->SetText(Ui::Decimal(m_shown.stars));
    m_coins->SetText(Ui::Decimal(m_shown.coins));

    // The world map's selected location is the one just played.
    GameStateMap::Choice location{0, 0, 0};
    const GameStateMap* map = GameStateMap::Of(machine);
    if (map && map->SelectedReward(location)) {
        m_reward->SetText(Zelk::WideString(U"+") + Ui::Decimal(location.amount));
        // Currency 0 shows the coin and 1 the gem; any other value leaves the coin set by
        // BuildReward.
        if (location.currency == 0) m_rewardIcon->SetImage(COIN_ICON);
        else if (location.currency == 1) m_rewardIcon->SetImage(GEM_ICON);
    }

    // Runs from the values noted at level load to those just read, for example from level 3 with
    // 40 experience to level 4 with 15.
    m_xpBar->AnimateTo(m_levelAtStart, m_xpAtStart, m_shown.level, m_shown.xp, 0.0f);
    // The real texts differ in width from the placeholders, so sizes are worked out again from the
    // inside out: the content, the frame around it, then the root.
    if (ZelkExt::UIComponent* content = m_popup->GetContent()) content->Layout();
    m_popup->Layout();
    m_root->Layout();
    LayOutRoot();
}

void GameStateSummary::OnWaitButton()
{
    // Staying turns on the display's village hint; the Yes button of the return popup turns it off
    // again.
    if (m_hud) m_hud->SetVillageHint(true);
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::POP_SCREEN);
}

void GameStateSummary::OnBackHomeButton()
{
    // Sends the same two events in the same order as the return popup's Yes: first the pop, then
    // the return.
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::POP_SCREEN);
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::RETURN_TO_VILLAGE);
}

bool GameStateSummary::OnEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::LOAD_LEVEL) return false;
    // Each level load overwrites the pair, so the bar starts from the most recent load. The values
    // come from the world's player if there is one at that moment, otherwise from the saved ones.
    m_levelAtStart = Collectible(CI_LEVEL);
    m_xpAtStart = Collectible(CI_XP);
    return true;
}

void GameStateSummary::Update(ScreenHost*, Machine&, int dtMs)
{
    const float dt = ScreenWidgets::Seconds(dtMs);
    // The world is stepped before the widgets, and either step is skipped when its object does not
    // exist. The labels are not refreshed here, so they keep the figures read on entry.
    if (World::WorldMap* world = World::WorldMap::Instance()) world->Update(dt);
    if (m_root) m_root->Update(dt);
}

} // namespace Skirmer
