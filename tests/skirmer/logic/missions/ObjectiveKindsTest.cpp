// The objective kinds: which events advance each, by how much, the clamp at
// the count, the registry progress key, effect gating, listening and
// resetting, texts, availability, and the kinds tied to the collectible
// manager, the registry, the progress manager and the level.
#include <memory>

#include "MissionTestSupport.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/logic/missions/EventObjectives.h"
#include "skirmer/logic/missions/HookObjectives.h"
#include "skirmer/logic/missions/LevelObjectives.h"
#include "skirmer/scene/Director.h"
#include "skirmer/scene/Effect.h"

using namespace MissionTest;
using Skirmer::Logic::CollectibleManager;
using Skirmer::Logic::Missions::MissionLinks;
using Skirmer::Logic::Missions::Objectives::QuestObjective;

namespace {

// One event as a table row, in the order Send takes its arguments. The text becomes a std::string
// on the way, so a row without a text needs "" and not a null pointer.
struct Ev {
    int type;
    float value;
    const char* text;
};

class ObjectiveKindsTest : public MissionFixture {
protected:
    // A quest with the one objective, loaded and active.
    Mission::Objective* One(const std::string& id, const std::string& objective)
    {
        // Load keeps the mission in m_held, and that reference is what keeps the returned raw
        // pointer good. After m_held.clear() the pointer dangles. The result of the load is not
        // checked here, so an objective that failed to load can still come back.
        MissionPtr m = Load(MissionXml("id='" + id + "' type='quest'", objective));
        // An objective whose stored progress already meets its count can load as done rather than
        // pending, so the done list is tried next. Null means the mission has neither.
        if (!m->GetPending().empty()) return m->GetPending().front();
        return m->GetDone().empty() ? nullptr : m->GetDone().front();
    }
    QuestObjective* Counting(const std::string& id, const std::string& objective)
    {
        // Null for a missing objective as well as for a kind that is not a QuestObjective, since a
        // dynamic_cast of null is null. One ASSERT_TRUE in the caller covers both.
        return dynamic_cast<QuestObjective*>(One(id, objective));
    }
};

const int REWARDS = Skirmer::Logic::LevelStats::CATEGORY_REWARDS;
const int ENEMIES = Skirmer::Logic::LevelStats::CATEGORY_ENEMIES;

// Runs each row as its own quest: load the objective, send the events in order, then compare the
// progress in the object, the progress in the registry and the completed state.
TEST_F(ObjectiveKindsTest, EventsAdvanceTheirKinds)
{
    LevelStat(REWARDS, "Chest", 3, 0); // the level's three chests all hit
    struct Case {
        const char* attributes;
        std::vector<Ev> events;
        float progress;
    };
    // Each row gives attributes, events and final progress. In the first, tier 2 goes with event
    // value 1: the Bear at 1 and the one at 1.9, cut to 1, count, while the Bear at 0 and the Rat
    // do not. A tier of 'x' filters nothing, like no tier. Coins add up by value, 30 + 30 + 50 =
    // 110, and stop at 100. ComboX keeps the highest combo as a whole number, so 1, 2, 4, 1, 3,
    // 7.9 ends at 7 and not at a sum. Interact without a type does not accept both events, unlike
    // KillEnemy.
    const Case cases[] = {
        {"id='KillEnemy' type='Bear' tier='2' count='9'", {{26, 1, "Bear"}, {26, 0, "Bear"}, {26, 1, "Rat"}, {26, 1.9f, "Bear"}}, 2},
        {"id='KillEnemy' count='9'", {{26, 0, "Bear"}, {26, 2, "Rat"}, {27, 0, ""}}, 2},
        {"id='KillEnemy' tier='x' count='9'", {{26, 0, "Bear"}, {26, 2, "Rat"}}, 2},
        {"id='CollectItem' type='Coin' count='100'", {{21, 30, ""}, {21, 30, ""}, {20, 30, ""}, {21, 50, ""}}, 100},
        {"id='CollectItem' type='XP' count='100'", {{20, 2.5f, ""}, {21, 30, ""}}, 2.5f},
        {"id='CollectItem' type='Diamond' count='100'", {{20, 1, ""}, {21, 1, ""}, {22, 1, ""}, {23, 1, ""}}, 0},
        {"id='BuyItem' type='Helmet' count='9'", {{41, 1, "cap"}, {41, 1, "hood"}, {41, 2, "cap"}}, 2},
        {"id='BuyItem' type='Brestplate' item='mail' count='9'", {{41, 2, "mail"}, {41, 2, "plate"}, {41, 1, "mail"}}, 1},
        {"id='BuyItem' type='Sword' count='9'", {{41, 0, ""}, {41, -1, ""}}, 0},
        {"id='CompleteAdventure' count='9'", {{42, 0, ""}, {42, 2, ""}, {41, 2, ""}}, 2},
        {"id='CompleteAdventure' type='Boss' count='9'", {{42, 0, ""}, {42, 2, ""}}, 1},
        {"id='CitizenVisit' type='Smith' count='9'", {{33, 2, "Smith"}, {33, 1, "Smith"}}, 1},
        {"id='CitizenVisit' type='Nobody' count='9'", {{33, -1, ""}, {33, 0, ""}}, 0},
        {"id='Interact' type='well' count='9'", {{36, 0, "well"}, {36, 0, ""}}, 1},
        {"id='Interact' count='9'", {{36, 0, "well"}, {36, 0, ""}}, 1},
        {"id='PlayerRevive' count='9'", {{18, 50, ""}, {17, 0, ""}}, 1},
        // Load, end: one; load, hit, end: none; an end without a new load counts.
        {"id='StageNoHit' count='9'", {{3, 1, ""}, {0, 1, "a"}, {3, 0, ""}, {3, 1, ""}, {15, 10, ""}, {3, 1, ""}, {0, 1, "b"}, {15, 1, ""}, {3, 1, ""}}, 2},
        {"id='RewardHit' type='Chest' count='9'", {{31, 0, "Chest"}, {31, 0, "Pot"}}, 1},
        {"id='HitAllRewards' type='Chest' count='9'", {{31, 0, "Chest"}, {31, 0, "Pot"}}, 1},
        {"id='ComboX' count='10'", {{29, 1, ""}, {29, 2, ""}, {29, 4, ""}, {29, 1, ""}, {29, 3, ""}, {29, 7.9f, ""}}, 7},
        {"id='ComboX' count='10'", {{29, 4, ""}, {29, 12, ""}}, 10},
        {"id='GainLevel' count='9'", {{19, 0, ""}, {14, 0, ""}}, 1},
        {"id='SplashBugs' count='9'", {{27, 0, ""}, {27, 0, ""}}, 2},
        {"id='GetPerks' count='9'", {{28, 0, ""}, {29, 0, ""}}, 1},
        {"id='PlayerRevive' count='2'", {{18, 0, ""}, {18, 0, ""}, {18, 0, ""}}, 2},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        // The mission id is part of the progress key and the registry outlives each case. With one
        // shared id the second ComboX row, also with count 10, would start from the 7 the first
        // one stored.
        std::string id = "k" + std::to_string(index++);
        QuestObjective* objective = Counting(id, Objective(c.attributes));
        ASSERT_TRUE(objective);
        for (const Ev& e : c.events) Send(e.type, e.value, e.text);
        EXPECT_FLOAT_EQ(c.progress, objective->GetProgress());
        // The default of 0 lets rows that expect no progress pass when nothing was written under
        // their key. FloatKey's own default of -1 would fail them.
        EXPECT_FLOAT_EQ(c.progress, FloatKey(objective->GetProgressKey(), 0.0f)) << objective->GetProgressKey();
        // Completion is expected exactly from the count upwards: 100 of 100 is complete, 2.5 of
        // 100 is not.
        EXPECT_EQ(c.progress >= objective->GetCount(), objective->CheckCompleted());
        m_held.clear(); // each case's objective leaves the handler list
    }
}

TEST_F(ObjectiveKindsTest, HitAllRewardsCountsOnlyTheLastOfTheLevel)
{
    // No count is given, so it is 1 and a single counted hit completes the objective.
    QuestObjective* all = Counting("m", Objective("id='HitAllRewards' type='Chest'"));
    // The same hit is sent with 2, 1 and 0 chests left, and only the last may count. LevelStat
    // therefore has to come before Send, because the objective looks at the statistics while it
    // handles the event.
    for (int left : {2, 1, 0}) {
        LevelStat(REWARDS, "Chest", 3, left);
        Send(GameEvent::REWARD_HIT, 0.0f, "Chest");
        EXPECT_EQ(left == 0, all->CheckCompleted()) << left;
    }
    Skirmer::Logic::LevelStats::Instance()->Reset(); // a level without chests
    QuestObjective* none = Counting("n", Objective("id='HitAllRewards' type='Chest'"));
    Send(GameEvent::REWARD_HIT, 0.0f, "Chest");
    // With no chests registered there are also none left, so a test for "none left" alone would
    // count this hit. The level must have had some.
    EXPECT_EQ(0.0f, none->GetProgress());
}

TEST_F(ObjectiveKindsTest, ProgressKeysAndTheClamp)
{
    // The key is the mission's path, then the kind, the type if there is one, and the count, which
    // is 1 when absent. The count is printed to six significant digits, so 1234567 becomes
    // 1.23457e+06, and 1234568 in the same mission would give the same key.
    struct Case {
        const char* attributes;
        const char* key;
    } cases[] = {
        {"id='KillEnemy' type='Bear' count='10'", "/missions/q_bears/KillEnemyBear10"},
        {"id='PlayerRevive'", "/missions/q_bears/PlayerRevive1"},
        {"id='SplashBugs' count='2.5'", "/missions/q_bears/SplashBugs2.5"},
        {"id='SplashBugs' count='1234567'", "/missions/q_bears/SplashBugs1.23457e+06"},
    };
    for (const auto& c : cases) {
        // One mission id serves all rows because no event is sent: nothing is stored that a later
        // row could pick up.
        QuestObjective* objective = Counting("q_bears", Objective(c.attributes));
        EXPECT_EQ(c.key, objective->GetProgressKey());
        m_held.clear();
    }
    // Two objectives with one key share the stored progress; the sum stops
    // at the count.
    Registry().SetFloat("/missions/m/SplashBugs3", 2.5f);
    // Loaded after the key is set, so both objectives start at 2.5 of 3 and both are still
    // pending, which the front and back below rely on.
    MissionPtr m = Load(MissionXml("id='m' type='quest'", Objective("id='SplashBugs' count='3'") +
                                                              Objective("id='SplashBugs' count='3'")));
    auto* first = dynamic_cast<QuestObjective*>(m->GetPending().front());
    auto* second = dynamic_cast<QuestObjective*>(m->GetPending().back());
    // The first goes from 2.5 to 2.75 and stores it. The second then adds 1.0, which passes 3 and
    // is stored as 3.0. The first still answers 2.75 afterwards: it keeps its own copy and does
    // not follow a write made by the other.
    first->AddProgress(0.25f);
    second->AddProgress(1.0f);
    EXPECT_EQ(3.0f, FloatKey("/missions/m/SplashBugs3"));
    EXPECT_EQ(2.75f, first->GetProgress());
    EXPECT_TRUE(second->CheckCompleted());
}

// A scene effect that does nothing; the director switches it on and off.
class QuietEffect : public Skirmer::Scene::Effect {
public:
    QuietEffect() : Effect(0) {}
    void Draw(Zelk::Surface&) override {}
    void Update(const float&) override {}
};

TEST_F(ObjectiveKindsTest, AnEffectGatesCounting)
{
    new Skirmer::Scene::Director();
    // A local object so that the director is deleted even when an ASSERT leaves the test early. It
    // goes before the fixture's destructor runs.
    struct DirectorScope {
        ~DirectorScope() { Skirmer::Scene::Director::DeleteInstance(); }
    } scope;
    auto* director = Skirmer::Scene::Director::Instance();
    ASSERT_TRUE(director->AddEffect("EFFECT_NIGHT", new QuietEffect(), 0));
    // Stopped explicitly, so that the first bug falls while the effect is known to the director
    // but off.
    director->StopEffect("EFFECT_NIGHT");

    QuestObjective* night = Counting("m", Objective("id='SplashBugs' count='3' effect='EFFECT_NIGHT'"));
    // The director has no effect of this name. Such an objective counts nothing, rather than
    // counting as if it had no effect set: it stays at 0 after all three bugs.
    QuestObjective* unknown = Counting("n", Objective("id='SplashBugs' count='3' effect='EFFECT_FOG'"));
    Send(GameEvent::BUG_SPLASHED);
    EXPECT_EQ(0.0f, night->GetProgress());
    director->StartEffect("EFFECT_NIGHT");
    Send(GameEvent::BUG_SPLASHED);
    Send(GameEvent::BUG_SPLASHED);
    EXPECT_EQ(2.0f, night->GetProgress());
    EXPECT_EQ(0.0f, unknown->GetProgress());
    // Reset while the effect is off stores nothing: the progress stays.
    director->StopEffect("EFFECT_NIGHT");
    night->Reset();
    // Checks the registry and not GetProgress, because what matters is that the stored 2 was not
    // overwritten.
    EXPECT_EQ(2.0f, FloatKey("/missions/m/SplashBugs3"));
}

// One objective with count 2 is taken through enabling, completion and reset. Progress only moves
// while it is enabled and unfinished, so each event sent at another time has to leave the number
// as it was.
TEST_F(ObjectiveKindsTest, ListeningFollowsEnablingCompletionAndReset)
{
    QuestObjective* o = Counting("m", Objective("id='SplashBugs' count='2'"));
    // If this listed the handler a second time, the next bug would count twice and the progress
    // would be 2 instead of 1.
    o->SetEnabled(true); // already enabled: not listed twice
    Send(GameEvent::BUG_SPLASHED);
    EXPECT_EQ(1.0f, o->GetProgress());
    o->SetEnabled(false);
    Send(GameEvent::BUG_SPLASHED);
    EXPECT_EQ(1.0f, o->GetProgress());
    o->SetEnabled(true);
    Send(GameEvent::BUG_SPLASHED);
    EXPECT_TRUE(o->CheckCompleted());
    o->SetEnabled(false); // completed: nothing in the list to remove
    // Enabling a completed objective does not make it listen, but the state is remembered: the
    // Reset that follows uses it to decide whether to listen again.
    o->SetEnabled(true);
    o->Reset();
    Send(GameEvent::BUG_SPLASHED);
    EXPECT_EQ(1.0f, o->GetProgress()) << "reset while enabled: listens again";
    o->SetEnabled(false);
    o->Reset();
    Send(GameEvent::BUG_SPLASHED);
    EXPECT_EQ(0.0f, o->GetProgress()) << "reset while disabled: stays out";
    // A kind already finished in an earlier run does not listen.
    Registry().SetFloat("/missions/n/SplashBugs1", 1.0f);
    QuestObjective* done = Counting("n", Objective("id='SplashBugs'"));
    EXPECT_TRUE(done->IsCompletedFlag());
}

TEST_F(ObjectiveKindsTest, TextsShowWholeNumbers)
{
    // Progress and target are cut, not rounded: 1.9 shows as 1 and the target 2.5 as 2. Rounding
    // would give 2 for the progress.
    Registry().SetFloat("/missions/m/SplashBugs2.5", 1.9f);
    // Written out by hand because Objective() puts in a fixed summary and no briefing. The summary
    // names the target twice to check that each occurrence is replaced.
    QuestObjective* o = Counting("m", "<o id='SplashBugs' count='2.5'><info><briefing>Kill $(TARGET)</briefing>"
                                      "<summary>$(PROGRESS) of $(TARGET), $(TARGET)</summary></info></o>");
    EXPECT_EQ(Zelk::WideString(U"Kill 2"), o->GetBriefing());
    EXPECT_EQ(Zelk::WideString(U"1 of 2, 2"), o->GetSummary());
    // An absent summary stays empty; the briefing does not stand in for it.
    QuestObjective* empty = Counting("n", "<o id='SplashBugs'><info><briefing>x</briefing></info></o>");
    EXPECT_TRUE(empty->GetSummary().empty());
}

// FakeMissionLinks holds plain function pointers, which cannot capture anything, so the answers
// come from globals. These outlive a test, and a test has to set them before it relies on them.
bool g_bossFight = false;
bool BossFight() { return g_bossFight; }
int OwnedPerks() { return 0; }

TEST_F(ObjectiveKindsTest, Availability)
{
    // The progress manager is made after the save manager and deleted before it. The Scope object
    // keeps that order when an ASSERT ends the test early.
    new Skirmer::Io::SaveManager();
    new Skirmer::Io::ProgressManager();
    struct Scope {
        ~Scope()
        {
            Skirmer::Io::ProgressManager::DeleteInstance();
            Skirmer::Io::SaveManager::DeleteInstance();
        }
    } scope;
    // Sets the highest player level to 30, the limit the saved boss fight is measured against
    // below: 31 makes the boss adventure unavailable, 30 is still allowed. The daily adventure is
    // not bound by it.
    CreatureScript("function GetMaxPlayerLevel() return 30 end\n");
    m_links.bossFightAvailable = &BossFight;
    m_links.ownedPerks = &OwnedPerks;
    Mission::Objective* boss = One("a", Objective("id='CompleteAdventure' type='Boss'"));
    Mission::Objective* daily = One("b", Objective("id='CompleteAdventure' type='Daily'"));
    Mission::Objective* gain = One("c", Objective("id='GainLevel'"));
    Mission::Objective* perks = One("d", Objective("id='GetPerks'"));
    EXPECT_TRUE(boss->IsAvailable()) << "no saved boss fight";
    Skirmer::Io::ProgressManager::Instance()->SetBossFight(1, 31, false);
    EXPECT_FALSE(boss->IsAvailable());
    EXPECT_TRUE(daily->IsAvailable());
    Skirmer::Io::ProgressManager::Instance()->SetBossFight(1, 30, false);
    EXPECT_TRUE(boss->IsAvailable());
    g_bossFight = false;
    // GainLevel is available only while the links report no boss fight. The answer is asked for
    // anew on each call, so switching the global is enough and the mission need not be loaded
    // again.
    EXPECT_TRUE(gain->IsAvailable());
    g_bossFight = true;
    EXPECT_FALSE(gain->IsAvailable());
    g_bossFight = false;
    // No perk database loaded: as many owned as there are.
    EXPECT_FALSE(perks->IsAvailable());
    // GainLevel is available at this point and GetPerks is not, so one unavailable objective is
    // enough to make the whole mission's answer false.
    MissionPtr m = Load(MissionXml("id='e' type='quest'", Objective("id='GainLevel'") + Objective("id='GetPerks'")));
    EXPECT_FALSE(m->AreObjectivesAvailable());
}

TEST_F(ObjectiveKindsTest, GetCollectibleKeepsItsCollectibleWhileWanted)
{
    const std::string definition =
        "<collectible id='amulet'><name>IDS_AMULET</name><animation>a.anm</animation>"
        "<dropRates><r enemyId='Bear' rate='0.5'/></dropRates></collectible>";
    // Written before the load, which reads it: c1 comes up active and puts its collectible into
    // the manager, while c2 has no such key and stays inactive.
    Registry().SetBool("/missions/c1/active", true);
    MissionPtr m = Load("<mission id='c1' type='collectibleQuest'><info><icon>i</icon></info><objectives>" +
                        Objective("id='GetCollectible' count='3'", definition) + "</objectives></mission>");
    MissionPtr idle = Load("<mission id='c2' type='collectibleQuest'><info><icon>i</icon></info><objectives>" +
                           Objective("id='GetCollectible'", "<collectible id='ring'><name>n</name></collectible>") +
                           "</objectives></mission>");
    CollectibleManager& manager = *CollectibleManager::Instance();
    ASSERT_EQ(1u, manager.GetCollectibles().size()) << "the inactive quest's collectible left again";
    EXPECT_EQ("amulet", manager.GetCollectibles()[0]->GetId());
    EXPECT_EQ(0.5f, manager.GetCollectibles()[0]->GetDropRate("Bear"));

    auto* objective = m->GetPending().front();
    objective->SetEnabled(false);
    EXPECT_TRUE(manager.GetCollectibles().empty());
    objective->SetEnabled(true);
    // A second enabling must not add the amulet again. The count of 2 below is one amulet and one
    // ring.
    objective->SetEnabled(true);
    idle->SetActive(true);
    EXPECT_EQ(2u, manager.GetCollectibles().size());
    // Any collectible collected advances every listening objective.
    Send(GameEvent::COLLECTIBLE_PICKED, 1.0f, "ring");
    EXPECT_EQ(1u, manager.GetCollectibles().size()) << "the ring quest is done";
    Send(GameEvent::COLLECTIBLE_PICKED, 1.0f, "amulet");
    Send(GameEvent::COLLECTIBLE_PICKED, 1.0f, "amulet");
    EXPECT_TRUE(manager.GetCollectibles().empty());
    EXPECT_TRUE(objective->CheckCompleted());

    // Without a definition the load fails and the manager is not touched.
    Mission::Objective* bare = One("c3", Objective("id='GetCollectible'"));
    ASSERT_TRUE(bare);
    EXPECT_TRUE(manager.GetCollectibles().empty());
}

// The objective watches the registry for sent gifts and drops its callback once it has counted
// one. It has to be enabled again before another gift counts.
TEST_F(ObjectiveKindsTest, SendGiftCountsOneGiftPerRegistration)
{
    QuestObjective* o = Counting("m", Objective("id='SendGift' count='2'"));
    Registry().SetInt("/gifts/sent/friend1", 100);
    // Falls after the callback is gone, so two gifts written in a row give a progress of 1.
    Registry().SetInt("/gifts/sent/friend2", 200);
    EXPECT_EQ(1.0f, o->GetProgress());
    o->SetEnabled(false);
    o->SetEnabled(true);
    Registry().SetInt("/gifts/sent/friend3", 300);
    EXPECT_TRUE(o->CheckCompleted());
    // A destroyed objective leaves no callback behind.
    size_t before = Registry().GetCallbacks().size();
    Counting("n", Objective("id='SendGift'"));
    EXPECT_EQ(before + 1, Registry().GetCallbacks().size());
    m_held.clear();
    EXPECT_EQ(before, Registry().GetCallbacks().size());
    // Writes once more after the objectives are destroyed: a callback left behind would now run on
    // a deleted object.
    Registry().SetInt("/gifts/sent/friend4", 400);
}

TEST_F(ObjectiveKindsTest, DepleteEnergyCountsReportsOfAnEmptyBar)
{
    // Both managers have to exist before the objective is loaded, because it registers with the
    // progress manager as an observer.
    new Skirmer::Io::SaveManager();
    new Skirmer::Io::ProgressManager();
    struct Scope {
        ~Scope()
        {
            Skirmer::Io::ProgressManager::DeleteInstance();
            Skirmer::Io::SaveManager::DeleteInstance();
        }
    } scope;
    QuestObjective* o = Counting("m", Objective("id='DepleteEnergy' count='5'"));
    auto* observer = dynamic_cast<Skirmer::Logic::Missions::Objectives::DepleteEnergy*>(o);
    ASSERT_TRUE(observer);
    // Only index 1 counts, and only with a value below 1: 0, 0.5 and -0.5 make the three. A value
    // of exactly 1 is not empty, and the zeros at indexes 2 and 0 are ignored.
    const struct {
        int index;
        float value;
    } reports[] = {{1, 3.0f}, {1, 0.0f}, {1, 0.5f}, {1, 1.0f}, {2, 0.0f}, {0, 0.0f}, {1, -0.5f}};
    for (const auto& r : reports) observer->OnCollectibleChanged(r.index, r.value);
    EXPECT_EQ(3.0f, o->GetProgress());
    // Through the registry, as the progress manager reports it.
    Registry().SetFloat("/progress/inventory/collectible/1", 0.0f);
    EXPECT_EQ(4.0f, o->GetProgress());
    o->SetEnabled(false);
    Registry().SetFloat("/progress/inventory/collectible/1", 0.0f);
    EXPECT_EQ(4.0f, o->GetProgress());
    m_held.clear(); // leaves the observers before the manager goes
}

TEST_F(ObjectiveKindsTest, KillAllReadsTheLevelStatistics)
{
    // No statistics yet: a level without enemies.
    Mission::Objective* o = One("m", "<o id='KillAll'><info><summary>$(PROGRESS)/$(TARGET)</summary></info></o>");
    EXPECT_FALSE(o->IsCompleted()) << "a level without enemies";
    LevelStat(ENEMIES, "Bear", 4, 2);
    LevelStat(ENEMIES, "Rat", 1, 0);
    // Progress is the total less what is left, summed over the enemy kinds: 4 - 2 bears and 1 - 0
    // rats give 3 of 5.
    EXPECT_EQ(Zelk::WideString(U"3/5"), o->GetSummary());
    EXPECT_FALSE(o->IsCompleted());
    // States the bears' figures afresh, still four but none left. The rats already had none, so
    // all five are gone.
    LevelStat(ENEMIES, "Bear", 4, 0);
    EXPECT_TRUE(o->IsCompleted());
}

TEST_F(ObjectiveKindsTest, ExitLevelCompletesOnLeavingTheLevel)
{
    // The same event completes the objective with value 8.5 but not with 4, and the level-load
    // event completes it only while it is enabled.
    struct Case {
        std::vector<Ev> events;
        bool enabled;
        bool exited;
    } cases[] = {
        {{{7, 4, ""}}, true, false},
        {{{7, 8.5f, ""}}, true, true},
        {{{0, 1, "next.lvl"}}, true, true},
        {{{0, 1, "next.lvl"}}, false, false},
    };
    for (const Case& c : cases) {
        // Each case reuses the id "m". The last one expects an unfinished objective right after a
        // case that completed, so the completion must not carry over from one load to the next.
        Mission::Objective* o = One("m", Objective("id='ExitLevel'"));
        o->SetEnabled(c.enabled);
        for (const Ev& e : c.events) Send(e.type, e.value, e.text);
        EXPECT_EQ(c.exited, o->IsCompleted());
        if (c.exited) {
            o->Reset();
            EXPECT_TRUE(o->CheckCompleted()) << "a reset leaves it completed";
        }
        m_held.clear();
    }
}

bool g_hasPlayer = false;
int g_playerLevel = 0;
bool HasPlayer() { return g_hasPlayer; }
int PlayerLevel() { return g_playerLevel; }

TEST_F(ObjectiveKindsTest, LevelUpFollowsThePlayersLevel)
{
    using Skirmer::Logic::Missions::Objectives::LevelUp;
    m_links.hasPlayer = &HasPlayer;
    m_links.playerLevel = &PlayerLevel;
    const std::string level5 = "<o id='LevelUp' level='5'><info><summary>$(PROGRESS)/$(TARGET)</summary></info></o>";

    // Enabled with a player at 4 (a level of 4.7 reads as 4), then level-ups
    // whose event carries 0, before and after the player is raised.
    g_hasPlayer = true;
    g_playerLevel = 4;
    Mission::Objective* o = One("a", level5);
    // Switched off and on because enabling is what reads the player's level. Loading alone does
    // not, as the third objective below shows.
    o->SetEnabled(false);
    o->SetEnabled(true);
    auto* up = dynamic_cast<LevelUp*>(o);
    EXPECT_EQ(4, up->GetCurrentLevel());
    EXPECT_FALSE(up->IsCompleted());
    // The links still answer 4 here, so the 5 comes from the last known level plus one.
    Send(GameEvent::PLAYER_LEVEL_UP, 0.0f); // the player is not raised yet
    EXPECT_EQ(5, up->GetCurrentLevel());
    EXPECT_TRUE(up->CheckCompleted());
    EXPECT_EQ(Zelk::WideString(U"5/5"), up->GetSummary());

    // Enabled without a player: the first play-screen event reads the level.
    g_hasPlayer = false;
    auto* later = dynamic_cast<LevelUp*>(One("b", level5));
    later->SetEnabled(false);
    later->SetEnabled(true);
    // -1 stands for a level that has not been read yet.
    EXPECT_EQ(-1, later->GetCurrentLevel());
    g_hasPlayer = true;
    g_playerLevel = 3;
    Send(GameEvent::SPAWN_PLAYER);
    EXPECT_EQ(3, later->GetCurrentLevel());
    g_playerLevel = 4;
    // Once a level is known, a further spawn does not read it again: the objective stays at 3
    // although the player is at 4.
    Send(GameEvent::SPAWN_PLAYER);
    EXPECT_EQ(3, later->GetCurrentLevel());
    g_playerLevel = 5; // raised before the objective hears the level-up
    // The last known level plus one would be 4, but the player is already at 5 and the higher
    // number is taken. With the first objective it was the other way round, 4 + 1 against a player
    // still at 4, so both orders end at 5.
    Send(GameEvent::PLAYER_LEVEL_UP, 0.0f);
    EXPECT_EQ(5, later->GetCurrentLevel());
    EXPECT_TRUE(later->CheckCompleted());

    // Loaded while the player is already there: play starting completes it.
    auto* there = dynamic_cast<LevelUp*>(One("c", level5));
    // The player is at 5 from the step before, which is enough for the target, yet nothing has
    // read the level so far.
    EXPECT_FALSE(there->CheckCompleted());
    Send(GameEvent::SPAWN_PLAYER);
    EXPECT_TRUE(there->CheckCompleted());
}

} // namespace
