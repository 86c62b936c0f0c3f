#include "zelk/network/Network.h"

#include <mutex>
#include <new>

#include "zelk/network/unix/UnixNetwork.h"

namespace Zelk {

std::atomic<uint8_t> g_netAccess{0};

namespace {

// The shared service and its count of uses. Acquire and Unacquire come from
// the main thread and from worker threads, and a worker left to end by
// itself (a fetch still in a name lookup at quit) may give its use back
// after main has returned, while the program's static objects are being
// destroyed. So the state is made in static storage on first use and never
// destroyed: a last use given back at any time still finds it, and destroys
// the service itself. A service still in use when the process ends is left
// to the process.
struct SharedNetwork {
    std::mutex mutex;
    SmartPtr<Network> instance;
    uint32_t useCount = 0;
};

SharedNetwork& Shared()
{
    alignas(SharedNetwork) static unsigned char storage[sizeof(SharedNetwork)];
    static SharedNetwork* const shared = new (storage) SharedNetwork();
    return *shared;
}

std::atomic<uint32_t> s_connectTimeoutMs{NetworkSettings().connectTimeoutMs};
std::atomic<uint32_t> s_ioTimeoutMs{NetworkSettings().ioTimeoutMs};

} // namespace

void Network::Acquire()
{
    SharedNetwork& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (shared.useCount == 0) shared.instance = new UnixNetwork();
    ++shared.useCount;
}

void Network::Unacquire()
{
    SharedNetwork& shared = Shared();
    SmartPtr<Network> last;
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        if (shared.useCount == 0) return;
        if (--shared.useCount == 0) {
            last = shared.instance;
            shared.instance = nullptr;
        }
    }
    // The service is destroyed here, outside the lock: its destructor waits
    // for running lookups.
}

Network* Network::GetInstance()
{
    SharedNetwork& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    return shared.instance.Get();
}

SmartPtr<Network> Network::GetShared()
{
    SharedNetwork& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    return shared.instance;
}

void Network::SetSettings(const NetworkSettings& settings)
{
    s_connectTimeoutMs.store(settings.connectTimeoutMs, std::memory_order_relaxed);
    s_ioTimeoutMs.store(settings.ioTimeoutMs, std::memory_order_relaxed);
}

NetworkSettings Network::GetSettings()
{
    NetworkSettings settings;
    settings.connectTimeoutMs = s_connectTimeoutMs.load(std::memory_order_relaxed);
    settings.ioTimeoutMs = s_ioTimeoutMs.load(std::memory_order_relaxed);
    return settings;
}

} // namespace Zelk
