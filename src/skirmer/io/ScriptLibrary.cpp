#include "skirmer/io/ScriptLibrary.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>

#include "skirmer/io/ScriptBudget.h"

// The matcher follows Lua 5.1's own, step for step, so scripts see the same
// results; what it adds is the charge for each step and the depth limit.
// Errors leave through luaL_error (a long jump), so no function here holds
// an object with a destructor.

namespace Skirmer {
namespace Io {
namespace ScriptLibrary {

namespace {

const char ESCAPE = '%';
const char* const SPECIALS = "^$*+?.([%-";
const int MAX_CAPTURES = 32;
const ptrdiff_t CAP_UNFINISHED = -1;
const ptrdiff_t CAP_POSITION = -2;
// Longest string.rep result in a state without a memory cap.
const size_t MAX_REP_BYTES = size_t(1) << 30;
// Most values one unpack pushes: Lua's own limit on a C function's stack.
const double MAX_UNPACK = 8000;
// Largest collector step a script may ask for, in kilobytes.
const lua_Number MAX_GC_STEP_KB = 1 << 20;
// Matcher steps are charged in batches of this many.
const int64_t STEP_BATCH = 1024;

inline int Byte(char c) { return static_cast<unsigned char>(c); }

int64_t Units(double units)
{
    if (!(units < 9.0e18)) return INT64_MAX;
    return units < 1 ? 1 : static_cast<int64_t>(units);
}

struct MatchState {
    const char* sourceStart;
    const char* sourceEnd;
    lua_State* L;
    int level;
    int depth;
    int64_t steps;
    struct {
        const char* start;
        ptrdiff_t length;
    } capture[MAX_CAPTURES];
};

void Begin(MatchState& ms, lua_State* L, const char* s, size_t length)
{
    ms.L = L;
    ms.sourceStart = s;
    ms.sourceEnd = s + length;
    ms.level = 0;
    ms.depth = 0;
    ms.steps = 0;
}

// Steps are charged before the work they stand for is done, so that no
// walk, however long, runs past a spent budget or the deadline.
void Spend(MatchState* ms, int64_t steps)
{
    ms->steps += steps;
    if (ms->steps >= STEP_BATCH) {
        ScriptBudget::Charge(ms->L, ms->steps);
        ms->steps = 0;
    }
}

// Charges the steps still in the batch: a script that calls the matcher
// again and again pays for every step, not only for full batches.
void Settle(MatchState& ms)
{
    if (ms.steps > 0) ScriptBudget::Charge(ms.L, ms.steps);
    ms.steps = 0;
}

int CheckCapture(MatchState* ms, int l)
{
    l -= '1';
    if (l < 0 || l >= ms->level || ms->capture[l].length == CAP_UNFINISHED)
        return luaL_error(ms->L, "invalid capture index");
    return l;
}

int CaptureToClose(MatchState* ms)
{
    int level = ms->level;
    for (level--; level >= 0; level--)
        if (ms->capture[level].length == CAP_UNFINISHED) return level;
    return luaL_error(ms->L, "invalid pattern capture");
}

const char* ClassEnd(MatchState* ms, const char* p)
{
    switch (*p++) {
    case ESCAPE:
        if (*p == '\0') luaL_error(ms->L, "malformed pattern (ends with '%%')");
        return p + 1;
    case '[':
        if (*p == '^') p++;
        do {
            if (*p == '\0') luaL_error(ms->L, "malformed pattern (missing ']')");
            if (*(p++) == ESCAPE && *p != '\0') p++;
        } while (*p != ']');
        return p + 1;
    default:
        return p;
    }
}

int MatchClass(int c, int cl)
{
    int result;
    switch (tolower(cl)) {
    case 'a': result = isalpha(c); break;
    case 'c': result = iscntrl(c); break;
    case 'd': result = isdigit(c); break;
    case 'l': result = islower(c); break;
    case 'p': result = ispunct(c); break;
    case 's': result = isspace(c); break;
    case 'u': result = isupper(c); break;
    case 'w': result = isalnum(c); break;
    case 'x': result = isxdigit(c); break;
    case 'z': result = (c == 0); break;
    default: return cl == c;
    }
    if (isupper(cl)) result = !result;
    return result;
}

int MatchBracketClass(int c, const char* p, const char* ec)
{
    int sig = 1;
    if (*(p + 1) == '^') {
        sig = 0;
        p++;
    }
    while (++p < ec) {
        if (*p == ESCAPE) {
            p++;
            if (MatchClass(c, Byte(*p))) return sig;
        } else if (*(p + 1) == '-' && p + 2 < ec) {
            p += 2;
            if (Byte(*(p - 2)) <= c && c <= Byte(*p)) return sig;
        } else if (Byte(*p) == c) {
            return sig;
        }
    }
    return !sig;
}

// Steps of matching one character against the single class at p..ep: a set
// "[...]" is walked from end to end, once to find its end and once to match.
int64_t ClassSteps(const char* p, const char* ep) { return *p == '[' ? 2 * (ep - p) : 1; }

int SingleMatch(int c, const char* p, const char* ep)
{
    switch (*p) {
    case '.': return 1;
    case ESCAPE: return MatchClass(c, Byte(*(p + 1)));
    case '[': return MatchBracketClass(c, p, ep - 1);
    default: return Byte(*p) == c;
    }
}

const char* Match(MatchState* ms, const char* s, const char* p);

const char* MatchBalance(MatchState* ms, const char* s, const char* p)
{
    if (*p == 0 || *(p + 1) == 0) luaL_error(ms->L, "unbalanced pattern");
    if (s >= ms->sourceEnd || *s != *p) return nullptr;
    const int open = *p;
    const int close = *(p + 1);
    int depth = 1;
    while (++s < ms->sourceEnd) {
        Spend(ms, 1);
        if (*s == close) {
            if (--depth == 0) return s + 1;
        } else if (*s == open) {
            depth++;
        }
    }
    return nullptr;
}

const char* MaxExpand(MatchState* ms, const char* s, const char* p, const char* ep)
{
    const int64_t steps = ClassSteps(p, ep);
    ptrdiff_t i = 0;
    while (s + i < ms->sourceEnd) {
        Spend(ms, steps);
        if (!SingleMatch(Byte(*(s + i)), p, ep)) break;
        i++;
    }
    while (i >= 0) {
        const char* result = Match(ms, s + i, ep + 1);
        if (result) return result;
        i--;
    }
    return nullptr;
}

const char* MinExpand(MatchState* ms, const char* s, const char* p, const char* ep)
{
    const int64_t steps = ClassSteps(p, ep);
    for (;;) {
        const char* result = Match(ms, s, ep + 1);
        if (result) return result;
        Spend(ms, steps);
        if (s < ms->sourceEnd && SingleMatch(Byte(*s), p, ep)) s++;
        else return nullptr;
    }
}

const char* StartCapture(MatchState* ms, const char* s, const char* p, ptrdiff_t what)
{
    const int level = ms->level;
    if (level >= MAX_CAPTURES) luaL_error(ms->L, "too many captures");
    ms->capture[level].start = s;
    ms->capture[level].length = what;
    ms->level = level + 1;
    const char* result = Match(ms, s, p);
    if (!result) ms->level--;
    return result;
}

const char* EndCapture(MatchState* ms, const char* s, const char* p)
{
    const int l = CaptureToClose(ms);
    ms->capture[l].length = s - ms->capture[l].start;
    const char* result = Match(ms, s, p);
    if (!result) ms->capture[l].length = CAP_UNFINISHED;
    return result;
}

const char* MatchCapture(MatchState* ms, const char* s, int l)
{
    l = CheckCapture(ms, l);
    const size_t length = static_cast<size_t>(ms->capture[l].length);
    Spend(ms, static_cast<int64_t>(length / 16));
    if (static_cast<size_t>(ms->sourceEnd - s) >= length && memcmp(ms->capture[l].start, s, length) == 0)
        return s + length;
    return nullptr;
}

// Every call is one step; the depth counts the calls still open.
const char* DoMatch(MatchState* ms, const char* s, const char* p)
{
init:
    Spend(ms, 1);
    switch (*p) {
    case '(':
        if (*(p + 1) == ')') return StartCapture(ms, s, p + 2, CAP_POSITION);
        return StartCapture(ms, s, p + 1, CAP_UNFINISHED);
    case ')':
        return EndCapture(ms, s, p + 1);
    case ESCAPE:
        switch (*(p + 1)) {
        case 'b':
            s = MatchBalance(ms, s, p + 2);
            if (!s) return nullptr;
            p += 4;
            goto init;
        case 'f': {
            p += 2;
            if (*p != '[') luaL_error(ms->L, "missing '[' after '%%f' in pattern");
            const char* ep = ClassEnd(ms, p);
            Spend(ms, 3 * (ep - p));
            const char previous = (s == ms->sourceStart) ? '\0' : *(s - 1);
            const char current = s < ms->sourceEnd ? *s : '\0';
            if (MatchBracketClass(Byte(previous), p, ep - 1) || !MatchBracketClass(Byte(current), p, ep - 1))
                return nullptr;
            p = ep;
            goto init;
        }
        default:
            if (isdigit(Byte(*(p + 1)))) {
                s = MatchCapture(ms, s, Byte(*(p + 1)));
                if (!s) return nullptr;
                p += 2;
                goto init;
            }
            goto single;
        }
        return nullptr; // not reached: every case above jumps
    case '\0':
        return s;
    case '$':
        if (*(p + 1) == '\0') return s == ms->sourceEnd ? s : nullptr;
        goto single;
    default:
    single: {
        const char* ep = ClassEnd(ms, p);
        Spend(ms, ClassSteps(p, ep));
        const int m = s < ms->sourceEnd && SingleMatch(Byte(*s), p, ep);
        switch (*ep) {
        case '?': {
            const char* result;
            if (m && (result = Match(ms, s + 1, ep + 1)) != nullptr) return result;
            p = ep + 1;
            goto init;
        }
        case '*': return MaxExpand(ms, s, p, ep);
        case '+': return m ? MaxExpand(ms, s + 1, p, ep) : nullptr;
        case '-': return MinExpand(ms, s, p, ep);
        default:
            if (!m) return nullptr;
            s++;
            p = ep;
            goto init;
        }
    }
    }
}

const char* Match(MatchState* ms, const char* s, const char* p)
{
    if (++ms->depth > MAX_MATCH_DEPTH) luaL_error(ms->L, "pattern too complex");
    // Each level takes a few hundred bytes of the C stack, far more with
    // sanitizers: checked at every level, as the call hook checks calls.
    ScriptBudget::CheckStack(ms->L);
    const char* result = DoMatch(ms, s, p);
    ms->depth--;
    return result;
}

void PushOneCapture(MatchState* ms, int i, const char* s, const char* e)
{
    if (i >= ms->level) {
        if (i == 0) lua_pushlstring(ms->L, s, e - s);
        else luaL_error(ms->L, "invalid capture index");
        return;
    }
    const ptrdiff_t length = ms->capture[i].length;
    if (length == CAP_UNFINISHED) luaL_error(ms->L, "unfinished capture");
    if (length == CAP_POSITION) lua_pushinteger(ms->L, ms->capture[i].start - ms->sourceStart + 1);
    else lua_pushlstring(ms->L, ms->capture[i].start, length);
}

int PushCaptures(MatchState* ms, const char* s, const char* e)
{
    const int count = (ms->level == 0 && s) ? 1 : ms->level;
    luaL_checkstack(ms->L, count, "too many captures");
    for (int i = 0; i < count; i++) PushOneCapture(ms, i, s, e);
    return count;
}

ptrdiff_t RelativePosition(ptrdiff_t position, size_t length)
{
    if (position < 0) position += static_cast<ptrdiff_t>(length) + 1;
    return position >= 0 ? position : 0;
}

const char* FindPlain(lua_State* L, const char* s1, size_t l1, const char* s2, size_t l2)
{
    if (l2 == 0) return s1;
    if (l2 > l1) return nullptr;
    ScriptBudget::Charge(L, Units(static_cast<double>(l1) / 16));
    l2--;
    l1 = l1 - l2;
    const char* found;
    while (l1 > 0 && (found = static_cast<const char*>(memchr(s1, *s2, l1))) != nullptr) {
        found++;
        ScriptBudget::Charge(L, Units(static_cast<double>(l2) / 16));
        if (memcmp(found, s2 + 1, l2) == 0) return found - 1;
        l1 -= found - s1;
        s1 = found;
    }
    return nullptr;
}

int FindOrMatch(lua_State* L, bool find)
{
    size_t l1, l2;
    const char* s = luaL_checklstring(L, 1, &l1);
    const char* p = luaL_checklstring(L, 2, &l2);
    ptrdiff_t start = RelativePosition(luaL_optinteger(L, 3, 1), l1) - 1;
    if (start < 0) start = 0;
    else if (static_cast<size_t>(start) > l1) start = static_cast<ptrdiff_t>(l1);
    if (find && (lua_toboolean(L, 4) || strpbrk(p, SPECIALS) == nullptr)) {
        const char* found = FindPlain(L, s + start, l1 - start, p, l2);
        if (found) {
            lua_pushinteger(L, found - s + 1);
            lua_pushinteger(L, found - s + l2);
            return 2;
        }
    } else {
        MatchState ms;
        const bool anchor = *p == '^';
        if (anchor) p++;
        const char* s1 = s + start;
        Begin(ms, L, s, l1);
        do {
            ms.level = 0;
            const char* result = Match(&ms, s1, p);
            if (result) {
                Settle(ms);
                if (find) {
                    lua_pushinteger(L, s1 - s + 1);
                    lua_pushinteger(L, result - s);
                    return PushCaptures(&ms, nullptr, nullptr) + 2;
                }
                return PushCaptures(&ms, s1, result);
            }
        } while (s1++ < ms.sourceEnd && !anchor);
        Settle(ms);
    }
    lua_pushnil(L);
    return 1;
}

int Find(lua_State* L) { return FindOrMatch(L, true); }
int MatchFunction(lua_State* L) { return FindOrMatch(L, false); }

int GMatchStep(lua_State* L)
{
    size_t length;
    const char* s = lua_tolstring(L, lua_upvalueindex(1), &length);
    const char* p = lua_tostring(L, lua_upvalueindex(2));
    MatchState ms;
    Begin(ms, L, s, length);
    for (const char* source = s + static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(3)));
         source <= ms.sourceEnd; source++) {
        ms.level = 0;
        const char* e = Match(&ms, source, p);
        if (e) {
            Settle(ms);
            lua_Integer next = e - s;
            if (e == source) next++; // an empty match moves on by one
            lua_pushinteger(L, next);
            lua_replace(L, lua_upvalueindex(3));
            return PushCaptures(&ms, source, e);
        }
    }
    Settle(ms);
    return 0;
}

int GMatch(lua_State* L)
{
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, GMatchStep, 3);
    return 1;
}

void AddString(MatchState* ms, luaL_Buffer* b, const char* s, const char* e)
{
    size_t length;
    const char* replacement = lua_tolstring(ms->L, 3, &length);
    Spend(ms, static_cast<int64_t>(length));
    for (size_t i = 0; i < length; i++) {
        if (replacement[i] != ESCAPE) {
            luaL_addchar(b, replacement[i]);
            continue;
        }
        i++;
        if (!isdigit(Byte(replacement[i]))) {
            luaL_addchar(b, replacement[i]);
        } else if (replacement[i] == '0') {
            luaL_addlstring(b, s, e - s);
        } else {
            PushOneCapture(ms, replacement[i] - '1', s, e);
            luaL_addvalue(b);
        }
    }
}

void AddValue(MatchState* ms, luaL_Buffer* b, const char* s, const char* e)
{
    lua_State* L = ms->L;
    switch (lua_type(L, 3)) {
    case LUA_TNUMBER:
    case LUA_TSTRING:
        AddString(ms, b, s, e);
        return;
    case LUA_TFUNCTION: {
        lua_pushvalue(L, 3);
        const int count = PushCaptures(ms, s, e);
        lua_call(L, count, 1);
        break;
    }
    case LUA_TTABLE:
        PushOneCapture(ms, 0, s, e);
        lua_gettable(L, 3);
        break;
    }
    if (!lua_toboolean(L, -1)) {
        lua_pop(L, 1);
        lua_pushlstring(L, s, e - s);
    } else if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    luaL_addvalue(b);
}

int GSub(lua_State* L)
{
    size_t length;
    const char* source = luaL_checklstring(L, 1, &length);
    const char* p = luaL_checkstring(L, 2);
    const int replacement = lua_type(L, 3);
    const int maxCount = luaL_optint(L, 4, static_cast<int>(length) + 1);
    const bool anchor = *p == '^';
    if (anchor) p++;
    luaL_argcheck(L,
                  replacement == LUA_TNUMBER || replacement == LUA_TSTRING || replacement == LUA_TFUNCTION ||
                      replacement == LUA_TTABLE,
                  3, "string/function/table expected");
    MatchState ms;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    Begin(ms, L, source, length);
    int count = 0;
    while (count < maxCount) {
        ms.level = 0;
        const char* e = Match(&ms, source, p);
        if (e) {
            count++;
            AddValue(&ms, &b, source, e);
        }
        if (e && e > source) source = e;
        else if (source < ms.sourceEnd) luaL_addchar(&b, *source++);
        else break;
        if (anchor) break;
    }
    Settle(ms);
    luaL_addlstring(&b, source, ms.sourceEnd - source);
    luaL_pushresult(&b);
    lua_pushinteger(L, count);
    return 2;
}

// Calls the original function (upvalue 1) with the arguments as given.
int CallOriginal(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// Lua 5.1's own builds the result a byte at a time through a buffer that
// is copied over and over; this one checks the size against the cap first,
// then fills one block by doubling and makes the string of it.
int Rep(lua_State* L)
{
    size_t length;
    const char* s = luaL_checklstring(L, 1, &length);
    const lua_Integer count = luaL_checkinteger(L, 2);
    if (count <= 0 || length == 0) {
        lua_pushliteral(L, "");
        return 1;
    }
    const double bytes = static_cast<double>(length) * static_cast<double>(count);
    const size_t limit = ScriptBudget::MemoryLimit(L);
    if ((limit && bytes > static_cast<double>(limit)) || bytes > static_cast<double>(MAX_REP_BYTES))
        ScriptBudget::Break(L, "memory");
    const size_t total = static_cast<size_t>(bytes);
    ScriptBudget::Charge(L, Units(bytes / 16));
    char* block = static_cast<char*>(lua_newuserdata(L, total));
    memcpy(block, s, length);
    for (size_t filled = length; filled < total;) {
        const size_t n = filled < total - filled ? filled : total - filled;
        memcpy(block + filled, block, n);
        filled += n;
    }
    lua_pushlstring(L, block, total);
    return 1;
}

double TableLength(lua_State* L)
{
    return lua_type(L, 1) == LUA_TTABLE ? static_cast<double>(lua_objlen(L, 1)) : 0.0;
}

int ChargeLength(lua_State* L)
{
    ScriptBudget::Charge(L, Units(1 + TableLength(L)));
    return CallOriginal(L);
}

// table.sort is Lua's own, handed a comparator that charges each
// comparison: its quicksort takes n^2 comparisons on an input made for it,
// and compares numbers and strings without running an instruction a hook
// could count. The script's comparator (or "<" when it gave none) is the
// closure's upvalue, so the order is Lua's own, ties and bad comparators
// included.
int ChargedLess(lua_State* L)
{
    ScriptBudget::Charge(L, 1);
    if (lua_isnil(L, lua_upvalueindex(1))) {
        lua_pushboolean(L, lua_lessthan(L, 1, 2));
        return 1;
    }
    lua_settop(L, 2);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, 2, 1);
    return 1;
}

int Sort(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    if (!lua_isnoneornil(L, 2)) luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_settop(L, 2);
    lua_pushcclosure(L, ChargedLess, 1);
    return CallOriginal(L);
}

// tonumber walks a string argument to its end without allocating: charged
// by the string's length.
int ToNumber(lua_State* L)
{
    if (lua_type(L, 1) == LUA_TSTRING) ScriptBudget::Charge(L, Units(static_cast<double>(lua_objlen(L, 1)) / 16));
    return CallOriginal(L);
}

// xpcall as Lua 5.1's own, except that the handler runs once the failed
// call has unwound, as a plain call: Lua's runs the handler where the error
// was raised, and an error there raises it again, so a stop raised near the
// end of the stack (ScriptBudget.h) would recurse there up to Lua's C-call
// limit. A data script has no debug library to look at the failed call's
// frames with, so it sees no difference; an error in the handler gives
// false and "error in error handling", as Lua's does.
int XPCall(lua_State* L)
{
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    lua_insert(L, 1); // the handler below the function
    if (lua_pcall(L, 0, LUA_MULTRET, 0) == 0) {
        lua_pushboolean(L, 1);
        lua_replace(L, 1);
        return lua_gettop(L);
    }
    // A broken bound ends the run; the handler cannot catch it either.
    if (ScriptBudget::Broken(L)) return lua_error(L);
    lua_pushvalue(L, 1);
    lua_insert(L, -2);
    if (lua_pcall(L, 1, 1, 0) != 0) {
        if (ScriptBudget::Broken(L)) return lua_error(L);
        lua_pop(L, 1);
        lua_pushliteral(L, "error in error handling");
    }
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;
}

int Maxn(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_Number largest = 0;
    lua_pushnil(L);
    while (lua_next(L, 1)) {
        ScriptBudget::Charge(L, 1);
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TNUMBER && lua_tonumber(L, -1) > largest) largest = lua_tonumber(L, -1);
    }
    lua_pushnumber(L, largest);
    return 1;
}

// Only what a data script may want of the collector: a full collection, a
// step of bounded size and the count. Stopping it or retuning its pace
// would let a script keep garbage past every later run's memory cap.
int CollectGarbage(lua_State* L)
{
    static const char* const ALLOWED[] = {"collect", "count", "step", nullptr};
    const int option = luaL_checkoption(L, 1, "collect", ALLOWED);
    if (option == 2) {
        const lua_Number size = luaL_optnumber(L, 2, 0);
        luaL_argcheck(L, size >= 0 && size <= MAX_GC_STEP_KB, 2, "step size out of range");
    }
    ScriptBudget::Charge(L, Units(1 + static_cast<double>(ScriptBudget::MemoryUsed(L)) / ScriptBudget::BYTES_PER_UNIT));
    return CallOriginal(L);
}

// An integer argument as Lua 5.1's library reads it (truncated toward zero),
// refused when it lies outside int, where the library's own conversion would
// wrap it to some other number.
int IntArgument(lua_State* L, int index, lua_Number value)
{
    value = std::trunc(value);
    luaL_argcheck(L, value >= INT_MIN && value <= INT_MAX, index, "out of range");
    return static_cast<int>(value);
}

// Lua 5.1's own computes the count of a range in int: a range such as 0 to
// 2^31 - 1 overflows past its check and writes beyond the stack. Here the
// range is checked in doubles, and at most MAX_UNPACK values are pushed.
int Unpack(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    const int first = IntArgument(L, 2, luaL_optnumber(L, 2, 1));
    const int last = lua_isnoneornil(L, 3) ? static_cast<int>(std::min<size_t>(lua_objlen(L, 1), INT_MAX))
                                           : IntArgument(L, 3, luaL_checknumber(L, 3));
    if (first > last) return 0;
    const double count = static_cast<double>(last) - first + 1;
    if (count > MAX_UNPACK) return luaL_error(L, "too many results to unpack");
    const int n = static_cast<int>(count);
    ScriptBudget::Charge(L, n);
    luaL_checkstack(L, n, "too many results to unpack");
    for (int i = 0; i < n; ++i) lua_rawgeti(L, 1, first + i);
    return n;
}

// table.insert with a position moves every element from there to the end
// up by one, and Lua 5.1's own walks down from the end to any position it
// is given: the walk is charged before it starts.
int Insert(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    double moves = 1;
    if (lua_gettop(L) == 3) {
        const int position = IntArgument(L, 2, luaL_checknumber(L, 2));
        const double end = TableLength(L) + 1;
        if (position < end) moves += end - position;
    }
    ScriptBudget::Charge(L, Units(moves));
    return CallOriginal(L);
}

// table.concat walks the range it is given, one element at a time, up to
// the first that is not a string: the range is charged.
int Concat(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    const int first = IntArgument(L, 3, luaL_optnumber(L, 3, 1));
    const double last = lua_isnoneornil(L, 4) ? TableLength(L) : IntArgument(L, 4, luaL_checknumber(L, 4));
    ScriptBudget::Charge(L, Units(1 + std::max(0.0, last - first + 1)));
    return CallOriginal(L);
}

// Sets table.name (the global table when table is null) to function; with
// wrap, the old value becomes the function's upvalue. Nothing happens when
// the field is not there. Raw throughout: a state that ran a script before
// may carry its metatables.
void Replace(lua_State* L, const char* table, const char* name, lua_CFunction function, bool wrap)
{
    if (table) {
        lua_pushstring(L, table);
        lua_rawget(L, LUA_GLOBALSINDEX);
    } else {
        lua_pushvalue(L, LUA_GLOBALSINDEX);
    }
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_pushstring(L, name);
    lua_rawget(L, -2);
    if (lua_isnil(L, -1) || (wrap && !lua_isfunction(L, -1))) {
        lua_pop(L, 2);
        return;
    }
    if (wrap) {
        // Wrapping twice would charge twice: a wrapper is a C closure with
        // an upvalue, an original library function has none.
        if (lua_getupvalue(L, -1, 1)) {
            lua_pop(L, 3);
            return;
        }
        lua_pushcclosure(L, function, 1);
    } else {
        lua_pop(L, 1);
        if (function) lua_pushcfunction(L, function);
        else lua_pushnil(L);
    }
    lua_pushstring(L, name);
    lua_insert(L, -2);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

struct Replacement {
    const char* table;
    const char* name;
    lua_CFunction function; // null: removed
    bool wrap;
};

const Replacement REPLACEMENTS[] = {
    {"string", "find", &Find, false},
    {"string", "match", &MatchFunction, false},
    {"string", "gmatch", &GMatch, false},
    {"string", "gfind", &GMatch, false},
    {"string", "gsub", &GSub, false},
    {"string", "rep", &Rep, false},
    {"string", "dump", nullptr, false},
    {"table", "insert", &Insert, true},
    {"table", "remove", &ChargeLength, true},
    {"table", "concat", &Concat, true},
    {"table", "sort", &Sort, true},
    {"table", "maxn", &Maxn, false},
    {"table", "foreach", nullptr, false},
    {"table", "foreachi", nullptr, false},
    {nullptr, "collectgarbage", &CollectGarbage, true},
    {nullptr, "unpack", &Unpack, false},
    {nullptr, "tonumber", &ToNumber, true},
    {nullptr, "xpcall", &XPCall, false},
    {nullptr, "coroutine", nullptr, false},
    {nullptr, "newproxy", nullptr, false},
    {nullptr, "print", nullptr, false},
};

int InstallAll(lua_State* L)
{
    for (const Replacement& r : REPLACEMENTS) Replace(L, r.table, r.name, r.function, r.wrap);
    return 0;
}

} // namespace

bool Install(lua_State* L)
{
    // Protected: replacing allocates.
    if (lua_cpcall(L, &InstallAll, nullptr) == 0) return true;
    lua_pop(L, 1);
    return false;
}

} // namespace ScriptLibrary
} // namespace Io
} // namespace Skirmer
