/*
 * Links and unlinks handlers with the touch, key and game dispatchers, through the locking calls
 * for touch and game and the plain list calls for key.
 */
#include "skirmer/io/EventHandlers.h"

#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/InputDispatchers.h"

namespace Skirmer {
namespace Io {

TouchEventHandler::TouchEventHandler(bool registerNow)
{
    if (registerNow) RegisterTouch();
}
TouchEventHandler::~TouchEventHandler() { UnregisterTouch(); }
void TouchEventHandler::RegisterTouch()
{
    // Without a dispatcher the request is dropped, not remembered, so the handler stays unlinked
    // until RegisterTouch is called again.
    if (TouchEventDispatcher* d = TouchEventDispatcher::Instance()) d->AddLocked(this);
}
void TouchEventHandler::UnregisterTouch()
{
    if (TouchEventDispatcher* d = TouchEventDispatcher::Instance()) d->RemoveLocked(this);
}

KeyEventHandler::KeyEventHandler(bool registerNow)
{
    if (registerNow) RegisterKey();
}
KeyEventHandler::~KeyEventHandler() { UnregisterKey(); }
void KeyEventHandler::RegisterKey()
{
    if (KeyEventDispatcher* d = KeyEventDispatcher::Instance()) d->AddHandler(this);
}
void KeyEventHandler::UnregisterKey()
{
    if (KeyEventDispatcher* d = KeyEventDispatcher::Instance()) d->RemoveHandler(this);
}

GameEventHandler::GameEventHandler(bool registerNow)
{
    if (registerNow) RegisterGame();
}
// Also runs for a handler that never registered or has already unregistered, as TutorialVisitStep
// does in OnExit, so removal must tolerate one that is not in the list.
GameEventHandler::~GameEventHandler() { UnregisterGame(); }
void GameEventHandler::RegisterGame()
{
    if (GameEventDispatcher* d = GameEventDispatcher::Instance()) d->AddLocked(this);
}
void GameEventHandler::UnregisterGame()
{
    if (GameEventDispatcher* d = GameEventDispatcher::Instance()) d->RemoveLocked(this);
}

} // namespace Io
} // namespace Skirmer
