#include "zelk/network/Network.h"

#include <mutex>

#include "zelk/network/unix/UnixNetwork.h"

namespace Zelk {

std::atomic<uint8_t> g_netAccess{0};

namespace {

// Acquire and Release come from the main thread and from worker threads.
std::mutex s_instanceMutex;
SmartPtr<Network> s_instance;
uint32_t s_useCount = 0;

std::atomic<uint32_t> s_connectTimeoutMs{NetworkSettings().connectTimeoutMs};
std::atomic<uint32_t> s_ioTimeoutMs{NetworkSettings().ioTimeoutMs};

} // namespace

void Network::Acquire()
{
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (s_useCount == 0) s_instance = new UnixNetwork();
    ++s_useCount;
}

void Network::Unacquire()
{
    SmartPtr<Network> last;
    {
        std::lock_guard<std::mutex> lock(s_instanceMutex);
        if (s_useCount == 0) return;
        if (--s_useCount == 0) {
            last = s_instance;
            s_instance = nullptr;
        }
    }
    // The service is destroyed here, outside the lock: its destructor waits
    // for running lookups.
}

Network* Network::GetInstance()
{
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    return s_instance.Get();
}

SmartPtr<Network> Network::GetShared()
{
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    return s_instance;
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
