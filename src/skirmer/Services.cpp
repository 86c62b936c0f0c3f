/*
 * Keeps one shared table with an entry for each interface through which the game's modules reach
 * each other. An entry starts at a plain object of the interface's own class, made by an Absent
 * specialisation, so a caller finds an object there before anything is installed. Slots builds the
 * table from those objects, and Entries reports by name which interfaces have been installed.
 */
#include "skirmer/common/Services.h"

#include "skirmer/game_states/PlayLinks.h"
#include "skirmer/logic/LevelQueries.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/missions/MissionLinks.h"
#include "skirmer/ui/NoticeLinks.h"
#include "skirmer/ui/ScreenLinks.h"
#include "skirmer/ui/game/HudLinks.h"
#include "skirmer/world/LevelLinks.h"
#include "skirmer/world/factories/WorldFactories.h"
#include "skirmer/world/objects/active_entities/CreatureLinks.h"
#include "skirmer/world/objects/active_entities/CreatureServices.h"

namespace Skirmer {

template <>
World::CreatureLinks& Services::Absent<World::CreatureLinks>()
{
    // Made on the first call and shared by later ones. The class must stay instantiable: a pure
    // virtual function added to it would stop this from compiling.
    static World::CreatureLinks none;
    return none;
}

template <>
Ui::HudLinks& Services::Absent<Ui::HudLinks>()
{
    static Ui::HudLinks none;
    return none;
}

template <>
Logic::LogicLinks& Services::Absent<Logic::LogicLinks>()
{
    static Logic::LogicLinks none;
    return none;
}

template <>
Logic::Missions::MissionLinks& Services::Absent<Logic::Missions::MissionLinks>()
{
    static Logic::Missions::MissionLinks none;
    return none;
}

template <>
Ui::NoticeLinks& Services::Absent<Ui::NoticeLinks>()
{
    static Ui::NoticeLinks none;
    return none;
}

template <>
World::CreatureServices& Services::Absent<World::CreatureServices>()
{
    static World::CreatureServices none;
    return none;
}

template <>
Logic::LevelQueries& Services::Absent<Logic::LevelQueries>()
{
    // JoinWorldServices installs the implementation that asks the live monster and player instead.
    static Logic::LevelQueries none;
    return none;
}

template <>
PlayLinks& Services::Absent<PlayLinks>()
{
    static PlayLinks none;
    return none;
}

template <>
ScreenLinks& Services::Absent<ScreenLinks>()
{
    static ScreenLinks none;
    return none;
}

template <>
World::WorldFactories& Services::Absent<World::WorldFactories>()
{
    static World::WorldFactories none;
    return none;
}

template <>
World::LevelLinks& Services::Absent<World::LevelLinks>()
{
    // JoinFactoryServices installs the game's own object for this interface.
    static World::LevelLinks none;
    return none;
}

Services::Table& Services::Slots()
{
    // Built on first use, so static initialisers in other files can call in any order. The default
    // objects are complete before the table is, so they are destroyed after it.
    static Table slots(&Absent<World::CreatureLinks>(), &Absent<Ui::HudLinks>(), &Absent<Logic::LogicLinks>(),
                       &Absent<Logic::Missions::MissionLinks>(), &Absent<Ui::NoticeLinks>(),
                       &Absent<World::CreatureServices>(), &Absent<Logic::LevelQueries>(), &Absent<PlayLinks>(),
                       &Absent<ScreenLinks>(), &Absent<World::WorldFactories>(), &Absent<World::LevelLinks>());
    return slots;
}

// A new interface needs its row here as well as its Absent and its place in Slots; the compiler
// does not notice a missing row.
std::vector<Services::Entry> Services::Entries()
{
    // The names are handwritten and relative to Skirmer, so renaming a class leaves its text
    // behind. The states are read at the call, and a later install shows only in a new list.
    return {{"World::CreatureLinks", Installed<World::CreatureLinks>()},
            {"Ui::HudLinks", Installed<Ui::HudLinks>()},
            {"Logic::LogicLinks", Installed<Logic::LogicLinks>()},
            {"Logic::Missions::MissionLinks", Installed<Logic::Missions::MissionLinks>()},
            {"Ui::NoticeLinks", Installed<Ui::NoticeLinks>()},
            {"World::CreatureServices", Installed<World::CreatureServices>()},
            {"Logic::LevelQueries", Installed<Logic::LevelQueries>()},
            {"PlayLinks", Installed<PlayLinks>()},
            {"ScreenLinks", Installed<ScreenLinks>()},
            {"World::WorldFactories", Installed<World::WorldFactories>()},
            {"World::LevelLinks", Installed<World::LevelLinks>()}};
}

} // namespace Skirmer
