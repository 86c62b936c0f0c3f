#pragma once
// A named set of small per-frame behaviours an entity runs on itself. Logic
// functors act on the owner directly; weighted functors each give a vector,
// and their weighted sum goes to ApplyWeightedSum (an active entity sets
// its velocity to it). Code anywhere can attach or detach a behaviour by
// name without knowing the entity's kind.
#include <map>
#include <string>

#include "pellux/math/Vector2.h"

namespace Skirmer {
namespace World {
class ActiveEntity;
}

namespace Logic {

class Behavior {
public:
    typedef Pellux::Math::Vector2<float> Vec2;

    class LogicFunctor {
    public:
        virtual ~LogicFunctor() {}
        virtual void operator()(World::ActiveEntity* owner, float dt) = 0;
    };

    class WeightedFunctor {
    public:
        virtual ~WeightedFunctor() {}
        virtual Vec2 Evaluate(World::ActiveEntity* owner, float dt) = 0;
    };

    Behavior() {}
    Behavior(const Behavior&) = delete;
    Behavior& operator=(const Behavior&) = delete;
    // Deletes the functors still attached.
    virtual ~Behavior();

    // Takes ownership and returns true; false when the name is used, and
    // the caller keeps the functor.
    bool Add(LogicFunctor* functor, const std::string& name);
    // Detaches the functor; deletes it when destroy is set, otherwise the
    // caller takes it back. An absent name does nothing.
    void Remove(const std::string& name, bool destroy);
    bool AddWeighted(WeightedFunctor* functor, const std::string& name, float weight);
    bool RemoveWeighted(const std::string& name, bool destroy);
    void Clear();

    // The weighted sum first (handed on only when there are weighted
    // functors), then every logic functor; both in name order. Functors
    // may attach or detach others while this runs: each is looked up by
    // name just before it is called.
    void Update(World::ActiveEntity* owner, float dt);

    virtual void ApplyWeightedSum(World::ActiveEntity* owner, float dt, const Vec2& sum);

    bool Has(const std::string& name) const { return m_functors.count(name) != 0; }
    bool HasWeighted(const std::string& name) const { return m_weighted.count(name) != 0; }

private:
    struct Weighted {
        WeightedFunctor* functor;
        float weight;
    };

    std::map<std::string, LogicFunctor*> m_functors;
    std::map<std::string, Weighted> m_weighted;
};

} // namespace Logic
} // namespace Skirmer
