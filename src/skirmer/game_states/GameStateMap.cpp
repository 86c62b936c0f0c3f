/*
 * Runs the world map from entry to exit. Entering refreshes the places' positions, locks, rewards
 * and visibility from the player's current values, rebuilds the widgets and selects the first
 * visible place. A touch goes to the widgets first, then to the icons, then to dragging, and each
 * stage can keep it from the next. Energy changes only raise a flag that the next update turns
 * into a lock refresh. GO pays the energy and sends the events that pop the map and load the
 * level, while the selection outlives the exit, because the later level-ended event is credited to
 * it.
 */
#include "skirmer/game_states/GameStateMap.h"

#include <algorithm>
#include <cmath>

#include "platform/Platform.h"
#include "skirmer/common/Collectibles.h"
#include "skirmer/common/ImageConstants.h"
#include "skirmer/common/ProgressConstants.h"
#include "skirmer/common/Services.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/game_states/HomeVillage.h"
#include "skirmer/game_states/PlayFlow.h"
#include "skirmer/game_states/WorldMapLocations.h"
#include "skirmer/game_states/notice_states/GameStateMessageBox.h"
#include "skirmer/game_states/store_states/GameStateBossRequirements.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/sfx/SoundConstants.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/ui/LocationDetails.h"
#include "skirmer/ui/UiText.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/Registry.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/triangle/TriangleEngine.h"
#include "zelk_ext/monetization/Playhaven.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace Skirmer {

namespace {

typedef GameStateMap::Location Location;
const int HUD_MAP = 3;
// Assigned to both relative coordinates of the details panel, although the mask set beside them in
// BuildUi marks just x as relative.
const float DETAILS_X = -0.025f;
const Zelk::Color COVER_COLOR(10, 10, 10, 100);
const char* const BANNER = "ui/game/store/banner.png@linear";
const char* const LOCATIONS_FILE = "data/map/locations.xml";
// Both keys hold the player level at which the notice was last queued, not a yes or no. A stored
// 12 silences the max-level notice at level 12 and lets it return at 13.
const char* const MAX_LEVEL_NOTICE_KEY = "/progress/map/max_level_notification";
const char* const BOSS_CAP_NOTICE_KEY = "/progress/map/bossfight/cap_notification";

// The creature script's highest player level; 0 without a script.
int ScriptMaxLevel()
{
    Logic::EntityParamsDb* script = Logic::EntityParamsDb::s_pInstance;
    return script ? script->GetMaxPlayerLevel() : 0;
}

void PlaySound(const char* id)
{
    if (Sfx::SoundManager* sounds = Sfx::SoundManager::Instance()) sounds->Play(id, false, true);
}

// Showing depends on CanShowAds but hiding does not, so a banner that is already up can still be
// taken down after ads have been turned off.
void SetBannerVisible(bool visible)
{
    Io::MonetizationManager* monetization = Io::MonetizationManager::Instance();
    if (!monetization) return;
    if (visible) {
        if (!monetization->CanShowAds()) return;
        monetization->SetBannerPlacement(1);
    }
    if (monetization->GetBanner()) monetization->GetBanner()->SetBannerVisible(visible ? 1 : 0);
}

World::Player* MapPlayer()
{
    return World::WorldMap::CurrentPlayer();
}

// Supplies the label for the analytics event that Go logs; a type without a case of its own is
// reported as random.
const char* TypeName(int type)
{
    switch (type) {
    case Location::TYPE_DAILY: return "daily";
    case Location::TYPE_BOSS: return "boss";
    default: return "random";
    }
}

// Hands a notice's texts to the message box before the map pushes it.
void SetMessageBoxText(GameState* box, const Zelk::WideString& title, const Zelk::WideString& message)
{
    // A state of another class fails the cast and keeps its own texts; ShowNotice still pushes it.
    if (GameStateMessageBox* messageBox = dynamic_cast<GameStateMessageBox*>(box)) messageBox->SetText(title, message);
}

int ReadInt(const char* path)
{
    // Without a registry the answer is 0, which OnEnter reads as a notice never queued: a level of
    // 1 or more exceeds it.
    int32_t value = 0;
    if (Zelk::g_registry) Zelk::g_registry->GetInt(path, &value);
    return value;
}

} // namespace

// The ids are the ones BuildUi gives to the back, go and get buttons. An id outside these does
// nothing and makes no sound.
void GameStateMap::ButtonClicked::operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*)
{
    switch (m_id) {
    case 0:
        PlaySound(SoundConstants::ID_SFX_COMMON_CLICK);
        m_map->GoBack();
        break;
    case 1:
        PlaySound(SoundConstants::ID_SFX_COMMON_STATUE_AND_GO);
        m_map->Go();
        break;
    case 2:
        PlaySound(SoundConstants::ID_SFX_COMMON_CLICK);
        m_map->OpenRequirementScreen();
        break;
    default:
        break;
    }
}

GameStateMap::GameStateMap(Ui::MapLocation::ClockFn clock)
    : Io::GameEventHandler(true), Io::ProgressObserver(false), m_locations(new WorldMapLocations(clock))
{
    // Registered here already and again at each entry, since OnExit removes the observer. An
    // energy change heard before the first entry just sets a flag, which OnEnter clears.
    if (Io::ProgressManager* progress = Io::ProgressManager::Instance()) progress->AddObserver(this);
}

// The touch and game event registrations go first, so that no event is delivered to a map whose
// tree and members are being torn down.
GameStateMap::~GameStateMap()
{
    UnregisterTouch();
    UnregisterGame();
    if (Io::ProgressManager* progress = Io::ProgressManager::Instance()) progress->RemoveObserver(this);
    DeleteUi();
}

const GameStateMap* GameStateMap::Of(const Machine& machine)
{
    return dynamic_cast<const GameStateMap*>(machine.GetState(SCREEN_ID));
}

bool GameStateMap::SelectedReward(Choice& out) const
{
    if (!m_selected) return false;
    // The amount comes from the ComputeRewards pass in OnEnter, which uses the player's level at
    // that moment rather than his level now.
    out = Choice{m_selected->type, m_selected->rewardCurrency, m_selected->rewardAmount};
    return true;
}

// The two answers can disagree: missing covers one stat, while barred also weighs energy, level
// and the other stat. With a required strength of 30 and a strength of 27.5, missing is 3; at 30
// it is 0, yet barred stays true while energy is short. A mode that is neither weapons nor armour
// gives a missing of 0.
bool GameStateMap::SelectedShortfall(int mode, int& missing, bool& barred) const
{
    if (!m_selected) return false;
    const Location::PlayerValues player = PlayerNow();
    const Location& place = *m_selected;
    missing = mode == GameStateBossRequirements::MODE_WEAPONS
                  ? Location::Shortfall(place.requiredStrength, player.strength)
              : mode == GameStateBossRequirements::MODE_ARMOUR ? Location::Shortfall(place.requiredDefence, player.defence)
                                                               : 0;
    barred = place.Bars(player);
    return true;
}

// Without a player object just energy and level can be read, and the four stats stay 0. A boss
// requirement above 0 then counts as wholly unmet.
Location::PlayerValues GameStateMap::PlayerNow() const
{
    Location::PlayerValues values;
    if (World::Player* player = MapPlayer()) {
        values.energy = player->GetCollectionItem(CI_ENERGY);
        values.level = player->GetCollectionItem(CI_LEVEL);
        values.strength = player->GetStat(World::Humanoid::CA_STRENGTH);
        values.defence = player->GetStat(World::Humanoid::CA_DEFENSE);
        values.baseStrength = player->GetStat(World::Humanoid::CA_BASE_STRENGTH);
        values.baseDefence = player->GetStat(World::Humanoid::CA_BASE_DEFENSE);
    } else {
        values.energy = PlayFlow::Collectible(CI_ENERGY);
        values.level = PlayFlow::Collectible(CI_LEVEL);
    }
    return values;
}

// Brings the screen to a fresh state at each entry, whatever the last visit left behind. The
// widgets have to exist before a place is selected, because SelectLocation fills the details panel
// only if there is one.
void GameStateMap::OnEnter(ScreenHost*, Machine& machine, const int&)
{
    SetBannerVisible(true);
    if (Io::ProgressManager* progress = Io::ProgressManager::Instance()) progress->AddObserver(this);
    m_tutorialComplete = false;
    m_energyChanged = false;
    // The flag was set to false above, so without a registry the map behaves as it does before the
    // tutorial is finished, and GO sends the tutorial event.
    if (Zelk::g_registry) Zelk::g_registry->GetBool(HomeVillage::TUTORIAL_COMPLETE_KEY, &m_tutorialComplete);
    m_covered = false;
    if (!m_loaded) {
        m_locations->Load(LOCATIONS_FILE);
        m_loaded = true;
    }
    // SelectLocation returns early for the place already selected. Were the old selection kept,
    // choosing the same place again would leave the newly built details panel unfilled.
    m_selected = LocationPtr();
    BuildUi();

    // One snapshot of the player's values serves the boss fight, the locks and the rewards, so
    // they agree with each other. Visibility has to be settled before FirstVisible picks the
    // selection further down.
    const Location::PlayerValues player = PlayerNow();
    m_locations->AssignPositions();
    m_locations->RefreshBossFight(player);
    m_locations->RefreshLocks(player);
    m_locations->ComputeRewards(player.level);
    m_locations->UpdateVisibility(m_tutorialComplete, ScriptMaxLevel());
    m_locations->RefreshDailyLocks();

    RegisterTouch();
    // Borrowed pointers, looked up again at each entry. If the machine has no play screen both
    // become null, and the map runs without the heads-up display and without its music.
    m_play = dynamic_cast<GameStatePlay*>(machine.GetState(SCREEN_PLAY));
    m_hud = m_play ? m_play->GetHud() : nullptr;
    if (m_hud) m_hud->SetMode(HUD_MAP, false);
    if (m_play) m_play->PlayMusic(SoundConstants::ID_MUSIC_MAP_THEME, true);
    // With no visible place nothing is selected, and GO, the win event and the queries about the
    // selection then do nothing or answer false.
    if (LocationPtr first = m_locations->FirstVisible()) SelectLocation(first);
    Io::MonetizationManager::ShowPlacement("map");

    m_bossCapNoticePending = false;
    m_maxLevelNoticePending = false;
    World::Player* hero = MapPlayer();
    // The level is stored as a float, so it is rounded rather than cut: 11.9999 becomes 12, where
    // a plain cast would give 11 and compare wrongly with the stored level.
    const int level = static_cast<int>(player.level + 0.5f);
    const bool capReached = hero ? hero->HasReachedLevelCap() : false;
    const bool bossFight = PlayFlow::BossFightAvailable();
    // At most one notice is queued per entry, and reaching the level cap takes precedence over the
    // boss fight. The level is written to the registry when the notice is queued, not when it is
    // seen.
    if (capReached) {
        if (level > ReadInt(MAX_LEVEL_NOTICE_KEY)) {
            m_maxLevelNoticePending = true;
            if (Zelk::g_registry) Zelk::g_registry->SetInt(MAX_LEVEL_NOTICE_KEY, level);
        }
    } else if (bossFight) {
        // Unlike the max-level notice, this one also appears at an unchanged level until it has
        // been shown once by this map object, because m_bossCapNoticeShown starts out false and is
        // not saved.
        if (level > ReadInt(BOSS_CAP_NOTICE_KEY) || !m_bossCapNoticeShown) {
            m_bossCapNoticePending = true;
            if (Zelk::g_registry) Zelk::g_registry->SetInt(BOSS_CAP_NOTICE_KEY, level);
        }
    }
    if (Platform::Tracing()) {
        int visible = 0;
        for (const auto& entry : m_locations->GetLocations()) visible += entry.second->visible ? 1 : 0;
        Platform::Trace("map enter " + std::to_string(visible) + " selected " +
                        (m_selected ? (m_selected->id.empty() ? std::string("-") : m_selected->id) : std::string("none")));
        // Where scripted runs tap GO and the places.
        if (m_details) TraceCentre("map button go", m_details->GetButton(Ui::LocationDetails::BUTTON_GO));
        for (const auto& entry : m_locations->GetLocations()) {
            const Location& place = *entry.second;
            if (!place.visible) continue;
            float x = 0.0f, y = 0.0f;
            LocationCentre(place, x, y);
            Platform::Trace("map place " + place.id + " " + std::to_string(static_cast<int>(x)) + " " +
                            std::to_string(static_cast<int>(y)) + (place.locked ? " locked" : ""));
        }
    }
}

// Drops an earlier tree first, so it can run at every entry. It calls OnResize itself at the end,
// because the picture scales depend on the map surface loaded here and the root needs its size.
void GameStateMap::BuildUi()
{
    DeleteUi();
    // The banner and the details panel share this functor. It raises m_touchTaken, so that a press
    // on either of them does not also select an icon underneath or start a drag.
    Zelk::SmartPtr<ZelkExt::UIFunctor> touched = new LayoutTouched(this);
    m_map = Zelk::AssetDict::Get<Zelk::Surface>(ImageConstants::MAP_MAP_PATH);
    m_fog = Zelk::AssetDict::Get<Zelk::Surface>(ImageConstants::MAP_GRADIENT_PATH);
    SetRoot(new ZelkExt::UIPanel());

    ZelkExt::UIImage* banner = new ZelkExt::UIImage(ZelkExt::UIPoint(0, 0));
    banner->SetImage(BANNER);
    banner->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_END, ZelkExt::ALIGN_START), false);
    banner->SetCallback(ZelkExt::UIComponent::EVENT_DOWN_INSIDE, touched);

    m_details = new Ui::LocationDetails();
    m_details->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_END), false);
    m_details->m_relativeMask = ZelkExt::UIComponent::RELATIVE_X;
    m_details->m_relativeX = DETAILS_X;
    m_details->m_relativeY = DETAILS_X;
    m_details->SetCallback(ZelkExt::UIComponent::EVENT_DOWN_INSIDE, touched);
    m_details->SetButtonCallback(Ui::LocationDetails::BUTTON_BACK, new ButtonClicked(this, 0));
    m_details->SetButtonCallback(Ui::LocationDetails::BUTTON_GO, new ButtonClicked(this, 1));
    m_details->SetButtonCallback(Ui::LocationDetails::BUTTON_GET, new ButtonClicked(this, 2));

    m_root->AddChild(banner);
    m_root->AddChild(m_details);
    int width = 0, height = 0;
    ZelkExt::UIComponent::ScreenSize(width, height);
    OnResize(width, height);
}

// m_details points into the tree that DropRoot lets go, so it has to become null together with it.
// The code outside BuildUi tests it before use.
void GameStateMap::DeleteUi()
{
    DropRoot();
    m_details = nullptr;
}

// Takes the larger of the two ratios, so the map fills the screen and overflows in at most one
// direction. On a 1280 by 720 screen the ratios are 1.333 and 1.125; 1.333 wins, and the map
// covers 1280 by about 853 pixels, leaving room to drag vertically.
void GameStateMap::OnResize(int width, int height)
{
    m_scale = std::max(static_cast<float>(width) / REFERENCE_WIDTH, static_cast<float>(height) / REFERENCE_HEIGHT);
    if (m_map && m_map->GetWidth() > 0 && m_map->GetHeight() > 0) {
        // The picture is fitted to the reference area whatever its own size, which keeps it
        // aligned with the places. At a scale of 1.333 a picture 1920 pixels wide is drawn at
        // 1.333 * 960 / 1920, about 0.667.
        m_mapScaleX = m_scale * REFERENCE_WIDTH / static_cast<float>(m_map->GetWidth());
        m_mapScaleY = m_scale * REFERENCE_HEIGHT / static_cast<float>(m_map->GetHeight());
    }
    // The root is sized to the screen here, not by the layout.
    if (m_root) m_root->SetSize(ZelkExt::UISize(width, height));
    WidgetScreen::OnResize(width, height);
    // Comes last because it reads the root's size and the new m_scale; an offset that was valid
    // for the old size may now show space beyond the map's edge.
    ClampOffset();
}

// The offset is the screen position of the map's top-left corner. At 0 the left or top edges meet,
// at the minimum the right or bottom ones do. For the 1280 by 720 screen the minimum is 0 across
// and trunc(720 - 853.33) = -133 down. Truncation keeps the map on whole pixels.
void GameStateMap::ClampOffset()
{
    if (!m_root) return;
    const float minX = std::trunc(static_cast<float>(m_root->GetWidth()) - REFERENCE_WIDTH * m_scale);
    const float minY = std::trunc(static_cast<float>(m_root->GetHeight()) - REFERENCE_HEIGHT * m_scale);
    m_offsetX = std::min(std::max(std::trunc(m_offsetX), minX), 0.0f);
    m_offsetY = std::min(std::max(std::trunc(m_offsetY), minY), 0.0f);
}

void GameStateMap::Update(ScreenHost* host, Machine& machine, int dtMs)
{
    const float dt = ScreenWidgets::Seconds(dtMs);
    // OnCollectibleChanged just raises this flag, so several energy changes between two updates
    // cost a single refresh.
    if (m_energyChanged) {
        RefreshLocks();
        m_energyChanged = false;
    }
    WidgetScreen::Update(host, machine, dtMs);
    // Time advances in seconds and only for pulsing places; GetIconScale turns it into the size of
    // the icon.
    for (const auto& entry : m_locations->GetLocations())
        if (entry.second->pulsing) entry.second->pulseTime += dt;
    // The pending flag is dropped even when the machine has no message box, so a notice that
    // cannot be shown is not tried again at each update.
    if (m_maxLevelNoticePending) {
        ShowNotice(machine, "IDS_MAP_MAX_LEVEL_REACHED");
        m_maxLevelNoticePending = false;
    } else if (m_bossCapNoticePending) {
        ShowNotice(machine, "IDS_MAP_BOSS_LEVEL_CAP_MESSAGE");
        m_bossCapNoticePending = false;
        m_bossCapNoticeShown = true;
    }
}

// Both notices share one header text and differ only in the message.
void GameStateMap::ShowNotice(Machine& machine, const char* messageId)
{
    GameState* box = static_cast<GameState*>(machine.GetState(SCREEN_MESSAGE_BOX));
    if (!box) return;
    SetMessageBoxText(box, Ui::Text("IDS_MAP_BOSS_LEVEL_CAP_HEADER"), Ui::Text(messageId));
    machine.Request(Machine::REQUEST_PUSH, SCREEN_MESSAGE_BOX);
}

void GameStateMap::UpdateCovered(ScreenHost* host, Machine& machine, int dtMs)
{
    // The whole update keeps running under a pushed screen. An energy change heard meanwhile
    // therefore refreshes the locks, and the test below can see that the selected place has
    // opened.
    Update(host, machine, dtMs);
    // The out-of-energy screen closes by itself once the energy is back.
    if (machine.GetCurrentId() == SCREEN_OUT_OF_ENERGY && m_selected && !m_selected->locked)
        machine.Request(Machine::REQUEST_POP, SCREEN_OUT_OF_ENERGY);
}

// A place's coordinates are fractions of the reference area, independent of the screen. At a scale
// of 1.333 and a vertical offset of -133, a y of 0.5 lands at 0.5 * 640 * 1.333 - 133, about 294.
// Render and HitTest both use this, so an icon is hit where it is drawn.
void GameStateMap::LocationCentre(const Location& location, float& x, float& y) const
{
    x = m_offsetX + location.x * REFERENCE_WIDTH * m_scale;
    y = m_offsetY + location.y * REFERENCE_HEIGHT * m_scale;
}

// Draws from back to front: map, fog, icons, widgets, the dimming cover and the heads-up display.
void GameStateMap::Render(Zelk::Surface& target)
{
    if (m_map && m_map->GetWidth() > 0 && m_map->GetHeight() > 0)
        Zelk::TriangleEngine::Blit(&target, m_map.Get(), m_offsetX, m_offsetY, 0.0f, m_mapScaleX, m_mapScaleY, 0.0f,
                                   0.0f, 0, Zelk::Rect{0, 0, m_map->GetWidth(), m_map->GetHeight()});
    // The fog stays fixed to the screen while the map moves beneath it. It is stretched to the
    // target's width but keeps its own height.
    if (m_fog && m_fog->GetWidth() > 0)
        Zelk::TriangleEngine::Blit(&target, m_fog.Get(), 0.0f, 0.0f, 0.0f,
                                   static_cast<float>(target.GetWidth()) / static_cast<float>(m_fog->GetWidth()), 1.0f,
                                   0.0f, 0.0f, 0, Zelk::Rect{0, 0, m_fog->GetWidth(), m_fog->GetHeight()});
    for (const auto& entry : m_locations->GetLocations()) {
        const Location& location = *entry.second;
        Zelk::Surface* icon = location.visible ? location.GetIcon() : nullptr;
        if (!icon) continue;
        float x = 0.0f, y = 0.0f;
        LocationCentre(location, x, y);
        const float scale = location.GetIconScale();
        // The pivot at half the icon's size puts its middle on the place. The scale leaves out
        // m_scale, so icons do not grow with the screen as the map does.
        Zelk::TriangleEngine::Blit(&target, icon, x, y, 0.0f, scale, scale, icon->GetWidth() * 0.5f,
                                   icon->GetHeight() * 0.5f, 0, Zelk::Rect{0, 0, icon->GetWidth(), icon->GetHeight()});
    }
    WidgetScreen::Render(target);
    // The cover is filled before the heads-up display is drawn, which therefore stays undimmed
    // under a pushed screen.
    if (m_covered)
        target.FillRect(0.0f, 0.0f, static_cast<float>(target.GetWidth()), static_cast<float>(target.GetHeight()),
                        COVER_COLOR);
    if (m_hud) m_hud->Render(target);
}

bool GameStateMap::OnEvent(const Io::TouchEvent& event)
{
    if (m_covered) return false;
    // Cleared before the widgets see the event, so a value left by an earlier touch cannot swallow
    // this one.
    m_touchTaken = false;
    // Without a tree, or for another kind of event, the map takes nothing.
    if (!WidgetScreen::OnEvent(event)) return false;
    // A button may have popped the map and deleted nothing yet; the tree
    // stays until the exit.
    if (m_touchTaken) return true;
    // Where icons overlap, the first place in the container's order takes the press. Moves and
    // releases match no icon and go on to Drag.
    for (const auto& entry : m_locations->GetLocations())
        if (HitTest(entry.second, event)) return true;
    return Drag(event);
}

bool GameStateMap::HitTest(const LocationPtr& location, const Io::TouchEvent& event)
{
    if (!location->visible || event.type != Io::TouchEvent::DOWN) return false;
    Zelk::Surface* icon = location->GetIcon();
    // A missing icon is not drawn and cannot be hit.
    if (!icon) return false;
    float x = 0.0f, y = 0.0f;
    LocationCentre(*location, x, y);
    const float dx = static_cast<float>(event.x) - x;
    const float dy = static_cast<float>(event.y) - y;
    // A quarter of width plus height is half the average side, so the target is a circle of about
    // the icon's size. An 80 by 60 icon gives 35 pixels at scale 1 and 43.75 at 1.25; a press
    // exactly on the radius misses.
    const float radius = static_cast<float>(icon->GetWidth() + icon->GetHeight()) * 0.25f * location->GetIconScale();
    if (std::sqrt(dx * dx + dy * dy) >= radius) return false;
    PlaySound(SoundConstants::ID_SFX_COMMON_CLICK);
    SelectLocation(location);
    return true;
}

bool GameStateMap::Drag(const Io::TouchEvent& event)
{
    // A new press takes over the drag even while another finger holds the map; the earlier
    // finger's moves are then refused below.
    if (event.type == Io::TouchEvent::DOWN) {
        m_dragId = event.pointer;
        m_lastX = event.x;
        m_lastY = event.y;
        return true;
    }
    if (m_dragId == -1 || event.pointer != m_dragId) return false;
    // Movement is measured from the previous event, not from the first press. The last point moves
    // on even while ClampOffset holds the map at an edge, so turning back moves it at once.
    m_offsetX += static_cast<float>(event.x - m_lastX);
    m_offsetY += static_cast<float>(event.y - m_lastY);
    m_lastX = event.x;
    m_lastY = event.y;
    // The release still applies its own movement before the drag ends; -1 means that no finger is
    // dragging.
    if (event.type == Io::TouchEvent::UP) m_dragId = -1;
    ClampOffset();
    return true;
}

void GameStateMap::SelectLocation(const LocationPtr& location)
{
    // Choosing the same place again changes nothing, which keeps the placement below from being
    // requested twice.
    if (location == m_selected) return;
    m_selected = location;
    for (const auto& entry : m_locations->GetLocations()) {
        Location& each = *entry.second;
        const bool selected = entry.second == m_selected;
        // Tests the old flag before it is overwritten below, so the placement is requested when a
        // time-locked daily place becomes selected, not while it stays so.
        if (selected && !each.selected && each.type == Location::TYPE_DAILY && each.IsTimeLocked())
            Io::MonetizationManager::ShowPlacement("daily_event_locked");
        each.selected = selected;
    }
    if (m_details) m_details->SetLocation(Zelk::SmartPtr<Ui::MapLocation>(location.Get()));
    TraceSelected();
}

void GameStateMap::TraceSelected() const
{
    if (!Platform::Tracing() || !m_selected || !m_details) return;
    // The button the details offer for the selected place: GO when it is
    // open, GET when something bars it that can be bought, else none.
    const std::string id = m_selected->id.empty() ? std::string("-") : m_selected->id;
    ZelkExt::UIXImageLabelButton* go = m_details->GetButton(Ui::LocationDetails::BUTTON_GO);
    ZelkExt::UIXImageLabelButton* get = m_details->GetButton(Ui::LocationDetails::BUTTON_GET);
    if (go && go->IsVisible()) TraceCentre("map selected " + id + " go", go);
    else if (get && get->IsVisible()) TraceCentre("map selected " + id + " get", get);
    else Platform::Trace("map selected " + id + " none");
    // The details grow with what they say; where they lie now.
    ScreenWidgets::TraceFrame("map details", m_details);
}

// Makes no lock test of its own: it relies on the details panel to offer GO for a place that is
// open.
void GameStateMap::Go()
{
    if (!m_selected) return;
    const Location& location = *m_selected;
    Io::AnalyticsManager::LogEvent("adventure", "type", TypeName(location.type));
    // energyMin is both the threshold that Bars tests and the price paid here: a place asking for
    // 5 opens at 5 energy and leaves 0.
    if (World::Player* player = MapPlayer())
        player->AddCollectionItem(CI_ENERGY, -static_cast<float>(location.energyMin));
    else
        PlayFlow::AddCollectible(CI_ENERGY, -static_cast<float>(location.energyMin));
    const std::string path = location.GetLevelPath();
    // Set nowhere else, so it keeps naming this place through later visits to the map until the
    // next GO.
    m_played = m_selected;
    if (Platform::Tracing()) Platform::Trace("map go " + path);
    if (!m_tutorialComplete) Io::GameEventDispatcher::SendEvent(Io::GameEvent::TUTORIAL_FINISHED);
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::POP_SCREEN);
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::LOAD_LEVEL, 1.0f, path);
}

void GameStateMap::GoBack()
{
    if (Platform::Tracing()) Platform::Trace("map back");
    // BACK leaves the hero where he was. Every entry selects afresh, so the
    // map opened from an adventure's exit would otherwise answer for the
    // place looked at last: that level's win would pay its reward and move
    // it. The place the last GO sent him to is selected again instead.
    if (m_played) m_selected = m_played;
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::SPAWN_PLAYER);
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::POP_SCREEN);
    if (m_play) m_play->RestartMusic();
}

void GameStateMap::OpenRequirementScreen()
{
    if (!m_details) return;
    const int id = m_details->GetRequirementScreenId();
    // Other answers from the panel are ignored and leave the map as it is. The id travels as the
    // event's float value, which holds numbers this small exactly.
    if (id == 3 || id == 9 || id == 10)
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::PUSH_SCREEN, static_cast<float>(id));
}

bool GameStateMap::OnEvent(const Io::GameEvent& event)
{
    // Also called on the level loader's thread: only the won level counts,
    // and the loader never sends it.
    if (event.type != Io::GameEvent::LEVEL_ENDED || event.value == 0.0f || !m_selected) return false;
    ResetSelectedPosition();
    m_locations->OnLevelWon(*m_selected);
    return true;
}

void GameStateMap::ResetSelectedPosition()
{
    if (m_selected) m_locations->ResetPosition(*m_selected);
}

void GameStateMap::OnCollectibleChanged(int index, float)
{
    if (index == CI_ENERGY) m_energyChanged = true;
}

void GameStateMap::RefreshLocks()
{
    m_locations->RefreshLocks(PlayerNow());
    // The selection has not changed, so SelectLocation would return early; the panel is given the
    // place again directly to pick up the new lock state.
    if (m_selected && m_details) m_details->SetLocation(Zelk::SmartPtr<Ui::MapLocation>(m_selected.Get()));
    TraceSelected();
}

void GameStateMap::OnCovered(ScreenHost*, Machine&, const int&) { m_covered = true; }

// The covering screen may have changed the player's strength or defence, which
// OnCollectibleChanged ignores, so the locks are refreshed here without waiting for the energy
// flag.
void GameStateMap::OnUncovered(ScreenHost*, Machine&, const int&)
{
    RefreshLocks();
    m_covered = false;
}

// Lets go of the pictures and widgets, which BuildUi makes again, but keeps the places, the
// selection and m_played. Energy changes are not observed while the map is away; OnEnter computes
// the locks afresh anyway.
void GameStateMap::OnExit(ScreenHost* host, Machine& machine, const int& next)
{
    WidgetScreen::OnExit(host, machine, next);
    if (Io::ProgressManager* progress = Io::ProgressManager::Instance()) progress->RemoveObserver(this);
    m_map = Zelk::SmartPtr<Zelk::Surface>();
    m_fog = Zelk::SmartPtr<Zelk::Surface>();
    DeleteUi();
    SetBannerVisible(false);
}

} // namespace Skirmer
