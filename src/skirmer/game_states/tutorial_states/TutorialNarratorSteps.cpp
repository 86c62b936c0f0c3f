/*
 * Runs the tutorial steps in which a narrator panel waits for Continue, plus one that just watches
 * the camera. Each OnEnter calls the base first, which records the machine and the step id that
 * NextStep later relies on. Steps with a panel build a root, hang the panel in it and list
 * themselves for touches; their OnExit undoes both. The intro and the player focus step share one
 * camera trace effect, retargeted from the statue to the hero. The level-up step keeps its panel
 * hidden until a screen event reveals it.
 */
#include "skirmer/game_states/tutorial_states/TutorialNarratorSteps.h"

#include "skirmer/common/EffectsConstants.h"
#include "skirmer/common/ImageConstants.h"
#include "skirmer/game_states/ScreenHost.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/scene/CameraTrace.h"
#include "skirmer/scene/Director.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/game/Avatar.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/Sensor.h"
#include "skirmer/world/objects/active_entities/Citizen.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"

namespace Skirmer {

using ZelkExt::UIAlignment;
using ZelkExt::UIPoint;

namespace {

const float TRACE_SECONDS = 2.0f;

// Looks the effect up afresh on each call. The result is null without a director, or when the
// registered effect is not a CameraTrace, so callers have to test it.
Scene::CameraTrace* Trace()
{
    Scene::Director* director = Scene::Director::Instance();
    return director ? dynamic_cast<Scene::CameraTrace*>(director->GetEffect(EffectsConstants::GAME_EFFECT_CAMERA_TRACE))
                    : nullptr;
}

// Restarts the camera trace towards the target from wherever the camera is,
// even when the trace is running already.
void TraceTo(const World::Entity::Vec2& target)
{
    Scene::CameraTrace* trace = Trace();
    if (!trace) return;
    trace->SetDuration(TRACE_SECONDS);
    trace->SetTarget(target);
    trace->Start();
    // The director needs no test here: Trace() returns null without one, and that case has already
    // left the function.
    Scene::Director::Instance()->StartEffect(EffectsConstants::GAME_EFFECT_CAMERA_TRACE);
}

World::Player* ThePlayer()
{
    return World::WorldMap::CurrentPlayer();
}

} // namespace

void TutorialLectorStep::CreateUi()
{
    AddTouchHandler();
    BuildRoot();
    m_root->AddChild(CreateLectorPanel(m_textId, true, Zelk::SmartPtr<ZelkExt::UIFunctor>(new ButtonPress())));
    // Has to follow AddChild, because it finds the button by searching the tree under the root.
    TraceContinue();
}

void TutorialLectorStep::OnExit(ScreenHost*, Machine&, const int&)
{
    // Does nothing if touches were never listed, which happens when the level-up step is left
    // before its panel was shown.
    RemoveTouchHandler();
    DropRoot();
}

TutorialStateIntro::TutorialStateIntro() : TutorialLectorStep("IDS_TUTORIAL_INTRO") {}

void TutorialStateIntro::OnEnter(ScreenHost* owner, Machine& machine, const int& previous)
{
    TutorialState::OnEnter(owner, machine, previous);
    // Starts the count at 0 whatever id the machine reported. With LAST_STEP above 0, the first
    // Continue then logs tutorial_step_00 and requests state 1.
    s_currStateId = 0;
    CreateUi();

    World::Player* player = ThePlayer();
    World::Entity* statue = FindEntity(STATUE_NAME);
    Scene::Director* director = Scene::Director::Instance();
    // The trace starts from the camera's present position, so placing the camera on the hero first
    // makes it travel from hero to statue.
    if (player && director && director->GetCurrentCamera()) director->GetCurrentCamera()->SetPosition(player->m_position);
    if (statue) TraceTo(statue->m_position);

    // These locks outlast the step: the inherited OnExit takes down the panel and the touch
    // handler but restores neither talk, statue, saving nor the level exit.
    for (const char* name : TOWNSFOLK) SetCitizenTalk(name, false);
    SetCitizenTalk(World::Citizen::NAME_OLDHAG, false);
    SetStatueInteractive(false);
    if (Io::SaveManager* saves = Io::SaveManager::Instance()) saves->SetSaveEnabled(false);
    SetPadVisible(owner, false);
    SetHudMode(owner, Ui::Hud::MODE_TUTORIAL);
    if (World::Sensor* exit = GetLevelExitSensor()) exit->m_active = false;
}

void TutorialStatePlayerFocus::OnEnter(ScreenHost* owner, Machine& machine, const int& previous)
{
    TutorialState::OnEnter(owner, machine, previous);
    if (World::Player* player = ThePlayer()) TraceTo(player->m_position);
}

// Polls the trace started in OnEnter and moves the tutorial on by itself, since this step has no
// button.
void TutorialStatePlayerFocus::Update(ScreenHost* owner, Machine& machine, int dtMs)
{
    TutorialState::Update(owner, machine, dtMs);
    // Without a trace (or a hero to trace to) there is nothing to watch.
    Scene::CameraTrace* trace = Trace();
    if (!trace || trace->GetRemainingTime() <= 0.0f) NextStep();
}

void TutorialStatePlayerFocus::OnExit(ScreenHost*, Machine&, const int&)
{
    // Also ends the trace when the step is left before its time has run out.
    if (Scene::Director* director = Scene::Director::Instance())
        director->StopEffect(EffectsConstants::GAME_EFFECT_CAMERA_TRACE);
}

TutorialStateLevelUp::TutorialStateLevelUp()
    : TutorialLectorStep("IDS_TUTORIAL_LEVEL_UP"), Io::GameEventHandler(false)
{
}

// Builds the panel without CreateUi, which would list the step for touches and trace the button at
// once. Here both wait until OnGameEvent shows the panel.
void TutorialStateLevelUp::OnEnter(ScreenHost* owner, Machine& machine, const int& previous)
{
    TutorialState::OnEnter(owner, machine, previous);
    m_owner = owner;
    // Paired with UnregisterGame in OnExit, so the step listens for screen pushes and pops from
    // entry to exit.
    RegisterGame();
    BuildRoot();
    Zelk::SmartPtr<ZelkExt::UIFunctor> next(new ButtonPress());
    m_root->AddChild(CreateLectorPanel("IDS_TUTORIAL_LEVEL_UP", true, next));
    // Nothing shows until the level-up screen has come and gone.
    ShowRoot(false);
    m_panelPending = false;
}

// Switches drawing and input together, so a hidden panel is also a disabled one. Without a root it
// does nothing.
void TutorialStateLevelUp::ShowRoot(bool shown)
{
    if (!m_root) return;
    m_root->m_visible = shown;
    m_root->SetEnabled(shown);
}

// Hides the pad and sets the HUD mode once for each time the panel is revealed. OnGameEvent raises
// the flag while the pop is still queued, and the next update does the work and clears it.
void TutorialStateLevelUp::Update(ScreenHost* owner, Machine& machine, int dtMs)
{
    TutorialState::Update(owner, machine, dtMs);
    if (!m_panelPending) return;
    SetPadVisible(owner, false);
    m_panelPending = false;
    SetHudMode(owner, Ui::Hud::MODE_TUTORIAL);
}

void TutorialStateLevelUp::OnExit(ScreenHost* owner, Machine& machine, const int& next)
{
    // Unregistered before the root is dropped, so no screen event reaches the step while it is
    // being taken down.
    UnregisterGame();
    TutorialLectorStep::OnExit(owner, machine, next);
    m_owner = nullptr;
}

// The result tells whether the event was a push or a pop, not whether it changed anything: a pop
// of some other screen also returns true.
bool TutorialStateLevelUp::OnGameEvent(const Io::GameEvent& event)
{
    switch (event.type) {
    case Io::GameEvent::PUSH_SCREEN:
        // Hides the panel again if another level-up screen opens on top; the pop that closes it
        // brings the panel back.
        if (static_cast<int>(event.value) == SCREEN_LEVEL_UP) ShowRoot(false);
        return true;
    case Io::GameEvent::POP_SCREEN:
        // The pop is only queued: the level-up screen is still current.
        if (m_root && m_owner && m_owner->GetCurrentStateId() == SCREEN_LEVEL_UP) {
            ShowRoot(true);
            m_panelPending = true;
            // On a second reveal this returns at once, as the handler stays listed while the panel
            // is hidden.
            AddTouchHandler();
            TraceContinue();
        }
        return true;
    default:
        return false;
    }
}

void TutorialStateInteraction::OnEnter(ScreenHost* owner, Machine& machine, const int& previous)
{
    TutorialState::OnEnter(owner, machine, previous);
    AddTouchHandler();
    BuildRoot();
    ZelkExt::UIList* picture = new ZelkExt::UIList();
    picture->SetOrientation(ZelkExt::UIList::VERTICAL);
    picture->SetAlignment(UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER), true);
    ZelkExt::UIImage* cloud = new ZelkExt::UIImage(UIPoint(0, 0));
    cloud->SetImage(ImageConstants::GAME_MARKER_CITIZEN_PATH);
    cloud->SetAlignment(UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER), true);
    // Lifts the cloud by an eighth of its height, in whole units: at 64 high it moves to y = -8.
    // The image must be set first, since the height is read here.
    cloud->SetPosition(UIPoint(0, -(cloud->GetHeight() / 8)));
    picture->AddChild(cloud);
    Ui::Avatar* smith = new Ui::Avatar(World::Citizen::NAME_SMITH);
    smith->SetAlignment(UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER), true);
    picture->AddChild(smith);
    picture->SetSpacing(ZelkExt::UIList::SPACING_FIXED, 0);
    m_root->AddChild(CreateMessagePanel("IDS_TUTORIAL_CITIZEN_INTERACTION", picture, true,
                                        Zelk::SmartPtr<ZelkExt::UIFunctor>(new ButtonPress())));
    TraceContinue();
}

void TutorialStateInteraction::OnExit(ScreenHost*, Machine&, const int&)
{
    RemoveTouchHandler();
    DropRoot();
}

TutorialStateCaptainMsg::TutorialStateCaptainMsg() : TutorialLectorStep("IDS_TUTORIAL_CAPTAIN_INTERACTION") {}

void TutorialStateCaptainMsg::OnEnter(ScreenHost* owner, Machine& machine, const int& previous)
{
    TutorialState::OnEnter(owner, machine, previous);
    CreateUi();
    // Sets the pad and HUD itself instead of relying on the step before.
    SetPadVisible(owner, false);
    SetHudMode(owner, Ui::Hud::MODE_TUTORIAL);
}

TutorialStateAdventure::TutorialStateAdventure() : TutorialLectorStep("IDS_TUTORIAL_READY_FOR_ADVENTURE") {}

// Whether Continue here requests another step or ends the tutorial is decided in NextStep, by
// comparing the counter with LAST_STEP.
void TutorialStateAdventure::OnEnter(ScreenHost* owner, Machine& machine, const int& previous)
{
    TutorialState::OnEnter(owner, machine, previous);
    CreateUi();
    SetPadVisible(owner, false);
    SetHudMode(owner, Ui::Hud::MODE_TUTORIAL);
}

} // namespace Skirmer
