/*
 * Runs scripts in a Lua 5.1 state, which it makes on the engine's allocator, a private heap or a
 * caller's allocator, or borrows from elsewhere. A state made here gets the key table, require and
 * ZelkMsg at once; the standard libraries wait for OpenLib. Load chooses between the precompiled
 * and the plain script and passes the stream to Run, which compiles and executes it, and a
 * script's require re-enters Load through a borrowing wrapper. If creation fails the state stays
 * null, and the methods that need it test for that first. Run reports errors through the shared
 * reporter, Call returns them and RunString drops them.
 */
#include "zelk/base/Lua.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "dlmalloc/DlMalloc.h"
#include "zelk/base/IOStream.h"
#include "zelk/base/KeyCode.h"
#include "zelk/base/RNG.h"
#include "zelk/system/Memory.h"
#include "zelk/vfs/PakMount.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/VfsMount.h"

namespace Zelk {

Lua::ErrorReporter Lua::s_errorReporter = nullptr;

namespace {

// Start of a Lua 5.1 binary chunk: escape, "Lua" and the version byte 0x51. Load compares all five
// bytes, so a chunk of another Lua version is passed over in favour of the plain script.
const char PRECOMPILED_SIGNATURE[5] = {0x1B, 'L', 'u', 'a', 0x51};

const char* ERROR_NOT_TEXT = "error object is not a string";
const char* ERROR_NO_STATE = "no Lua state";

struct KeyName {
    const char* name;
    KeyCode code;
};

// Stringizing the enumerator gives scripts the C++ spelling. A new key code stays invisible to
// scripts until it is listed here.
#define KEY_NAME(key) {#key, key}
const KeyName KEY_NAMES[] = {
    KEY_NAME(KEY_INVALID), KEY_NAME(KEY_LEFT), KEY_NAME(KEY_RIGHT), KEY_NAME(KEY_UP),
    KEY_NAME(KEY_DOWN), KEY_NAME(KEY_LSOFT), KEY_NAME(KEY_SELECT), KEY_NAME(KEY_RSOFT),
    KEY_NAME(KEY_ESCAPE), KEY_NAME(KEY_BACK), KEY_NAME(KEY_SHIFT), KEY_NAME(KEY_GAMING_A),
    KEY_NAME(KEY_GAMING_B),
    KEY_NAME(KEY_0), KEY_NAME(KEY_1), KEY_NAME(KEY_2), KEY_NAME(KEY_3), KEY_NAME(KEY_4),
    KEY_NAME(KEY_5), KEY_NAME(KEY_6), KEY_NAME(KEY_7), KEY_NAME(KEY_8), KEY_NAME(KEY_9),
    KEY_NAME(KEY_HASH), KEY_NAME(KEY_ASTERISK), KEY_NAME(KEY_VOLUME_UP),
    KEY_NAME(KEY_VOLUME_DOWN), KEY_NAME(KEY_SPACE), KEY_NAME(KEY_AT), KEY_NAME(KEY_APOSTROPHE),
    KEY_NAME(KEY_TILDE), KEY_NAME(KEY_QUOTE), KEY_NAME(KEY_SLASH), KEY_NAME(KEY_PERIOD),
    KEY_NAME(KEY_EQUALS), KEY_NAME(KEY_LEFT_BRACKET), KEY_NAME(KEY_RIGHT_BRACKET),
    KEY_NAME(KEY_A), KEY_NAME(KEY_B), KEY_NAME(KEY_C), KEY_NAME(KEY_D), KEY_NAME(KEY_E),
    KEY_NAME(KEY_F), KEY_NAME(KEY_G), KEY_NAME(KEY_H), KEY_NAME(KEY_I), KEY_NAME(KEY_J),
    KEY_NAME(KEY_K), KEY_NAME(KEY_L), KEY_NAME(KEY_M), KEY_NAME(KEY_N), KEY_NAME(KEY_O),
    KEY_NAME(KEY_P), KEY_NAME(KEY_Q), KEY_NAME(KEY_R), KEY_NAME(KEY_S), KEY_NAME(KEY_T),
    KEY_NAME(KEY_U), KEY_NAME(KEY_V), KEY_NAME(KEY_W), KEY_NAME(KEY_X), KEY_NAME(KEY_Y),
    KEY_NAME(KEY_Z),
    KEY_NAME(KEY_PS_TRIANGLE), KEY_NAME(KEY_PS_CIRCLE), KEY_NAME(KEY_PS_CROSS),
    KEY_NAME(KEY_PS_SQUARE), KEY_NAME(KEY_PS_LT), KEY_NAME(KEY_PS_RT), KEY_NAME(KEY_PS_START),
    KEY_NAME(KEY_PS_SELECT), KEY_NAME(KEY_MENU),
};
#undef KEY_NAME

struct Library {
    uint32_t bit;
    const char* name;
    lua_CFunction opener;
};

const Library LIBRARIES[] = {
    {Lua::LIB_BASE, "", luaopen_base},
    {Lua::LIB_TABLE, LUA_TABLIBNAME, luaopen_table},
    {Lua::LIB_STRING, LUA_STRLIBNAME, luaopen_string},
    {Lua::LIB_DEBUG, LUA_DBLIBNAME, luaopen_debug},
    {Lua::LIB_MATH, LUA_MATHLIBNAME, luaopen_math},
};

// Counts calls per function from a call hook. Level 2 is the function being entered, because level
// 1 is the hook itself. Counters and Names are globals so that the dump, a separate chunk, can
// read them.
const char* PROFILER_START =
    "Counters = {}\n"
    "Names = {}\n"
    "function hook()\n"
    "  local f = debug.getinfo(2, 'f').func\n"
    "  if Counters[f] == nil then\n"
    "    Counters[f] = 1\n"
    "    Names[f] = debug.getinfo(2, 'Sn')\n"
    "  else\n"
    "    Counters[f] = Counters[f] + 1\n"
    "  end\n"
    "end\n"
    "debug.sethook(hook, 'c')\n";

// The hook is removed first; otherwise the dump's own calls would add keys to Counters while pairs
// walks it, which Lua does not allow.
const char* PROFILER_DUMP =
    "debug.sethook()\n"
    "function getname(func)\n"
    "  local n = Names[func]\n"
    "  if n.what == 'C' then\n"
    "    return n.name\n"
    "  end\n"
    "  local loc = string.format('[%s]:%s', n.short_src, n.linedefined)\n"
    "  if n.namewhat ~= '' then\n"
    "    return string.format('%s (%s)', loc, n.name)\n"
    "  else\n"
    "    return string.format('%s', loc)\n"
    "  end\n"
    "end\n"
    "for func, count in pairs(Counters) do\n"
    "  ZelkMsg(getname(func) .. ' ' .. count)\n"
    "end\n";

// math.random and math.randomseed on a generator of the state's own (a full
// userdata, the functions' upvalue), so a script's draws neither share the C
// library's generator with the rest of the program nor depend on its seeding:
// a state made under a run seed draws the same numbers every run. The
// arguments follow Lua 5.1: none gives [0, 1), m gives 1..m, m and n give m..n.
RNG* StateRandom(lua_State* state) { return static_cast<RNG*>(lua_touserdata(state, lua_upvalueindex(1))); }

// A draw of one of count whole numbers from 0: the generator may give
// exactly 1.0, which would be one past the last.
lua_Number Pick(lua_Number r, lua_Number count) { return std::min(std::floor(r * count), count - 1); }

int MathRandom(lua_State* state)
{
    // Drawn before the arguments are checked, so a call that then fails has still advanced the
    // sequence.
    const lua_Number r = static_cast<lua_Number>(StateRandom(state)->GetDouble());
    switch (lua_gettop(state)) {
    case 0:
        // An exact 1.0 becomes the largest number below it, which keeps the range half open.
        lua_pushnumber(state, r < 1 ? r : std::nextafter(lua_Number(1), lua_Number(0)));
        return 1;
    case 1: {
        const lua_Number upper = luaL_checkint(state, 1);
        luaL_argcheck(state, 1 <= upper, 1, "interval is empty");
        // With m = 6, r = 0.5 gives floor(3) + 1 = 4, and r = 1.0 is held to 5 + 1 = 6.
        lua_pushnumber(state, Pick(r, upper) + 1);
        return 1;
    }
    case 2: {
        const lua_Number lower = luaL_checkint(state, 1);
        const lua_Number upper = luaL_checkint(state, 2);
        luaL_argcheck(state, lower <= upper, 2, "interval is empty");
        // With 5 and 8 there are 4 values, so r = 0.5 gives 2 + 5 = 7. The bounds are lua_Number,
        // so a wide span does not overflow int.
        lua_pushnumber(state, Pick(r, upper - lower + 1) + lower);
        return 1;
    }
    default:
        return luaL_error(state, "wrong number of arguments");
    }
}

int MathRandomSeed(lua_State* state)
{
    StateRandom(state)->Seed(static_cast<uint32_t>(luaL_checkint(state, 1)));
    return 0;
}

int CollectRandom(lua_State* state)
{
    // The generator was built by placement new in Lua's memory, so its destructor is called by
    // hand and the block itself is left to the collector.
    static_cast<RNG*>(lua_touserdata(state, 1))->~RNG();
    return 0;
}

// Replaces the math library's generator functions; nothing happens when the
// library is not there or memory runs out.
int InstallRandom(lua_State* state)
{
    lua_getglobal(state, LUA_MATHLIBNAME);
    if (!lua_istable(state, -1)) return 0;
    void* block = lua_newuserdata(state, sizeof(RNG));
    // Constructed before the metatable with __gc is attached, so the collector cannot run the
    // destructor on raw memory.
    new (block) RNG();
    lua_newtable(state);
    lua_pushcfunction(state, CollectRandom);
    lua_setfield(state, -2, "__gc");
    lua_setmetatable(state, -2);
    // Duplicates the generator because each closure consumes one stack slot as its upvalue. Both
    // closures then share one generator, so randomseed governs what random draws.
    lua_pushvalue(state, -1);
    lua_pushcclosure(state, MathRandom, 1);
    lua_setfield(state, -3, "random");
    lua_pushcclosure(state, MathRandomSeed, 1);
    lua_setfield(state, -2, "randomseed");
    return 0;
}

// Lua's allocator on the engine's allocation functions.
void* EngineAlloc(void* /*ud*/, void* ptr, size_t /*oldSize*/, size_t newSize)
{
    // Lua's allocator contract: a new size of 0 means free and must return null. For other sizes,
    // a null result tells Lua that memory ran out.
    if (newSize == 0) {
        ZelkFree(ptr);
        return nullptr;
    }
    return ZelkRealloc(ptr, newSize);
}

// What Lua's own auxiliary library installs: report, then Lua ends the program.
int DefaultPanic(lua_State* state)
{
    const char* message = lua_tostring(state, -1);
    fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", message ? message : "?");
    return 0;
}

// Scripts' "require": runs the named file again on every call.
int Require(lua_State* state)
{
    const char* name = luaL_checkstring(state, 1);
    bool failed = false;
    try {
        Lua wrapper(state);
        wrapper.Load(name);
    } catch (...) {
        // Only noted here, because luaL_error does not return and may leave by longjmp. It is
        // raised after the wrapper is destroyed and the exception has ended. An error in the
        // script itself does not arrive here: Run reports and pops it, and require returns
        // normally.
        failed = true;
    }
    if (failed)
        return luaL_error(state, "require '%s' failed", name);
    return 0;
}

// Scripts' "ZelkMsg": this build keeps no log.
int ZelkMsg(lua_State* /*state*/)
{
    return 0;
}

// Opens path for reading the way the file system does, but hands the file
// out only when a resource archive answered. Files from save storage (where
// downloads land) or any writable directory are never run as code.
SmartPtr<File> OpenFromArchive(const char* path)
{
    // The first mount that opens the path decides: if it is not an archive the result is null,
    // even when an archive further down has the file too. The search moves on only past a mount
    // that failed to open it, allows falling through and has a successor.
    for (VfsMount* mount = Vfs::FindMount(path); mount;) {
        SmartPtr<File> file(mount->OpenRead(path + mount->GetPrefixLength()));
        if (file)
            return dynamic_cast<PakMount*>(mount) ? file : SmartPtr<File>();
        if (!(mount->GetFlags() & VfsMount::FLAG_FALL_THROUGH) || !mount->GetNext())
            break;
        mount = Vfs::FindMount(path, mount->GetNext());
    }
    return SmartPtr<File>();
}

} // namespace

// ---------------------------------------------------------------------------

Lua::LuaHeap::LuaHeap(uint32_t size, uint8_t* buffer)
    : m_ownsBuffer(buffer == nullptr), m_buffer(buffer), m_arena(nullptr)
{
    // Neither allocation throws; if one fails, m_arena stays null and the constructor of Lua
    // checks the heap before making a state on it.
    if (!m_buffer)
        m_buffer = new (std::nothrow) uint8_t[size];
    if (m_buffer)
        m_arena = new (std::nothrow) DlMalloc(m_buffer, size);
}

Lua::LuaHeap::~LuaHeap()
{
    // The arena manages memory inside the buffer, so it goes first. A buffer supplied by the
    // caller is left alone.
    delete m_arena;
    if (m_ownsBuffer)
        delete[] m_buffer;
}

void* Lua::LuaHeap::Alloc(void* ud, void* ptr, size_t /*oldSize*/, size_t newSize)
{
    // The user pointer is the LuaHeap that the Lua constructor gave to lua_newstate.
    DlMalloc* arena = static_cast<LuaHeap*>(ud)->m_arena;
    if (newSize == 0) {
        arena->Free(ptr);
        return nullptr;
    }
    return arena->Realloc(ptr, newSize);
}

// ---------------------------------------------------------------------------

// What every state the engine makes offers its scripts: the key codes and
// the engine's require and message functions.
static void RegisterBasics(Lua& lua)
{
    // The table is built as Lua source, "keys={KEY_INVALID=0,KEY_LEFT=1,...}", and run as a chunk
    // by EndEnumTable.
    NarrowString keys;
    lua.BeginEnumTable(keys, "keys");
    for (const KeyName& key : KEY_NAMES)
        lua.AddEnumValue(keys, key.name, key.code);
    lua.EndEnumTable(keys);
    lua.RegisterFunction("require", Require);
    lua.RegisterFunction("ZelkMsg", ZelkMsg);
}

Lua::Lua(uint32_t heapSize, uint8_t* heapBuffer)
    : m_state(nullptr), m_wrapped(false), m_profiling(false), m_openedLibraries(0)
{
    if (heapSize == 0) {
        m_state = lua_newstate(EngineAlloc, nullptr);
        if (m_state)
            lua_atpanic(m_state, DefaultPanic);
    } else {
        m_heap = new (std::nothrow) LuaHeap(heapSize, heapBuffer);
        if (m_heap && m_heap->IsValid())
            m_state = lua_newstate(LuaHeap::Alloc, m_heap.Get());
    }
    if (!m_state)
        return;

    RegisterBasics(*this);
}

Lua::Lua(lua_Alloc alloc, const SmartPtr<RefCounter>& allocatorData)
    : m_state(nullptr), m_wrapped(false), m_profiling(false), m_openedLibraries(0), m_allocatorData(allocatorData)
{
    m_state = lua_newstate(alloc, allocatorData.Get());
    if (!m_state)
        return;
    lua_atpanic(m_state, DefaultPanic);
    RegisterBasics(*this);
}

// Borrows a state: it is not closed on destruction and gets no basics registered, so wrapping a
// running script's state leaves its globals as they are.
Lua::Lua(lua_State* state)
    : m_state(state), m_wrapped(true), m_profiling(false), m_openedLibraries(0)
{
}

Lua::~Lua()
{
    // The dump runs in the state and so must precede lua_close. Closing frees through the
    // allocator, which is why it happens here in the body, while the heap and allocator data
    // members still exist.
    if (m_profiling)
        RunString(PROFILER_DUMP);
    if (!m_wrapped && m_state)
        lua_close(m_state);
    m_state = nullptr;
}

void Lua::OpenLib(uint32_t library)
{
    if (!m_state || (m_openedLibraries & library) == library)
        return;
    for (const Library& lib : LIBRARIES) {
        // The argument must equal one entry's bit exactly; a combination of bits matches no entry
        // and opens nothing.
        if (lib.bit != library)
            continue;
        // Marked before the opener runs, so a library that failed to open is not tried again.
        m_openedLibraries |= library;
        lua_pushcfunction(m_state, lib.opener);
        lua_pushstring(m_state, lib.name);
        if (lua_pcall(m_state, 1, 0, 0) != 0)
            lua_pop(m_state, 1);
        // Protected: making the generator allocates.
        if (library == LIB_MATH && lua_cpcall(m_state, InstallRandom, nullptr) != 0)
            lua_pop(m_state, 1);
        return;
    }
}

void Lua::SetGlobal(const char* name)
{
    if (!m_state)
        return;
    // The caller has pushed the value. The name goes beneath it, as lua_rawset expects key then
    // value, and both are popped. Raw access bypasses metamethods on the globals table.
    lua_pushstring(m_state, name);
    lua_insert(m_state, -2);
    lua_rawset(m_state, LUA_GLOBALSINDEX);
}

bool Lua::IsFunction(const char* name)
{
    if (!m_state)
        return false;
    lua_pushstring(m_state, name);
    lua_rawget(m_state, LUA_GLOBALSINDEX);
    bool result = lua_isfunction(m_state, -1);
    lua_pop(m_state, 1);
    return result;
}

const char* Lua::Call(const char* name, int argCount, int resultCount)
{
    if (!m_state)
        return ERROR_NO_STATE;
    lua_pushstring(m_state, name);
    lua_rawget(m_state, LUA_GLOBALSINDEX);
    // The caller has already pushed the arguments, and the function must lie below them: with two
    // arguments, a b f becomes f a b.
    lua_insert(m_state, -(argCount + 1));
    if (lua_pcall(m_state, argCount, resultCount, 0) == 0)
        return nullptr;
    // The error stays on the stack and keeps the returned text alive, so the caller must read the
    // message before popping it.
    const char* message = lua_tostring(m_state, -1);
    return message ? message : ERROR_NOT_TEXT;
}

void* Lua::GetUserdata(const char* name)
{
    if (!m_state)
        return nullptr;
    // The value remains on the stack after the return, whatever its type; a global that is not
    // userdata yields null.
    lua_getglobal(m_state, name);
    return lua_touserdata(m_state, -1);
}

void Lua::RegisterFunction(const char* name, lua_CFunction function)
{
    if (m_state)
        lua_register(m_state, name, function);
}

void Lua::SetGlobalPointer(const char* name, void* pointer)
{
    if (!m_state)
        return;
    lua_pushlightuserdata(m_state, pointer);
    lua_setglobal(m_state, name);
}

void Lua::RunString(const char* source)
{
    if (!m_state)
        return;
    // Loading and running each leave exactly one error message on failure, so a single pop serves
    // both. Results of a successful chunk stay on the stack.
    if (luaL_loadstring(m_state, source) != 0 || lua_pcall(m_state, 0, LUA_MULTRET, 0) != 0)
        lua_pop(m_state, 1);
}

void Lua::Run(SeekableStream* stream, const char* chunkName)
{
    if (!m_state || !stream)
        return;
    uint32_t length = stream->Length();
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[length ? length : 1]);
    if (!buffer)
        return;
    // A stream that delivers less than it announced runs what it delivered.
    uint32_t filled = 0;
    while (filled < length) {
        int32_t got = stream->Read(buffer.get() + filled, length - filled);
        if (got <= 0)
            break;
        filled += uint32_t(got);
    }
    int status = luaL_loadbuffer(m_state, buffer.get(), filled, chunkName);
    if (status == 0)
        status = lua_pcall(m_state, 0, LUA_MULTRET, 0);
    if (status != 0) {
        if (s_errorReporter) {
            // Lua owns the message text, so it is reported before the pop below.
            const char* message = lua_tostring(m_state, -1);
            NarrowString fileLine("Fatal error reading file ");
            fileLine << chunkName;
            s_errorReporter(fileLine.c_str(), message ? message : ERROR_NOT_TEXT);
        }
        lua_pop(m_state, 1);
    }
}

void Lua::Load(const char* scriptName)
{
    if (!m_state || !scriptName)
        return;
    NarrowString compiledName(scriptName);
    // Appends to the full name: "main.lua" is looked for as "main.luac".
    compiledName << 'c';
    SmartPtr<File> file = OpenFromArchive(compiledName.c_str());
    if (file) {
        char signature[sizeof(PRECOMPILED_SIGNATURE)] = {};
        int32_t got = file->Read(signature, sizeof(signature));
        // Steps back over what was read, since Run reads from the current position and Lua needs
        // the signature as part of the chunk.
        if (got > 0)
            file->Seek(-got, SEEK_ORIGIN_CUR);
        if (got != int32_t(sizeof(signature)) ||
            memcmp(signature, PRECOMPILED_SIGNATURE, sizeof(signature)) != 0)
            file = nullptr;
    }
    if (!file)
        file = Vfs::Open(scriptName);
    if (file)
        Run(file.Get(), scriptName);
}

void Lua::StartProfiler()
{
    if (!m_state)
        return;
    // Makes the destructor print the counts. The debug library has to be open before the chunk
    // below can set its hook.
    m_profiling = true;
    OpenLib(LIB_DEBUG);
    RunString(PROFILER_START);
}

void Lua::BeginEnumTable(NarrowString& text, const char* tableName)
{
    text = tableName;
    text << "={";
}

void Lua::AddEnumValue(NarrowString& text, const char* valueName, int value)
{
    const char* name = valueName;
    // Keeps what follows the last "::", so "Input::Key::LEFT" with value 1 appends "LEFT=1,".
    for (const char* p = strstr(valueName, "::"); p; p = strstr(p + 2, "::"))
        name = p + 2;
    char number[16];
    snprintf(number, sizeof(number), "%i", value);
    text << name << "=" << number << ",";
}

bool Lua::EndEnumTable(NarrowString& text)
{
    // The comma left after the last value is legal in a Lua table constructor, so it needs no
    // trimming.
    text << "}";
    if (!m_state)
        return false;
    if (luaL_loadbuffer(m_state, text.data(), text.size(), "enum table") != 0 ||
        lua_pcall(m_state, 0, 0, 0) != 0) {
        lua_pop(m_state, 1);
        return false;
    }
    return true;
}

} // namespace Zelk
