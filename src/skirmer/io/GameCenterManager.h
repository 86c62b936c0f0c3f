#pragma once
// Front of the leaderboards and achievements service. Created at start-up; its
// reporting is filled in by the leaderboards work.
#include "pellux/patterns/Singleton.h"

namespace Skirmer {
namespace Io {

class GameCenterManager : public Pellux::Patterns::Singleton<GameCenterManager> {
public:
    GameCenterManager();
    ~GameCenterManager() override;
};

} // namespace Io
} // namespace Skirmer
