// A weather fetch that outlives the program. The service is destroyed, as
// at quit, while its fetch waits in a name lookup; main returns, and only
// once every static object of the program has been destroyed does the
// lookup go on. The fetch then gives back its use of the shared network,
// the last one. The program exits 0 when all that happened; under the
// address sanitizer a touch of anything already destroyed aborts it.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "HeldLookup.h"
#include "zelk/network/Network.h"
#include "zelk_ext/network/WeatherService.h"

namespace {

std::atomic<bool> g_heldAtReturn{false};
std::atomic<int> g_threadsBefore{0};

void Fail(const char* why)
{
    std::fprintf(stderr, "weather exit probe: %s\n", why);
    std::fflush(stderr);
    _exit(1);
}

void LetTheLookupGo()
{
    if (!g_heldAtReturn.load()) return; // main failed and said why
    HeldLookup::Release();
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (HeldLookup::ThreadCount() > g_threadsBefore.load()) {
        if (std::chrono::steady_clock::now() > bound) Fail("the fetch did not end after the lookup went on");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (HeldLookup::Returned() != 1) Fail("the held lookup did not return");
    std::printf("the fetch ended after main returned\n");
    std::fflush(stdout);
}

// Registered before any static object of the program is made, so that it
// runs after all of them have been destroyed.
__attribute__((constructor(101))) void RegisterLetTheLookupGo()
{
    std::atexit(LetTheLookupGo);
}

} // namespace

int main()
{
    // The game's own use of the network, given back at quit.
    Zelk::Network::Acquire();
    WeatherSettings settings;
    settings.echoHost = "127.0.0.1:9";
    settings.feedHost = "127.0.0.1:9";
    settings.apiKey = "0123456789abcdef012345";
    settings.feedKey = "fedcba9876543210fedcba";
    WeatherService* service = new WeatherService(settings);
    g_threadsBefore.store(HeldLookup::ThreadCount());
    HeldLookup::Hold();
    service->Refresh();
    if (!HeldLookup::WaitForHeld(1, std::chrono::seconds(60))) Fail("the fetch never looked up the echo's host");
    delete service;
    Zelk::Network::Unacquire();
    if (HeldLookup::Returned() != 0) Fail("the lookup ended before main returned");
    g_heldAtReturn.store(true);
    return 0;
}
