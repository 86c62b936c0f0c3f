#include "skirmer/game_states/tutorial_states/TutorialTaskSteps.h"

#include <cmath>
#include <map>

#include "pellux/scene/BoundingArea2.h"
#include "platform/Platform.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/game_states/ScreenHost.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/logic/Armor.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/Weapon.h"
#include "skirmer/scene/AnimObject.h"
#include "skirmer/scene/RenderObject.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/game/VirtualPad.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/Sensor.h"
#include "skirmer/world/objects/active_entities/Citizen.h"
#include "skirmer/world/objects/active_entities/Marker.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/base/RNG.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UIPanel.h"

namespace Skirmer {

using ZelkExt::UIAlignment;
using ZelkExt::UIPoint;

namespace {

// How often the steps that send the hero somewhere trace the way, and how
// far the traced stick point lies from the stick's centre.
const int STICK_TRACE_MS = 500;
const float STICK_REACH = 40.0f;
const int MARKER_LAYER = 7;
const char* const PLAYER_CHARACTER = "Player";

// Prices are drawn between their limits on every read, with this unit's own
// generator.
Zelk::RNG& PriceRandom()
{
    static Zelk::RNG random;
    return random;
}

// The marker's visual is drawn centred over the point it is placed at.
float MarkerWidth(World::Marker* marker)
{
    if (Scene::RenderObject* drawn = marker->GetRenderObject())
        if (const Pellux::Scene::AABB2* box = drawn->GetBoundingArea()) return box->m_max.x - box->m_min.x;
    return 0.0f;
}

// The tutorial's bobbing arrow over a citizen, kept on screen and turned
// towards him while he stands off screen. One at a time: it is registered
// under the step marker's name, and one left behind is replaced.
World::Marker* AddGuideMarker(const World::Entity::Vec2& at)
{
    World::WorldMap* world = World::WorldMap::Instance();
    if (!world) return nullptr;
    World::Marker* marker =
        new World::Marker(UiFileConstants::IMAGE_TUTORIAL_ARROW, at, MARKER_LAYER, false, AtlasConstants::GAME_UI_PATH);
    const float mw = MarkerWidth(marker);
    marker->SetPosition(World::Entity::Vec2(at.x - mw * 0.5f, at.y));
    marker->SetKeepOnScreen(true);
    marker->SetPointToTarget(true);
    marker->GetBehavior().Add(new World::MarkerBehaviors::Buoyant(mw * 0.5f * 0.2f, 1.0f), "Idle");
    world->RemoveNamedEntity(TutorialVisitStep::MARKER_NAME, true);
    if (world->AddNamedEntity(TutorialVisitStep::MARKER_NAME, marker)) return marker;
    delete marker;
    return nullptr;
}

// Takes the marker out of the world (deleting it) while the world still
// holds it, and forgets it.
void RemoveGuideMarker(World::Marker*& marker)
{
    World::WorldMap* world = World::WorldMap::Instance();
    if (world && marker && world->GetEntityByName(TutorialVisitStep::MARKER_NAME) == marker)
        world->RemoveNamedEntity(TutorialVisitStep::MARKER_NAME, true);
    marker = nullptr;
}

// Every half second while the village is on screen, with --trace,
// "<prefix> 170 500": the pad's stick pushed 40 pixels from its centre the
// way the place stands from the hero, so a script that follows these lines
// walks there.
void TraceStick(const char* prefix, ScreenHost* owner, const World::Entity::Vec2& place, int dtMs, int& timer)
{
    if (!Platform::Tracing() || !owner || owner->GetCurrentStateId() != SCREEN_PLAY) return;
    timer -= dtMs;
    if (timer > 0) return;
    timer = STICK_TRACE_MS;
    World::WorldMap* world = World::WorldMap::Instance();
    const GameStatePlay* play = dynamic_cast<const GameStatePlay*>(owner->GetState(SCREEN_PLAY));
    const Ui::VirtualPad* pad = play ? play->GetPad() : nullptr;
    if (!world || !world->GetPlayer() || !pad) return;
    const World::Entity::Vec2 d = place - world->GetPlayer()->m_position;
    const float length = d.Length();
    if (!(length > 0.0f)) return;
    const ZelkExt::UIImage* knob = pad->GetKnobImage(Ui::VirtualPad::PAD_MOVE);
    const ZelkExt::UIPoint centre = knob->GetScreenOrigin();
    const int x = centre.x + knob->GetWidth() / 2 + static_cast<int>(std::lround(STICK_REACH * d.x / length));
    const int y = centre.y + knob->GetHeight() / 2 + static_cast<int>(std::lround(STICK_REACH * d.y / length));
    Platform::Trace(std::string(prefix) + " " + std::to_string(x) + " " + std::to_string(y));
}

// The entry second in name order; null when there are fewer than two.
template <class Item>
const Item* Second(const std::map<Zelk::NarrowString, Item>& items)
{
    if (items.size() < 2) return nullptr;
    return &std::next(items.begin())->second;
}

} // namespace

void TutorialArrowStep::CreateUi()
{
    BuildRoot();
    m_arrow = new ZelkExt::UIImage(UIPoint(0, 0));
    m_arrow->SetImage(UiFileConstants::IMAGE_TUTORIAL_ARROW);
    m_arrow->SetAlignment(UIAlignment(ZelkExt::ALIGN_END, ZelkExt::ALIGN_CENTER), true);
    if (m_mirrored) m_arrow->m_flip = ZelkExt::UIImage::FLIP_VERTICAL;
    Ui::Popup* popup = CreateTextPopup(m_textId);
    m_root->AddChild(popup);
    // Just above the popup, both at the bottom of the screen.
    m_arrow->SetPosition(UIPoint(0, -static_cast<int>(static_cast<float>(popup->GetHeight()) * 1.1f)));
    m_root->AddChild(m_arrow);
}

void TutorialArrowStep::DeleteUi()
{
    DropRoot();
    m_arrow = nullptr;
}

TutorialStateAttack::TutorialStateAttack() : TutorialArrowStep("IDS_TUTORIAL_KILL_SNOTLINGS", false) {}

void TutorialStateAttack::OnEnter(ScreenHost* owner, Machine& machine, const int& previous)
{
    TutorialState::OnEnter(owner, machine, previous);
    CreateUi();
    SetPadVisible(owner, true);
    TraceEnemies();
}

void TutorialStateAttack::OnExit(ScreenHost*, Machine&, const int&) { DeleteUi(); }

TutorialStateVillageExit::TutorialStateVillageExit() : TutorialArrowStep("IDS_TUTORIAL_EXIT_VILLAGE", true) {}

void TutorialStateVillageExit::OnEnter(ScreenHost* owner, Machine& machine, const int& previous)
{
    TutorialState::OnEnter(owner, machine, previous);
    m_traceTimer = 0;
    CreateUi();
    SetPadVisible(owner, true);
    if (World::Sensor* exit = GetLevelExitSensor()) exit->m_active = true;
    World::Entity::Vec2 at;
    if (Platform::Tracing() && ExitPoint(at))
        Platform::Trace("tutorial exit " + std::to_string(static_cast<int>(at.x)) + " " +
                        std::to_string(static_cast<int>(at.y)));
}

void TutorialStateVillageExit::Update(ScreenHost* owner, Machine& machine, int dtMs)
{
    TutorialState::Update(owner, machine, dtMs);
    // The world map has its own directions.
    if (m_root && owner) m_root->m_visible = owner->GetCurrentStateId() != SCREEN_MAP;
    World::Entity::Vec2 at;
    if (m_root && ExitPoint(at)) TraceStick("tutorial leave stick", owner, at, dtMs, m_traceTimer);
}

void TutorialStateVillageExit::OnExit(ScreenHost*, Machine&, const int&)
{
    DeleteUi();
    for (const char* name : TOWNSFOLK) SetCitizenTalk(name, true);
    SetStatueInteractive(true);
    DisableTutorialEnemies();
}

bool TutorialStateVillageExit::ExitPoint(World::Entity::Vec2& at)
{
    const World::Sensor* exit = GetLevelExitSensor();
    Pellux::Scene::BoxValue box;
    if (!exit || !exit->GetArea() || !Pellux::Scene::EnclosingBox(*exit->GetArea(), box)) return false;
    at = (box.m_min + box.m_max) * 0.5f;
    return true;
}

const char* const TutorialVisitStep::MARKER_NAME = "TutorialMarker";

TutorialVisitStep::TutorialVisitStep(const char* citizen, const char* textId)
    : Io::GameEventHandler(false), m_citizen(citizen), m_textId(textId)
{
}

TutorialVisitStep::~TutorialVisitStep()
{
    if (m_root) RemoveMarker();
}

void TutorialVisitStep::CreateUi()
{
    RegisterGame();
    BuildRoot();
    m_root->AddChild(CreateTextPopup(m_textId));
    SetCitizenTalk(m_citizen, true);
    if (const World::Entity* citizen = FindEntity(m_citizen))
        m_marker = AddGuideMarker(citizen->m_position);
}

void TutorialVisitStep::RemoveMarker() { RemoveGuideMarker(m_marker); }

void TutorialVisitStep::Update(ScreenHost* owner, Machine& machine, int dtMs)
{
    TutorialState::Update(owner, machine, dtMs);
    // The way the arrow leads: at the citizen, or at the screen's edge
    // towards him.
    if (m_root && m_marker && m_marker->GetVisual())
        TraceStick("tutorial arrow stick", owner, m_marker->GetVisual()->m_position, dtMs, m_traceTimer);
}

void TutorialVisitStep::OnExit(ScreenHost*, Machine&, const int&)
{
    if (!m_root) return;
    UnregisterGame();
    DropRoot();
    RemoveMarker();
}

bool TutorialVisitStep::OnGameEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::CITIZEN_VISITED) return false;
    NextStep();
    return true;
}

TutorialStateVisit::TutorialStateVisit() : TutorialVisitStep(World::Citizen::NAME_SMITH, "IDS_TUTORIAL_VISIT_BLACKSMITH") {}

void TutorialStateVisit::OnEnter(ScreenHost* owner, Machine& machine, const int& previous)
{
    TutorialState::OnEnter(owner, machine, previous);
    CreateUi();
    PayForPurchases();
    SetPadVisible(owner, true);
}

void TutorialStateVisit::PayForPurchases()
{
    Logic::CharacterDatabase* database = Logic::CharacterDatabase::Instance();
    std::map<Zelk::NarrowString, Logic::Weapon> weapons;
    std::map<Zelk::NarrowString, Logic::Armor> helmets;
    if (database) {
        database->GetWeapons(PLAYER_CHARACTER, weapons);
        database->GetArmorsOfType(PLAYER_CHARACTER, Logic::AT_HELMET, helmets);
    }
    // A missing item costs nothing.
    const Logic::Weapon* weapon = Second(weapons);
    const Logic::Armor* helmet = Second(helmets);
    Zelk::RNG& random = PriceRandom();
    m_coinSum = (weapon ? weapon->GetSoftCurrency().GetValue(random) : 0.0f) +
                (helmet ? helmet->GetSoftCurrency().GetValue(random) : 0.0f);
    m_gemSum = (weapon ? weapon->GetHardCurrency().GetValue(random) : 0.0f) +
               (helmet ? helmet->GetHardCurrency().GetValue(random) : 0.0f);
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::COINS_PICKED, m_coinSum);
}

TutorialStateVisitCaptain::TutorialStateVisitCaptain()
    : TutorialVisitStep(World::Citizen::NAME_CAPTAIN, "IDS_TUTORIAL_VISIT_CAPTAIN")
{
}

void TutorialStateVisitCaptain::OnEnter(ScreenHost* owner, Machine& machine, const int& previous)
{
    TutorialState::OnEnter(owner, machine, previous);
    CreateUi();
    SetPadVisible(owner, true);
    if (Logic::QuestManager* quests = Logic::QuestManager::Instance()) {
        quests->SetQuestsActive(true);
        quests->UpdateDailyQuests();
    }
}

TutorialStateQuestExit::TutorialStateQuestExit() : Io::GameEventHandler(false) {}

void TutorialStateQuestExit::OnEnter(ScreenHost* owner, Machine& machine, const int& previous)
{
    TutorialState::OnEnter(owner, machine, previous);
    m_owner = owner;
    RegisterGame();
}

void TutorialStateQuestExit::OnExit(ScreenHost*, Machine&, const int&)
{
    SetCitizenTalk(World::Citizen::NAME_CAPTAIN, false);
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::CITIZEN_STOPS);
    UnregisterGame();
    m_owner = nullptr;
}

bool TutorialStateQuestExit::OnGameEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::POP_SCREEN) return false;
    // The pop is only queued: the quests screen is still current.
    if (m_owner && m_owner->GetCurrentStateId() == SCREEN_QUESTS) NextStep();
    return true;
}

} // namespace Skirmer
