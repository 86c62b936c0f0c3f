#pragma once
// The engine's wrapper around a Lua 5.1 state. An owning Lua creates and
// closes its state (on the engine allocator, or inside a private arena when
// given a heap size) and gives it the "keys" table and the globals "require"
// and "ZelkMsg"; the owner opens the libraries it needs with OpenLib. C
// functions called from Lua wrap the state they get in a stack Lua to use the
// same operations. One thread at a time per state.
#include <cstdint>

#include <lua.hpp>

#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"

class DlMalloc;

namespace Zelk {

class SeekableStream;

class Lua : public RefCounter {
public:
    // A private heap for one state: an arena over a buffer of its own or the
    // caller's. Lives until the state that lives in it has been closed.
    class LuaHeap : public RefCounter {
    public:
        // Allocates the buffer when none is given; IsValid is false when that
        // allocation failed.
        LuaHeap(uint32_t size, uint8_t* buffer);
        ~LuaHeap() override;
        LuaHeap(const LuaHeap&) = delete;
        LuaHeap& operator=(const LuaHeap&) = delete;

        bool IsValid() const { return m_arena != nullptr; }
        DlMalloc* GetArena() const { return m_arena; }

        // Lua's allocator signature; ud is the heap.
        static void* Alloc(void* ud, void* ptr, size_t oldSize, size_t newSize);

    private:
        bool m_ownsBuffer;
        uint8_t* m_buffer;
        DlMalloc* m_arena;
    };

    enum LibraryBits {
        LIB_BASE = 1,
        LIB_TABLE = 2,
        LIB_STRING = 4,
        LIB_DEBUG = 8,
        LIB_MATH = 16
    };

    // Heap size 0: a state on the engine allocator. Otherwise a state inside
    // an arena of that size, over heapBuffer when given (not owned) or over a
    // buffer of its own. IsValid is false when the state could not be made.
    explicit Lua(uint32_t heapSize = 0, uint8_t* heapBuffer = nullptr);
    // Lets Lua(0) name the heap size rather than a null state.
    explicit Lua(int heapSize) : Lua(static_cast<uint32_t>(heapSize), nullptr) {}
    // A state on a caller's allocator; allocatorData is handed to alloc and
    // kept alive until the state has been closed.
    Lua(lua_Alloc alloc, const SmartPtr<RefCounter>& allocatorData);
    // Wraps a state owned elsewhere; nothing is closed on destruction.
    explicit Lua(lua_State* state);
    ~Lua() override;
    Lua(const Lua&) = delete;
    Lua& operator=(const Lua&) = delete;

    lua_State* GetState() const { return m_state; }
    bool IsValid() const { return m_state != nullptr; }
    uint32_t GetOpenedLibraries() const { return m_openedLibraries; }

    // Opens one library (a LibraryBits value) the first time it is asked for.
    void OpenLib(uint32_t library);
    // Globals are read and written raw: a metatable a script put on its
    // globals never runs from here, outside any protected call.
    // Pops the top value into the global name.
    void SetGlobal(const char* name);
    // True when the global name is a function; the stack is unchanged.
    bool IsFunction(const char* name);
    // Calls the global function name with the argCount values on top of the
    // stack, keeping resultCount results (LUA_MULTRET: all) where the function
    // was. Null on success; otherwise the error text, which stays on the stack
    // until the caller pops it.
    const char* Call(const char* name, int argCount, int resultCount);
    // Pushes the global name and returns its pointer (light userdata) or
    // memory block (full userdata); null for other values. The value stays.
    void* GetUserdata(const char* name);
    void RegisterFunction(const char* name, lua_CFunction function);
    void SetGlobalPointer(const char* name, void* pointer);
    // Runs source in protected mode, keeping its results; errors are dropped.
    void RunString(const char* source);
    // Runs the rest of the stream as a chunk (text or precompiled). Errors go
    // to the error reporter, if any, and are removed from the stack.
    void Run(SeekableStream* stream, const char* chunkName);
    // Runs the script name through the file system. A precompiled sibling
    // (name + "c") is preferred when it carries the Lua 5.1 signature and
    // comes from the resource archive; save storage never supplies code.
    // Nothing happens when neither file opens.
    void Load(const char* scriptName);
    // Counts calls per function; the counts go to ZelkMsg when this object is
    // destroyed.
    void StartProfiler();

    // An enumeration becomes a global table: BeginEnumTable, one
    // AddEnumValue per value (only the part after the last "::" of the name
    // is used), then EndEnumTable. False (and nothing left on the stack) when
    // the table could not be made.
    static void BeginEnumTable(NarrowString& text, const char* tableName);
    static void AddEnumValue(NarrowString& text, const char* valueName, int value);
    bool EndEnumTable(NarrowString& text);

    // Receives the two lines of a script that failed to load or run: the
    // file line ("Fatal error reading file <name>") and Lua's message. The
    // debug console installs one; without it script errors stay silent.
    typedef void (*ErrorReporter)(const char* fileLine, const char* message);
    static ErrorReporter s_errorReporter;

private:
    lua_State* m_state;
    bool m_wrapped;
    bool m_profiling;
    uint32_t m_openedLibraries;
    SmartPtr<LuaHeap> m_heap;
    SmartPtr<RefCounter> m_allocatorData;
};

} // namespace Zelk

// Adds an enumerator under its own name: ZELK_LUA_ENUM_VALUE(text, Zelk::KEY_A).
#define ZELK_LUA_ENUM_VALUE(text, value) \
    Zelk::Lua::AddEnumValue((text), #value, static_cast<int>(value))
