#include "skirmer/io/ScriptBudget.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <new>

#include "skirmer/common/ThreadStack.h"
#include "zelk/base/RefCounter.h"
#include "zelk/system/Memory.h"

namespace Skirmer {
namespace Io {
namespace ScriptBudget {

const size_t STACK_GUARD = ThreadStackSize(64 * 1024, 256 * 1024);

namespace {

// Instructions between two looks at the budget. Small, because a single
// instruction may work through a long string without allocating (a
// concatenation whose result already exists, a comparison).
const int HOOK_STEP = 100;

// The deadline counts the processor time of the thread that runs the
// script, not the wall clock: a script is stopped for what it spends, never
// because the machine was busy with other work meanwhile.
struct Clock {
    typedef std::chrono::nanoseconds duration;
    typedef std::chrono::time_point<Clock, duration> time_point;
    static time_point now()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return time_point(std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
    }
};

// Set for good once the program is asked to end.
std::atomic<bool> s_stopAll(false);

struct Budget {
    size_t used = 0;
    size_t limit = 0; // 0: not capped
    int64_t work = 0;
    Clock::time_point deadline;
    bool armed = false;
    const char* broken = nullptr;
    lua_State* state = nullptr;
};

class BudgetHolder : public Zelk::RefCounter {
public:
    Budget budget;
};

// Where the budget of a state that was not made by NewState lives: a full
// userdata in the registry under this key.
char s_budgetKey;

void* CappedAlloc(void* ud, void* ptr, size_t oldSize, size_t newSize);

Budget* Find(lua_State* L)
{
    void* ud = nullptr;
    if (lua_getallocf(L, &ud) == &CappedAlloc)
        return &static_cast<BudgetHolder*>(static_cast<Zelk::RefCounter*>(ud))->budget;
    lua_pushlightuserdata(L, &s_budgetKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    Budget* budget = static_cast<Budget*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return budget;
}

void CountInstructions(lua_State* L, lua_Debug*);

void MarkBroken(Budget& budget, const char* bound)
{
    if (budget.broken) return;
    budget.broken = bound;
    // From now on every instruction fails. Setting a hook is safe at any
    // moment, from the allocator too.
    if (budget.state) lua_sethook(budget.state, &CountInstructions, LUA_MASKCOUNT, 1);
}

int RaiseStop(lua_State* L, const Budget& budget)
{
    return luaL_error(L, "script stopped: %s limit reached", budget.broken);
}

// Spends units; past the work budget or the deadline the bound breaks.
void Spend(Budget& budget, int64_t units)
{
    if (budget.broken) return;
    if (s_stopAll.load(std::memory_order_relaxed)) {
        MarkBroken(budget, "ended");
        return;
    }
    budget.work -= units;
    if (budget.work < 0) MarkBroken(budget, "work");
    else if (Clock::now() > budget.deadline) MarkBroken(budget, "time");
}

// The lowest address of the calling thread's stack, asked once per thread;
// 0 when the thread cannot tell.
uintptr_t StackLow()
{
    thread_local uintptr_t low = UINTPTR_MAX;
    if (low == UINTPTR_MAX) {
        low = 0;
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
            void* address = nullptr;
            size_t size = 0;
            if (pthread_attr_getstack(&attributes, &address, &size) == 0) low = reinterpret_cast<uintptr_t>(address);
            pthread_attr_destroy(&attributes);
        }
    }
    return low;
}

void CountInstructions(lua_State* L, lua_Debug* event)
{
    Budget* budget = Find(L);
    if (!budget || !budget->armed) return;
    if (event->event == LUA_HOOKCOUNT) Spend(*budget, HOOK_STEP);
    else if (!budget->broken && StackLeft() < STACK_GUARD) MarkBroken(*budget, "stack");
    else if (s_stopAll.load(std::memory_order_relaxed)) MarkBroken(*budget, "ended");
    if (budget->broken) RaiseStop(L, *budget);
}

void* CappedAlloc(void* ud, void* ptr, size_t oldSize, size_t newSize)
{
    Budget& budget = static_cast<BudgetHolder*>(static_cast<Zelk::RefCounter*>(ud))->budget;
    const size_t old = ptr ? oldSize : 0;
    if (newSize == 0) {
        ZelkFree(ptr);
        budget.used -= std::min(budget.used, old);
        return nullptr;
    }
    if (newSize > old) {
        const size_t cap = budget.armed ? budget.limit : budget.limit + PROGRAM_RESERVE;
        if (newSize - old > cap - std::min(cap, budget.used)) {
            if (budget.armed) MarkBroken(budget, "memory");
            return nullptr;
        }
        if (budget.armed) {
            budget.work -= 1 + static_cast<int64_t>(newSize / BYTES_PER_UNIT);
            if (budget.work < 0) {
                MarkBroken(budget, "work");
                return nullptr;
            }
        }
    }
    void* block = ZelkRealloc(ptr, newSize);
    // Lua counts on a shrinking block never failing: the old one still fits.
    if (!block && newSize <= old) block = ptr;
    if (block) budget.used = budget.used - std::min(budget.used, old) + newSize;
    return block;
}

} // namespace

Zelk::SmartPtr<Zelk::Lua> NewState(size_t memoryLimit)
{
    Zelk::SmartPtr<BudgetHolder> holder(new BudgetHolder());
    holder->budget.limit = memoryLimit;
    return Zelk::SmartPtr<Zelk::Lua>(new Zelk::Lua(&CappedAlloc, Zelk::SmartPtr<Zelk::RefCounter>(holder)));
}

void Arm(lua_State* L, int64_t workUnits, uint32_t timeLimitMs)
{
    Budget* budget = Find(L);
    if (!budget) {
        lua_pushlightuserdata(L, &s_budgetKey);
        budget = new (lua_newuserdata(L, sizeof(Budget))) Budget();
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    budget->work = workUnits;
    budget->deadline = Clock::now() + std::chrono::milliseconds(timeLimitMs);
    budget->broken = nullptr;
    budget->state = L;
    budget->armed = true;
    lua_sethook(L, &CountInstructions, LUA_MASKCOUNT | LUA_MASKCALL, HOOK_STEP);
    if (s_stopAll.load(std::memory_order_relaxed)) MarkBroken(*budget, "ended");
}

void Disarm(lua_State* L)
{
    lua_sethook(L, nullptr, 0, 0);
    if (Budget* budget = Find(L)) budget->armed = false;
}

void Charge(lua_State* L, int64_t units)
{
    Budget* budget = Find(L);
    if (!budget || !budget->armed) return;
    Spend(*budget, units);
    if (budget->broken) RaiseStop(L, *budget);
}

int Break(lua_State* L, const char* bound)
{
    Budget* budget = Find(L);
    if (!budget || !budget->armed) return luaL_error(L, "script stopped: %s limit reached", bound);
    MarkBroken(*budget, bound);
    return RaiseStop(L, *budget);
}

size_t MemoryLimit(lua_State* L)
{
    Budget* budget = Find(L);
    return budget ? budget->limit : 0;
}

size_t MemoryUsed(lua_State* L)
{
    Budget* budget = Find(L);
    return budget ? budget->used : 0;
}

int64_t Remaining(lua_State* L)
{
    Budget* budget = Find(L);
    return budget ? budget->work : 0;
}

const char* Broken(lua_State* L)
{
    Budget* budget = Find(L);
    return budget ? budget->broken : nullptr;
}

void StopAll()
{
    static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
    s_stopAll.store(true, std::memory_order_relaxed);
}

size_t StackLeft()
{
    const uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    const uintptr_t low = StackLow();
    // A thread that cannot tell its stack is taken to have enough.
    if (!low) return SIZE_MAX;
    return here > low ? here - low : 0;
}

bool StackFits(lua_State* L, size_t extra)
{
    if (StackLeft() >= STACK_GUARD + extra) return true;
    if (Budget* budget = Find(L))
        if (budget->armed) MarkBroken(*budget, "stack");
    return false;
}

void CheckStack(lua_State* L)
{
    if (!StackFits(L)) Break(L, "stack");
}

} // namespace ScriptBudget
} // namespace Io
} // namespace Skirmer
