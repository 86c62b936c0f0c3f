#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "zelk/base/Registry.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/VfsMount.h"

using Zelk::NarrowString;
using Zelk::Registry;
using Zelk::RegistryKey;
using Zelk::SmartPtr;

namespace {

SmartPtr<Registry> MakeGoldenRegistry()
{
    SmartPtr<Registry> reg(new Registry());
    reg->SetInt("/settings/B", -7);
    reg->SetBool("/settings/a", true);
    reg->SetString("/settings/key10", "x < y & \"z\" > w");
    reg->SetFloat("/settings/key2", 0.5f);
    reg->SetFloat("/settings/audio/musicVolume", 0.25f);
    reg->SetBool("/settings/audio/deep/off", false);
    reg->ResolveNode("/settings/empty", false, true);
    return reg;
}

struct Recorder {
    std::vector<std::string> paths;
    static void Call(void* user, const NarrowString& path, RegistryKey*)
    {
        static_cast<Recorder*>(user)->paths.push_back(path);
    }
};

// Save files go through the engine's file system, mounted as the game does:
// "save/" is the save folder, kept flat in ./data of the working directory.
class RegistryFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestSupport::MakeDirs("data"));
        Zelk::Vfs::Init();
        Zelk::Vfs::MountSaveFolder("data", "save/", Zelk::VfsMount::FLAG_FALL_THROUGH);
    }
    void TearDown() override { Zelk::Vfs::Shutdown(); }

    TestSupport::ScopedTempDir m_dir;
};

} // namespace

TEST(RegistryXml, WritesTheExactTextLayout)
{
    SmartPtr<Registry> reg = MakeGoldenRegistry();
    std::string golden = TestSupport::ReadFileText(TestSupport::SourceDir() + "/tests/zelk/base/data/registry_golden.xml");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(reg->ToXml("/settings"), golden);
    EXPECT_EQ(reg->ToXml("/nowhere"), "");
    EXPECT_EQ(reg->FindKey("/nowhere/x"), nullptr); // nothing was created
}

TEST(RegistryXml, RoundTripsTypesValuesAndHardText)
{
    SmartPtr<Registry> reg = MakeGoldenRegistry();
    reg->SetString("/settings/spaces", "   ");
    reg->SetString("/settings/crlf", "a\r\nb");
    reg->SetFloat("/settings/huge", 3e30f);
    NarrowString text = reg->ToXml("/settings");

    SmartPtr<Registry> back(new Registry());
    ASSERT_TRUE(back->LoadFromString(text, false));
    EXPECT_EQ(back->GetIntValue("/settings/B"), -7);
    EXPECT_TRUE(back->GetBoolValue("/settings/a"));
    EXPECT_STREQ(back->GetStringValue("/settings/key10"), "x < y & \"z\" > w");
    EXPECT_FLOAT_EQ(back->GetFloatValue("/settings/key2"), 0.5f);
    EXPECT_FALSE(back->GetBoolValue("/settings/audio/deep/off"));
    EXPECT_EQ(back->FindKey("/settings/audio/deep/off")->GetType(), RegistryKey::TYPE_BOOL);
    EXPECT_STREQ(back->GetStringValue("/settings/spaces"), "");
    EXPECT_STREQ(back->GetStringValue("/settings/crlf"), "a\nb");
    EXPECT_FLOAT_EQ(back->GetFloatValue("/settings/huge"), 3e30f);
    EXPECT_NE(back->ResolveNode("/settings/empty", false), nullptr);
    // From then on the text is stable: a second round trip changes nothing.
    SmartPtr<Registry> again(new Registry());
    ASSERT_TRUE(again->LoadFromString(back->ToXml("/settings"), false));
    EXPECT_EQ(again->ToXml("/settings"), back->ToXml("/settings"));
}

TEST(RegistryXml, LoadRulesTargetsMergeAndOrder)
{
    const char* doc = "<registry>"
                      "<node name=\"/a\"><node name=\"kid\"><key name=\"k\" type=\"int\">0x10</key></node>"
                      "<key name=\"x\" type=\"float\">1.5</key><key name=\"x\" type=\"int\">010</key>"
                      "<key name=\"weird\" type=\"blob\">1</key><key type=\"int\">3</key></node>"
                      "<node name=\"/second\"><key name=\"y\" type=\"int\">1</key></node>"
                      "</registry>";
    SmartPtr<Registry> reg(new Registry());
    reg->SetInt("/a/keep", 9);
    Recorder rec;
    reg->AddCallback("/", &Recorder::Call, &rec, "rec", "f", 1);
    ASSERT_TRUE(reg->LoadFromString(doc, true));
    // Keys before child nodes; a repeated key is applied twice, the later wins.
    EXPECT_EQ(rec.paths, (std::vector<std::string>{"/a/x", "/a/x", "/a/weird", "/a/kid/k"}));
    EXPECT_EQ(reg->GetIntValue("/a/x"), 8);
    EXPECT_EQ(reg->GetIntValue("/a/kid/k"), 16);
    EXPECT_EQ(reg->GetIntValue("/a/keep"), 9); // a load merges
    EXPECT_EQ(reg->FindKey("/a/weird")->GetType(), RegistryKey::TYPE_NONE);
    EXPECT_EQ(reg->FindKey("/second/y"), nullptr); // only the first node

    ASSERT_TRUE(reg->LoadFromString(doc, false, "/backup"));
    EXPECT_EQ(reg->GetIntValue("/backup/x"), 8);

    struct Bad {
        const char* text;
    } bad[] = {{""}, {"<registry>"}, {"<other><node name=\"/a\"/></other>"}, {"<registry></registry>"},
               {"<registry><node name=\"relative\"/></registry>"}, {"<registry><node/></registry>"}};
    for (const Bad& b : bad) EXPECT_FALSE(reg->LoadFromString(b.text, false)) << b.text;
}

// Nodes nested deeper than a registry path can name (empty names add only
// "/" a level) are skipped with what lies below them; the rest of the
// document loads, the deepest such node included, whatever the names'
// length, and a hostile depth costs no stack.
TEST(RegistryXml, NodesDeeperThanAPathCanNameAreSkipped)
{
    auto nested = [](size_t depth, const std::string& name) {
        std::string text = "<registry><node name=\"/d\"><key name=\"top\" type=\"int\">1</key>";
        for (size_t i = 0; i < depth; ++i) text += "<node name=\"" + name + "\">";
        text += "<key name=\"leaf\" type=\"int\">2</key>";
        for (size_t i = 0; i < depth; ++i) text += "</node>";
        return text + "<node name=\"after\"><key name=\"x\" type=\"int\">3</key></node></node></registry>";
    };
    // The chain below /d as loaded: its length, and whether its last node
    // holds the leaf key.
    auto chain = [](const Registry& reg, const std::string& name, bool& hasLeaf) {
        const Registry::Node* node = reg.ResolveNode("/d", false);
        size_t depth = 0;
        for (;;) {
            auto it = node->children.find(name);
            if (it == node->children.end()) break;
            node = it->second.get();
            ++depth;
        }
        hasLeaf = node->keys.count("leaf") == 1;
        return depth;
    };
    for (const std::string& name : {std::string(), std::string("n"), std::string(40, 'n')}) {
        // "/d", then at least "/" a level, within MAX_PATH_LENGTH.
        const size_t limit = Registry::MAX_PATH_LENGTH - 2;
        for (size_t depth : {limit, limit + 1, size_t(200000)}) {
            SmartPtr<Registry> reg(new Registry());
            ASSERT_TRUE(reg->LoadFromString(nested(depth, name), true)) << depth;
            EXPECT_EQ(reg->GetIntValue("/d/top"), 1) << depth;
            EXPECT_EQ(reg->GetIntValue("/d/after/x"), 3) << depth;
            bool hasLeaf = false;
            EXPECT_EQ(chain(*reg, name, hasLeaf), limit) << "name '" << name << "' depth " << depth;
            EXPECT_EQ(hasLeaf, depth == limit) << "name '" << name << "' depth " << depth;
        }
    }
}

TEST(RegistryXml, MachineKeysIgnoreLoadsButStillNotify)
{
    SmartPtr<Registry> reg(new Registry());
    Recorder rec;
    reg->AddCallback("/machine", &Recorder::Call, &rec, "rec", "f", 1);
    ASSERT_TRUE(reg->LoadFromString(
        "<registry><node name=\"/machine\"><key name=\"platform\" type=\"string\">evil</key></node></registry>", true));
    EXPECT_STREQ(reg->GetStringValue("/machine/platform"), "doruvori");
    EXPECT_EQ(rec.paths, (std::vector<std::string>{"/machine/platform"}));
    NarrowString text = reg->ToXml("/machine");
    EXPECT_NE(text.find("\t\t<key name=\"platform\" type=\"string\">doruvori</key>\n"), std::string::npos);
    EXPECT_LT(text.find("name=\"orientation\""), text.find("name=\"gl\""));
    EXPECT_LT(text.find("name=\"dxtc\""), text.find("name=\"etc\""));
}

TEST_F(RegistryFiles, SaveAndLoadPlainFile)
{
    SmartPtr<Registry> reg = MakeGoldenRegistry();
    ASSERT_TRUE(reg->Save("save/settings.xml", "/settings"));
    EXPECT_EQ(TestSupport::ReadFileText("data/save_settings.xml"), std::string(reg->ToXml("/settings")));
    SmartPtr<Registry> back(new Registry());
    ASSERT_TRUE(back->Load("save/settings.xml", false));
    EXPECT_EQ(back->ToXml("/settings"), reg->ToXml("/settings"));
    EXPECT_FALSE(back->Load("save/missing.xml", false));

    // A subtree that does not exist leaves the file alone.
    EXPECT_FALSE(reg->Save("save/settings.xml", "/nothing"));
    EXPECT_EQ(TestSupport::ReadFileText("data/save_settings.xml"), std::string(reg->ToXml("/settings")));
}

TEST_F(RegistryFiles, DirectoryAtTheOldTemporaryNameDoesNotBlockSaves)
{
    SmartPtr<Registry> reg = MakeGoldenRegistry();
    ASSERT_TRUE(TestSupport::MakeDirs("data/save_settings.xml.tmp"));
    for (const char* key : {"/settings/B", "/settings/C"}) {
        reg->SetInt(key, 1);
        ASSERT_TRUE(reg->Save("save/settings.xml", "/settings"));
        ASSERT_TRUE(reg->SaveEncrypted("save/progress.dat", "a key text", "/settings"));
        EXPECT_EQ(TestSupport::ReadFileText("data/save_settings.xml"), std::string(reg->ToXml("/settings")));
    }
    EXPECT_EQ(TestSupport::ListDir("data"),
              (std::vector<std::string>{"save_progress.dat", "save_settings.xml", "save_settings.xml.tmp"}));
}

TEST_F(RegistryFiles, SaveAndLoadEnciphered)
{
    SmartPtr<Registry> reg = MakeGoldenRegistry();
    ASSERT_TRUE(reg->SaveEncrypted("save/progress.dat", "a key text", "/settings"));
    std::string raw = TestSupport::ReadFileText("data/save_progress.dat");
    EXPECT_EQ(raw.find("registry"), std::string::npos);
    SmartPtr<Registry> back(new Registry());
    EXPECT_FALSE(back->LoadEncrypted("save/progress.dat", "wrong key", false));
    EXPECT_EQ(back->ResolveNode("/settings", false), nullptr);
    ASSERT_TRUE(back->LoadEncrypted("save/progress.dat", "a key text", false));
    EXPECT_EQ(back->ToXml("/settings"), reg->ToXml("/settings"));
}
