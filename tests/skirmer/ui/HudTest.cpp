// The heads-up display: which widgets each mode shows and lets take
// touches, which game events its buttons send, and the animated values:
// counting counters with their pulse, bar flashes, the combo counter, the
// daily-quests mark and the potion slot.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DailyQuests.h"
#include "HudFixture.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/ui/game/HudCallbacks.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/text/FontEx.h"
#include "zelk_ext/ui/UIAnimatedImage.h"
#include "zelk_ext/ui/UIContainer.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/ui/UIProgressBar.h"

namespace {

using Skirmer::Io::TouchEvent;
using Skirmer::Ui::Hud;

// Cuts each wide character down to one char, which suits the digits, slashes and colons compared
// here but would mangle text outside ASCII.
std::string Narrow(const Zelk::WideString& text) { return std::string(text.begin(), text.end()); }

// Joins the channels with alpha last, as in "255,128,0,255", so one comparison covers all four and
// a failure prints readable colours.
std::string Rgba(const Zelk::Color& c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

class HudTest : public UiTest::HudFixture {
protected:
    HudTest()
    {
    }

    // The analytics log and the offer wall write among the store's calls.
    UiTest::HudServiceCalls m_services{m_hud.links.calls};
    UiTest::DailyQuests m_daily;

    // The counters in the list, by counter index.
    static std::vector<int> Listed(const Hud& hud)
    {
        // The children are matched by pointer in list order, so the result tells the order of the
        // counters as well as which are listed. Children that are no counter are passed over.
        std::vector<int> listed;
        // The cash counter is listed in every mode.
        for (ZelkExt::UIComponent* child : hud.GetCounterPanel(Hud::COUNTER_CASH)->GetParent()->GetChildren()) {
            for (int i = 0; i < Hud::COUNTER_LEVEL; ++i)
                if (child == hud.GetCounterPanel(i)) listed.push_back(i);
        }
        return listed;
    }
};

// One Hud goes through all the rows, so each row also checks what the mode before it left behind
// and the order matters: the menu expects { 0, 1, 2 } because it follows the village.
TEST_F(HudTest, ModesChooseTheWidgetsShownAndTappable)
{
    struct Row {
        int mode;
        bool pause, close, village, daily, plus;
        std::vector<int> listed;
        bool tappable;
    };
    // Menus leave the list as the mode before them left it.
    const Row rows[] = {
        { Hud::MODE_ADVENTURE, true, false, true, true, false, { 1, 2 }, false },
        { Hud::MODE_VILLAGE, true, false, true, true, true, { 0, 1, 2 }, true },
        { Hud::MODE_MENU, false, false, false, false, false, { 0, 1, 2 }, false },
        { Hud::MODE_ADVENTURE, true, false, true, true, false, { 1, 2 }, false },
        { Hud::MODE_STORE, false, true, false, false, false, { 1, 2 }, false },
        { Hud::MODE_MAP, false, false, false, false, false, { 1, 2 }, false },
        { Hud::MODE_TUTORIAL, false, false, false, false, false, { 1, 2 }, false },
        // Outside the modes: the previous set stays.
        { 9, false, false, false, false, false, { 1, 2 }, false },
    };
    Hud hud;
    for (size_t r = 0; r < sizeof rows / sizeof rows[0]; ++r) {
        const Row& row = rows[r];
        SCOPED_TRACE(testing::Message() << "row " << r << " mode " << row.mode);
        // The first row is checked on the fresh display, which fixes adventure as the mode a Hud
        // starts in.
        if (r > 0) hud.SetMode(row.mode, false);
        EXPECT_EQ(row.mode, hud.GetMode());
        EXPECT_EQ(row.pause, hud.GetButton(Hud::BUTTON_PAUSE)->IsVisible());
        EXPECT_EQ(row.pause, hud.GetButton(Hud::BUTTON_PAUSE)->IsEnabled());
        EXPECT_EQ(row.close, hud.GetButton(Hud::BUTTON_CLOSE)->IsVisible());
        EXPECT_EQ(row.village, hud.GetButton(Hud::BUTTON_VILLAGE)->IsVisible());
        EXPECT_EQ(row.daily, hud.GetButton(Hud::BUTTON_DAILY_QUESTS)->IsVisible());
        EXPECT_EQ(row.daily, hud.GetButton(Hud::BUTTON_DAILY_QUESTS)->GetParent()->IsVisible());
        // A plus button is shown in the village but stays disabled in every row, because the
        // counter panel is what takes the tap.
        for (int b = Hud::BUTTON_ENERGY_PLUS; b <= Hud::BUTTON_GEMS_PLUS; ++b) {
            EXPECT_EQ(row.plus, hud.GetButton(b)->IsVisible());
            EXPECT_FALSE(hud.GetButton(b)->IsEnabled());
        }
        EXPECT_EQ(row.listed, Listed(hud));
        for (int c = Hud::COUNTER_ENERGY; c <= Hud::COUNTER_GEMS; ++c)
            EXPECT_EQ(row.tappable, hud.GetCounterPanel(c)->IsEnabled());
        EXPECT_FALSE(hud.GetButton(Hud::BUTTON_FREE_GEMS)->GetParent()->IsVisible());
    }
}

// Each case builds its own Hud, so no press or mode carries over. The expected calls are compared
// in order: for the cash counter, the store visit comes before the log entry.
TEST_F(HudTest, ButtonsSendGameEvents)
{
    // A function and not a widget pointer, as the table is made before the Hud in which each case
    // looks its widget up.
    typedef std::function<ZelkExt::UIComponent*(Hud&)> Pick;
    auto button = [](int index) -> Pick { return [index](Hud& h) { return h.GetButton(index); }; };
    auto counter = [](int index) -> Pick { return [index](Hud& h) { return h.GetCounterPanel(index); }; };
    struct Case {
        const char* what;
        int mode;
        Pick widget;
        // Counters send at the down and buttons at the up. The log is not cleared in between, so a
        // counter expects the same single event in both lists, while pause expects none and then
        // "45:0".
        std::vector<std::string> onDown; // events sent by the down alone
        std::vector<std::string> events; // after the up
        std::vector<std::string> calls;
    };
    // The last three cases press a widget that is hidden or disabled in their mode, so no event
    // and no call may come from it.
    const Case cases[] = {
        { "pause", Hud::MODE_ADVENTURE, button(Hud::BUTTON_PAUSE), {}, { "45:0" }, {} },
        { "close", Hud::MODE_STORE, button(Hud::BUTTON_CLOSE), {}, { "8:0" }, {} },
        { "village", Hud::MODE_VILLAGE, button(Hud::BUTTON_VILLAGE), {}, { "7:13" }, {} },
        { "daily quests", Hud::MODE_ADVENTURE, button(Hud::BUTTON_DAILY_QUESTS), {}, { "7:21" },
          { "log daily_quests_viewed" } },
        { "cash counter", Hud::MODE_VILLAGE, counter(Hud::COUNTER_CASH), { "7:4" }, { "7:4" },
          { "store 2 visit", "log hud button=cash" } },
        { "gem counter", Hud::MODE_VILLAGE, counter(Hud::COUNTER_GEMS), { "7:4" }, { "7:4" },
          { "store 2 visit", "log hud button=cash" } },
        { "energy counter", Hud::MODE_VILLAGE, counter(Hud::COUNTER_ENERGY), { "7:3" }, { "7:3" },
          { "log hud button=energy" } },
        { "cash counter in a level", Hud::MODE_ADVENTURE, counter(Hud::COUNTER_CASH), {}, {}, {} },
        { "pause under a menu", Hud::MODE_MENU, button(Hud::BUTTON_PAUSE), {}, {}, {} },
        { "close over the map", Hud::MODE_MAP, button(Hud::BUTTON_CLOSE), {}, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hud hud;
        hud.SetMode(c.mode, false);
        m_log->events.clear();
        m_hud.links.calls.clear();
        ZelkExt::UIComponent* widget = c.widget(hud);
        // The touch is reported as taken even where nothing reacts to it, as with the hidden pause
        // button under a menu.
        EXPECT_TRUE(hud.OnEvent(At(TouchEvent::DOWN, widget)));
        EXPECT_EQ(c.onDown, m_log->events);
        EXPECT_TRUE(hud.OnEvent(At(TouchEvent::UP, widget)));
        EXPECT_EQ(c.events, m_log->events);
        EXPECT_EQ(c.calls, m_hud.links.calls);
    }

    // A press that starts on a button counts wherever the finger lifts.
    Hud hud;
    m_log->events.clear();
    hud.OnEvent(At(TouchEvent::DOWN, hud.GetButton(Hud::BUTTON_PAUSE)));
    hud.OnEvent(TouchEvent{ TouchEvent::UP, 500, 500, 0 });
    EXPECT_EQ(std::vector<std::string>{ "45:0" }, m_log->events);
    EXPECT_FALSE(hud.OnEvent(TouchEvent{ 7, 0, 0, 0 }));

    // Free gems: the store without a visit, then the offer wall.
    m_hud.links.calls.clear();
    m_log->events.clear();
    // The callback runs with a null component, so it must not rely on the widget that was pressed.
    Skirmer::Ui::FreeGemsButtonCallback()(nullptr, 1, 0, nullptr);
    EXPECT_EQ((std::vector<std::string>{ "store 2", "log hud button=free_gems", "offers" }), m_hud.links.calls);
    EXPECT_EQ(std::vector<std::string>{ "7:4" }, m_log->events);
}

TEST_F(HudTest, CountersCountAndPulseTheirFill)
{
    Hud hud;
    EXPECT_EQ("0 / 10", Narrow(CounterLabel(hud, Hud::COUNTER_ENERGY)->GetText()));
    ZelkExt::UIImage* cashFill = CounterFill(hud, Hud::COUNTER_CASH);
    EXPECT_EQ("0,0,0,177", Rgba(cashFill->m_tint));

    // Cash: 2 s whatever the change, one pulse rising over the first 0.5 s.
    hud.SetCounter(Hud::COUNTER_CASH, 100.0f, true, true);
    // The steps reach 0.25, 0.5, 1.25 and 2 s. The text shows 100 times the share of 2 s, halves
    // rounded up: 12.5 gives 13 and 62.5 gives 63. The pulse peaks at 0.5 s and falls over the
    // remaining 1.5 s, so 1.25 s is half way down: 255 / 2 is cut to 127, and the alpha is 177 +
    // 78 / 2 = 216.
    struct Step {
        float dt;
        const char* text;
        const char* tint;
    } steps[] = { { 0.25f, "13", "127,127,0,216" }, { 0.25f, "25", "255,255,0,255" },
                  { 0.75f, "63", "127,127,0,216" }, { 0.75f, "100", "0,0,0,177" } };
    for (const Step& s : steps) {
        hud.Update(s.dt);
        EXPECT_EQ(s.text, Narrow(CounterLabel(hud, Hud::COUNTER_CASH)->GetText()));
        EXPECT_EQ(s.tint, Rgba(cashFill->m_tint));
    }
    EXPECT_FLOAT_EQ(177.0f / 255.0f, cashFill->GetAlpha());

    // A value set without animation shows at once and stops the pulse,
    // whatever its flash argument says.
    hud.SetCounter(Hud::COUNTER_CASH, 50.0f, true, true);
    // Half a second puts the pulse at its peak, so the tint checked below can only be at rest if
    // the direct set ended it.
    hud.Update(0.5f);
    hud.SetCounter(Hud::COUNTER_CASH, 7.0f, false, true);
    EXPECT_EQ("7", Narrow(CounterLabel(hud, Hud::COUNTER_CASH)->GetText()));
    EXPECT_EQ("0,0,0,177", Rgba(cashFill->m_tint));
    // A further update must leave the 7 alone; an animation still running would carry on towards
    // 50.
    hud.Update(0.1f);
    EXPECT_EQ("7", Narrow(CounterLabel(hud, Hud::COUNTER_CASH)->GetText()));

    // Energy: a full refill takes 2 s and pulses once a point; a drop
    // takes its share of the time and does not pulse.
    ZelkExt::UIImage* energyFill = CounterFill(hud, Hud::COUNTER_ENERGY);
    // Ten points in 2 s are 0.2 s each, so at 0.1 s the value is 0.5, shown as 1. Each pulse has
    // the shape of the cash one, a quarter rising and three quarters falling: at 0.1 s a third of
    // the fall is done, which leaves 255 * 2 / 3 = 170. At 0.2 s it is back at 0.
    hud.SetCounter(Hud::COUNTER_ENERGY, 10.0f, true, true);
    hud.Update(0.1f);
    EXPECT_EQ("1 / 10", Narrow(CounterLabel(hud, Hud::COUNTER_ENERGY)->GetText()));
    EXPECT_NEAR(170, energyFill->m_tint.r, 1);
    hud.Update(0.1f);
    EXPECT_EQ("1 / 10", Narrow(CounterLabel(hud, Hud::COUNTER_ENERGY)->GetText()));
    EXPECT_NEAR(0, energyFill->m_tint.r, 1);
    hud.Update(2.0f);
    EXPECT_EQ("10 / 10", Narrow(CounterLabel(hud, Hud::COUNTER_ENERGY)->GetText()));

    // Six of the ten points take 6 / 10 of 2 s, which is 1.2 s. After 0.3 s a quarter is done: 10
    // - 1.5 = 8.5, shown as 9. The flash argument is true, yet the tint stays at rest because the
    // value falls.
    hud.SetCounter(Hud::COUNTER_ENERGY, 4.0f, true, true);
    hud.Update(0.3f);
    EXPECT_EQ("9 / 10", Narrow(CounterLabel(hud, Hud::COUNTER_ENERGY)->GetText()));
    EXPECT_EQ("0,0,0,177", Rgba(energyFill->m_tint));
    hud.Update(0.9f);
    EXPECT_EQ("4 / 10", Narrow(CounterLabel(hud, Hud::COUNTER_ENERGY)->GetText()));
    // No change takes no time.
    hud.SetCounter(Hud::COUNTER_ENERGY, 4.0f, true, true);
    // The animation is 0 s long here, and a plain elapsed / duration would be 0 / 0, so the text
    // is checked both before and after an update.
    EXPECT_EQ("4 / 10", Narrow(CounterLabel(hud, Hud::COUNTER_ENERGY)->GetText()));
    hud.Update(0.1f);
    EXPECT_EQ("4 / 10", Narrow(CounterLabel(hud, Hud::COUNTER_ENERGY)->GetText()));
}

// The base hue follows the fill: health is green when full and yellow at half, experience cyan
// when empty and blue when full. A flash covers that colour and fades back to it, in 0.5 s for
// health and 0.8 s for experience.
TEST_F(HudTest, BarsFollowTheirFillAndFlashOnChange)
{
    Hud hud;
    ZelkExt::UIProgressBar* health = HudBar(hud, true);
    ZelkExt::UIProgressBar* xp = HudBar(hud, false);
    ASSERT_NE(health, nullptr);
    EXPECT_EQ("0,255,0,255", Rgba(health->GetColor()));
    EXPECT_EQ("0,255,255,255", Rgba(xp->GetColor()));

    struct Case {
        const char* what;
        bool health;
        float from, to;
        float duration;
        const char* flash; // right after the change
        const char* base;  // once the flash is over
    } cases[] = {
        { "health falls: red", true, 1.0f, 0.5f, 0.5f, "255,0,0,255", "255,255,0,255" },
        { "health rises: white", true, 0.5f, 1.0f, 0.5f, "255,255,255,255", "0,255,0,255" },
        { "health unchanged: red", true, 1.0f, 1.0f, 0.5f, "255,0,0,255", "0,255,0,255" },
        { "experience rises: white", false, 0.0f, 1.0f, 0.8f, "255,255,255,255", "0,0,255,255" },
        { "experience falls: white", false, 1.0f, 0.0f, 0.8f, "255,255,255,255", "0,255,255,255" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZelkExt::UIProgressBar* bar = c.health ? health : xp;
        auto set = [&](float f, bool flash) { c.health ? hud.SetHealthBar(f, flash) : hud.SetExperienceBar(f, flash); };
        set(c.from, false);
        set(c.to, true);
        EXPECT_FLOAT_EQ(c.to, bar->GetProgress());
        // The flash is not on the bar until an update has run, so the base colour is still read
        // here. The update of 0 s that follows puts the flash on without using up any of its time.
        EXPECT_EQ(c.base, Rgba(bar->GetColor()));
        hud.Update(0.0f);
        EXPECT_EQ(c.flash, Rgba(bar->GetColor()));
        hud.Update(c.duration * 0.5f);
        EXPECT_NE(c.flash, Rgba(bar->GetColor()));
        EXPECT_NE(c.base, Rgba(bar->GetColor()));
        hud.Update(c.duration * 0.5f);
        EXPECT_EQ(c.base, Rgba(bar->GetColor()));
    }
    // Half way from red back to yellow the hue is 30 degrees.
    hud.SetHealthBar(1.0f, false);
    hud.SetHealthBar(0.5f, true);
    // 0.25 s is half of the 0.5 s flash, which leaves the green channel at 127.5, rounded up to
    // 128.
    hud.Update(0.25f);
    EXPECT_EQ("255,128,0,255", Rgba(health->GetColor()));
}

TEST_F(HudTest, ComboSwellsByTierAndFadesWhenItBreaks)
{
    Hud hud;
    // The counter's picture and its three labels stand in one group.
    const std::vector<ZelkExt::UILabel*> labels = ComboLabels(hud);
    ASSERT_EQ(labels.size(), 3u);
    const ZelkExt::UIContainer* group = labels[0]->GetParent();
    hud.SetCombo(1);
    hud.Update(0.1f);
    EXPECT_FALSE(group->IsVisible());

    const char* const green = "fonts/rgba/victory_numbers_green.xml@linear";
    const char* const gold = "fonts/rgba/victory_numbers.xml@linear";
    const char* const red = "fonts/rgba/victory_numbers_red.xml@linear";
    // The cases stand on the tier limits: 4 is still green and 5 is gold, 9 is still gold and 10
    // is red. The figure is capped, so 1234 hits read "999".
    struct Case {
        int hits;
        const char* font;
        const char* text;
    } cases[] = { { 2, green, "2" }, { 4, green, "4" }, { 5, gold, "5" },
                  { 9, gold, "9" },  { 10, red, "10" }, { 1234, red, "999" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hits);
        hud.SetCombo(c.hits);
        EXPECT_TRUE(group->IsVisible());
        // One label shows, in its tier's font.
        ZelkExt::UILabel* label = nullptr;
        // Going through all the labels, instead of stopping at the first visible one, catches
        // another tier's label left showing.
        for (ZelkExt::UILabel* l : labels) {
            if (!l->IsVisible()) continue;
            EXPECT_EQ(label, nullptr) << "a second label shows";
            label = l;
        }
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetFont().Get(), Zelk::AssetDict::Get<Zelk::FontEx>(c.font).Get()) << c.font;
        EXPECT_EQ(c.text, Narrow(label->GetText()));
        hud.Update(0.15f);
        EXPECT_FLOAT_EQ(1.4f, label->GetScale());
        hud.Update(0.15f);
        EXPECT_FLOAT_EQ(1.0f, label->GetScale());
    }

    hud.SetCombo(0);
    hud.Update(0.15f);
    EXPECT_TRUE(group->IsVisible());
    EXPECT_NEAR(0.5f, group->GetAlpha(), 1e-5);
    // A hit during the fade shows it again at full alpha.
    hud.SetCombo(3);
    EXPECT_FLOAT_EQ(1.0f, group->GetAlpha());
    // A single hit breaks the combo just as 0 does, and this time the fade runs its full 0.3 s.
    hud.SetCombo(1);
    hud.Update(0.15f);
    EXPECT_TRUE(group->IsVisible());
    hud.Update(0.15f);
    EXPECT_FALSE(group->IsVisible());
}

TEST_F(HudTest, DailyCountdownAndDoneMarkFadeIn)
{
    m_daily.SetCountdown(1 * 3600 + 2 * 60 + 3);
    m_daily.SetAllDone(false);
    Hud hud;
    ZelkExt::UIImage* mark = PictureBeside(hud.GetButton(Hud::BUTTON_DAILY_QUESTS));
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->IsVisible());
    hud.Update(0.1f);
    EXPECT_EQ("01:02:03", Narrow(hud.GetDailyCountdown()->GetText()));

    m_daily.SetAllDone(true);
    // The first update finds the quests done and only starts the fade, so its 0.15 s does not
    // count: alpha goes 0, then 0.15 / 0.3 = 0.5, then 1, and stays there.
    const float alphas[] = { 0.0f, 0.5f, 1.0f, 1.0f };
    for (float alpha : alphas) {
        hud.Update(0.15f);
        EXPECT_TRUE(mark->IsVisible());
        EXPECT_NEAR(alpha, mark->GetAlpha(), 1e-5);
    }
    m_daily.SetAllDone(false);
    hud.Update(0.01f);
    EXPECT_FALSE(mark->IsVisible());

    // Already done when built: shown at once.
    m_daily.SetAllDone(true);
    Hud again;
    EXPECT_TRUE(PictureBeside(again.GetButton(Hud::BUTTON_DAILY_QUESTS))->IsVisible());
}

TEST_F(HudTest, PotionSlotAndVillageHintFollowTheirFlags)
{
    Hud hud;
    // The potion's slot, the last of the group beside the portrait.
    const ZelkExt::UIContainer* slot = dynamic_cast<const ZelkExt::UIContainer*>(
        hud.GetButton(Hud::BUTTON_DAILY_QUESTS)->GetParent()->GetParent()->GetChildren().back());
    ASSERT_NE(slot, nullptr);
    // The potion is asked for in a mode that does not show it, so the slot has to stay empty and
    // the request has to be kept for the adventure mode.
    hud.SetMode(Hud::MODE_VILLAGE, false);
    hud.SetPotionButtonVisible(true);
    EXPECT_TRUE(slot->GetChildren().empty());
    // Going in and out of the adventure mode must reuse the one picture; the count of 1 below
    // would grow if each entry added another.
    for (int round = 0; round < 3; ++round) {
        hud.SetMode(Hud::MODE_ADVENTURE, false);
        hud.SetMode(Hud::MODE_MENU, false);
    }
    hud.SetMode(Hud::MODE_ADVENTURE, false);
    ASSERT_EQ(1u, slot->GetChildren().size());
    ZelkExt::UIAnimatedImage* potion = dynamic_cast<ZelkExt::UIAnimatedImage*>(slot->GetChildren()[0]);
    ASSERT_NE(potion, nullptr);
    EXPECT_TRUE(potion->IsVisible());
    EXPECT_EQ(0, potion->GetFrameIndex());
    EXPECT_FALSE(potion->m_playing);
    hud.StartPotionAnimation();
    EXPECT_TRUE(potion->m_playing);
    hud.SetPotionButtonVisible(false);
    EXPECT_FALSE(potion->IsVisible());
    EXPECT_FALSE(potion->m_playing);

    // The hint shows at once; clearing it waits for the next mode change,
    // while forbidding the village button hides both at once.
    const ZelkExt::UIImage* hint = PictureBeside(hud.GetButton(Hud::BUTTON_VILLAGE));
    ASSERT_NE(hint, nullptr);
    hud.SetVillageHint(true);
    EXPECT_TRUE(hint->IsVisible());
    hud.SetVillageHint(false);
    EXPECT_TRUE(hint->IsVisible());
    // The display is in this mode already, so the call has to refresh the widgets even when the
    // mode stays the same.
    hud.SetMode(Hud::MODE_ADVENTURE, true);
    EXPECT_FALSE(hint->IsVisible());
    hud.SetVillageHint(true);
    hud.SetVillageButtonVisible(false);
    EXPECT_FALSE(hud.GetButton(Hud::BUTTON_VILLAGE)->IsVisible());
    EXPECT_FALSE(hint->IsVisible());

    // Plus buttons stand for their counter panel when enabling.
    hud.SetMode(Hud::MODE_VILLAGE, false);
    // Disabling a plus button acts on the counter panel that takes its taps, while hiding it acts
    // on the button alone and leaves the panel on screen.
    hud.SetButtonEnabled(Hud::BUTTON_CASH_PLUS, false);
    EXPECT_FALSE(hud.GetCounterPanel(Hud::COUNTER_CASH)->IsEnabled());
    hud.SetButtonVisible(Hud::BUTTON_CASH_PLUS, false);
    EXPECT_FALSE(hud.GetButton(Hud::BUTTON_CASH_PLUS)->IsVisible());
    EXPECT_TRUE(hud.GetCounterPanel(Hud::COUNTER_CASH)->IsVisible());
    // Leaving the display inactive takes it out of the touch handlers.
    EXPECT_TRUE(hud.SetActive(false));
    EXPECT_FALSE(hud.SetActive(false));
}

} // namespace
