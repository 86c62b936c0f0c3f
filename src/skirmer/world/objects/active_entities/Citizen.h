#pragma once
// The village's townsfolk. Citizens cannot fight or be hurt. The player
// walking into a citizen's enlarged circle starts a conversation: the
// citizen turns solid, plays "talk", a tappable cloud pops up over its head,
// an intro line plays and game event 32 tells the play screen. A tap on the
// cloud or the pad's speak button is a visit (event 33); leaving the talk
// circle ends the conversation (event 34). While waiting, the captain, the
// trainer and the old hag show an exclamation mark when they have news.
#include <string>

#include "skirmer/world/objects/active_entities/BoidsHumanoid.h"
#include "skirmer/world/objects/active_entities/InteractiveMarker.h"
#include "skirmer/world/objects/active_entities/Marker.h"
#include "zelk/base/RefCounter.h"
#include "zelk/graphics/surface/Surface.h"

namespace Pellux {
namespace Scene {
class BoundingArea2;
}
} // namespace Pellux

namespace Skirmer {
namespace World {

class Citizen;

// Forwards taps on a citizen's marker as visits, and tells the citizen when
// the world map deletes the marker (its marker owns the observer).
class CitizenMarkerObserver : public InteractiveMarker::Observer {
public:
    CitizenMarkerObserver(Citizen* citizen, InteractiveMarker* marker) : m_citizen(citizen), m_marker(marker) {}
    ~CitizenMarkerObserver() override;
    void OnMarkerTouched(const Entity::Vec2& point) override;
    // The citizen is gone or has a new marker: nothing is forwarded.
    void Forget() { m_citizen = nullptr; }

private:
    Citizen* m_citizen;
    InteractiveMarker* m_marker;
};

class Citizen : public BoidsHumanoid {
public:
    typedef unsigned Kind;
    enum { KIND_CAPTAIN = 0, KIND_HERBALIST, KIND_SMITH, KIND_TROLL, KIND_TRAINER, KIND_OLDHAG, KIND_COUNT };
    enum VoiceSituation { VOICE_INTRO = 0, VOICE_GREETING, VOICE_CANCELED, VOICE_ACCOMPLISHED, VOICE_FAILED };

    static const char* const NAME_CAPTAIN;
    static const char* const NAME_HERBALIST;
    static const char* const NAME_SMITH;
    static const char* const NAME_TROLL;
    static const char* const NAME_TRAINER;
    static const char* const NAME_OLDHAG;
    static const int PLAYER_MIN_OLDHAG_LEVEL = 1;
    // Area growth: the player walks into the interaction circle; the
    // conversation lasts while the player touches the talk circle.
    static const float INTERACTION_SCALE;
    static const float TALK_SCALE;

    ~Citizen() override;

    void Update(float dt) override;
    void Move(const Vec2&) override {}
    void Attack() override {}
    bool CanBeHit() override { return false; }
    void ReceiveDamage(const Vec2&, float, Humanoid*) override {}

    virtual void StartTalk();
    virtual void EndTalk();
    virtual void NotifyVisited();
    virtual void PlayGreetingVoice();
    virtual void PlayCanceledVoice();
    // result: 0 bought, 2 failed; every result counts as an answer.
    virtual void PlayOutcomeVoice(int result);
    // The animation played when a conversation ends.
    virtual const char* GetDefaultAnimationId() const = 0;

    void SetInteractionEnabled(bool enabled);
    bool IsInteractionEnabled() const { return m_interactionEnabled; }
    bool IsTalking() const;
    bool IsExclamationShown() const { return m_exclamationShown; }
    Kind GetCitizenKind() const { return m_kind; }
    Zelk::SmartPtr<Zelk::Surface> GetPadBackgroundImage() const { return m_padBackground; }
    Zelk::SmartPtr<Zelk::Surface> GetPadButtonImage() const { return m_padButton; }
    const Pellux::Scene::BoundingArea2& GetTalkArea() const { return *m_talkArea; }
    InteractiveMarker* GetCitizenMarker() const;

    // One voice line of the kind in the situation; arrays give a variant
    // chosen by the clock's second. Empty where the kind has none.
    static std::string GetVoiceOverId(int kind, int situation);
    static const char* GetKindName(Kind kind);
    static void OnContact(Scene::CollisionObject* mover, Scene::CollisionObject* own);
    // The current marker is being deleted: its behaviour set must not
    // destroy the citizen's behaviours, and the citizen must not reach it.
    void OnMarkerGone(InteractiveMarker* marker);

protected:
    Citizen(Kind kind, const Vec2& position, float radius, const char* const files[4], const char* atlas);

private:
    void SetWaiting();
    void SetSolid();
    void UseArea(const Pellux::Scene::BoundingArea2& area);
    void HideMarker();
    InteractiveMarker* NewMarker(const char* image);
    void ShowExclamationMarker();
    void ShowCloudMarker();
    void ApplyMarkerRule();
    void PlayVoice(int situation);

    MarkerBehaviors::PopUp* m_popUp = nullptr;
    MarkerBehaviors::Buoyant* m_bobbing = nullptr;
    Kind m_kind;
    Zelk::SmartPtr<Zelk::Surface> m_padButton;
    Zelk::SmartPtr<Zelk::Surface> m_padBackground;
    Pellux::Scene::BoundingArea2* m_bodyArea = nullptr;
    Pellux::Scene::BoundingArea2* m_interactionArea = nullptr;
    Pellux::Scene::BoundingArea2* m_talkArea = nullptr;
    bool m_interactionEnabled = true;
    bool m_answered = false;
    Kind m_markerKind;
    bool m_exclamationShown = false;
    CitizenMarkerObserver* m_observer = nullptr; // owned by the current marker
    bool m_markerGone = false;
};

// Grows an area about its centre by factor, whatever its shape (an oriented
// box's own scale divides).
void GrowArea(Pellux::Scene::BoundingArea2& area, float factor);

} // namespace World
} // namespace Skirmer
