/*
 * Turns a level's exit into a game event and supplies the stand-alone LevelLinks object that
 * Services uses when no game is installed.
 */
#include "skirmer/world/LevelLinks.h"

#include "skirmer/common/Services.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/ScreenIds.h"

namespace Skirmer {
namespace World {

void LevelLinks::Leave(const std::string& levelPath)
{
    if (!levelPath.empty())
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::LOAD_LEVEL, 1.0f, levelPath);
    else
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::PUSH_SCREEN, SCREEN_MAP);
}

} // namespace World

// The interface's own answers, for Services.
template <>
World::LevelLinks& Services::Absent<World::LevelLinks>()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // after the function ends.
    static World::LevelLinks none;
    return none;
}

} // namespace Skirmer
