#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "zelk/base/Registry.h"

using Zelk::NarrowString;
using Zelk::Registry;
using Zelk::RegistryKey;
using Zelk::SmartPtr;

namespace {

struct Recorder {
    std::vector<std::string> paths;
    static void Call(void* user, const NarrowString& path, RegistryKey*)
    {
        static_cast<Recorder*>(user)->paths.push_back(path);
    }
};

} // namespace

TEST(Registry, ResolvesPathsAsTheTableSays)
{
    SmartPtr<Registry> reg(new Registry());
    struct Case {
        const char* path;
        bool isKey;
        bool resolves;
    } cases[] = {
        {"/a/b", true, true},   {"/b", true, false},    {"a/b", true, false},  {"", true, false},
        {nullptr, true, false}, {"/a/", true, false},   {"/", false, true},    {"/a/b/", false, true},
        {"/a//b", false, true}, {"relative", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reg->ResolveNode(c.path, c.isKey, true) != nullptr, c.resolves) << (c.path ? c.path : "null");
    }
    // The double slash made a node with an empty name.
    ASSERT_TRUE(reg->Root().children.count("a"));
    EXPECT_TRUE(reg->Root().children["a"]->children.count(""));

    std::string longPath = "/n/" + std::string(300, 'k');
    EXPECT_FALSE(reg->SetInt(longPath.c_str(), 1));
}

TEST(Registry, TypedKeysAndFailures)
{
    SmartPtr<Registry> reg(new Registry());
    EXPECT_TRUE(reg->SetInt("/a/b", 5));
    int32_t i = -1;
    EXPECT_TRUE(reg->GetInt("/a/b", &i));
    EXPECT_EQ(i, 5);
    i = 77;
    EXPECT_FALSE(reg->GetInt("/a/c", &i));
    EXPECT_EQ(i, 77);
    EXPECT_FALSE(reg->SetInt("/b", 1));
    EXPECT_FALSE(reg->Root().keys.count("b"));

    EXPECT_TRUE(reg->SetString("/a/s", "text"));
    EXPECT_TRUE(reg->SetFloat("/a/s", 1.5f));
    EXPECT_EQ(reg->FindKey("/a/s")->GetType(), RegistryKey::TYPE_FLOAT);
    EXPECT_TRUE(reg->GetInt("/a/s", &i));
    float f = 1.5f;
    int32_t bits;
    std::memcpy(&bits, &f, 4);
    EXPECT_EQ(i, bits);

    // A string key is only readable as a string; other keys give no text.
    reg->SetString("/a/t", "hello");
    EXPECT_FALSE(reg->GetInt("/a/t", &i));
    const char* text = nullptr;
    EXPECT_FALSE(reg->GetString("/a/b", &text));
    EXPECT_TRUE(reg->GetString("/a/t", &text));
    EXPECT_STREQ(text, "hello");
    // Setting a key from its own text keeps the text intact.
    EXPECT_TRUE(reg->SetString("/a/t", text));
    EXPECT_STREQ(reg->GetStringValue("/a/t"), "hello");
    EXPECT_STREQ(reg->GetStringValue("/missing/x"), "");
}

TEST(Registry, ProtectedKeysRefuseWritesWithoutCallbacks)
{
    SmartPtr<Registry> reg(new Registry());
    Recorder rec;
    reg->AddCallback("", &Recorder::Call, &rec, "Call", __FILE__, __LINE__);
    EXPECT_FALSE(reg->SetInt("/machine/orientation", 90));
    EXPECT_FALSE(reg->SetString("/machine/platform", "x"));
    EXPECT_TRUE(rec.paths.empty());
    EXPECT_TRUE(reg->SetInt("/machine/newkey", 3));
    EXPECT_EQ(rec.paths.size(), 1u);
}

TEST(Registry, CallbacksMatchByTextPrefixInRegistrationOrder)
{
    SmartPtr<Registry> reg(new Registry());
    Recorder settings, all, twice;
    reg->AddCallback("/settings", &Recorder::Call, &settings, "Call", "f.cpp", 1);
    reg->AddCallback("", &Recorder::Call, &all, "Call", "f.cpp", 2);
    reg->AddCallback("/x", &Recorder::Call, &twice, "Call", "f.cpp", 3);
    reg->AddCallback("/x", &Recorder::Call, &twice, "Call", "f.cpp", 4);
    reg->SetInt("/settings/music", 1);
    reg->SetInt("/settingsX/y", 1);
    reg->SetInt("/other/z", 1);
    reg->SetInt("/x/y", 1);
    EXPECT_EQ(settings.paths, (std::vector<std::string>{"/settings/music", "/settingsX/y"}));
    EXPECT_EQ(all.paths.size(), 4u);
    EXPECT_EQ(twice.paths.size(), 2u);
    EXPECT_EQ(reg->GetCallbacks()[0].description, "Call (f.cpp: 1)");
    EXPECT_FALSE(reg->RemoveCallback("/settings/", &Recorder::Call, &settings));
    EXPECT_TRUE(reg->RemoveCallback("/settings", &Recorder::Call, &settings));
}

namespace {
struct Remover {
    Registry* reg;
    Recorder* victim;
    int calls = 0;
    static void Call(void* user, const NarrowString&, RegistryKey*)
    {
        Remover* self = static_cast<Remover*>(user);
        ++self->calls;
        self->reg->RemoveCallback("/k", &Recorder::Call, self->victim);
    }
};
struct Chainer {
    Registry* reg;
    static void Call(void* user, const NarrowString& path, RegistryKey*)
    {
        if (path == "/k/a") static_cast<Chainer*>(user)->reg->SetInt("/k/b", 2);
    }
};
} // namespace

TEST(Registry, CallbacksMayRemoveCallbacksAndSetKeys)
{
    SmartPtr<Registry> reg(new Registry());
    Recorder victim, log;
    Remover remover{reg.Get(), &victim};
    Chainer chainer{reg.Get()};
    reg->AddCallback("/k", &Remover::Call, &remover, "Remover", "f", 1);
    reg->AddCallback("/k", &Recorder::Call, &victim, "Victim", "f", 2);
    reg->AddCallback("/k", &Chainer::Call, &chainer, "Chainer", "f", 3);
    reg->AddCallback("/k", &Recorder::Call, &log, "Log", "f", 4);
    reg->SetInt("/k/a", 1);
    // The removed callback still ran for the write in progress.
    EXPECT_EQ(victim.paths, (std::vector<std::string>{"/k/a"}));
    // The chained write fired callbacks re-entrantly, before the outer one finished.
    EXPECT_EQ(log.paths, (std::vector<std::string>{"/k/b", "/k/a"}));
    EXPECT_EQ(reg->GetIntValue("/k/b"), 2);
    reg->SetInt("/k/c", 1);
    EXPECT_EQ(victim.paths.size(), 1u);
}

TEST(Registry, CallbacksAddedFromAnotherThreadWhileFiring)
{
    SmartPtr<Registry> reg(new Registry());
    std::atomic<int> fired{0};
    struct Counter {
        static void Call(void* user, const NarrowString&, RegistryKey*) { ++*static_cast<std::atomic<int>*>(user); }
    };
    std::thread adder([&] {
        for (int i = 0; i < 200; ++i) reg->AddCallback("/t", &Counter::Call, &fired, "Counter", "f", i);
    });
    for (int i = 0; i < 200; ++i) reg->SetInt("/t/v", i);
    adder.join();
    ASSERT_EQ(reg->GetCallbacks().size(), 200u);
    int before = fired;
    reg->SetInt("/t/v", 0);
    EXPECT_EQ(fired - before, 200);
}
