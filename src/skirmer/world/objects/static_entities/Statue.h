#pragma once
// The village monument: an interactive entity with an isometric picture and
// a glowing marker over it. Its pad button belongs to the play screen; using
// the statue itself does nothing.
#include "skirmer/world/objects/active_entities/InteractiveMarker.h"
#include "skirmer/world/objects/static_entities/InteractiveEntity.h"

namespace Skirmer {
namespace World {

class Statue;

// Forwards taps on the glow to the statue.
class StatueMarkerObserver : public InteractiveMarker::Observer {
public:
    explicit StatueMarkerObserver(Statue* statue) : m_statue(statue) {}
    ~StatueMarkerObserver() override;
    void OnMarkerTouched(const Entity::Vec2& point) override;
    void Forget() { m_statue = nullptr; }

private:
    Statue* m_statue;
};

class Statue : public InteractiveEntity {
public:
    static const char* const NAME;
    static const char* const ISOSET;
    static const char* const GLOW_FILE;

    // Areas are local; the monument stands on the body circle's bottom edge.
    Statue(const Vec2& position, const Pellux::Scene::BoundingArea2& triggerArea,
           const Pellux::Scene::BoundingArea2& bodyArea);
    ~Statue() override;

    Scene::RenderObject* GetRenderObject() override { return m_picture; }
    void Interact() override { Activate(); }
    virtual void Activate() {}
    InteractiveMarker* GetGlow() const { return m_glow; }
    const Vec2& GetAnchor() const { return m_anchor; }
    // The world map is deleting the glow.
    void OnGlowGone()
    {
        m_glow = nullptr;
        m_observer = nullptr;
    }

private:
    Scene::RenderObject* m_picture = nullptr;
    InteractiveMarker* m_glow = nullptr; // owned by the world map
    StatueMarkerObserver* m_observer = nullptr;
    Vec2 m_anchor;
};

} // namespace World
} // namespace Skirmer
