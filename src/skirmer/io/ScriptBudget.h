#pragma once
// What one run or call of a script from outside may spend. A state made by
// NewState has its memory capped; while a run or call is armed, every Lua
// instruction, every allocation and the work of the bounded library
// functions (ScriptLibrary.h) are counted against one budget of work units.
// A deadline backs the count up: a single instruction can work through a
// long string without allocating, which no count sees. When a bound ("work",
// "memory", "time", "stack") breaks, the script stops with an error and
// every later instruction and allocation of the same run fails too, so a
// pcall inside the script cannot catch the stop and carry on.
//
// StopAll stops every script at once when the program is asked to end.
//
// The C stack. Lua runs a script's own calls without C recursion, but a
// library function that calls back into Lua (gsub with a function, sort
// with a comparator, tostring, pcall) and every metamethod nest C frames,
// up to Lua's C-call limit (LUAI_MAXCCALLS, 200): at about 9 KiB a level
// for gsub and its buffer that is some 1.8 MiB, past a loader thread's
// stack. While armed, every call into a function goes through the call
// hook, which stops the script once less than STACK_GUARD bytes are left
// below it; the bounded matcher checks the same before each level. The
// guard holds the largest stretch run between two checks (one library
// function with its buffer, the matcher's frames between two levels, a
// formatted number) and the stop's own unwinding several times over, so no
// nesting the script can build reaches the end of the stack, on whatever
// thread the script runs and whatever is left there. The parser calls no
// hook: it nests at most LUAI_MAXCCALLS levels of under 1 KiB each, so a
// chunk is compiled only where PARSE_STACK bytes are left above the guard.
// Sanitizers make the program's frames several times larger (Lua's own are
// not instrumented); the guard grows with them.
#include <cstddef>
#include <cstdint>

#include <lua.hpp>

#include "zelk/base/Lua.h"

namespace Skirmer {
namespace Io {

namespace ScriptBudget {

// Memory the program itself may still allocate in a capped state between
// runs (pushing arguments, publishing globals), above the script's cap.
const size_t PROGRAM_RESERVE = 1024 * 1024;
// One work unit is spent for this many bytes allocated.
const size_t BYTES_PER_UNIT = 256;
// Stack left below a call (see above), and the stack the parser may take.
extern const size_t STACK_GUARD;
const size_t PARSE_STACK = 192 * 1024;

// A state whose allocations are capped at memoryLimit bytes while a run or
// call is armed (memoryLimit + PROGRAM_RESERVE otherwise).
Zelk::SmartPtr<Zelk::Lua> NewState(size_t memoryLimit);

// Starts counting: work units left, the deadline timeLimitMs of the
// calling thread's processor time from now,
// nothing broken. States not made by NewState get a budget without a
// memory cap.
void Arm(lua_State* L, int64_t workUnits, uint32_t timeLimitMs);
// Stops counting; the broken bound, if any, stays readable until the next
// Arm.
void Disarm(lua_State* L);
// Spends units from a C function; raises the stop error when the budget is
// spent or a bound broke before. Nothing happens while disarmed.
void Charge(lua_State* L, int64_t units);
// Breaks the bound named ("memory", "work", "time") and raises the stop error.
int Break(lua_State* L, const char* bound);
// The memory cap of the state; 0 without one.
size_t MemoryLimit(lua_State* L);
// Bytes the state holds now; 0 when not counted.
size_t MemoryUsed(lua_State* L);
// Work units left of the last armed run or call (below 0 once spent).
int64_t Remaining(lua_State* L);
// The bound the last armed run or call broke; null when none did.
const char* Broken(lua_State* L);
// The program has been asked to end: every script that runs now or is armed
// later, in any state, stops at its next look with the bound "ended", which
// is no fault of the script. Safe in a signal handler.
void StopAll();
// Bytes of the calling thread's stack below the caller's frame.
size_t StackLeft();
// False, the "stack" bound broken when armed, when less than the guard and
// extra bytes more are left on the calling thread's stack.
bool StackFits(lua_State* L, size_t extra = 0);
// The same, raising the stop error when the stack does not fit.
void CheckStack(lua_State* L);

} // namespace ScriptBudget

} // namespace Io
} // namespace Skirmer
