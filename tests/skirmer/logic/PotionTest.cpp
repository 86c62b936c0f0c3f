// The potion catalogue over a fresh registry and the game's clock fixed:
// loading by kind, starting, expiry across a restart, the run-out-but-flagged
// case, and what each kind does to the world and the play screen.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "../io/GameStorage.h"
#include "LogicFakes.h"
#include "LogicTestSupport.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/logic/PotionDb.h"
#include "skirmer/logic/PotionKinds.h"
#include "zelk/base/Registry.h"

using namespace Skirmer::Logic;
using LogicTest::LoadText;

namespace {

// Durations are in hours, so 'Speed' runs for 3600 s. Gains are fractions, so 0.5 is half as much
// again.
const char* const CATALOGUE = "<potions>"
                              "<xp-potion id='Xp'><duration><exact_value val='2'/></duration>"
                              "<gain><exact_value val='0.5'/></gain></xp-potion>"
                              "<health-potion id='Health'><duration><exact_value val='2'/></duration></health-potion>"
                              "<greed-potion id='Greed'><duration><exact_value val='2'/></duration>"
                              "<gain><exact_value val='0.5'/></gain></greed-potion>"
                              "<speed-potion id='Speed'><duration><exact_value val='1'/></duration>"
                              "<gain><exact_value val='0.3'/></gain></speed-potion>"
                              "<vision-potion id='Vision'><duration><exact_value val='3'/></duration></vision-potion>"
                              "<map-potion id='Map'><duration><exact_value val='1'/></duration></map-potion>"
                              "</potions>";

class PotionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pointer is not kept: the object is reached through Instance() and ended by
        // DeleteInstance() in TearDown. Both managers exist before the first call to Db() creates
        // the catalogue.
        new Skirmer::Io::SaveManager();
        new Skirmer::Io::GameEventDispatcher();
        ASSERT_TRUE(LoadText(Db(), CATALOGUE));
    }
    void TearDown() override
    {
        // The catalogue goes first, while the dispatcher and the save manager it works with still
        // exist.
        PotionDb::DeleteInstance();
        Skirmer::Io::GameEventDispatcher::DeleteInstance();
        Skirmer::Io::SaveManager::DeleteInstance();
    }

    static PotionDb& Db() { return *PotionDb::Instance(); }
    // The start time in seconds as the registry holds it; 0 once a potion has been stopped.
    static int32_t StoredStart(const char* id)
    {
        return Zelk::g_registry->GetIntValue((PotionDb::StatePath(id) + "/timestamp").c_str());
    }
    void Frame() { Db().Update(&screen, 0.025f); }
    // A new program: the catalogue read again over what the registry holds.
    void Restart()
    {
        // Only the potion objects go. The start times stay in the registry, and loading the
        // catalogue picks them up again.
        PotionDb::DeleteInstance();
        ASSERT_TRUE(LoadText(Db(), CATALOGUE));
    }
    void Send(int type) { Skirmer::Io::GameEventDispatcher::SendEvent(type); }

    // Members are destroyed in reverse order, so the storage outlives the hooks and the screen.
    SkirmerTest::GameStorage storage;
    LogicTest::LogicHookScope hooks;
    LogicTest::FakeScreen screen;
};

TEST_F(PotionTest, KindsComeFromElementNamesAndBadEntriesAreSkipped)
{
    // The element name picks the class, and the two need not match in wording: greed-potion makes
    // a CashPotion.
    EXPECT_TRUE(dynamic_cast<CashPotion*>(Db().GetPotion("Greed").Get()));
    EXPECT_TRUE(dynamic_cast<MapPotion*>(Db().GetPotion("Map").Get()));
    EXPECT_EQ(Db().GetPotions().size(), 6u);

    PotionDb db;
    // Of the entries, the unknown element, the second 'M' and the id with a path in it are
    // skipped. 'Bad' is kept although its duration can't be read. The first 'M' wins, so it stays
    // a MapPotion.
    EXPECT_FALSE(LoadText(db, "<p><!-- note --><elixir id='E'/><map-potion id='M'/><vision-potion id='M'/>"
                              "<map-potion id='../x'/><map-potion id='Bad'><duration>soon</duration></map-potion>"
                              "</p>"));
    ASSERT_EQ(db.GetPotions().size(), 2u);
    EXPECT_TRUE(dynamic_cast<MapPotion*>(db.GetPotion("M").Get()));
    EXPECT_TRUE(db.GetPotion("Bad"));
    EXPECT_FALSE(db.GetPotion("E"));
    EXPECT_FALSE(db.IsActive("E"));
    db.SetActive("E", true, true); // unknown: nothing at all
}

TEST_F(PotionTest, StartedPotionRunsForItsHoursAndSurvivesARestart)
{
    const int64_t start = hooks.clock.Now();
    Db().SetActive("Speed", true, true);
    EXPECT_EQ(StoredStart("Speed"), start);
    EXPECT_FLOAT_EQ(hooks.world.speedBonus, 0.3f);

    // The progress file carries the start into a program that starts afresh.
    hooks.world.speedBonus = 0.0f;
    // An empty registry leaves the progress file as the only source of the start time, so
    // SetActive must have written it there.
    Zelk::g_registry = new Zelk::Registry;
    ASSERT_TRUE(Skirmer::Io::SaveManager::Instance()->LoadProgress());
    // 'Speed' lasts 3600 s from its start: at 3599 it still runs, and at 3600 it has ended.
    // Loading a running potion also applies its effect again, since the bonus was set to 0 above.
    hooks.clock.Set(start + 3599);
    Restart();
    EXPECT_TRUE(Db().IsActive("Speed"));
    EXPECT_FLOAT_EQ(hooks.world.speedBonus, 0.3f);

    hooks.clock.Set(start + 3600);
    Restart();
    EXPECT_FALSE(Db().IsActive("Speed"));
    EXPECT_FLOAT_EQ(hooks.world.speedBonus, 0.0f);

    // Stopping through the catalogue clears the stored start.
    hooks.clock.Set(start + 10);
    Restart();
    Db().SetActive("Speed", false, false);
    EXPECT_EQ(StoredStart("Speed"), 0);
}

TEST_F(PotionTest, StartNearTheEndOfThe32BitClockStillRuns)
{
    // 'Vision' runs for 3 * 3600 = 10800 s, so its end lies past INT32_MAX although its start
    // still fits. The end has to be worked out in more than 32 bits, or it would wrap and the
    // potion would seem long over.
    hooks.clock.Set(INT32_MAX - 100);
    Db().SetActive("Vision", true, false);
    hooks.clock.Set(INT32_MAX - 50);
    EXPECT_TRUE(Db().IsActive("Vision"));
}

TEST_F(PotionTest, BuyingARunOutPotionThatNoFrameStoppedStartsItAfresh)
{
    const int64_t start = hooks.clock.Now();
    Db().SetActive("Map", true, false);
    // 'Map' lasts one hour, so after two it has run out. No Frame has run to notice this, and the
    // potion is still flagged as started.
    hooks.clock.Set(start + 2 * 3600);
    ASSERT_FALSE(Db().IsActive("Map"));

    // The stale flag must not make this look like a potion already running: the start moves to the
    // present time.
    Db().SetActive("Map", true, true);
    EXPECT_TRUE(Db().IsActive("Map"));
    EXPECT_EQ(StoredStart("Map"), hooks.clock.Now());
    Frame();
    EXPECT_TRUE(screen.indicators[1]);

    // A running one keeps its start.
    hooks.clock.Advance(60);
    Db().SetActive("Map", true, false);
    EXPECT_EQ(StoredStart("Map"), start + 2 * 3600);
}

TEST_F(PotionTest, HealthPotionHealsOnceAtAQuarterAndStopsNextFrame)
{
    struct Case {
        float life;
        bool heals;
        float after;
    };
    // The limit is a quarter of the maximum life of 100, with 25 itself included, and healing adds
    // 50: 20 becomes 70, 25 becomes 75, and 26 stays.
    const Case cases[] = {{20.0f, true, 70.0f}, {25.0f, true, 75.0f}, {26.0f, false, 26.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life);
        Restart();
        screen = LogicTest::FakeScreen();
        Db().SetActive("Health", true, false);
        // The button is shown by the frame, because the screen reaches the potion only through
        // Update.
        Frame();
        EXPECT_EQ(screen.buttonShown, 1);
        hooks.world.life = c.life;
        Send(Skirmer::Io::GameEvent::PLAYER_HIT);
        EXPECT_FLOAT_EQ(hooks.world.life, c.after);
        Send(Skirmer::Io::GameEvent::PLAYER_HIT);
        EXPECT_FLOAT_EQ(hooks.world.life, c.after) << "heals once only";
        // The hit heals at once, but the potion is stopped and the animation started by the next
        // frame.
        Frame();
        EXPECT_EQ(Db().IsActive("Health"), !c.heals);
        EXPECT_EQ(screen.animations, c.heals ? 1 : 0);
        if (c.heals) {
            EXPECT_EQ(StoredStart("Health"), 0);
        }
        // In the row that does not heal, the potion is still running; stopping it clears the
        // stored start before the next Restart reads the registry.
        Db().SetActive("Health", false, false);
    }
}

TEST_F(PotionTest, HealthPotionRunningOutUnusedHidesItsButton)
{
    Db().SetActive("Health", true, false);
    Frame();
    hooks.clock.Advance(2 * 3600);
    // Expiry is noticed in Update, so the button goes away on this frame and not when the clock
    // passes the end.
    Frame();
    EXPECT_EQ(screen.buttonShown, 0);
    // Stopped: hits no longer reach it.
    hooks.world.life = 10.0f;
    Send(Skirmer::Io::GameEvent::PLAYER_HIT);
    EXPECT_FLOAT_EQ(hooks.world.life, 10.0f);
}

TEST_F(PotionTest, SpeedFollowsLevelChangesWhileRunning)
{
    Db().SetActive("Speed", true, false);
    // Loading a level and returning to the village both take the bonus off, and a started level
    // puts it back while the potion runs.
    Send(Skirmer::Io::GameEvent::LOAD_LEVEL);
    EXPECT_FLOAT_EQ(hooks.world.speedBonus, 0.0f);
    Send(Skirmer::Io::GameEvent::LEVEL_STARTED);
    EXPECT_FLOAT_EQ(hooks.world.speedBonus, 0.3f);
    Send(Skirmer::Io::GameEvent::RETURN_TO_VILLAGE);
    EXPECT_FLOAT_EQ(hooks.world.speedBonus, 0.0f);
    Db().SetActive("Speed", false, false);
    Send(Skirmer::Io::GameEvent::LEVEL_STARTED);
    EXPECT_FLOAT_EQ(hooks.world.speedBonus, 0.0f);
}

TEST_F(PotionTest, MapVisionAndLootPotionsApplyAndRemoveTheirEffects)
{
    Db().SetActive("Map", true, false);
    EXPECT_TRUE(screen.indicators.empty()) << "waits for a frame";
    Frame();
    EXPECT_TRUE(screen.indicators[1]);
    // Cleared by hand, so that only a fresh application after LEVEL_STARTED can set it again.
    screen.indicators[1] = false;
    Send(Skirmer::Io::GameEvent::LEVEL_STARTED);
    Frame();
    EXPECT_TRUE(screen.indicators[1]) << "again on the new level";
    // Stopping turns the indicator off without another frame, unlike starting, which has to wait
    // for one.
    Db().SetActive("Map", false, false);
    EXPECT_FALSE(screen.indicators[1]);

    Db().SetActive("Vision", true, false);
    EXPECT_TRUE(hooks.world.lifeBars);
    hooks.world.lifeBars = false;
    Send(Skirmer::Io::GameEvent::LEVEL_STARTED);
    // Unlike the map, this effect goes to the world and not to the screen, so the event alone
    // restores it.
    EXPECT_TRUE(hooks.world.lifeBars);
    Db().SetActive("Vision", false, false);
    EXPECT_FALSE(hooks.world.lifeBars);

    Db().SetActive("Xp", true, false);
    Db().SetActive("Greed", true, false);
    EXPECT_FLOAT_EQ(hooks.world.bonuses["Xp/XpPotionBonus"], 0.5f);
    EXPECT_FLOAT_EQ(hooks.world.bonuses["Coin/CashPotionBonus"], 0.5f);
    // Both potions last two hours, so the single frame below ends them together and sets their
    // bonuses to 0.
    hooks.clock.Advance(2 * 3600);
    Frame();
    EXPECT_FLOAT_EQ(hooks.world.bonuses["Xp/XpPotionBonus"], 0.0f);
    EXPECT_FLOAT_EQ(hooks.world.bonuses["Coin/CashPotionBonus"], 0.0f);
}

TEST_F(PotionTest, DescriptionsShowWholeHoursAndPercent)
{
    // Any duration between 1.5 and 1.9 must show as 1, so hours are cut and not rounded. The gain
    // of 0.25 is shown times 100.
    XpPotion potion;
    ASSERT_TRUE(LoadText(potion, "<xp-potion id='P'><description>$(DURATION)h +$(GAIN)%</description>"
                                 "<duration><fuzzy_value min='1.5' max='1.9'/></duration>"
                                 "<gain><exact_value val='0.25'/></gain></xp-potion>"));
    // Without a text table the id is the text.
    EXPECT_EQ(potion.GetLocalizedDescription(), Zelk::WideString(U"1h +25%"));
}

} // namespace
