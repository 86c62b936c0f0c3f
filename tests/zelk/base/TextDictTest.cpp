/*
 * A dictionary of strings keyed by id is loaded from XML through the virtual file system and
 * looked up by id, and placeholders in a text are replaced. The file tests write their input under
 * the mounted folder before calling Load, while the substitution test needs no files.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "zelk/base/TextDict.h"
#include "zelk/vfs/Vfs.h"

using Zelk::SmartPtr;
using Zelk::TextDict;
using Zelk::WideString;

namespace {

class TextDictFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Application files are read from ./app/native.
        ASSERT_TRUE(TestSupport::MakeDirs("app/native"));
        Zelk::Vfs::Init();
        Zelk::Vfs::MountNative("", "", 0);
    }
    void TearDown() override { Zelk::Vfs::Shutdown(); }

    // Built before SetUp and destroyed after TearDown, so the directory outlives the mount that
    // reads from it.
    TestSupport::ScopedTempDir m_dir;
};

} // namespace

TEST_F(TextDictFiles, LoadsFirstOfDuplicatesAndReloadReplaces)
{
    ASSERT_TRUE(TestSupport::WriteFileText("app/native/en.xml",
                                           "<?xml version=\"1.0\" encoding=\"utf-8\"?><strings>"
                                           "<string id=\"IDS_A\">caf\xC3\xA9 &amp; more</string>"
                                           "<string id=\"IDS_A\">second</string>"
                                           "<string id=\"IDS_EMPTY\"></string>"
                                           "<string>no id</string><other id=\"IDS_X\">x</other>"
                                           "</strings>"));
    ASSERT_TRUE(TestSupport::WriteFileText("app/native/fr.xml", "<strings><string id=\"IDS_B\">b</string></strings>"));
    SmartPtr<TextDict> dict(new TextDict(0));
    dict->Load("en.xml");
    EXPECT_EQ(dict->Get("IDS_A"), WideString(U"caf\u00E9 & more"));
    EXPECT_EQ(dict->Get("IDS_EMPTY"), WideString());
    // An unknown id comes back as its own text. IDS_X is unknown because its element is not named
    // string.
    EXPECT_EQ(dict->Get("IDS_X"), WideString(U"IDS_X"));
    // Only IDS_A and IDS_EMPTY are stored: the duplicate, the string without an id and the other
    // element add nothing. An entry with empty text still counts, which is why its lookup above
    // gives an empty string and not the id.
    EXPECT_EQ(dict->GetAll().size(), 2u);

    dict->Load("missing.xml"); // keeps what it has
    EXPECT_EQ(dict->GetAll().size(), 2u);
    dict->Load("fr.xml");
    // A successful load discards the earlier entries, so this id falls back to its own name.
    EXPECT_EQ(dict->Get("IDS_A"), WideString(U"IDS_A"));
    EXPECT_EQ(dict->Get("IDS_B"), WideString(U"b"));
}

TEST(TextDict, SubstitutesEveryPlaceholderAndTerminates)
{
    struct Case {
        std::u32string text;
        const char* name;
        std::u32string value;
        int count;
        std::u32string result;
    } cases[] = {
        {U"Buy $(item) for $(item)!", "item", U"sword", 2, U"Buy sword for sword!"},
        {U"nothing here", "item", U"x", 0, U"nothing here"},
        {U"$(url) and $(item)", "item", U"x", 1, U"$(url) and x"},
        {U"$(item)", "item", U"<$(item)>", 1, U"<$(item)>"},
        {U"$(Item)", "item", U"x", 0, U"$(Item)"},
    };
    for (const Case& c : cases) {
        WideString text(c.text);
        // Substitute edits the text in place and returns the number of replacements. The scan goes
        // on after the inserted value: replacing $(item) with <$(item)> counts once, where
        // rescanning the result would never end. Names match by case, and other placeholders stay
        // as they are.
        EXPECT_EQ(TextDict::Substitute(text, c.name, WideString(c.value)), c.count);
        EXPECT_EQ(text, WideString(c.result));
    }
}
