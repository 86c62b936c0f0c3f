#pragma once
// Shows quest and achievement notifications over the game. Created at
// start-up; updated and drawn every frame by the application.
#include "pellux/patterns/Singleton.h"

namespace Zelk {
class Surface;
}

namespace Skirmer {

class EventNotifier : public Pellux::Patterns::Singleton<EventNotifier> {
public:
    EventNotifier();
    ~EventNotifier() override;

    void Update(float seconds);
    void Render(Zelk::Surface& target);
    void Resize(int width, int height);
};

} // namespace Skirmer
