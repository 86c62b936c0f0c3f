/*
 * Holds an entity's functors in two maps by name, owns them while they are attached and runs them
 * from Update. The weighted ones are summed into one vector for ApplyWeightedSum before the logic
 * ones run.
 */
#include "skirmer/logic/Behavior.h"

#include <vector>

namespace Skirmer {
namespace Logic {

Behavior::~Behavior()
{
    Clear();
}

bool Behavior::Add(LogicFunctor* functor, const std::string& name)
{
    if (!functor) return false;
    // emplace leaves an existing entry alone, so a used name gives false and ownership does not
    // pass.
    return m_functors.emplace(name, functor).second;
}

void Behavior::Remove(const std::string& name, bool destroy)
{
    auto found = m_functors.find(name);
    if (found == m_functors.end()) return;
    LogicFunctor* functor = found->second;
    // Erased before the delete, so a destructor that asks for this name no longer finds it.
    m_functors.erase(found);
    if (destroy) delete functor;
}

bool Behavior::AddWeighted(WeightedFunctor* functor, const std::string& name, float weight)
{
    if (!functor) return false;
    return m_weighted.emplace(name, Weighted{functor, weight}).second;
}

bool Behavior::RemoveWeighted(const std::string& name, bool destroy)
{
    auto found = m_weighted.find(name);
    if (found == m_weighted.end()) return false;
    WeightedFunctor* functor = found->second.functor;
    m_weighted.erase(found);
    if (destroy) delete functor;
    return true;
}

void Behavior::Clear()
{
    // Emptied before deleting, so a functor's destructor sees a consistent set.
    std::map<std::string, LogicFunctor*> functors;
    std::map<std::string, Weighted> weighted;
    functors.swap(m_functors);
    weighted.swap(m_weighted);
    for (auto& entry : functors) delete entry.second;
    for (auto& entry : weighted) delete entry.second.functor;
}

void Behavior::Update(World::ActiveEntity* owner, float dt)
{
    if (!m_weighted.empty()) {
        // The names are copied because a functor may change the map during the loop; one attached
        // meanwhile waits for the next Update.
        std::vector<std::string> names;
        for (const auto& entry : m_weighted) names.push_back(entry.first);
        Vec2 sum(0.0f, 0.0f);
        for (const std::string& name : names) {
            auto found = m_weighted.find(name);
            if (found == m_weighted.end()) continue;
            Vec2 v = found->second.functor->Evaluate(owner, dt);
            // Weights 0.5 and 2 with vectors (4, 0) and (1, 3) give (4, 6); the sum is not divided
            // by the total weight.
            sum.x += found->second.weight * v.x;
            sum.y += found->second.weight * v.y;
        }
        ApplyWeightedSum(owner, dt, sum);
    }
    // Copied only now, so logic functors attached by the weighted pass already run in this Update.
    std::vector<std::string> names;
    for (const auto& entry : m_functors) names.push_back(entry.first);
    for (const std::string& name : names) {
        auto found = m_functors.find(name);
        if (found != m_functors.end()) (*found->second)(owner, dt);
    }
}

void Behavior::ApplyWeightedSum(World::ActiveEntity*, float, const Vec2&) {}

} // namespace Logic
} // namespace Skirmer
