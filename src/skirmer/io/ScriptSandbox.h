#pragma once
// Runs scripts that come from save storage (downloaded game data): text only,
// a precompiled chunk is refused; the state loses every way out of the
// script's own data (io, os, debug, load, loadstring, loadfile, dofile,
// require, module, package) before the chunk runs; and the chunk, with
// everything it calls while it runs, stops with an error after a fixed number
// of instructions, so an endless loop cannot hang the loader.
#include <cstdint>

namespace Zelk {
class Lua;
class SeekableStream;
} // namespace Zelk

namespace Skirmer {
namespace Io {

class ScriptSandbox {
public:
    static const uint32_t DEFAULT_INSTRUCTION_LIMIT = 10000000;

    // Removes the dangerous globals from the state for good.
    static void Restrict(Zelk::Lua& lua);
    // Restricts the state, then runs the rest of the stream as a text chunk.
    // False for a precompiled chunk, a syntax or run-time error, or a chunk
    // that used up its instructions; what it defined before stays.
    static bool Run(Zelk::Lua& lua, Zelk::SeekableStream* stream, const char* chunkName,
                    uint32_t instructionLimit = DEFAULT_INSTRUCTION_LIMIT);
    // The same for a text in memory.
    static bool RunText(Zelk::Lua& lua, const char* text, uint32_t size, const char* chunkName,
                        uint32_t instructionLimit = DEFAULT_INSTRUCTION_LIMIT);
    // Calls the global function name as Zelk::Lua::Call does (the error text
    // stays on the stack), stopping it with an error once it has used up its
    // instructions: functions of a synchronised script are outside data too.
    static const char* Call(Zelk::Lua& lua, const char* name, int argCount, int resultCount,
                            uint32_t instructionLimit = DEFAULT_INSTRUCTION_LIMIT);
    // Runs the copy of a synchronised task (for example the creature script)
    // read through the data synchronisation.
    static bool RunSynchronised(Zelk::Lua& lua, const char* taskName,
                                uint32_t instructionLimit = DEFAULT_INSTRUCTION_LIMIT);
};

} // namespace Io
} // namespace Skirmer
