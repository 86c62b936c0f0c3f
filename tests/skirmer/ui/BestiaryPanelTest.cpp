// The bestiary entry: kills from the registry, or the hint why a monster is
// not met yet, for a common monster's tier and for a boss.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HeroWorld.h"
#include "UiFixture.h"
#include "WidgetTree.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/ui/BestiaryPanel.h"
#include "zelk/base/Registry.h"

using namespace ZelkExt;
using Skirmer::Logic::CharacterDatabase;
using Skirmer::Ui::BestiaryPanel;

namespace {

std::vector<unsigned char> Bytes(const std::string& text) { return std::vector<unsigned char>(text.begin(), text.end()); }

class BestiaryPanelTest : public UiTest::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        const std::string tier = "<tier><name>BEAR</name><icon>test/bear.png</icon>"
                                 "<iconGray>test/bear_gray.png</iconGray></tier>";
        ASSERT_TRUE(TestSupport::WriteFileBytes("app/native/test/bear.xml",
                                                Bytes("<bestiary>" + tier + tier + tier + "</bestiary>")));
        ASSERT_TRUE(CharacterDatabase::Instance()->LoadBestiary("Bear", "test/bear.xml"));
        Zelk::g_textDict = new Zelk::TextDict();
        ASSERT_TRUE(TestSupport::WriteFileBytes(
            "app/native/texts.xml", Bytes("<strings><string id='IDS_BESTIARY_LEVEL_TOO_LOW'>LEVEL $(TARGET)</string>"
                                          "</strings>")));
        Zelk::g_textDict->Load("texts.xml");
        Zelk::g_registry = new Zelk::Registry();
        m_world.reset(new UiTest::HeroWorld());
        // The creature script: the bear's tiers ask for levels 10 and up; no
        // other monster's asks.
        Skirmer::Logic::EntityParamsDb::Instance()->LoadText(
            "function GetEntityRequiredLevel(name, tier)\n"
            "  if name == 'Bear' then return 10 + tier end\n"
            "  return 0\n"
            "end\n",
            "=bestiary test");
        m_entry.SetSize(UISize(300, 0));
        m_entry.Build();
    }
    void TearDown() override
    {
        m_world.reset();
        Skirmer::Logic::EntityParamsDb::DeleteInstance();
        Zelk::g_registry = nullptr;
        CharacterDatabase::DeleteInstance();
        UiFixture::TearDown();
    }

    static void Kills(int tier, int count)
    {
        Zelk::g_registry->SetInt(("/progress/kills/Bear/" + std::to_string(tier)).c_str(), count);
    }

    // The entry's parts as its tree holds them: one row of the picture's
    // box, the column of the name over the hint, and the box of the skull
    // and the kills.
    UIContainer* Part(size_t part) const
    {
        const auto* row = dynamic_cast<const UIContainer*>(m_entry.GetChildren().at(0));
        return row ? dynamic_cast<UIContainer*>(row->GetChildren().at(part)) : nullptr;
    }
    UIImage* Picture() const { return dynamic_cast<UIImage*>(Part(0)->GetChildren().at(0)); }
    UILabel* Name() const { return dynamic_cast<UILabel*>(Part(1)->GetChildren().at(0)); }
    UIXTextArea* Hint() const { return dynamic_cast<UIXTextArea*>(Part(1)->GetChildren().at(1)); }
    UIContainer* KillsBox() const { return Part(2); }
    UILabel* KillsLabel() const { return UiTest::FindOnly<UILabel>(Part(2)); }

    bool ShowsColour() const
    {
        return Picture()->GetImage() == Zelk::AssetDict::Get<Zelk::Surface>("test/bear.png");
    }

    std::unique_ptr<UiTest::HeroWorld> m_world;
    BestiaryPanel m_entry;
};

} // namespace

TEST_F(BestiaryPanelTest, AMonsterNeverKilledTellsWhyWithTheLevelRoundedToTheNearest)
{
    struct Case {
        float level;
        int tier;
        const char32_t* hint;
    };
    const Case cases[] = {
        { 11.6f, 2, U"IDS_BESTIARY_NOT_YET_ENCOUNTERED" }, // needs 12, int(11.6 + 0.5) is 12
        { 11.4f, 2, U"LEVEL 12" },
        { 0.0f, 0, U"LEVEL 10" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        m_world->SetLevel(c.level);
        m_entry.SetMonster("Bear", c.tier);
        EXPECT_EQ(Name()->GetText(), U"BEAR");
        EXPECT_EQ(Hint()->GetText(), Zelk::WideString(c.hint));
        EXPECT_FALSE(KillsBox()->IsVisible());
        EXPECT_FALSE(ShowsColour());
    }
}

TEST_F(BestiaryPanelTest, AnEntryIsAsTallAsItsLinesAndItsNameClearsThePicture)
{
    m_world->SetLevel(1.0f);
    m_entry.SetMonster("Bear", 0);
    // The hint wraps at its width and grows only as tall as its text: an
    // entry of 300 pixels is far shorter than it is wide.
    EXPECT_LT(Hint()->GetHeight(), 100);
    EXPECT_LT(m_entry.GetHeight(), 150);
    const int pictureRight = Picture()->GetScreenOrigin().x + Picture()->GetWidth();
    EXPECT_GE(Name()->GetScreenOrigin().x, pictureRight) << "the name lies beside the picture";
}

TEST_F(BestiaryPanelTest, KillsShowTheCountAndTheColourIcon)
{
    Kills(1, 7);
    m_entry.SetMonster("Bear", 1);
    EXPECT_TRUE(KillsBox()->IsVisible());
    EXPECT_EQ(KillsLabel()->GetText(), U"7");
    EXPECT_EQ(Hint()->GetText(), U"");
    EXPECT_TRUE(ShowsColour());
    // Another tier has its own count.
    m_entry.SetMonster("Bear", 0);
    EXPECT_FALSE(KillsBox()->IsVisible());
}

TEST_F(BestiaryPanelTest, ABossCountsTheKillsOfAllThreeTiers)
{
    m_world->SetLevel(0.0f);
    m_entry.SetBoss("Bear");
    EXPECT_EQ(Hint()->GetText(), U"IDS_BESTIARY_NOT_YET_ENCOUNTERED") << "no level check for a boss";
    Kills(2, 1);
    m_entry.SetBoss("Bear");
    EXPECT_EQ(KillsLabel()->GetText(), U"1");
    EXPECT_TRUE(ShowsColour());
    Kills(0, 2);
    Kills(1, 3);
    m_entry.SetBoss("Bear");
    EXPECT_EQ(KillsLabel()->GetText(), U"6");
}

TEST_F(BestiaryPanelTest, MissingOrUnusableKillKeysCountAsNone)
{
    EXPECT_EQ(BestiaryPanel::KillCount("Bear", 0), 0);
    EXPECT_EQ(BestiaryPanel::KillCount("../Bear", 0), 0);
    Zelk::g_registry->SetInt("/progress/kills/x/0", 5);
    EXPECT_EQ(BestiaryPanel::KillCount("x/..", 0), 0) << "a name is one key component";
    EXPECT_EQ(BestiaryPanel::KillCount("x", 0), 5);
    EXPECT_EQ(BestiaryPanel::KillCount(nullptr, 0), 0);
    // An unknown monster shows an empty entry without failing.
    m_entry.SetMonster("Nobody", 0);
    EXPECT_FALSE(KillsBox()->IsVisible());
}
