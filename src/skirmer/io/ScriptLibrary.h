#pragma once
// The string, table and base functions whose work a single call could make
// unbounded, replaced in a state that runs scripts from outside by versions
// that charge that work to the run's budget (ScriptBudget.h) before they do
// it, so that every loop looks at the budget and the deadline:
// - string.find, match, gmatch and gsub match as Lua 5.1 does, but every
//   step of the backtracking matcher is charged (a set "[...]" by its
//   length, each time it is walked), and patterns nest at most
//   MAX_MATCH_DEPTH calls deep and only while the C stack has room, so a
//   pattern bomb stops instead of running for ever or overflowing the
//   thread's stack;
// - string.rep refuses a result beyond the memory cap before building it,
//   charges its length and builds it in one block;
// - table.sort sorts as Lua 5.1's own and charges every comparison;
//   table.insert, remove, concat and maxn, collectgarbage and tonumber
//   charge the size of what they walk (insert the elements it moves, concat
//   the range it is given); positions and ranges beyond int are refused;
// - unpack checks its range without overflow and pushes at most 8000
//   values (Lua 5.1's own overflows on a range such as 0 to 2^31 - 1 and
//   writes past the stack);
// - collectgarbage offers "collect", "count" and "step" (of at most 1 GiB);
//   stopping the collector or retuning its pace is refused;
// - xpcall runs its handler once the failed call has unwound.
// Functions with no place in a data script are removed: string.dump,
// table.foreach and foreachi, coroutine, newproxy (a collector hook that
// would run outside any budget) and print.
#include <lua.hpp>

namespace Skirmer {
namespace Io {

namespace ScriptLibrary {

const int MAX_MATCH_DEPTH = 200;

// Replaces the functions in the state's opened libraries; false when the
// state ran out of memory before all were replaced.
bool Install(lua_State* L);

} // namespace ScriptLibrary

} // namespace Io
} // namespace Skirmer
