#pragma once
// Watches the network service for the game. Created at start-up.
#include "pellux/patterns/Singleton.h"

namespace Skirmer {

class NetworkListener : public Pellux::Patterns::Singleton<NetworkListener> {
public:
    NetworkListener();
    ~NetworkListener() override;
};

} // namespace Skirmer
