#pragma once
// The tutorial steps in which the narrator talks and waits for Continue, and
// the one that only moves the camera: the welcome (which also locks the
// village), the camera's return to the hero, levelling up, talking to
// townsfolk, the captain and the start of the adventure.
#include "skirmer/game_states/tutorial_states/TutorialState.h"

namespace Skirmer {

// A narrator panel with Continue; the button moves the tutorial on.
class TutorialLectorStep : public TutorialState {
public:
    explicit TutorialLectorStep(const char* textId) : m_textId(textId) {}
    void OnExit(ScreenHost* owner, Machine& machine, const int& next) override;

protected:
    void CreateUi();

private:
    const char* m_textId;
};

class TutorialStateIntro : public TutorialLectorStep {
public:
    TutorialStateIntro();
    void OnEnter(ScreenHost* owner, Machine& machine, const int& previous) override;
};

class TutorialStatePlayerFocus : public TutorialState {
public:
    void OnEnter(ScreenHost* owner, Machine& machine, const int& previous) override;
    void Update(ScreenHost* owner, Machine& machine, int dtMs) override;
    void OnExit(ScreenHost* owner, Machine& machine, const int& next) override;
};

// Waits, hidden, until the level-up screen closes, then shows its panel.
class TutorialStateLevelUp : public TutorialLectorStep, public Io::GameEventHandler {
public:
    TutorialStateLevelUp();
    void OnEnter(ScreenHost* owner, Machine& machine, const int& previous) override;
    void Update(ScreenHost* owner, Machine& machine, int dtMs) override;
    void OnExit(ScreenHost* owner, Machine& machine, const int& next) override;
    bool OnEvent(const Io::GameEvent& event) override { return OnGameEvent(event); }
    bool OnEvent(const Io::TouchEvent& event) override { return OnTouch(event); }
    bool OnGameEvent(const Io::GameEvent& event);
    bool IsPanelPending() const { return m_panelPending; }

private:
    // The step's root, which holds the narrator's panel, is hidden and
    // disabled until the level-up screen has closed.
    void ShowRoot(bool shown);

    ScreenHost* m_owner = nullptr;
    bool m_panelPending = false;
};

// The narrator's message beside a citizen's cloud and the smith's face.
class TutorialStateInteraction : public TutorialState {
public:
    void OnEnter(ScreenHost* owner, Machine& machine, const int& previous) override;
    void OnExit(ScreenHost* owner, Machine& machine, const int& next) override;
};

class TutorialStateCaptainMsg : public TutorialLectorStep {
public:
    TutorialStateCaptainMsg();
    void OnEnter(ScreenHost* owner, Machine& machine, const int& previous) override;
};

class TutorialStateAdventure : public TutorialLectorStep {
public:
    TutorialStateAdventure();
    void OnEnter(ScreenHost* owner, Machine& machine, const int& previous) override;
};

} // namespace Skirmer
