#include "skirmer/game_states/tutorial_states/TutorialTaskSteps.h"

#include <map>

#include "skirmer/app_states/AppStateGame.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/logic/Armor.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/Weapon.h"
#include "skirmer/scene/RenderObject.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/Sensor.h"
#include "skirmer/world/objects/active_entities/Citizen.h"
#include "skirmer/world/objects/active_entities/Marker.h"
#include "zelk/base/RNG.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UIPanel.h"

namespace Skirmer {

using ZelkExt::UIAlignment;
using ZelkExt::UIPoint;

namespace {

const int SCREEN_MAP = 8;
const int SCREEN_QUESTS = 11;
const int MARKER_LAYER = 7;
const char* const PLAYER_CHARACTER = "Player";

// Prices are drawn between their limits on every read, with this unit's own
// generator.
Zelk::RNG& PriceRandom()
{
    static Zelk::RNG random;
    return random;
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
    if (m_upsideDown) m_arrow->m_flip = ZelkExt::UIImage::FLIP_VERTICAL;
    Ui::Popup* popup = CreateTextPopup(m_textId);
    m_root->AddChild(popup);
    // The arrow stands just above the popup.
    m_arrow->SetPosition(UIPoint(0, -static_cast<int>(static_cast<float>(popup->GetHeight()) * 1.1f)));
    m_root->AddChild(m_arrow);
}

void TutorialArrowStep::DeleteUi()
{
    DeleteRoot();
    m_arrow = nullptr;
}

TutorialStateAttack::TutorialStateAttack() : TutorialArrowStep("IDS_TUTORIAL_KILL_SNOTLINGS", false) {}

void TutorialStateAttack::OnEnter(AppStateGame* owner, Machine& machine, const int& previous)
{
    TutorialState::OnEnter(owner, machine, previous);
    CreateUi();
    SetPadVisible(owner, true);
    TraceEnemies();
}

void TutorialStateAttack::OnExit(AppStateGame*, Machine&, const int&) { DeleteUi(); }

TutorialStateVillageExit::TutorialStateVillageExit() : TutorialArrowStep("IDS_TUTORIAL_EXIT_VILLAGE", true) {}

void TutorialStateVillageExit::OnEnter(AppStateGame* owner, Machine& machine, const int& previous)
{
    TutorialState::OnEnter(owner, machine, previous);
    CreateUi();
    SetPadVisible(owner, true);
    if (World::Sensor* exit = GetLevelExitSensor()) exit->m_active = true;
}

void TutorialStateVillageExit::Update(AppStateGame* owner, Machine& machine, int dtMs)
{
    TutorialState::Update(owner, machine, dtMs);
    // The world map has its own directions.
    if (m_root && owner) m_root->m_visible = owner->GetCurrentStateId() != SCREEN_MAP;
}

void TutorialStateVillageExit::OnExit(AppStateGame*, Machine&, const int&)
{
    DeleteUi();
    for (const char* name : TOWNSFOLK) SetCitizenTalk(name, true);
    SetStatueInteractive(true);
    DisableTutorialEnemies();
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
    World::Entity* citizen = FindEntity(m_citizen);
    World::WorldMap* world = World::WorldMap::Instance();
    if (!citizen || !world) return;
    const World::Entity::Vec2 at = citizen->m_position;
    World::Marker* marker =
        new World::Marker(UiFileConstants::IMAGE_TUTORIAL_ARROW, at, MARKER_LAYER, false, AtlasConstants::GAME_UI_PATH);
    float mw = 0.0f;
    if (Scene::RenderObject* drawn = marker->GetRenderObject())
        if (const Pellux::Scene::AABB2* box = drawn->GetBoundingArea()) mw = box->m_max.x - box->m_min.x;
    marker->SetPosition(World::Entity::Vec2(at.x - mw * 0.5f, at.y));
    marker->SetKeepOnScreen(true);
    marker->SetPointToTarget(true);
    marker->GetBehavior().Add(new World::MarkerBehaviors::Buoyant(mw * 0.5f * 0.2f, 1.0f), "Idle");
    // A marker left by an earlier visit is replaced.
    world->RemoveNamedEntity(MARKER_NAME, true);
    if (world->AddNamedEntity(MARKER_NAME, marker)) m_marker = marker;
    else delete marker;
}

void TutorialVisitStep::RemoveMarker()
{
    World::WorldMap* world = World::WorldMap::Instance();
    if (world && m_marker && world->GetEntityByName(MARKER_NAME) == m_marker) world->RemoveNamedEntity(MARKER_NAME, true);
    m_marker = nullptr;
}

void TutorialVisitStep::OnExit(AppStateGame*, Machine&, const int&)
{
    if (!m_root) return;
    UnregisterGame();
    DeleteRoot();
    RemoveMarker();
}

bool TutorialVisitStep::OnGameEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::CITIZEN_VISITED) return false;
    NextStep();
    return true;
}

TutorialStateVisit::TutorialStateVisit() : TutorialVisitStep(World::Citizen::NAME_SMITH, "IDS_TUTORIAL_VISIT_BLACKSMITH") {}

void TutorialStateVisit::OnEnter(AppStateGame* owner, Machine& machine, const int& previous)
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

void TutorialStateVisitCaptain::OnEnter(AppStateGame* owner, Machine& machine, const int& previous)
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

void TutorialStateQuestExit::OnEnter(AppStateGame* owner, Machine& machine, const int& previous)
{
    TutorialState::OnEnter(owner, machine, previous);
    m_owner = owner;
    RegisterGame();
}

void TutorialStateQuestExit::OnExit(AppStateGame*, Machine&, const int&)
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
