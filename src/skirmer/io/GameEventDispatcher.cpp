/*
 * Puts one recursive lock around the base dispatcher's send, add and remove. SendEvent finds the
 * instance the constructor published, builds the record on its own stack and passes it on by
 * reference, so a handler that needs the event after the send has returned must keep a copy.
 */
#include "skirmer/io/GameEventDispatcher.h"

#include "skirmer/io/GameEvent.h"

namespace Skirmer {
namespace Io {

GameEventDispatcher::GameEventDispatcher() { s_pInstance = this; }
GameEventDispatcher::~GameEventDispatcher() {}

void GameEventDispatcher::SendEvent(int type, float value, const std::string& text)
{
    GameEventDispatcher* dispatcher = Instance();
    if (!dispatcher) return;
    GameEvent event{type, value, text};
    dispatcher->SendLocked(event);
}

void GameEventDispatcher::SendLocked(const GameEvent& event)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    Send(event);
}

void GameEventDispatcher::AddLocked(Pellux::Patterns::EventHandler<GameEvent>* handler)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    AddHandler(handler);
}

void GameEventDispatcher::RemoveLocked(Pellux::Patterns::EventHandler<GameEvent>* handler)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    RemoveHandler(handler);
}

} // namespace Io
} // namespace Skirmer
