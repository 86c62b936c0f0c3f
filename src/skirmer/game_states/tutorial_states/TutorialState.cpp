/*
 * Drives the tutorial from step to step and supplies the panels, lookups and locks that the steps
 * share. The current step, its machine, the level exit and the tutorial's enemies are static, so a
 * button callback can advance the flow without knowing which step it belongs to. OnEnter records
 * the machine and step id, and NextStep then requests the following state or, after the last, pops
 * them all. A step with a panel calls BuildRoot, adds a popup from one of the Create functions,
 * and drops the root on exit.
 */
#include "skirmer/game_states/tutorial_states/TutorialState.h"

#include <algorithm>
#include <cstdio>

#include "platform/Platform.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/game_states/ScreenHost.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/sfx/SoundConstants.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/Sensor.h"
#include "skirmer/world/objects/active_entities/Citizen.h"
#include "skirmer/world/objects/active_entities/Humanoid.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/static_entities/InteractiveEntity.h"
#include "zelk/base/TextDict.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace Skirmer {

using ZelkExt::UIAlignment;
using ZelkExt::UIComponent;
using ZelkExt::UIPoint;
using ZelkExt::UISize;

namespace {

const int POPUP_BORDERS = 3;
const int TEXT_CENTRED = 2;
// A key for the text dictionary, and also the label itself when there is no dictionary.
const char* const CONTINUE_TEXT_ID = "Continue";

// Falls back to showing the id when no dictionary is loaded, so a panel still has some text.
Zelk::WideString Text(const std::string& id)
{
    return Zelk::g_textDict ? Zelk::g_textDict->Get(id.c_str()) : Zelk::WideString(id.c_str());
}

int ScreenWidth()
{
    int32_t width = 0, height = 0;
    UIComponent::ScreenSize(width, height);
    return width;
}

// The mask says which dimensions are relative and the two factors give the fraction, so both parts
// are needed: 1.0 in each direction fills the parent.
void CoverScreen(UIComponent* widget)
{
    widget->m_relativeMask = UIComponent::RELATIVE_WIDTH | UIComponent::RELATIVE_HEIGHT;
    widget->m_relativeWidth = 1.0f;
    widget->m_relativeHeight = 1.0f;
}

ZelkExt::UIXTextArea* NarratorText(const std::string& textId, int extent, const UIAlignment& alignment)
{
    ZelkExt::UIXTextArea* text = new ZelkExt::UIXTextArea(FontConstants::PAUSE_SMALL_FONT, FontConstants::DEFAULT_FONT_COLOR);
    text->SetSize(UISize(extent, extent));
    text->SetText(Text(textId));
    text->SetTextAlignment(TEXT_CENTRED);
    text->SetAlignment(alignment, true);
    return text;
}

// The content goes in before the relative pass and Layout, so that both work on the finished
// popup.
Ui::Popup* FramedAtBottom(UIComponent* content, int margin)
{
    Ui::Popup* popup = new Ui::Popup(POPUP_BORDERS);
    popup->SetAlignment(UIAlignment(ZelkExt::ALIGN_END, ZelkExt::ALIGN_CENTER), true);
    popup->SetContent(content, margin);
    popup->ApplyRelativeLayout(nullptr);
    popup->Layout();
    return popup;
}

} // namespace

// -1 means that no step is running; NextStep puts it back after the last step, and ResetFlow at
// once.
int TutorialState::s_currStateId = -1;
// Borrowed from the machine passed to OnEnter and never deleted here.
TutorialState::TutorialMachine* TutorialState::s_stateMachine = nullptr;
// A plain pointer that does not keep the sensor alive; read it through GetLevelExitSensor, which
// checks that the world still holds it.
World::Sensor* TutorialState::s_levelExitSensor = nullptr;
// Weak handles, so being listed here does not keep an enemy alive.
std::vector<std::weak_ptr<World::Entity*>> TutorialState::s_tutorialEnemies;

const char* const TutorialState::STATUE_NAME = "Statue";
// These are looked up by name in the world map, so they must match the entities' names there; a
// name that finds no citizen is skipped without a word.
const char* const TutorialState::TOWNSFOLK[5] = {"Captain", "Herbalist", "Smith", "Troll", "Trainer"};

TutorialState::TutorialState() : m_touchListed(false) {}

// The touch handler base unlinks the step from the dispatcher.
TutorialState::~TutorialState() = default;

void TutorialState::ButtonPress::operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*)
{
    if (Sfx::SoundManager* sounds = Sfx::SoundManager::Instance())
        sounds->Play(SoundConstants::ID_SFX_COMMON_CLICK, false, true);
    NextStep();
}

// Derived steps call this before their own work, because NextStep and the trace lines depend on
// the machine and counter set here.
void TutorialState::OnEnter(ScreenHost*, Machine& machine, const int&)
{
    s_stateMachine = &machine;
    // The counter follows the machine, however the step was reached.
    s_currStateId = machine.GetCurrentId();
    if (Platform::Tracing()) {
        const World::Entity* hero = World::WorldMap::CurrentPlayer();
        std::string line = "tutorial enter " + std::to_string(s_currStateId);
        if (hero) line += " hero " + std::to_string(static_cast<int>(hero->m_position.x)) + " " +
                          std::to_string(static_cast<int>(hero->m_position.y));
        Platform::Trace(line);
    }
}

// Leaves the current step. At step 4, with LAST_STEP above 4, it logs tutorial_step_04, raises the
// counter to 5 and requests state 5. At LAST_STEP it logs nothing, pops all states and sets the
// counter to -1.
void TutorialState::NextStep()
{
    // True before the first step is entered and after ResetFlow, when there is nothing to advance.
    if (!s_stateMachine) return;
    if (s_currStateId < LAST_STEP) {
        char name[32]; // room for any int, so the name is never cut
        std::snprintf(name, sizeof(name), "tutorial_step_%02d", s_currStateId);
        Io::AnalyticsManager::LogEvent(name);
        // Raised after the log line, which names the step being left, and before the request,
        // which needs the step to come.
        ++s_currStateId;
        s_stateMachine->Request(TutorialMachine::REQUEST_CHANGE, s_currStateId);
    } else {
        s_stateMachine->Request(TutorialMachine::REQUEST_POP_ALL, s_stateMachine->GetCurrentId());
        s_currStateId = -1;
    }
}

// Forgets the flow without asking the machine for anything. The exit sensor and the enemy list are
// left as they are.
void TutorialState::ResetFlow()
{
    s_currStateId = -1;
    s_stateMachine = nullptr;
}

// Hands the sensor out only if the same pointer is found among the world's update objects. Callers
// must expect null: no world, no sensor set, or one that the world has dropped.
World::Sensor* TutorialState::GetLevelExitSensor()
{
    World::WorldMap* world = World::WorldMap::Instance();
    if (!s_levelExitSensor || !world) return nullptr;
    const auto& objects = world->GetUpdateObjects();
    const bool held = std::find(objects.begin(), objects.end(), static_cast<World::UpdateObject*>(s_levelExitSensor)) !=
                      objects.end();
    return held ? s_levelExitSensor : nullptr;
}

void TutorialState::AddTutorialEnemy(World::Humanoid* enemy)
{
    if (enemy) s_tutorialEnemies.push_back(enemy->GetLifetime());
}

// Leaves the list empty, so a second call finds nothing to do. An enemy added while this runs goes
// into the new list and waits for the next call.
void TutorialState::DisableTutorialEnemies()
{
    // Taken out first: disabling must not see the list change under it.
    std::vector<std::weak_ptr<World::Entity*>> enemies;
    enemies.swap(s_tutorialEnemies);
    for (const auto& handle : enemies) {
        std::shared_ptr<World::Entity*> alive = handle.lock();
        if (!alive) continue;
        // The cast also covers a live handle that holds a null entity, since dynamic_cast of null
        // gives null.
        if (World::UpdateObject* object = dynamic_cast<World::UpdateObject*>(*alive)) object->Disable();
    }
}

// Sizes follow the screen width: at 800 the text box is 200 square and the margin 40.
Ui::Popup* TutorialState::CreateTextPopup(const std::string& textId)
{
    const int w = ScreenWidth();
    ZelkExt::UIXTextArea* text = NarratorText(textId, w / 4, UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER));
    return FramedAtBottom(text, w / 20);
}

// Lays out picture, text and button from left to right in one row. The picture may be null, and
// onContinue is used just when withContinue is set. At a screen width of 960 the text box is 480
// square, the gaps are 20 and the margin is 40.
Ui::Popup* TutorialState::CreateMessagePanel(const std::string& textId, ZelkExt::UIComponent* picture, bool withContinue,
                                             const Zelk::SmartPtr<ZelkExt::UIFunctor>& onContinue)
{
    const int w = ScreenWidth();
    ZelkExt::UIXTextArea* text = NarratorText(textId, w / 2, UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_NONE));
    ZelkExt::UIList* row = new ZelkExt::UIList();
    row->SetOrientation(ZelkExt::UIList::HORIZONTAL);
    row->SetAlignment(UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER), true);
    row->SetSpacing(ZelkExt::UIList::SPACING_FIXED, (w / 24) / 2);
    if (picture) row->AddChild(picture);
    row->AddChild(text);
    if (withContinue) {
        ZelkExt::UIXImageLabelButton* button = new ZelkExt::UIXImageLabelButton(
            FontConstants::BUTTON_LABEL_FONT, ZelkExt::UIXImageButton::MODE_PUSH, Zelk::Color(255, 255, 255, 255));
        button->SetText(Text(CONTINUE_TEXT_ID));
        button->SetImage(UiFileConstants::BUTTON_GREEN);
        button->SetStateImage(ZelkExt::UIXImageButton::STATE_PRESSED, UiFileConstants::BUTTON_GREEN_PRESSED);
        button->SetCallback(UIComponent::EVENT_CLICK, onContinue);
        button->SetAlignment(UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_NONE), true);
        row->AddChild(button);
    }
    return FramedAtBottom(row, w / 24);
}

Ui::Popup* TutorialState::CreateLectorPanel(const std::string& textId, bool withContinue,
                                            const Zelk::SmartPtr<ZelkExt::UIFunctor>& onContinue)
{
    ZelkExt::UIImage* lector = new ZelkExt::UIImage(UIPoint(0, 0));
    // Set before the height is read for the offset: an image 300 high gives y = -150.
    lector->SetImage(UiFileConstants::IMAGE_TUTORIAL_LECTOR);
    // The narrator rises half her height above the panel.
    lector->SetPosition(UIPoint(0, -(lector->GetHeight() / 2)));
    return CreateMessagePanel(textId, lector, withContinue, onContinue);
}

namespace {

// Searches depth first and returns the first label button in child order, the widget itself
// included. A null widget fails both casts and gives null.
ZelkExt::UIComponent* FindButton(ZelkExt::UIComponent* widget)
{
    if (dynamic_cast<ZelkExt::UIXImageLabelButton*>(widget)) return widget;
    if (ZelkExt::UIContainer* box = dynamic_cast<ZelkExt::UIContainer*>(widget))
        for (ZelkExt::UIComponent* child : box->GetChildren())
            if (ZelkExt::UIComponent* found = FindButton(child)) return found;
    return nullptr;
}

} // namespace

// Writes one line for each enemy still alive, with coordinates cut toward zero, so 12.9 becomes
// 12. Expired handles are passed over but stay in the list.
void TutorialState::TraceEnemies()
{
    if (!Platform::Tracing()) return;
    for (const auto& handle : s_tutorialEnemies) {
        std::shared_ptr<World::Entity*> alive = handle.lock();
        if (!alive || !*alive) continue;
        const World::Entity::Vec2 at = (*alive)->m_position;
        Platform::Trace("tutorial enemy " + std::to_string(static_cast<int>(at.x)) + " " +
                        std::to_string(static_cast<int>(at.y)));
    }
}

void TutorialState::TraceContinue() const
{
    if (!Platform::Tracing() || !m_root) return;
    TraceCentre("tutorial continue " + std::to_string(s_currStateId), FindButton(m_root.get()));
}

// Drops any earlier root first, so it can be called again. The new root is empty; the caller adds
// its panel afterwards.
void TutorialState::BuildRoot()
{
    DropRoot();
    CoverScreen(SetRoot(new ZelkExt::UIPanel(UIPoint(0, 0))));
    LayOutRoot();
}

// The flag keeps registration to one per step, however often this is called, and lets
// RemoveTouchHandler match it exactly.
void TutorialState::AddTouchHandler()
{
    if (m_touchListed) return;
    RegisterTouch();
    m_touchListed = true;
}

void TutorialState::RemoveTouchHandler()
{
    if (!m_touchListed) return;
    UnregisterTouch();
    m_touchListed = false;
}

// Asks the host for the play screen by id, so it does not matter which screen is current. Null
// without an owner, or if that state is not a GameStatePlay.
Ui::Hud* TutorialState::PlayHud(ScreenHost* owner)
{
    GameStatePlay* play = owner ? dynamic_cast<GameStatePlay*>(owner->GetState(SCREEN_PLAY)) : nullptr;
    return play ? play->GetHud() : nullptr;
}

World::Entity* TutorialState::FindEntity(const std::string& name)
{
    World::WorldMap* world = World::WorldMap::Instance();
    return world ? world->GetEntityByName(name) : nullptr;
}

// The cast handles both a missing entity and one of another type; in either case nothing changes.
void TutorialState::SetCitizenTalk(const std::string& name, bool enabled)
{
    if (World::Citizen* citizen = dynamic_cast<World::Citizen*>(FindEntity(name)))
        citizen->SetInteractionEnabled(enabled);
}

void TutorialState::SetStatueInteractive(bool enabled)
{
    if (World::InteractiveEntity* statue = dynamic_cast<World::InteractiveEntity*>(FindEntity(STATUE_NAME)))
        statue->SetInteractionEnabled(enabled);
}

// Has no effect when the play screen has no HUD to offer.
void TutorialState::SetHudMode(ScreenHost* owner, int mode)
{
    if (Ui::Hud* hud = PlayHud(owner)) hud->SetMode(mode, false);
}

void TutorialState::SetPadVisible(ScreenHost* owner, bool visible)
{
    if (owner) owner->SetVirtualPadVisible(visible);
}

} // namespace Skirmer
