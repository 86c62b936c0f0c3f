// Loads, saves-to-text, reads and writes of one registry from several
// threads at once, as the start-up loader thread and the main thread do.
// Run under ThreadSanitizer (see the README) to check the tree's lock.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "zelk/base/Registry.h"

using Zelk::Registry;
using Zelk::SmartPtr;

namespace {

std::string Document(const char* branch, int round)
{
    std::string keys;
    for (int i = 0; i < 20; ++i)
        keys += "<key name=\"k" + std::to_string(i) + "\" type=\"int\">" + std::to_string(round + i) + "</key>";
    return std::string("<registry><node name=\"") + branch + "\">" + keys + "<node name=\"n" +
           std::to_string(round % 5) + "\"/></node></registry>";
}

void CountCalls(void* user, const Zelk::NarrowString&, Zelk::RegistryKey*)
{
    static_cast<std::atomic<int>*>(user)->fetch_add(1);
}

TEST(RegistryConcurrency, LoaderThreadAndMainThreadShareTheTree)
{
    SmartPtr<Registry> registry(new Registry());
    std::atomic<int> calls{0};
    registry->AddCallback("/progress", &CountCalls, &calls, "CountCalls", __FILE__, __LINE__);
    const int rounds = 200;
    std::thread loader([&] {
        for (int round = 0; round < rounds; ++round) {
            EXPECT_TRUE(registry->LoadFromString(Document("/progress", round), true));
            EXPECT_TRUE(registry->LoadFromString(Document("/missions", round), false));
        }
    });
    for (int round = 0; round < rounds; ++round) {
        registry->SetInt("/settings/volume", round);
        int32_t value = 0;
        registry->GetInt("/progress/k3", &value);
        EXPECT_FALSE(registry->ToXml("/settings").empty());
        registry->ToXml("/progress");
        registry->GetIntValue("/missions/k0");
    }
    loader.join();
    EXPECT_EQ(calls.load(), rounds * 20);
    EXPECT_EQ(registry->GetIntValue("/progress/k19"), rounds - 1 + 19);
}

// A callback may read and write the registry: it runs outside the lock.
TEST(RegistryConcurrency, CallbacksMayUseTheRegistry)
{
    SmartPtr<Registry> registry(new Registry());
    registry->AddCallback(
        "/settings/a",
        [](void* user, const Zelk::NarrowString&, Zelk::RegistryKey*) {
            Registry* r = static_cast<Registry*>(user);
            r->SetInt("/settings/b", r->GetIntValue("/settings/a") * 2);
        },
        registry.Get(), "Double", __FILE__, __LINE__);
    registry->SetInt("/settings/a", 4);
    EXPECT_EQ(registry->GetIntValue("/settings/b"), 8);
    ASSERT_TRUE(registry->LoadFromString(
        "<registry><node name=\"/settings\"><key name=\"a\" type=\"int\">5</key></node></registry>", true));
    EXPECT_EQ(registry->GetIntValue("/settings/b"), 10);
}

} // namespace
