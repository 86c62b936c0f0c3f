#pragma once
// The base of the director's whole-scene effects (weather, light, camera
// moves): a render object with a box, a depth that the director sets from
// the effect's order, a per-frame update and hooks run when the director
// switches the effect on or off. Randomness comes through the effect's
// generator, which tests seed.
#include "pellux/scene/AABB2.h"
#include "skirmer/scene/RenderObject.h"
#include "zelk/application/doruvori/DoruvoriTime.h"
#include "zelk/base/RNG.h"

namespace Skirmer {
namespace Scene {

class Effect : public RenderObject {
public:
    explicit Effect(uint32_t layer);
    ~Effect() override;
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    Pellux::Scene::AABB2* GetBoundingArea() override { return &m_worldBox; }
    // The world box as well: the local box is never handed out.
    Pellux::Scene::AABB2* GetLocalBoundingArea() override { return &m_worldBox; }
    void Draw(Zelk::Surface& target) override = 0;
    float GetDepth() override { return m_depth; }
    // dt in seconds.
    virtual void Update(const float& dt) = 0;
    virtual void Start() {}
    virtual void Stop() {}

    // The world box becomes the local box moved by the position.
    void UpdateBoundingArea();
    void SetDepth(float depth) { m_depth = depth; }
    // True once after the effect has run its course in an update; the
    // director then switches it off, so a later start runs it again.
    bool TakeFinished()
    {
        const bool finished = m_finished;
        m_finished = false;
        return finished;
    }

    // The generator every random draw of the effect takes; seeded from the
    // clock unless a test gives another.
    Zelk::RNG& GetRandom() { return *m_random; }
    void SetRandom(Zelk::SmartPtr<Zelk::RNG> random) { m_random = random; }
    // Takes the given generator, or seeds the effect's own when there is
    // none: from the run seed when one is set, else from the clock in
    // milliseconds (effects built together differ).
    void SetRandomOrSeed(Zelk::SmartPtr<Zelk::RNG> random)
    {
        uint32_t seed = 0;
        if (random) m_random = random;
        else m_random->Seed(Zelk::RNG::GetRunSeed(seed) ? seed : static_cast<uint32_t>(Zelk::GetTimeMs()));
    }

protected:
    void Finish() { m_finished = true; }

    Pellux::Scene::AABB2 m_worldBox;
    Pellux::Scene::AABB2 m_localBox;
    float m_depth = 0.0f;
    bool m_finished = false;

private:
    Zelk::SmartPtr<Zelk::RNG> m_random;
};

} // namespace Scene
} // namespace Skirmer
