#include "skirmer/logic/Behavior.h"

#include <vector>

namespace Skirmer {
namespace Logic {

void Behavior::Add(LogicFunctor* functor, const std::string& name)
{
    if (functor) m_functors.insert(std::make_pair(name, functor));
}

void Behavior::Remove(const std::string& name, bool destroy)
{
    std::map<std::string, LogicFunctor*>::iterator it = m_functors.find(name);
    if (it == m_functors.end()) return;
    if (destroy) delete it->second;
    m_functors.erase(it);
}

bool Behavior::AddWeighted(WeightedFunctor* functor, const std::string& name, float weight)
{
    return m_weighted.insert(std::make_pair(name, Weighted{functor, weight})).second;
}

bool Behavior::RemoveWeighted(const std::string& name, bool destroy)
{
    std::map<std::string, Weighted>::iterator it = m_weighted.find(name);
    if (it == m_weighted.end()) return false;
    if (destroy) delete it->second.functor;
    m_weighted.erase(it);
    return true;
}

void Behavior::Update(World::ActiveEntity* owner, float dt)
{
    if (!m_weighted.empty()) {
        Vec2 sum(0, 0);
        for (const auto& entry : m_weighted) {
            Vec2 v = entry.second.functor->Evaluate(owner, dt);
            sum.x += entry.second.weight * v.x;
            sum.y += entry.second.weight * v.y;
        }
        ApplyWeightedSum(owner, dt, sum);
    }
    // A snapshot, so a functor may add or remove entries (its own included)
    // while the set runs; a removed functor is not called.
    std::vector<std::pair<std::string, LogicFunctor*>> run(m_functors.begin(), m_functors.end());
    for (const auto& entry : run) {
        std::map<std::string, LogicFunctor*>::iterator it = m_functors.find(entry.first);
        if (it != m_functors.end() && it->second == entry.second) (*entry.second)(owner, dt);
    }
}

void Behavior::Clear()
{
    for (auto& entry : m_functors) delete entry.second;
    for (auto& entry : m_weighted) delete entry.second.functor;
    m_functors.clear();
    m_weighted.clear();
}

void Behavior::ApplyWeightedSum(World::ActiveEntity*, float, const Vec2&) {}

} // namespace Logic
} // namespace Skirmer
