#pragma once
// Keeps the player's progress. Created at start-up and updated every frame
// with the clamped frame time in seconds.
#include "pellux/patterns/Singleton.h"

namespace Skirmer {
namespace Io {

class ProgressManager : public Pellux::Patterns::Singleton<ProgressManager> {
public:
    ProgressManager();
    ~ProgressManager() override;

    void Update(float seconds);
};

} // namespace Io
} // namespace Skirmer
