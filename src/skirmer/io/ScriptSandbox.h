#pragma once
// Runs scripts that come from save storage (downloaded game data): text only,
// a precompiled chunk is refused; the state loses every way out of the
// script's own data (io, os, debug, load, loadstring, loadfile, dofile,
// require, module, package) before the chunk runs; and the chunk, and every
// call into it, runs on a budget of work (Lua instructions, allocations and
// the work of library calls, ScriptLibrary.h) in a state whose memory is
// capped (ScriptBudget.h), with a deadline behind both, so neither an endless loop, nor a pattern bomb,
// nor an allocation loop can hang or exhaust the program.
#include <cstddef>
#include <cstdint>
#include <string>

#include "zelk/base/RefCounter.h"

namespace Zelk {
class Lua;
class SeekableStream;
} // namespace Zelk

namespace Skirmer {
namespace Io {

class ScriptSandbox {
public:
    // Work units of one run or one call: about that many Lua instructions.
    static const uint32_t DEFAULT_INSTRUCTION_LIMIT = 10000000;
    // Memory a script's state may hold.
    static const size_t DEFAULT_MEMORY_LIMIT = 16 * 1024 * 1024;
    // Wall time one run or one call may take, whatever it counts.
    static const uint32_t TIME_LIMIT_MS = 2000;

    // A state for a script from outside, its memory capped; the caller opens
    // the libraries it needs before the first Run.
    static Zelk::SmartPtr<Zelk::Lua> NewState(size_t memoryLimit = DEFAULT_MEMORY_LIMIT);
    // Removes the dangerous globals from the state for good and puts the
    // bounded library functions in place; false when that could not be done
    // (the state is out of memory), and nothing may run in it.
    static bool Restrict(Zelk::Lua& lua);
    // Restricts the state, then runs the rest of the stream as a text chunk.
    // False for a precompiled chunk, a syntax or run-time error, or a chunk
    // that broke a bound; what it defined before stays. error, when given,
    // receives the reason.
    static bool Run(Zelk::Lua& lua, Zelk::SeekableStream* stream, const char* chunkName,
                    uint32_t instructionLimit = DEFAULT_INSTRUCTION_LIMIT, std::string* error = nullptr,
                    uint32_t timeLimitMs = TIME_LIMIT_MS);
    // The same for a text in memory.
    static bool RunText(Zelk::Lua& lua, const char* text, uint32_t size, const char* chunkName,
                        uint32_t instructionLimit = DEFAULT_INSTRUCTION_LIMIT, std::string* error = nullptr,
                        uint32_t timeLimitMs = TIME_LIMIT_MS);
    // Calls the global function name as Zelk::Lua::Call does (the error text
    // stays on the stack), on a fresh budget: functions of a synchronised
    // script are outside data too.
    static const char* Call(Zelk::Lua& lua, const char* name, int argCount, int resultCount,
                            uint32_t instructionLimit = DEFAULT_INSTRUCTION_LIMIT, uint32_t timeLimitMs = TIME_LIMIT_MS);
    // The bound ("work", "memory", "time") the last run or call broke; null when it
    // broke none (it may still have failed otherwise).
    static const char* BrokenBound(Zelk::Lua& lua);
    // Runs the copy of a synchronised task (for example the creature script)
    // read through the data synchronisation.
    static bool RunSynchronised(Zelk::Lua& lua, const char* taskName,
                                uint32_t instructionLimit = DEFAULT_INSTRUCTION_LIMIT);
};

} // namespace Io
} // namespace Skirmer
