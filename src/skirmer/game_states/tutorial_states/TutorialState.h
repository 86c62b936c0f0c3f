#pragma once
// Base of the tutorial steps. A step is a widget screen of the tutorial's
// own machine: the game state draws the current step over every screen and
// tells it about resizes (never about focus or the back key). A step builds
// its tree on entry, over the whole screen, and drops it on exit. What all
// steps share lives here: the move to the next step, the two panels through
// which the narrator talks, touch forwarding into a step's widgets, the
// level-exit sensor and the tutorial's monsters that the level loader hands
// over, and the world and display lookups the steps make.
#include <memory>
#include <string>
#include <vector>

#include "skirmer/game_states/WidgetScreen.h"
#include "skirmer/io/EventHandlers.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIFunctor.h"

namespace Skirmer {

class ScreenHost;
namespace Ui {
class Popup;
}
namespace World {
class Entity;
class Humanoid;
class Sensor;
} // namespace World

class TutorialState : public WidgetScreen<ZelkExt::UIPanel> {
public:
    typedef GameStateMachine TutorialMachine;

    // The last step's id: NextStep from it ends the tutorial.
    static constexpr int LAST_STEP = 14;

    // Every Continue button's callback: a click, then NextStep.
    class ButtonPress : public ZelkExt::UIFunctor {
    public:
        void operator()(ZelkExt::UIComponent* sender, int event, int touchId, const ZelkExt::UIPoint* position) override;
    };

    TutorialState();
    ~TutorialState() override;

    void OnEnter(ScreenHost* owner, Machine& machine, const int& previous) override;
    // Each step says what it leaves behind (its touch handler, its tree).
    void OnExit(ScreenHost* owner, Machine& machine, const int& next) override = 0;
    // A step's own touch handling; by default the touch goes to its tree.
    virtual bool OnTouch(const Io::TouchEvent& event) { return WidgetScreen::OnEvent(event); }
    bool OnEvent(const Io::TouchEvent& event) override { return OnTouch(event); }

    // Moves the tutorial on by one step, or ends it after the last one. The
    // change is queued and carried out at the machine's next update.
    static void NextStep();
    static int GetCurrentStepId() { return s_currStateId; }
    // Forgets the step counter and the machine (the tutorial has ended or
    // the game state is going away).
    static void ResetFlow();

    static void SetLevelExitSensor(World::Sensor* sensor) { s_levelExitSensor = sensor; }
    // The stored sensor while the current world still holds it; null once
    // that world has been cleared (a later level replaces it).
    static World::Sensor* GetLevelExitSensor();
    // Monsters are held weakly: the world may delete one (a killed one)
    // before the tutorial lets the rest go.
    static void AddTutorialEnemy(World::Humanoid* enemy);
    // Disables every listed monster that still exists, then empties the list.
    static void DisableTutorialEnemies();
    static size_t GetTutorialEnemyCount() { return s_tutorialEnemies.size(); }

    // The narrator's panels; the caller adds them to its root.
    static Ui::Popup* CreateTextPopup(const std::string& textId);
    static Ui::Popup* CreateMessagePanel(const std::string& textId, ZelkExt::UIComponent* picture, bool withContinue,
                                         const Zelk::SmartPtr<ZelkExt::UIFunctor>& onContinue);
    static Ui::Popup* CreateLectorPanel(const std::string& textId, bool withContinue,
                                        const Zelk::SmartPtr<ZelkExt::UIFunctor>& onContinue);

    // Names of the townsfolk and the statue the steps lock and release.
    static const char* const STATUE_NAME;
    static const char* const TOWNSFOLK[5];

protected:
    // A panel over the whole screen, laid out, as the step's root.
    void BuildRoot();
    // With --trace, where the Continue button's centre is on the screen.
    void TraceContinue() const;
    // With --trace, a line with the place of each tutorial monster still alive.
    static void TraceEnemies();
    // Adds or removes this step's touch handler (only once either way).
    void AddTouchHandler();
    void RemoveTouchHandler();

    // Lookups the steps make; each is null when what it names is missing.
    static Ui::Hud* PlayHud(ScreenHost* owner);
    static World::Entity* FindEntity(const std::string& name);
    // Talking to a citizen on or off; nothing when the citizen is missing.
    static void SetCitizenTalk(const std::string& name, bool enabled);
    static void SetStatueInteractive(bool enabled);
    static void SetHudMode(ScreenHost* owner, int mode);
    static void SetPadVisible(ScreenHost* owner, bool visible);

    // Whether this step's touch handler is in the dispatcher's list (the
    // list itself is guarded for the level loader's thread).
    bool m_touchListed;

    static int s_currStateId;
    static TutorialMachine* s_stateMachine;

private:
    static World::Sensor* s_levelExitSensor;
    static std::vector<std::weak_ptr<World::Entity*>> s_tutorialEnemies;
};

} // namespace Skirmer
