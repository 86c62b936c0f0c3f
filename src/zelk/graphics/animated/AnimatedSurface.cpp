/*
 * Shows one frame surface at a time by copying its drawing state into this surface, and moves on
 * either by a countdown or by a Lua script. SetFrame is the one place where a frame becomes
 * visible; the countdown in Update and the script's SetFrame function both go through it. The
 * script finds its surface through the global "this", a raw pointer set before the chunk runs.
 * Script files are accepted from a PakMount alone, with a compiled sibling preferred over the
 * source.
 */
#include "zelk/graphics/animated/AnimatedSurface.h"

#include <cmath>
#include <cstring>

#include "zelk/base/Lua.h"
#include "zelk/vfs/PakMount.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/VfsMount.h"

namespace Zelk {

namespace {

const char NO_SCRIPT[] = "no script";

// Opens path as the file system would, but only when a resource archive
// answers: scripts are code, and save storage holds downloaded data.
SmartPtr<File> OpenFromArchive(const char* path)
{
    // Walks the mounts matching the path, and goes past one that lacks the file only when that
    // mount has the fall-through flag.
    for (VfsMount* mount = Vfs::FindMount(path); mount;) {
        SmartPtr<File> file(mount->OpenRead(path + mount->GetPrefixLength()));
        // The first mount that has the file decides. If it is not an archive the result is null,
        // even when an archive further down holds the same path.
        if (file) return dynamic_cast<PakMount*>(mount) ? file : SmartPtr<File>();
        if (!(mount->GetFlags() & VfsMount::FLAG_FALL_THROUGH) || !mount->GetNext()) break;
        mount = Vfs::FindMount(path, mount->GetNext());
    }
    return SmartPtr<File>();
}

// The compiled sibling (name + "c") when it carries the Lua signature, else
// the script itself; both from the archive.
SmartPtr<File> OpenScript(const char* name)
{
    NarrowString compiled(name);
    compiled << 'c';
    SmartPtr<File> file = OpenFromArchive(compiled.c_str());
    if (file) {
        static const char SIGNATURE[] = "\x1bLua";
        char head[4] = {};
        bool valid = file->Read(head, 4) == 4 && memcmp(head, SIGNATURE, 4) == 0;
        // The check consumed four bytes, so the file is rewound; otherwise the chunk would be run
        // without its signature.
        if (valid && file->Seek(0, SEEK_ORIGIN_SET)) return file;
    }
    return OpenFromArchive(name);
}

// The surface behind the global "this". Only plain C locals live here: a
// failing argument check in the caller unwinds with longjmp.
AnimatedSurface* This(lua_State* state)
{
    // The value is popped again, so the stack is as the caller left it. lua_touserdata gives null
    // when the global is not a userdata, which is why the callers test the result.
    lua_getglobal(state, "this");
    void* pointer = lua_touserdata(state, -1);
    lua_pop(state, 1);
    return static_cast<AnimatedSurface*>(pointer);
}

// Truncated toward zero; NaN and values beyond 64 bits give 0.
int64_t Truncate(lua_Number value)
{
    // Written as a negated comparison because NaN fails every comparison and so lands here too.
    // The limit lies below 2 to the power 63 (about 9.22e18), which keeps the cast defined.
    if (!(std::fabs(value) < 9.0e18)) return 0;
    return static_cast<int64_t>(value);
}

int LuaFrameNum(lua_State* state)
{
    AnimatedSurface* self = This(state);
    lua_pushnumber(state, self ? self->GetCurrentFrame() : 0);
    return 1;
}

int LuaNumFrames(lua_State* state)
{
    AnimatedSurface* self = This(state);
    lua_pushnumber(state, self ? self->GetFrameCount() : 0);
    return 1;
}

int LuaFrameTime(lua_State* state)
{
    // A missing or non-numeric argument does not return from here: luaL_checknumber raises a Lua
    // error.
    int64_t index = Truncate(luaL_checknumber(state, 1));
    AnimatedSurface* self = This(state);
    float time = 0.0f;
    if (self && index >= 0 && index < static_cast<int64_t>(self->GetFrameCount()))
        time = self->GetFrame(static_cast<uint32_t>(index)).time;
    lua_pushnumber(state, time);
    return 1;
}

int LuaSetFrame(lua_State* state)
{
    int64_t index = Truncate(luaL_checknumber(state, 1));
    // Negative indices show the first frame, while an index at or past the frame count is ignored
    // below.
    if (index < 0) index = 0;
    AnimatedSurface* self = This(state);
    if (self && index < static_cast<int64_t>(self->GetFrameCount())) self->SetFrame(static_cast<uint32_t>(index));
    return 0;
}

int LuaSetAlpha(lua_State* state)
{
    int64_t alpha = Truncate(luaL_checknumber(state, 1));
    AnimatedSurface* self = This(state);
    // Keeps the low eight bits rather than clamping: 256 gives 0 and -1 gives 255.
    if (self) self->m_alpha = static_cast<uint8_t>(static_cast<uint64_t>(alpha) & 0xFF);
    return 0;
}

} // namespace

// Frame 0 is shown before the script is attached, so a chunk that calls FrameNum or SetFrame while
// loading works on a complete surface.
AnimatedSurface::AnimatedSurface(const std::vector<Frame>& frames, bool loop, const char* script)
    : m_loop(loop), m_frames(frames), m_currentFrame(0), m_timeLeft(0.0f)
{
    m_alpha = 255;
    SetFrame(0);
    if (script) AttachScript(script);
}

// The base is default-constructed and filled by SetFrame, so the copy starts at frame 0 with full
// alpha, whatever the other surface shows now.
AnimatedSurface::AnimatedSurface(const AnimatedSurface& other)
    : Surface(), m_loop(other.m_loop), m_frames(other.m_frames), m_currentFrame(0), m_timeLeft(0.0f)
{
    m_alpha = 255;
    SetFrame(0);
}

AnimatedSurface::~AnimatedSurface()
{
    // The pieces belong to the frame surface.
    m_pieces = nullptr;
    m_pieceCount = 0;
    // The script's "this" points at this surface, so the script is let go while the frames still
    // exist.
    m_script = nullptr;
    m_frames.clear();
}

void AnimatedSurface::SetFrame(uint32_t index)
{
    if (index >= m_frames.size() || !m_frames[index].surface) return;
    const Frame& frame = m_frames[index];
    const Surface& shown = *frame.surface;
    // The shown surface's state is copied, but its alpha is not: a value set through SetAlpha
    // survives a change of frame.
    m_currentFrame = index;
    m_pixelData = shown.m_pixelData;
    m_flags = shown.m_flags;
    m_clipRect = shown.m_clipRect;
    m_sourceOrigin = shown.m_sourceOrigin;
    m_width = shown.m_width;
    m_height = shown.m_height;
    m_pieceCount = shown.m_pieceCount;
    m_pieces = shown.m_pieces;
    m_seamOrientation = shown.m_seamOrientation;
    m_drawOffset = IntPoint{ frame.x, frame.y };
    m_timeLeft = frame.time;
}

void AnimatedSurface::AttachScript(const char* script)
{
    // If no Lua state can be made, the pointer is cleared again and Update falls back to the
    // countdown.
    m_script = new Lua(0);
    if (!m_script->IsValid()) {
        m_script = nullptr;
        return;
    }
    // The pointer and the functions must be in place before Run, since the chunk's top level may
    // already use them.
    m_script->SetGlobalPointer("this", this);
    m_script->RegisterFunction("FrameNum", LuaFrameNum);
    m_script->RegisterFunction("SetFrame", LuaSetFrame);
    m_script->RegisterFunction("NumFrames", LuaNumFrames);
    m_script->RegisterFunction("FrameTime", LuaFrameTime);
    m_script->RegisterFunction("SetAlpha", LuaSetAlpha);
    SmartPtr<File> file = OpenScript(script);
    if (file) m_script->Run(file.Get(), script);
    // Whatever the chunk returned is not wanted: Update starts on an empty stack.
    lua_settop(m_script->GetState(), 0);
}

bool AnimatedSurface::Update(float seconds)
{
    // An attached script replaces the countdown entirely; m_timeLeft and m_loop are not consulted
    // on this path.
    if (m_script) {
        lua_State* state = m_script->GetState();
        lua_settop(state, 0);
        lua_pushnumber(state, seconds);
        // Stays false when the call reports an error or returns anything but the number 1, so a
        // Lua true also counts as ended.
        bool running = false;
        if (!m_script->Call("Update", 1, 1))
            running = lua_type(state, -1) == LUA_TNUMBER && lua_tonumber(state, -1) == 1;
        lua_settop(state, 0);
        return running;
    }
    if (m_frames.empty()) return false;
    // Overshoot is not carried over: with 0.1 s left, Update(0.25) shows the next frame for its
    // full time. A remainder of exactly 0 still keeps the current frame.
    m_timeLeft -= seconds;
    if (m_timeLeft >= 0.0f) return true;
    if (m_currentFrame + 1 < m_frames.size()) {
        SetFrame(m_currentFrame + 1);
        return true;
    }
    if (m_loop) {
        SetFrame(0);
        return true;
    }
    // The last frame stays visible and m_timeLeft stays negative, so further updates return false
    // until SetFrame is called or m_loop is switched on.
    return false;
}

const char* AnimatedSurface::SetState(int state)
{
    if (!m_script) return NO_SCRIPT;
    lua_State* lua = m_script->GetState();
    lua_pushnumber(lua, state);
    const char* error = m_script->Call("SetState", 1, 0);
    if (!error) return nullptr;
    // Kept here so the stack can be emptied again.
    m_error = error;
    lua_settop(lua, 0);
    return m_error.c_str();
}

} // namespace Zelk
