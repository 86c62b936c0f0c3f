#pragma once
// The services by which a module of the game reaches answers that live in a
// layer above it; a call to the same or a lower layer is a plain call. Until
// the game's implementation is installed an interface answers with its own
// methods, so a module runs alone: "nothing there", or the call's plain form
// without the screens above (each header says which). At start-up, right after the singletons are made,
// GameServices::Join installs the game's implementation of each. Tests swap
// one interface for a fake with a Services::Scope, which puts the previous
// one back. Each accessor is named after the interface it returns.
//
//   World::CreatureLinks  the creatures: the daylight, boss music, the play
//                         screen, whether dropped loot expires
//   Ui::HudLinks          the heads-up display: the store screen it opens
//   Logic::LogicLinks     the store, the quest manager, the potions, the
//                         level's books and the creature script: the hero as
//                         customer and his level, the potions' world,
//                         whether a monster fights
//   Logic::Missions::MissionLinks  the objectives: the hero's presence,
//                         level, boss fight and perks
//   World::LevelLinks     the level's machinery: exits, the tutorial's
//                         monster and exit
//
// Main thread only.
#include <string>
#include <tuple>
#include <vector>

namespace Skirmer {

namespace World {
class CreatureLinks;
class LevelLinks;
}
namespace Ui {
class HudLinks;
}
namespace Logic {
class LogicLinks;
namespace Missions {
class MissionLinks;
}
}

class Services {
public:
    static World::CreatureLinks& CreatureLinks() { return Get<World::CreatureLinks>(); }
    static Ui::HudLinks& HudLinks() { return Get<Ui::HudLinks>(); }
    static Skirmer::Logic::LogicLinks& LogicLinks() { return Get<Skirmer::Logic::LogicLinks>(); }
    static Skirmer::Logic::Missions::MissionLinks& MissionLinks()
    {
        return Get<Skirmer::Logic::Missions::MissionLinks>();
    }
    static World::LevelLinks& LevelLinks() { return Get<World::LevelLinks>(); }

    template <class Interface>
    static Interface& Get()
    {
        Interface* installed = std::get<Interface*>(Slots());
        return installed ? *installed : Absent<Interface>();
    }
    // Puts an implementation in place (null: the interface's own answers).
    template <class Interface>
    static void Install(Interface* implementation)
    {
        std::get<Interface*>(Slots()) = implementation;
    }
    // True while an implementation other than the interface's own answers
    // is in place.
    template <class Interface>
    static bool Installed()
    {
        return std::get<Interface*>(Slots()) != nullptr;
    }

    // Swaps one interface for the given implementation while it lives.
    template <class Interface>
    class Scope {
    public:
        explicit Scope(Interface& implementation) : m_previous(std::get<Interface*>(Slots()))
        {
            std::get<Interface*>(Slots()) = &implementation;
        }
        ~Scope() { std::get<Interface*>(Slots()) = m_previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Interface* m_previous; // null: the interface's own answers
    };

    struct Entry {
        const char* name;
        bool installed;
    };
    // Every interface by name, with whether an implementation is in place.
    static std::vector<Entry> Entries();

private:
    typedef std::tuple<World::CreatureLinks*, Ui::HudLinks*, Skirmer::Logic::LogicLinks*,
                       Skirmer::Logic::Missions::MissionLinks*, World::LevelLinks*>
        Table;
    // The installed implementations, null where none is.
    static Table& Slots();
    // The interface's own answers, each defined beside its
    // interface, so that this lowest layer needs none of them.
    template <class Interface>
    static Interface& Absent();
};

template <>
World::CreatureLinks& Services::Absent<World::CreatureLinks>();
template <>
Ui::HudLinks& Services::Absent<Ui::HudLinks>();
template <>
Logic::LogicLinks& Services::Absent<Logic::LogicLinks>();
template <>
Logic::Missions::MissionLinks& Services::Absent<Logic::Missions::MissionLinks>();
template <>
World::LevelLinks& Services::Absent<World::LevelLinks>();

} // namespace Skirmer
