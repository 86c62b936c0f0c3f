#pragma once
// The game's own implementation of one service, as start-up's join installs
// it, for a test that checks a unit through what the running game gives it
// (installed with a Services::Scope while the test needs it). The join is
// undone before this returns: every interface holds what it held before.
#include <tuple>

#include "skirmer/GameServices.h"
#include "skirmer/common/Services.h"

namespace TestSupport {

// What is installed for the interface; null for its own answers.
template <class Interface>
Interface* InstalledService()
{
    return Skirmer::Services::Installed<Interface>() ? &Skirmer::Services::Get<Interface>() : nullptr;
}

template <class Interface>
Interface& JoinedService()
{
    using namespace Skirmer;
    const auto before = std::make_tuple(InstalledService<World::CreatureLinks>(), InstalledService<Ui::HudLinks>(),
                                        InstalledService<Logic::LogicLinks>(),
                                        InstalledService<Logic::Missions::MissionLinks>(),
                                        InstalledService<World::LevelLinks>());
    GameServices::Join();
    Interface& joined = Services::Get<Interface>();
    Services::Install(std::get<0>(before));
    Services::Install(std::get<1>(before));
    Services::Install(std::get<2>(before));
    Services::Install(std::get<3>(before));
    Services::Install(std::get<4>(before));
    return joined;
}

} // namespace TestSupport
