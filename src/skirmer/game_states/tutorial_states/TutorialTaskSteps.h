#pragma once
// The tutorial steps that give the player a task in the village and wait for
// the world to report it done, with the pad in the player's hands: kill the
// first monsters, talk to the smith, talk to the captain, close his quests
// and leave the village.
#include <string>

#include "skirmer/game_states/tutorial_states/TutorialState.h"
#include "skirmer/world/objects/Entity.h"

namespace ZelkExt {
class UIImage;
}

namespace Skirmer {
namespace World {
class Marker;
}

// A text at the bottom of the screen with an arrow standing just above it:
// the attack step's points up, into the village where the monsters come;
// the last step's is mirrored to point down at its text.
class TutorialArrowStep : public TutorialState {
public:
    TutorialArrowStep(const char* textId, bool mirrored) : m_textId(textId), m_mirrored(mirrored) {}

protected:
    void CreateUi();
    void DeleteUi();

private:
    const char* m_textId;
    bool m_mirrored;
    ZelkExt::UIImage* m_arrow = nullptr; // a child of the root
};

// Kill the first monsters.
class TutorialStateAttack : public TutorialArrowStep {
public:
    TutorialStateAttack();
    void OnEnter(ScreenHost* owner, Machine& machine, const int& previous) override;
    void OnExit(ScreenHost* owner, Machine& machine, const int& next) override;
};

// The last step: the village's exit opens; its exit hands the village back
// to the normal game.
class TutorialStateVillageExit : public TutorialArrowStep {
public:
    TutorialStateVillageExit();
    void OnEnter(ScreenHost* owner, Machine& machine, const int& previous) override;
    void Update(ScreenHost* owner, Machine& machine, int dtMs) override;
    void OnExit(ScreenHost* owner, Machine& machine, const int& next) override;

private:
    // The middle of the exit sensor's area; false without a sensor.
    static bool ExitPoint(World::Entity::Vec2& at);

    int m_traceTimer = 0;
};

// Points a marker at one citizen and waits until someone is talked to.
class TutorialVisitStep : public TutorialState, public Io::GameEventHandler {
public:
    static const char* const MARKER_NAME; // "TutorialMarker"

    TutorialVisitStep(const char* citizen, const char* textId);
    ~TutorialVisitStep() override;
    void Update(ScreenHost* owner, Machine& machine, int dtMs) override;
    void OnExit(ScreenHost* owner, Machine& machine, const int& next) override;
    bool OnEvent(const Io::GameEvent& event) override { return OnGameEvent(event); }
    bool OnEvent(const Io::TouchEvent& event) override { return OnTouch(event); }
    bool OnGameEvent(const Io::GameEvent& event);

    World::Marker* GetMarker() const { return m_marker; }
    float GetCoinSum() const { return m_coinSum; }
    float GetGemSum() const { return m_gemSum; }

protected:
    void CreateUi();
    void RemoveMarker();

    const char* m_citizen;
    const char* m_textId;
    World::Marker* m_marker = nullptr;
    int m_traceTimer = 0;
    float m_coinSum = 0.0f;
    float m_gemSum = 0.0f;
};

class TutorialStateVisit : public TutorialVisitStep {
public:
    TutorialStateVisit();
    void OnEnter(ScreenHost* owner, Machine& machine, const int& previous) override;

private:
    // Pays the player what the sword and the helmet of the store steps cost.
    void PayForPurchases();
};

class TutorialStateVisitCaptain : public TutorialVisitStep {
public:
    TutorialStateVisitCaptain();
    void OnEnter(ScreenHost* owner, Machine& machine, const int& previous) override;
};

// Waits for the captain's quests screen to close; shows nothing.
class TutorialStateQuestExit : public TutorialState, public Io::GameEventHandler {
public:
    TutorialStateQuestExit();
    void OnEnter(ScreenHost* owner, Machine& machine, const int& previous) override;
    void OnExit(ScreenHost* owner, Machine& machine, const int& next) override;
    bool OnEvent(const Io::GameEvent& event) override { return OnGameEvent(event); }
    bool OnEvent(const Io::TouchEvent& event) override { return OnTouch(event); }
    bool OnGameEvent(const Io::GameEvent& event);

private:
    ScreenHost* m_owner = nullptr;
};

} // namespace Skirmer
