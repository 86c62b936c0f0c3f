#pragma once
// A visual shown at a point of the world, usually above something: life
// bars, floating texts, talk bubbles, the hero's torch, the tutorial arrow.
// The entity position is the real point; only the visual is kept inside the
// camera view when keep-on-screen is set, and a clamped sprite may turn to
// point at the real position. Markers never collide and do not move by
// themselves: behaviours in their behaviour set move them.
#include "pellux/math/Vector3.h"
#include "pellux/scene/AABB2.h"
#include "skirmer/world/objects/active_entities/ActiveEntity.h"
#include "zelk/base/NarrowString.h"
#include "zelk/graphics/Color.h"

namespace Skirmer {
namespace Scene {
class AnimObject;
}
namespace World {

class Humanoid;

class Marker : public ActiveEntity {
public:
    typedef Pellux::Math::Vector3<float> Vec3;
    enum VisualKind { VISUAL_SPRITE = 0, VISUAL_ANIMATION = 1, VISUAL_TEXT = 2, VISUAL_NONE = -1 };

    // The visual by the file's extension (".anm", ".png" or ".xml", found
    // anywhere in the name so asset flags may follow); none for any other
    // name. Not kept on screen.
    Marker(const char* file, const Vec2& position, int layer, bool depthSorted, const char* atlas = nullptr);
    ~Marker() override;

    Scene::RenderObject* GetRenderObject() override;
    Scene::AnimObject* GetVisual() const { return m_visual; }
    int GetVisualKind() const { return m_visualKind; }

    void Update(float dt) override;
    // The visual at the point, on the ground (clamped when kept on screen).
    virtual void SetPosition(const Vec2& position);
    void SetPosition3(const Vec3& position);
    void SetHeight(float height);
    Vec3 GetPosition3() const;
    float GetHeight() const;

    void SetKeepOnScreen(bool keep) { m_keepOnScreen = keep; }
    bool GetKeepOnScreen() const { return m_keepOnScreen; }
    void SetPointToTarget(bool point) { m_pointToTarget = point; }
    bool IsClamped() const { return m_clamped; }

    // Moves p so that a visual with that local box lies inside the global
    // camera's view; true when it moved. Lower bounds are tried first, so a
    // visual larger than the view aligns with the view's top-left.
    static bool ClampToView(Vec2& p, const Pellux::Scene::AABB2& local);

protected:
    // For subclasses that supply their own visual: kept on screen.
    explicit Marker(const Vec2& position);
    void SetVisual(Scene::AnimObject* visual, int kind);

private:
    void CreateVisual(const char* file, const Vec2& position, int layer, bool depthSorted, const char* atlas);
    // Clamps the visual's drawn point and moves the visual by the correction.
    void ClampVisual();

    Scene::AnimObject* m_visual = nullptr; // owned
    bool m_keepOnScreen;
    bool m_clamped = false;
    bool m_pointToTarget = false;
    int m_visualKind = VISUAL_NONE;
};

// A marker that belongs to a humanoid; its owner moves it (never kept on
// screen).
class HumanoidMarker : public Marker {
public:
    // Takes ownership of the visual.
    HumanoidMarker(Humanoid* owner, Scene::AnimObject* visual);
    Humanoid* GetOwner() const { return m_owner; }

private:
    Humanoid* m_owner;
};

// The life bar over a monster: the bar shows the owner's life over its
// maximum, held to 0 to 1 (NaN shows empty).
class EnergyMarker : public HumanoidMarker {
public:
    explicit EnergyMarker(Humanoid* owner);
    void Update(float dt) override;
    // The last fraction read, not clamped.
    float GetLifeFraction() const { return m_lifeFraction; }

private:
    float m_lifeFraction = 0.0f;
};

// A marker showing one line of bitmap-font text ("Marker" until set).
class TextMarker : public Marker {
public:
    TextMarker(const char* font, const Vec2& position, int layer, bool depthSorted);
    void SetColor(const Zelk::Color& color);
    void SetText(const Zelk::WideString& text);
};

namespace MarkerBehaviors {

// Rises from a start height, slowing down, and ends the marker after the
// duration.
class FlyAway : public Logic::Behavior::LogicFunctor {
public:
    FlyAway();
    FlyAway(float duration, float speed, float height);
    void operator()(ActiveEntity* owner, float dt) override;

    float m_duration;
    float m_speed;
    float m_height;
};

// Falls linearly from the pop height to the rest height over the time, then
// ends the marker after the hold time (never when the hold time is 0).
class PopUp : public Logic::Behavior::LogicFunctor {
public:
    PopUp(float popHeight, float restHeight, float time, float holdTime);
    void Restart(float time, float holdTime);
    void operator()(ActiveEntity* owner, float dt) override;

    float m_popHeight;
    float m_restHeight;
    float m_height;
    float m_timeLeft;
    float m_holdTime;
};

// Bobs around the height the marker would have without it.
class Buoyant : public Logic::Behavior::LogicFunctor {
public:
    Buoyant(float amplitude, float period) { Reset(amplitude, period); }
    void Reset(float amplitude, float period);
    void operator()(ActiveEntity* owner, float dt) override;

    float m_amplitude;
    float m_period;
    float m_offset;
    float m_phase;
};

// Keeps the marker at the target's position plus the offset.
class AttachToEntity : public Logic::Behavior::LogicFunctor {
public:
    AttachToEntity(Entity* target, const Entity::Vec2& offset) : m_target(target), m_offset(offset) {}
    void operator()(ActiveEntity* owner, float dt) override;

    Entity* m_target;
    Entity::Vec2 m_offset;
};

} // namespace MarkerBehaviors

} // namespace World
} // namespace Skirmer
