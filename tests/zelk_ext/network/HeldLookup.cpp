/*
 * Puts a gate in front of getaddrinfo. While the flag holding is set, a caller counts itself in
 * held and sleeps on the condition variable; Release clears the flag and wakes it, and it counts
 * itself in returned after the real lookup. WaitForHeld sleeps on the same condition variable, so
 * a new held caller wakes it too. One mutex guards the flag and both counters.
 */
#include "HeldLookup.h"

#include <dirent.h>
#include <netdb.h>

#include <condition_variable>
#include <mutex>

extern "C" int __real_getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** results);

namespace {

struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    int held = 0;
    int returned = 0;
};

Gate& TheGate()
{
    static Gate* gate = new Gate();
    return *gate;
}

} // namespace

extern "C" int __wrap_getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** results)
{
    Gate& gate = TheGate();
    std::unique_lock<std::mutex> lock(gate.mutex);
    if (!gate.holding) {
        // The real lookup runs unlocked, or a slow one would block Hold, Release and every other
        // lookup.
        lock.unlock();
        return __real_getaddrinfo(node, service, hints, results);
    }
    ++gate.held;
    gate.changed.notify_all();
    gate.changed.wait(lock, [&] { return !gate.holding; });
    lock.unlock();
    const int result = __real_getaddrinfo(node, service, hints, results);
    lock.lock();
    ++gate.returned;
    gate.changed.notify_all();
    return result;
}

namespace HeldLookup {

void Hold()
{
    Gate& gate = TheGate();
    std::lock_guard<std::mutex> lock(gate.mutex);
    gate.holding = true;
    // Both counters start again, so counts refer to the latest Hold.
    gate.held = 0;
    gate.returned = 0;
}

void Release()
{
    Gate& gate = TheGate();
    std::lock_guard<std::mutex> lock(gate.mutex);
    gate.holding = false;
    gate.changed.notify_all();
}

bool WaitForHeld(int count, std::chrono::milliseconds bound)
{
    Gate& gate = TheGate();
    std::unique_lock<std::mutex> lock(gate.mutex);
    return gate.changed.wait_for(lock, bound, [&] { return gate.held >= count; });
}

int Returned()
{
    Gate& gate = TheGate();
    std::lock_guard<std::mutex> lock(gate.mutex);
    return gate.returned;
}

int ThreadCount()
{
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        // Linux lists one entry per thread here; names starting with a dot are the directory's own
        // "." and "..".
        while (dirent* entry = readdir(tasks))
            if (entry->d_name[0] != '.') ++count;
        closedir(tasks);
    }
    return count;
}

} // namespace HeldLookup
