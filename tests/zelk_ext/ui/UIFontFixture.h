#pragma once
// A temporary file system holding box fonts (FontMaker::MakeBoxes) with an
// asset dictionary, for the text widgets' tests. The fonts' glyphs have
// chosen widths, so every measure can be worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FontMaker.h"
#include "support/TestSupport.h"
#include "zelk/base/AssetDict.h"
#include "zelk/vfs/Vfs.h"

namespace UITest {

// "A" 20, "B" 21, "V" 10 and " " 5 pixels wide, 17 high; "AV" kerned by 3.
const char* const BOX_FONT = "fonts/box.xml@linear";
const int BOX_HEIGHT = 17;

class FontFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::MakeDirs("app/native/fonts");
        WriteBoxFont("fonts/box");
        Zelk::Vfs::Init();
        Zelk::Vfs::MountNative("", "", 0);
        Zelk::g_assetDict = new Zelk::AssetDict();
    }
    void TearDown() override
    {
        Zelk::g_assetDict = nullptr;
        Zelk::Vfs::Shutdown();
    }

    static void WriteBoxFont(const std::string& base, int leadingOffset = 0)
    {
        FontMaker::Font font = FontMaker::MakeBoxes({ { 'A', 20 }, { 'B', 21 }, { 'V', 10 }, { ' ', 5 } },
                                                    BOX_HEIGHT, { { 'A', 'V', 3 } }, leadingOffset);
        ASSERT_TRUE(FontMaker::Write(font, "app/native/" + base));
    }

    TestSupport::ScopedTempDir m_dir;
};

} // namespace UITest
