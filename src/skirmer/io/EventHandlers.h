#pragma once
// Handler bases of the game's three dispatchers: registerNow appends the
// handler to its dispatcher (which must exist then); the destructor unlinks
// it when the dispatcher exists. The base's constructor and destructor run
// while the derived class is not whole, so a game-event handler that another
// thread may be sending to registers after its construction and unregisters
// before its destruction.
#include "pellux/patterns/EventHandler.h"
#include "skirmer/io/EventsFwd.h"

namespace Skirmer {
namespace Io {

class TouchEventHandler : public Pellux::Patterns::EventHandler<TouchEvent> {
public:
    explicit TouchEventHandler(bool registerNow);
    ~TouchEventHandler() override;
    void RegisterTouch();
    void UnregisterTouch();
};

class KeyEventHandler : public Pellux::Patterns::EventHandler<KeyEvent> {
public:
    explicit KeyEventHandler(bool registerNow);
    ~KeyEventHandler() override;
    void RegisterKey();
    void UnregisterKey();
};

class GameEventHandler : public Pellux::Patterns::EventHandler<GameEvent> {
public:
    explicit GameEventHandler(bool registerNow);
    ~GameEventHandler() override;
    void RegisterGame();
    void UnregisterGame();
};

} // namespace Io
} // namespace Skirmer
