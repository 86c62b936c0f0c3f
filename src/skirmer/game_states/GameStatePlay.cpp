#include "skirmer/game_states/GameStatePlay.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/Platform.h"
#include "skirmer/common/Collectibles.h"
#include "skirmer/common/EntityConstants.h"
#include "skirmer/common/FacebookProvider.h"
#include "skirmer/game_states/GameStateLoad.h"
#include "skirmer/game_states/HomeVillage.h"
#include "skirmer/game_states/PlayFlow.h"
#include "skirmer/game_states/ScreenHost.h"
#include "skirmer/game_states/ScreenWidgets.h"
#include "skirmer/game_states/notice_states/GameStateNewNPCAvailable.h"
#include "skirmer/game_states/notice_states/GameStateNewPerks.h"
#include "skirmer/game_states/store_states/GameStateMoreGems.h"
#include "skirmer/game_states/store_states/GameStateTapjoy.h"
#include "skirmer/io/GameCenterManager.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/logic/StoreManager.h"
#include "skirmer/scene/Director.h"
#include "skirmer/scene/RenderQueue.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/ui/game/EntityIndicator.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Citizen.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/active_entities/StandardPickup.h"
#include "skirmer/world/objects/active_entities/UserController.h"
#include "skirmer/world/objects/active_entities/bosses/Boss.h"
#include "zelk/base/Registry.h"
#include "zelk/base/TextDict.h"
#include "zelk_ext/monetization/Playhaven.h"
#include "zelk_ext/monetization/Tapjoy.h"
#include "zelk_ext/network/FaceBook.h"
#include "zelk_ext/network/LocalNotification.h"
#include "zelk_ext/ui/UIComponent.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UIPanel.h"

namespace Skirmer {

namespace {

const int PAD_TOP = 60;
const int NO_TUTORIAL_STEP = -1;
const int TUTORIAL_CONTROLS_STEP = 2;
const char* const PAD_MODE_KEY = "/settings/vpadMode";
const char* const PRIMARY_MISSION = "Primary";
const int ENTRY_LINE = 2;
const float LOOT_TRACE_PERIOD = 0.5f; // seconds between the loot's trace lines
// How far from the stick's centre the traced point lies: inside the knob, so
// a finger put on the centre and moved there drags it.
const float LOOT_STICK_REACH = 40.0f;
const float LOOT_PROGRESS = 10.0f;    // pixels closer that count as getting there

// A line of the run's trace with the player's place: "play <what> <x> <y>".
void TracePlayer(const std::string& what)
{
    if (!Platform::Tracing()) return;
    World::Player* player = World::WorldMap::CurrentPlayer();
    std::string line = "play " + what;
    if (player)
        line += " " + std::to_string(static_cast<int>(player->m_position.x)) + " " +
                std::to_string(static_cast<int>(player->m_position.y));
    Platform::Trace(line);
}

bool TutorialComplete()
{
    bool complete = false;
    if (Zelk::g_registry) Zelk::g_registry->GetBool(HomeVillage::TUTORIAL_COMPLETE_KEY, &complete);
    return complete;
}

World::Player* CurrentPlayer() { return PlayFlow::Hero(); }

// The play screen that is entered (for the hero's village sounds) and the
// one on top of the machine (for his idle voice lines); null for none.
GameStatePlay* s_entered = nullptr;
GameStatePlay* s_onTop = nullptr;


std::string Utf8Text(const char* id)
{
    return Zelk::g_textDict ? std::string(Zelk::NarrowString(Zelk::g_textDict->Get(id))) : std::string();
}

// Before the player has reached her level, the old hag in the village does
// not talk yet.
void KeepOldHagAway()
{
    World::WorldMap* world = World::WorldMap::Instance();
    World::Player* player = world ? world->GetPlayer() : nullptr;
    if (!player) return;
    const int level = static_cast<int>(player->GetCollectionItem(CI_LEVEL) + 0.5f);
    if (level >= World::Citizen::PLAYER_MIN_OLDHAG_LEVEL) return;
    if (World::Citizen* hag = dynamic_cast<World::Citizen*>(world->GetEntityByName(World::Citizen::NAME_OLDHAG)))
        hag->SetInteractionEnabled(false);
}

void GrantPocketChange()
{
    if (Io::MonetizationManager* monetization = Io::MonetizationManager::Instance())
        monetization->GrantPocketChangeGems();
}

} // namespace

GameStatePlay::GameStatePlay()
    : Io::TouchEventHandler(false), Io::KeyEventHandler(false), Io::GameEventHandler(false),
      Io::ProgressObserver(false)
{
    if (Io::ProgressManager* progress = Io::ProgressManager::Instance()) progress->AddObserver(this);
    ResetOfferCounters(true);
}

bool GameStatePlay::IsPlayScreenOnTop() { return s_onTop != nullptr; }
bool GameStatePlay::IsVillageShown() { return s_entered && s_entered->GetTownFlag(); }

// The bosses' themes replace the level's music on the entered play screen's
// channel, so that leaving the level or the map stops them with it.
void GameStatePlay::PlayBossMusic(const char* id, bool loop)
{
    if (!id) return;
    if (s_entered) s_entered->PlayMusic(id, loop);
    else if (Sfx::SoundManager* sounds = Sfx::SoundManager::Instance()) sounds->PlayMusic(id, loop, true);
}

GameStatePlay::~GameStatePlay()
{
    if (Io::ProgressManager* progress = Io::ProgressManager::Instance()) progress->RemoveObserver(this);
    UnregisterGame();
    UnregisterKey();
    UnregisterTouch();
    AttachController(false);
    if (s_entered == this) s_entered = nullptr;
    if (s_onTop == this) s_onTop = nullptr;
    // The pad deletes observers it replaces but never the controller.
    if (m_pad && m_pad->GetObserver(Ui::VirtualPad::PAD_HIT) != m_controller.get())
        m_pad->SetObserver(Ui::VirtualPad::PAD_HIT, nullptr, true);
}

void GameStatePlay::AttachController(bool attach)
{
    World::Player* player = CurrentPlayer();
    if (!player || !m_controller) return;
    // Never twice: the player updates each controller it holds.
    player->RemoveController(m_controller.get());
    if (attach) player->AddController(m_controller.get());
}

void GameStatePlay::OnEnter(ScreenHost*, Machine& machine, const int&)
{
    s_entered = s_onTop = this;
    BuildControls();
    // Nothing is within the hero's reach yet in the world now shown.
    m_reachWorld = World::WorldMap::Generation();
    ForgetReach();
    RegisterTouch();
    RegisterKey();
    RegisterGame();
    if (Sfx::SoundManager* sounds = Sfx::SoundManager::Instance()) {
        sounds->Stop(m_music);
        m_music = sounds->PlayMusic();
    }
    PlacePlayer();
    const bool tutorialComplete = TutorialComplete();
    if (!tutorialComplete) {
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::TUTORIAL_START);
        if (m_town) Io::MonetizationManager::ShowPlacement("village_tutorial");
    } else {
        EnterAfterTutorial(machine);
    }
    if (m_firstEntry && m_town) EnterFirstVillage(tutorialComplete);
    m_pendingEnd = END_NONE;
    m_tracedBossState = -1;
    m_lootTraceTimer = 0;
    m_lootAims.clear();
    m_firstEntry = false;
    TracePlayer(m_town ? "enter village" : "enter level");
    m_sights.Enter();
    if (Platform::Tracing()) TraceEntry();
    PlaceCamera();
    if (World::WorldMap* world = World::WorldMap::Instance()) world->Update(0.001f);
}

void GameStatePlay::BuildControls()
{
    if (!m_pad) {
        int width = 0, height = 0;
        ZelkExt::UIComponent::ScreenSize(width, height);
        int mode = 0;
        if (Zelk::g_registry) Zelk::g_registry->GetInt(PAD_MODE_KEY, &mode);
        m_pad.reset(new Ui::VirtualPad(mode, Ui::VirtualPad::Area{0, PAD_TOP, width, height - PAD_TOP}, false));
    }
    if (!m_hud) m_hud.reset(new Ui::Hud());
    m_hud->SetActive(true);
    m_hud->SetMode(m_town ? Ui::Hud::MODE_VILLAGE : Ui::Hud::MODE_ADVENTURE, false);
    if (!m_controller) {
        m_controller.reset(new World::UserController());
        m_pad->SetObserver(Ui::VirtualPad::PAD_MOVE, m_controller.get(), false);
        m_pad->SetObserver(Ui::VirtualPad::PAD_HIT, m_controller.get(), false);
    }
    if (!m_enemyIndicator) m_enemyIndicator.reset(new Ui::EnemyIndicator());
    m_enemyIndicator->Reset();
    if (!m_destructibleIndicator) {
        m_destructibleIndicator.reset(new Ui::DestructibleIndicator());
        m_destructibleIndicator->SetEnabled(false);
    }
    m_destructibleIndicator->Reset();
}

void GameStatePlay::PlacePlayer()
{
    m_pad->OnControlMoved(Ui::VirtualPad::PAD_MOVE, Ui::VirtualPad::Vec2(0.0f, 0.0f));
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::SPAWN_PLAYER);
    AttachController(true);
    if (Logic::LevelStats::Instance()->GetTotal(Logic::LevelStats::CATEGORY_ENEMIES, "") > 0)
        if (World::Player* hero = CurrentPlayer()) hero->SayVoiceLine(ENTRY_LINE);
    if (Io::ProgressManager* progress = Io::ProgressManager::Instance()) {
        progress->LoadPlayer(CurrentPlayer(), false);
        progress->LoadEquipment(CurrentPlayer(), false);
    }
    RefreshHud();
    m_pad->SetVisible(true);
}

void GameStatePlay::EnterAfterTutorial(Machine& machine)
{
    if (m_town) {
        Io::MonetizationManager::ShowPlacement("village");
        // Back in the village: at most one notice, the first that is due.
        if (!m_firstEntry) {
            int notice = -1;
            if (GameStateNewNPCAvailable::ShouldShow()) notice = GameStateNewNPCAvailable::SCREEN_ID;
            else if (GameStateMoreGems::ShouldShow()) notice = SCREEN_MORE_GEMS;
            else if (!ShowOffers(machine) && GameStateNewPerks::ShouldShow()) notice = GameStateNewPerks::SCREEN_ID;
            if (notice >= 0)
                Io::GameEventDispatcher::SendEvent(Io::GameEvent::PUSH_SCREEN, static_cast<float>(notice));
            if (FaceBook* social = FacebookProvider::Get()) social->FetchRequests();
        }
        if (m_firstEntry) KeepOldHagAway();
        GrantPocketChange();
    }
    if (!PlayFlow::IsMissionActive(PRIMARY_MISSION)) PlayFlow::SetMissionActive(PRIMARY_MISSION, true);
    Io::MonetizationManager* monetization = Io::MonetizationManager::Instance();
    if (monetization && monetization->GetOfferWall()) monetization->GetOfferWall()->RequestPoints();
}

void GameStatePlay::EnterFirstVillage(bool tutorialComplete)
{
    if (Io::GameCenterManager* center = Io::GameCenterManager::Instance()) center->Authenticate();
    if (FaceBook* social = FacebookProvider::Get()) social->Login(false, 0);
    // Reminders (the energy refill) are on from the first village after
    // the tutorial; the texts are what a device asks permission with.
    if (tutorialComplete)
        ZelkExt::LocalNotification::Enable(Utf8Text("IDS_LOCAL_NOTIFICATION_PERMISSIONS_TITLE"),
                                           Utf8Text("IDS_LOCAL_NOTIFICATION_PERMISSIONS_MESSAGE"),
                                           Utf8Text("IDS_LOCAL_NOTIFICATION_PERMISSIONS_YES"),
                                           Utf8Text("IDS_LOCAL_NOTIFICATION_PERMISSIONS_NO"));
    // The store's catalogues load with it, and a potion still within
    // its time comes back into force then.
    Logic::StoreManager::Instance();
}

void GameStatePlay::TraceEntry()
{
    // The centres of the stick and of the attack button, where scripts
    // put their fingers.
    const char* const names[] = {"hit", "stick"};
    for (int pad : {Ui::VirtualPad::PAD_MOVE, Ui::VirtualPad::PAD_HIT}) {
        const ZelkExt::UIImage* knob = m_pad->GetKnobImage(pad);
        ScreenWidgets::TraceCentre("play pad " + std::to_string(m_pad->GetMode()) + " " + names[pad], knob);
        if (pad == Ui::VirtualPad::PAD_MOVE) {
            const ZelkExt::UIPoint at = knob->GetScreenOrigin();
            m_stickX = at.x + knob->GetWidth() / 2;
            m_stickY = at.y + knob->GetHeight() / 2;
        }
    }
    // In an adventure, the centre of the HUD's way back to the village.
    if (m_hud && !m_town) ScreenWidgets::TraceCentre("play hud village", m_hud->GetButton(Ui::Hud::BUTTON_VILLAGE));
    TraceHudButtons();
    TracePopulation();
    m_tracedEnemyTotal = Logic::LevelStats::Instance()->GetTotal(Logic::LevelStats::CATEGORY_ENEMIES, "");
    // The centres of the HUD's other buttons that show, where scripts tap.
    const struct {
        int index;
        const char* name;
    } buttons[] = {{Ui::Hud::BUTTON_PAUSE, "pause"},           {Ui::Hud::BUTTON_ENERGY_PLUS, "energy"},
                   {Ui::Hud::BUTTON_CASH_PLUS, "cash"},         {Ui::Hud::BUTTON_GEMS_PLUS, "gems"},
                   {Ui::Hud::BUTTON_DAILY_QUESTS, "daily"},     {Ui::Hud::BUTTON_FREE_GEMS, "free-gems"}};
    for (const auto& button : buttons) {
        const ZelkExt::UIComponent* shown = m_hud ? m_hud->GetButton(button.index) : nullptr;
        if (shown && shown->IsVisible()) ScreenWidgets::TraceCentre(std::string("play hud button ") + button.name, shown);
    }
}

void GameStatePlay::TracePopulation() const
{
    // How many creatures and updated objects the level holds, so long runs
    // can see that nothing piles up from level to level.
    World::WorldMap* world = World::WorldMap::Instance();
    if (!world) return;
    Platform::Trace("play entities " + std::to_string(world->GetEntities().size()) + " " +
                    std::to_string(world->GetUpdateObjects().size()));
    // The named ones (townsfolk, the statue), by name.
    std::string named = "play named";
    for (const auto& entry : world->GetNamedEntities()) named += " " + entry.first;
    Platform::Trace(named);
    // The population by kind (creatures by their type), so runs with one
    // seed can be compared.
    std::map<std::string, int> kinds;
    for (World::ActiveEntity* entity : world->GetEntities()) {
        const World::Humanoid* humanoid = dynamic_cast<const World::Humanoid*>(entity);
        const std::string& kind =
            humanoid && !humanoid->GetTypeName().empty() ? humanoid->GetTypeName() : entity->GetKind();
        ++kinds[kind.empty() ? std::string("-") : kind];
    }
    std::string population = "play population";
    for (const auto& entry : kinds) population += " " + entry.first + " " + std::to_string(entry.second);
    Platform::Trace(population);
}

void GameStatePlay::PlayMusic(const std::string& id, bool loop)
{
    Sfx::SoundManager* sounds = Sfx::SoundManager::Instance();
    if (!sounds) return;
    sounds->Stop(m_music);
    m_music = sounds->PlayMusic(id, loop, true);
}

void GameStatePlay::RestartMusic()
{
    Sfx::SoundManager* sounds = Sfx::SoundManager::Instance();
    if (!sounds) return;
    sounds->Stop(m_music);
    m_music = sounds->PlayMusic();
}

void GameStatePlay::PlaceCamera()
{
    Scene::Director* director = Scene::Director::Instance();
    World::Player* player = CurrentPlayer();
    if (!director || !director->GetCurrentCamera()) return;
    if (player) director->GetCurrentCamera()->SetPosition(player->m_position);
    Scene::Renderer::s_camera = *director->GetCurrentCamera();
}

void GameStatePlay::Update(ScreenHost* host, Machine& machine, int dtMs)
{
    ForgetReachOfOtherWorld();
    if (World::WorldMap* world = World::WorldMap::Instance()) {
        const float dt = static_cast<float>(static_cast<unsigned>(dtMs)) * 0.001f;
        PlaceCamera();
        // The effects may move the camera (a trace pins it on its target):
        // the renderer takes the camera as they leave it.
        if (Scene::Director* director = Scene::Director::Instance()) {
            director->Update(dt);
            if (director->GetCurrentCamera()) Scene::Renderer::s_camera = *director->GetCurrentCamera();
        }
        world->Update(dt);
        TraceBoss();
        TraceArrivals();
        TraceLoot(dt);
        PlayFlow::UpdateMissions(dt);
        PlayFlow::UpdatePotions(this, dt);
        PlayFlow::UpdateQuests(dt);
        if (m_hud) m_hud->Update(dt);
        if (m_enemyIndicator) m_enemyIndicator->Update(dt);
        if (m_destructibleIndicator) m_destructibleIndicator->Update(dt);
        m_sights.Update(*this);
        if (m_pendingEnd == END_LOST || m_pendingEnd == END_WON) {
            HandleLevelEnd(host, machine, m_pendingEnd == END_WON);
            m_pendingEnd = END_HANDLED;
        }
    }
    m_backQuits = m_town && !(host && host->GetCurrentTutorialStateId() == TUTORIAL_CONTROLS_STEP);
    ShowOfferWallPoints(machine);
}

void GameStatePlay::ShowOfferWallPoints(Machine& machine)
{
    Io::MonetizationManager* money = Io::MonetizationManager::Instance();
    if (!money || money->m_pendingOfferWallPoints == 0) return;
    // The points stay pending while no notice is there to show them.
    GameStateTapjoy* notice = dynamic_cast<GameStateTapjoy*>(machine.GetState(SCREEN_OFFER_WALL));
    if (!notice) return;
    notice->SetAmount(money->m_pendingOfferWallPoints);
    PushScreen(machine, SCREEN_OFFER_WALL);
    money->m_pendingOfferWallPoints = 0;
}

void GameStatePlay::TraceHudButtons() const
{
    // Where the display's buttons are whenever the play screen shows again,
    // for scripts that open the pause menu, the daily quests and the energy
    // screen one after another.
    if (!m_hud || !Platform::Tracing()) return;
    const struct {
        const char* name;
        const ZelkExt::UIComponent* widget;
    } buttons[] = {{"pause", m_hud->GetButton(Ui::Hud::BUTTON_PAUSE)},
                   {"daily", m_hud->GetButton(Ui::Hud::BUTTON_DAILY_QUESTS)},
                   {"energy", m_hud->GetCounterPanel(Ui::Hud::COUNTER_ENERGY)}};
    for (const auto& button : buttons)
        if (button.widget && button.widget->m_visible)
            ScreenWidgets::TraceCentre(std::string("play hud button ") + button.name, button.widget);
}

void GameStatePlay::TraceBoss()
{
    if (!Platform::Tracing()) return;
    const Logic::LevelEntities::EntityList& bosses = Logic::LevelEntities::Instance()->GetBossMonsters();
    const World::Boss* boss = bosses.empty() ? nullptr : dynamic_cast<const World::Boss*>(bosses.front());
    const int state = boss ? boss->GetFightState() : -1;
    if (state == m_tracedBossState) return;
    m_tracedBossState = state;
    if (!boss) return;
    // "play boss Ball 4 life 1230 at 542 427": the state the fight entered,
    // the boss's life and place; then the hero's place and life.
    Platform::Trace("play boss " + boss->GetTypeName() + " " + std::to_string(state) + " life " +
                    std::to_string(static_cast<int>(boss->GetStat(World::Humanoid::CA_LIFE))) + " at " +
                    std::to_string(static_cast<int>(boss->m_position.x)) + " " +
                    std::to_string(static_cast<int>(boss->m_position.y)));
    World::Player* hero = CurrentPlayer();
    TracePlayer("hero" + (hero ? " life " + std::to_string(static_cast<int>(hero->GetStat(World::Humanoid::CA_LIFE))) +
                                     " at"
                               : std::string()));
}

void GameStatePlay::TraceArrivals()
{
    if (!Platform::Tracing()) return;
    const int total = Logic::LevelStats::Instance()->GetTotal(Logic::LevelStats::CATEGORY_ENEMIES, "");
    const int arrived = total - m_tracedEnemyTotal;
    m_tracedEnemyTotal = total;
    if (arrived <= 0) return;
    // "play monster-appeared Snot 431 612": the newest common monsters, by
    // kind and place.
    const Logic::LevelEntities::EntityList& monsters = Logic::LevelEntities::Instance()->GetCommonMonsters();
    const size_t count = std::min(monsters.size(), static_cast<size_t>(arrived));
    for (size_t i = monsters.size() - count; i < monsters.size(); ++i) {
        const World::Humanoid* monster = dynamic_cast<const World::Humanoid*>(monsters[i]);
        if (!monster) continue;
        Platform::Trace("play monster-appeared " + monster->GetTypeName() + " " +
                        std::to_string(static_cast<int>(monster->m_position.x)) + " " +
                        std::to_string(static_cast<int>(monster->m_position.y)));
    }
}

void GameStatePlay::TraceLoot(float dt)
{
    if (!Platform::Tracing()) return;
    m_lootTraceTimer -= dt;
    if (m_lootTraceTimer > 0) return;
    m_lootTraceTimer = LOOT_TRACE_PERIOD;
    World::WorldMap* world = World::WorldMap::Instance();
    World::Player* hero = CurrentPlayer();
    if (!world || !hero) return;
    for (World::ActiveEntity* entity : world->GetEntities()) {
        World::StandardPickup* star = dynamic_cast<World::StandardPickup*>(entity);
        if (!star || star->GetPickupKind() != EntityConstants::PICKUP_ID_XP || !star->IsDropped() ||
            star->IsCollected() || !star->IsEnabled())
            continue;
        LootAim& aim = m_lootAims[star];
        // "play star back-in-view 61": an experience star seen again after
        // that many whole seconds off screen in all (the time the off-screen
        // limit counts); a star whose off-screen time grew since its last
        // pass is out of view.
        const float offScreen = star->GetOffScreenTime();
        const bool hidden = offScreen > aim.offScreen;
        if (aim.hidden && !hidden)
            Platform::Trace("play star back-in-view " + std::to_string(static_cast<int>(offScreen)));
        aim.hidden = hidden;
        aim.offScreen = offScreen;
        if (!star->GetBody().IsAtRest() || !star->GetCollisionObject() || !star->IsArmed()) continue;
        // "play loot xp stick 168 502": the stick's point 40 pixels from its
        // centre towards the star. When the hero came no closer since the
        // star's last line (something solid stands between), the point turns
        // square to that way for a few lines, to one side and then the other
        // for longer each time, so a script that follows the lines walks
        // round the obstacle.
        const World::Entity::Vec2 d = star->m_position - hero->m_position;
        const float length = std::sqrt(d.SquaredLength());
        float angle = length > 0 ? std::atan2(d.y, d.x) : 0.0f;
        if (aim.detour == 0 && aim.distance >= 0 && length > aim.distance - LOOT_PROGRESS) {
            aim.detour = 2 + 2 * aim.tries;
            aim.side = aim.tries % 2 == 0 ? 1 : -1;
            ++aim.tries;
        }
        if (aim.detour > 0) {
            --aim.detour;
            angle += aim.side * static_cast<float>(M_PI) / 2.0f;
        }
        aim.distance = length;
        const int sx = m_stickX + static_cast<int>(std::lround(LOOT_STICK_REACH * std::cos(angle)));
        const int sy = m_stickY + static_cast<int>(std::lround(LOOT_STICK_REACH * std::sin(angle)));
        // A star that has been out of view says so ("play loot xp unseen
        // stick"), so a script can leave it lying until it has been away.
        const std::string at = std::to_string(sx) + " " + std::to_string(sy);
        if (offScreen > 0) Platform::Trace("play loot xp unseen stick " + at);
        else Platform::Trace("play loot xp stick " + at);
    }
}

void GameStatePlay::PushScreen(Machine& machine, int id)
{
    if (machine.GetState(id)) machine.Request(Machine::REQUEST_PUSH, id);
}

void GameStatePlay::UpdateCovered(ScreenHost*, Machine&, int dtMs)
{
    const float dt = static_cast<float>(static_cast<unsigned>(dtMs)) * 0.001f;
    PlayFlow::UpdateQuests(dt);
    if (m_hud) m_hud->Update(dt);
}

void GameStatePlay::Render(Zelk::Surface& target)
{
    if (World::WorldMap* world = World::WorldMap::Instance()) world->Render();
    if (Scene::Director* director = Scene::Director::Instance()) director->QueueEffects();
    if (Scene::RenderQueue* queue = Scene::RenderQueue::Instance()) queue->Render(target);
    if (m_pad) m_pad->Render(&target);
    if (m_hud) m_hud->Render(target);
    if (m_enemyIndicator) m_enemyIndicator->Render(target);
    if (m_destructibleIndicator) m_destructibleIndicator->Render(target);
}

void GameStatePlay::OnResize(int width, int height)
{
    if (!m_hud) return;
    m_hud->OnResize(width, height);
    if (m_pad) m_pad->OnResize(width, height);
}

void GameStatePlay::SavePlayer(bool write)
{
    World::Player* player = CurrentPlayer();
    if (!player) return;
    // The progress file is written only where there is a save manager.
    write = write && Io::SaveManager::Instance() != nullptr;
    if (Io::ProgressManager* progress = Io::ProgressManager::Instance()) progress->SavePlayer(player, write);
    else if (write) Io::SaveManager::Instance()->SaveProgress();
}

void GameStatePlay::OnCovered(ScreenHost*, Machine&, const int&)
{
    UnregisterKey();
    if (s_onTop == this) s_onTop = nullptr;
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::PLAY_COVERED);
    if (World::WorldMap* world = World::WorldMap::Instance()) world->PauseAll();
    m_savedPadVisible = m_pad && m_pad->IsVisible();
    if (m_pad) m_pad->SetVisible(false);
    SavePlayer();
}

void GameStatePlay::OnUncovered(ScreenHost* host, Machine&, const int&)
{
    s_onTop = this;
    if (m_pad) m_pad->SetVisible(m_savedPadVisible);
    const bool noStep = !host || host->GetCurrentTutorialStateId() == NO_TUTORIAL_STEP;
    if (noStep && m_hud) m_hud->SetMode(m_town ? Ui::Hud::MODE_VILLAGE : Ui::Hud::MODE_ADVENTURE, false);
    if (World::WorldMap* world = World::WorldMap::Instance()) world->ResumeAll();
    RegisterKey();
    if (m_town && noStep) GrantPocketChange();
    if (noStep) TraceHudButtons();
}

void GameStatePlay::OnExit(ScreenHost*, Machine&, const int&)
{
    TracePlayer("leave");
    if (s_entered == this) s_entered = nullptr;
    if (s_onTop == this) s_onTop = nullptr;
    if (m_pad) m_pad->SetVisible(false);
    if (m_hud) m_hud->SetActive(false);
    SavePlayer();
    if (World::Player* player = CurrentPlayer()) player->SetVelocity(World::Player::Vec2(0.0f, 0.0f));
    AttachController(false);
    UnregisterTouch();
    UnregisterKey();
    UnregisterGame();
    if (Sfx::SoundManager* sounds = Sfx::SoundManager::Instance()) sounds->Stop(m_music);
    GameStateLoad::RemoveLevelEffects();
    GameStateLoad::UnloadLevelSounds();
    if (m_pendingEnd == END_NONE) SaveLevelStatistics();
}

void GameStatePlay::OnFocusChanged(bool focused)
{
    if (focused) {
        if (FaceBook* social = FacebookProvider::Get()) social->Login(false, 0);
        return;
    }
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::PAUSE);
    SavePlayer();
}

void GameStatePlay::OnBackKey()
{
    if (m_backQuits) {
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::PUSH_SCREEN, static_cast<float>(SCREEN_QUIT));
    } else if (m_hud && (m_hud->GetMode() == Ui::Hud::MODE_ADVENTURE || m_hud->GetMode() == Ui::Hud::MODE_VILLAGE)) {
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::PAUSE);
    }
}

// The pad and the display take touches through their own handlers; the
// screen's part only answers for the kinds of touch it knows.
bool GameStatePlay::OnEvent(const Io::TouchEvent& event)
{
    return event.type == Io::TouchEvent::DOWN || event.type == Io::TouchEvent::UP ||
           event.type == Io::TouchEvent::MOVE;
}

// The game state forwards the back key to the top screen; the screen's own
// key part only keeps the registration order of the other screens.
bool GameStatePlay::OnEvent(const Io::KeyEvent&) { return false; }

void GameStatePlay::RefreshHud()
{
    if (!m_hud) return;
    m_hud->SetCounter(Ui::Hud::COUNTER_CASH, PlayFlow::Collectible(2), false, false);
    m_hud->SetCounter(Ui::Hud::COUNTER_GEMS, PlayFlow::Collectible(3), false, false);
    m_hud->SetCounter(Ui::Hud::COUNTER_ENERGY, PlayFlow::Collectible(1), false, false);
    m_hud->SetCounter(Ui::Hud::COUNTER_LEVEL, PlayFlow::Collectible(4), false, false);
    const float r = PlayFlow::LevelUpRequirement();
    m_hud->SetExperienceBar(std::min(PlayFlow::Collectible(0), r) / r, false);
    const float maxLife = PlayFlow::MaxLife();
    m_hud->SetHealthBar(maxLife > 0.0f ? PlayFlow::Life() / maxLife : 0.0f, true);
    m_hud->SetVillageButtonVisible(!m_town);
    World::Player* hero = PlayFlow::Hero();
    m_hud->SetCombo(hero ? hero->GetComboCount() : 0);
}

void GameStatePlay::OnCollectibleChanged(int index, float value)
{
    if (!m_hud || !CurrentPlayer()) return;
    switch (index) {
    case 0: {
        const float r = PlayFlow::LevelUpRequirement();
        m_hud->SetExperienceBar(std::min(value, r) / r, true);
        break;
    }
    case 1: m_hud->SetCounter(Ui::Hud::COUNTER_ENERGY, value, true, true); break;
    case 2: m_hud->SetCounter(Ui::Hud::COUNTER_CASH, value, true, false); break;
    case 3: m_hud->SetCounter(Ui::Hud::COUNTER_GEMS, value, true, false); break;
    case 4: m_hud->SetCounter(Ui::Hud::COUNTER_LEVEL, value, false, false); break;
    default: break;
    }
}

void GameStatePlay::SetPotionButtonVisible(bool visible)
{
    if (m_hud) m_hud->SetPotionButtonVisible(visible);
}

void GameStatePlay::StartPotionAnimation()
{
    if (m_hud) m_hud->StartPotionAnimation();
}

void GameStatePlay::SetIndicatorEnabled(int index, bool enabled)
{
    if (index == 0 && m_enemyIndicator) m_enemyIndicator->SetEnabled(enabled);
    if (index == 1 && m_destructibleIndicator) m_destructibleIndicator->SetEnabled(enabled);
}

} // namespace Skirmer
