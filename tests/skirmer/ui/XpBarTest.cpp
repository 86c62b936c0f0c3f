// The experience replay over a made-up level table in a creature script of
// the test's own (level l needs 100 l, the cap is 10):
// pauses, level-ups with their labels, the stop at the target, the bonus,
// and the level cap.
#include <gtest/gtest.h>

#include <string>

#include "UiTestSupport.h"
#include "WidgetTree.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/ui/game/XpBar.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIProgressBar.h"

namespace {

using Skirmer::Ui::XpBar;

std::string Narrow(const Zelk::WideString& text) { return std::string(text.begin(), text.end()); }

class XpBarTest : public ::testing::Test {
protected:
    XpBarTest()
    {
        m_assets.Image("ui/game/store/weapon_level.png@linear", 32, 32);
        m_assets.Image("ui/game/menu/frame_experience.png@linear", 200, 24);
        m_assets.Image("ui/game/hud/fill_energy_2.png@linear", 8, 20);
        m_assets.Font("fonts/font_normal.xml@linear");
        Skirmer::Logic::EntityParamsDb::Instance()->LoadText("function GetMaxPlayerLevel() return 10 end\n"
                                                             "function GetLevelUpReq(level) return 100 * level end\n",
                                                             "=levels");
    }
    ~XpBarTest() override { Skirmer::Logic::EntityParamsDb::DeleteInstance(); }

    // The level's figure and the next level's, left and right of the bars.
    static std::string Labels(XpBar& bar)
    {
        const std::vector<ZelkExt::UILabel*> labels = UiTest::FindAll<ZelkExt::UILabel>(&bar);
        EXPECT_EQ(2u, labels.size());
        return labels.size() == 2 ? Narrow(labels[0]->GetText()) + "-" + Narrow(labels[1]->GetText()) : "";
    }
    // The bars stacked in one frame, one a layer, in layer order.
    static ZelkExt::UIProgressBar* Layer(XpBar& bar, int layer)
    {
        const std::vector<ZelkExt::UIProgressBar*> bars = UiTest::FindAll<ZelkExt::UIProgressBar>(&bar);
        EXPECT_EQ(3u, bars.size());
        return bars.size() == 3 ? bars[layer] : nullptr;
    }

    UiTest::Assets m_assets;
};

TEST_F(XpBarTest, ReplaysTheGainThroughEveryLevelThenTheBonus)
{
    XpBar bar;
    EXPECT_EQ("0-0", Labels(bar));
    EXPECT_FLOAT_EQ(1.0f, Layer(bar, XpBar::LAYER_BONUS)->GetProgress());
    EXPECT_FLOAT_EQ(0.25f, Layer(bar, XpBar::LAYER_START)->GetProgress());

    // From level 1 with 50 to level 3 with 30: gained 280, half of it bonus.
    bar.AnimateTo(1.0f, 50.0f, 3.0f, 30.0f, 0.5f);
    EXPECT_EQ("1-2", Labels(bar));
    EXPECT_FLOAT_EQ(0.5f, Layer(bar, XpBar::LAYER_START)->GetProgress());
    struct Step {
        float dt;
        const char* labels;
        int layer;
        float fill;
    } steps[] = {
        { 0.5f, "1-2", XpBar::LAYER_GAIN, 0.0f },  // first pause
        { 0.5f, "1-2", XpBar::LAYER_GAIN, 0.0f },
        { 1.0f, "1-2", XpBar::LAYER_GAIN, 0.7f },  // +20 a second
        { 1.5f, "2-3", XpBar::LAYER_GAIN, 0.0f },  // level-up empties the layers
        { 2.5f, "2-3", XpBar::LAYER_GAIN, 0.5f },  // every level fills in 5 s
        { 2.5f, "3-4", XpBar::LAYER_START, 0.0f },
        { 1.0f, "3-4", XpBar::LAYER_GAIN, 0.1f },  // stops at the target: 30 of 300
        { 1.0f, "3-4", XpBar::LAYER_BONUS, 0.0f }, // second pause
        { 1.0f, "3-4", XpBar::LAYER_BONUS, 0.3f }, // bonus: 30 + 60
        { 2.0f, "3-4", XpBar::LAYER_BONUS, 170.0f / 300.0f },
    };
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(bar.IsFinished());
        bar.Update(steps[i].dt);
        EXPECT_EQ(steps[i].labels, Labels(bar));
        EXPECT_NEAR(steps[i].fill, Layer(bar, steps[i].layer)->GetProgress(), 1e-5);
    }
    EXPECT_TRUE(bar.IsFinished());
    bar.Update(5.0f);
    EXPECT_NEAR(170.0f / 300.0f, Layer(bar, XpBar::LAYER_BONUS)->GetProgress(), 1e-5);
}

TEST_F(XpBarTest, NoBonusEndsOnTheFirstFrameAfterThePause)
{
    XpBar bar;
    bar.AnimateTo(2.0f, 0.0f, 2.0f, 100.0f, 0.0f);
    bar.Update(1.0f);
    bar.Update(2.5f);
    EXPECT_NEAR(0.5f, Layer(bar, XpBar::LAYER_GAIN)->GetProgress(), 1e-5);
    bar.Update(1.0f);
    EXPECT_FALSE(bar.IsFinished());
    bar.Update(0.01f);
    EXPECT_TRUE(bar.IsFinished());
}

TEST_F(XpBarTest, LevelsAtTheCapShowTheLastLevelAlmostFull)
{
    XpBar bar;
    bar.AnimateTo(12.0f, 0.0f, 15.0f, 0.0f, 0.0f);
    EXPECT_EQ("9-10", Labels(bar));
    EXPECT_NEAR(899.0f / 900.0f, Layer(bar, XpBar::LAYER_START)->GetProgress(), 1e-6);

    // A target below the start is held at the start and the replay ends.
    bar.AnimateTo(5.0f, 100.0f, 3.0f, 10.0f, 0.0f);
    for (int i = 0; i < 20 && !bar.IsFinished(); ++i) bar.Update(0.5f);
    EXPECT_TRUE(bar.IsFinished());
    EXPECT_EQ(5, bar.GetLevel());

    struct Case {
        float experience, fill;
    } cases[] = { { -10.0f, 0.0f }, { 250.0f, 0.5f }, { 600.0f, 1.0f } };
    bar.SetLevel(5);
    for (const Case& c : cases) {
        bar.SetBarProgress(c.experience, XpBar::LAYER_GAIN);
        EXPECT_FLOAT_EQ(c.fill, Layer(bar, XpBar::LAYER_GAIN)->GetProgress());
    }
}

} // namespace
