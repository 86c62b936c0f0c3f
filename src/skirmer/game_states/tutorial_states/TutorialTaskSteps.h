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

// A text at the bottom of the screen and an arrow in the world over where
// the task is (the monsters, the village's exit): kept on the screen's edge
// and turned towards the place while the place is off screen, so it leads
// the player there from wherever he stands.
class TutorialArrowStep : public TutorialState {
public:
    explicit TutorialArrowStep(const char* textId) : m_textId(textId) {}
    ~TutorialArrowStep() override;
    void Update(ScreenHost* owner, Machine& machine, int dtMs) override;
    World::Marker* GetMarker() const { return m_marker; }

protected:
    void CreateUi(ScreenHost* owner);
    void DeleteUi();
    // Where the task is now; false when there is no such place (the arrow
    // then stays where it was).
    virtual bool Target(World::Entity::Vec2& at) const = 0;

private:
    void PlaceMarker(ScreenHost* owner);

    const char* m_textId;
    World::Marker* m_marker = nullptr;
};

// Kill the first monsters: the arrow follows the first one still standing.
class TutorialStateAttack : public TutorialArrowStep {
public:
    TutorialStateAttack();
    void OnEnter(ScreenHost* owner, Machine& machine, const int& previous) override;
    void OnExit(ScreenHost* owner, Machine& machine, const int& next) override;

protected:
    bool Target(World::Entity::Vec2& at) const override;
};

// The last step: the arrow stands over the village's exit at the end of
// the road; its exit hands the village back to the normal game.
class TutorialStateVillageExit : public TutorialArrowStep {
public:
    TutorialStateVillageExit();
    void OnEnter(ScreenHost* owner, Machine& machine, const int& previous) override;
    void Update(ScreenHost* owner, Machine& machine, int dtMs) override;
    void OnExit(ScreenHost* owner, Machine& machine, const int& next) override;

protected:
    bool Target(World::Entity::Vec2& at) const override;

private:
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
    void CreateUi(ScreenHost* owner);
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

// Waits for the captain's quests screen to close.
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
