#pragma once
// A named set of small per-frame behaviours an entity runs on itself: logic
// functors that act on the owner, and weighted functors whose weighted sum
// goes to ApplyWeightedSum. Entries run in the byte order of their names.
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
    virtual ~Behavior() { Clear(); }
    Behavior(const Behavior&) = delete;
    Behavior& operator=(const Behavior&) = delete;

    // Takes ownership; a name already used keeps its functor and the caller
    // keeps this one.
    void Add(LogicFunctor* functor, const std::string& name);
    // destroy false hands the functor back to the caller.
    void Remove(const std::string& name, bool destroy);
    bool AddWeighted(WeightedFunctor* functor, const std::string& name, float weight);
    bool RemoveWeighted(const std::string& name, bool destroy);

    // The weighted sum (handed on only when there is a weighted entry), then
    // every logic functor.
    void Update(World::ActiveEntity* owner, float dt);
    void Clear();

    virtual void ApplyWeightedSum(World::ActiveEntity* owner, float dt, const Vec2& sum);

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
