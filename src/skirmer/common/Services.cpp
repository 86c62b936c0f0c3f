/*
 * Holds the table of installed implementations and reports which interfaces have one.
 */
#include "skirmer/common/Services.h"

namespace Skirmer {

Services::Table& Services::Slots()
{
    // Built on first use with all pointers null, so it is ready even for a call made during static
    // initialisation.
    static Table slots;
    return slots;
}

std::vector<Services::Entry> Services::Entries()
{
    // Written out by hand: an interface added to Table needs its own row here to be listed.
    return {{"World::CreatureLinks", Installed<World::CreatureLinks>()},
            {"Ui::HudLinks", Installed<Ui::HudLinks>()},
            {"Logic::LogicLinks", Installed<Logic::LogicLinks>()},
            {"Logic::Missions::MissionLinks", Installed<Logic::Missions::MissionLinks>()},
            {"World::LevelLinks", Installed<World::LevelLinks>()}};
}

} // namespace Skirmer
