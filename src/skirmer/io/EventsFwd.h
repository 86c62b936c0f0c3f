#pragma once
// The game's event records by name only, for headers that pass them by
// reference or pointer; code that reads a record's fields or type values
// includes its own header (TouchEvent.h, KeyEvent.h, GameEvent.h).
namespace Skirmer {
namespace Io {

struct TouchEvent;
struct KeyEvent;
struct GameEvent;

} // namespace Io
} // namespace Skirmer
