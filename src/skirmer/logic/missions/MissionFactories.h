#pragma once
// The two factories that turn the kind keys of a mission file ("KillEnemy",
// "Inventory", ...) into objectives and awards, and the registration of the
// game's kinds. Each key is its kind's class name.
#include <map>
#include <string>

#include "pellux/patterns/Singleton.h"
#include "skirmer/logic/missions/Mission.h"

namespace Skirmer {
namespace Logic {
namespace Missions {

template <class Base>
class KindFactory {
public:
    typedef Base* (*CreateFn)();

    virtual ~KindFactory() {}

    // An existing registration stays.
    void Register(const std::string& key, CreateFn create) { m_creators.insert(std::make_pair(key, create)); }
    void Unregister(const std::string& key) { m_creators.erase(key); }
    // A new object the caller owns; null for an unknown key.
    Base* Create(const std::string& key) const
    {
        typename std::map<std::string, CreateFn>::const_iterator it = m_creators.find(key);
        return it == m_creators.end() ? nullptr : it->second();
    }
    bool IsRegistered(const std::string& key) const { return m_creators.count(key) != 0; }

    template <class Kind>
    static Base* CreateImpl() { return new Kind(); }

private:
    std::map<std::string, CreateFn> m_creators;
};

namespace Objectives {
class Factory : public KindFactory<Mission::Objective>,
                public Pellux::Patterns::Singleton<Factory, Pellux::Patterns::LazyCreation> {
public:
    Factory() { s_pInstance = this; }
};
} // namespace Objectives

namespace Awards {
class Factory : public KindFactory<Mission::Award>,
                public Pellux::Patterns::Singleton<Factory, Pellux::Patterns::LazyCreation> {
public:
    Factory() { s_pInstance = this; }
};
} // namespace Awards

// Registers the 21 objective kinds and the 5 award kinds; the loading
// screen calls it when it is built, before any mission file is read.
void RegisterKinds();
// What the loading screen takes back when it is destroyed.
void UnregisterKinds();

} // namespace Missions
} // namespace Logic
} // namespace Skirmer
