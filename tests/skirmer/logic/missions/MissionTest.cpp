// A mission read from its element: the activation rule, ordered objectives,
// completing (once, or again and again when cyclic) and resetting, with its
// state in the registry.
#include "MissionTestSupport.h"

#include "skirmer/io/GameEvent.h"

using namespace MissionTest;

namespace {

// Loads missions from XML, feeds them game events, and checks how objectives move from pending to
// done and what is stored in the registry. An enabled objective counts when its event is sent, but
// it takes UpdateObjectives to move it to done, promote the next ordered link and return true once
// nothing is pending. Complete then gives the awards and, for a cyclic mission, starts it over.
// Stored flags and progress have to be set before Load, which reads them.
const int REVIVE = GameEvent::PLAYER_REVIVED;
const int BUG = GameEvent::BUG_SPLASHED;
const int PERK = GameEvent::PERK_BOUGHT;

class MissionLoadTest : public MissionFixture {};

TEST_F(MissionLoadTest, LoadTable)
{
    struct Case {
        const char* name;
        std::string xml;
        const char* activeKey; // registry value of /missions/m/active, or null
        bool result;
        int type;
        bool active;
        size_t pending;
        size_t done;
    };
    const std::string revive = Objective("id='PlayerRevive'");
    // A false result does not mean an empty mission: with an unknown type or no info the objective
    // still loads, whereas a missing id leaves none. A collectibleQuest starts inactive unless the
    // stored flag says otherwise. An objective whose key would leave the mission's branch is
    // dropped without failing the load.
    const Case cases[] = {
        {"quest runs", MissionXml("id='m' type='quest'", revive), nullptr, true, 1, true, 1, 0},
        {"collectible quest waits", MissionXml("id='m' type='collectibleQuest'", revive), nullptr, true, 3, false, 1, 0},
        {"stored flag wins", MissionXml("id='m' type='collectibleQuest'", revive), "yes", true, 3, true, 1, 0},
        {"stored false", MissionXml("id='m' type='mission' cyclic='yes'", revive), "no", true, 0, false, 1, 0},
        {"daily", MissionXml("id='m' type='dailyQuest'", revive), nullptr, true, 2, true, 1, 0},
        {"unknown type", MissionXml("id='m' type='side'", revive), nullptr, false, -1, true, 1, 0},
        {"no id", MissionXml("type='quest'", revive), nullptr, false, 1, true, 0, 0},
        {"no info", "<mission id='m' type='quest'><objectives>" + revive + "</objectives></mission>", nullptr, false, 1,
         true, 1, 0},
        {"unknown kinds skipped", MissionXml("id='m' type='quest'", Objective("id='Fly'") + revive,
                                             "<award id='Nope'/><award id='LevelEnd'/>"),
         nullptr, true, 1, true, 1, 0},
        {"count 0 is done at load", MissionXml("id='m' type='quest'", Objective("id='PlayerRevive' count='0'")),
         nullptr, true, 1, true, 0, 1},
        {"type leaving the branch", MissionXml("id='m' type='quest'", Objective("id='RewardHit' type='../x'")),
         nullptr, true, 1, true, 0, 0},
        {"id leaving the branch", MissionXml("id='..' type='quest'", revive), nullptr, true, 1, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.activeKey) Registry().SetBool("/missions/m/active", std::string(c.activeKey) == "yes");
        bool result = false;
        MissionPtr m = Load(c.xml, &result);
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.type, m->GetType());
        EXPECT_EQ(c.active, m->IsActive());
        EXPECT_EQ(c.pending, m->GetPending().size());
        EXPECT_EQ(c.done, m->GetDone().size());
        // The rows share the id m, and this leaves the flag stored as true, not absent. Without it
        // the daily row would inherit the false of the row before; a row that tests the default
        // has to stand ahead of those with a stored flag.
        if (c.activeKey) Registry().SetBool("/missions/m/active", true);
    }
}

TEST_F(MissionLoadTest, OrderedObjectivesAdvanceOneLinkAtATime)
{
    MissionPtr m = Load(MissionXml("id='m' type='quest'", Objective("id='PlayerRevive' ordered='yes'") +
                                                              Objective("id='SplashBugs'") +
                                                              Objective("id='GetPerks' ordered='true'")));
    // One digit per pending objective in list order, so a finished one drops out: 110 becomes 10
    // once the unordered middle one is done.
    auto enabled = [&]() {
        std::string flags;
        for (auto* o : m->GetPending()) flags += o->IsEnabled() ? '1' : '0';
        return flags;
    };
    EXPECT_EQ("110", enabled());
    // The third is disabled: a perk bought now does not count.
    Send(PERK);
    Send(BUG);
    EXPECT_FALSE(m->UpdateObjectives());
    EXPECT_EQ(1u, m->GetDone().size());
    EXPECT_EQ("10", enabled());
    // The head finishes; the next ordered one becomes the head and listens.
    Send(REVIVE);
    // This pass makes GetPerks the head, so the perk sent next counts. The earlier one was lost:
    // its key is still absent, which FloatKey reports as -1.
    EXPECT_FALSE(m->UpdateObjectives());
    EXPECT_EQ("1", enabled());
    EXPECT_EQ(-1.0f, FloatKey("/missions/m/GetPerks1")) << "the disabled perk objective stored nothing";
    Send(PERK);
    EXPECT_TRUE(m->UpdateObjectives());
    EXPECT_EQ(3u, m->GetDone().size());
}

const int ENEMIES = Skirmer::Logic::LevelStats::CATEGORY_ENEMIES;

TEST_F(MissionLoadTest, AHeadAlreadySatisfiedFinishesInTheSamePass)
{
    MissionPtr m = Load(MissionXml("id='m' type='mission'", Objective("id='PlayerRevive' ordered='yes'") +
                                                                Objective("id='KillAll' ordered='yes'")));
    EXPECT_EQ(2u, m->GetPending().size());
    // The level's last enemy dies while the first objective is still open.
    LevelStat(ENEMIES, "Bear", 3, 0);
    EXPECT_FALSE(m->UpdateObjectives());
    Send(REVIVE);
    // One pass is enough: PlayerRevive finishes, KillAll becomes the head, and its condition, met
    // earlier, is found true in the same call.
    EXPECT_TRUE(m->UpdateObjectives());
}

TEST_F(MissionLoadTest, AnInactiveChainDoesNotMoveItsNextLinkOn)
{
    Registry().SetBool("/missions/m/active", false);
    MissionPtr m = Load(MissionXml("id='m' type='quest'", Objective("id='KillAll' ordered='yes'") +
                                                              Objective("id='SplashBugs' ordered='yes'")));
    LevelStat(ENEMIES, "Bear", 3, 0);
    EXPECT_FALSE(m->UpdateObjectives());
    Send(BUG);
    EXPECT_FALSE(m->UpdateObjectives()) << "counted while its mission was inactive";
    m->SetActive(true);
    // No pass runs between activation and this event, so SplashBugs has to be listening already
    // when SetActive returns.
    Send(BUG);
    EXPECT_TRUE(m->UpdateObjectives());
}

TEST_F(MissionLoadTest, SetActiveWritesOnceAndDisablesEveryPendingObjective)
{
    MissionPtr m = Load(MissionXml("id='m' type='quest'", Objective("id='PlayerRevive'")));
    m->SetActive(true);
    // GetBool returns whether the key exists and puts its value in stored, which tells an
    // unwritten flag from a stored false.
    bool stored = false;
    EXPECT_FALSE(Registry().GetBool("/missions/m/active", &stored)) << "no change, no write";
    m->SetActive(false);
    EXPECT_TRUE(Registry().GetBool("/missions/m/active", &stored));
    EXPECT_FALSE(stored);
    Send(REVIVE);
    EXPECT_FALSE(m->UpdateObjectives());
    m->SetActive(true);
    Send(REVIVE);
    EXPECT_TRUE(m->UpdateObjectives());
}

TEST_F(MissionLoadTest, CompleteGivesOnceUnlessCyclic)
{
    const std::string award = "<award id='Inventory' value='10' type='Coins'/>";
    for (bool cyclic : {false, true}) {
        SCOPED_TRACE(cyclic);
        // Separate ids keep the registry keys apart; with one id the second run would load the
        // state the first left behind.
        std::string id = cyclic ? "c" : "n";
        MissionPtr m = Load(MissionXml("id='" + id + "' type='mission'" + (cyclic ? " cyclic='yes'" : ""),
                                       Objective("id='SplashBugs'"), award));
        Registry().SetFloat("/progress/inventory/collectible/2", 0.0f);
        Send(BUG);
        EXPECT_TRUE(m->UpdateObjectives());
        m->Complete();
        // No event comes before this second call. Complete does not require finished objectives,
        // so the cyclic mission, pending again by now, pays another 10; callers have to check
        // UpdateObjectives first.
        m->Complete();
        EXPECT_EQ(cyclic ? 20.0f : 10.0f, FloatKey("/progress/inventory/collectible/2"));
        EXPECT_EQ(!cyclic, m->IsCompleted());
        // A cyclic mission has its objective pending again, with progress 0.
        EXPECT_EQ(cyclic ? 1u : 0u, m->GetPending().size());
        EXPECT_EQ(cyclic ? 0.0f : 1.0f, FloatKey("/missions/" + id + "/SplashBugs1"));
    }
}

TEST_F(MissionLoadTest, ACyclicChainStartsOverAtItsHead)
{
    MissionPtr m = Load(MissionXml("id='m' type='mission' cyclic='yes'", Objective("id='PlayerRevive' ordered='yes'") +
                                                                           Objective("id='SplashBugs' ordered='yes'")));
    Send(REVIVE);
    // Needed before the bug: this pass makes SplashBugs the head, and a bug sent earlier would not
    // count.
    m->UpdateObjectives();
    Send(BUG);
    EXPECT_TRUE(m->UpdateObjectives());
    m->Complete();
    ASSERT_EQ(2u, m->GetPending().size());
    // The second link waits for the first again.
    Send(BUG);
    // The restart wrote 0 here, where an absent key would read -1, and the bug just sent did not
    // raise it.
    EXPECT_EQ(0.0f, FloatKey("/missions/m/SplashBugs1"));
    Send(REVIVE);
    EXPECT_FALSE(m->UpdateObjectives());
    Send(BUG);
    EXPECT_TRUE(m->UpdateObjectives());
}

TEST_F(MissionLoadTest, ResetOfAnInactiveCompletedMission)
{
    Registry().SetBool("/missions/m/completed", true);
    Registry().SetBool("/missions/m/active", false);
    // The key is the kind followed by the count, 1 when none is given. Stored progress of 1 meets
    // that count, so the objective loads as done.
    Registry().SetFloat("/missions/m/PlayerRevive1", 1.0f);
    MissionPtr m = Load(MissionXml("id='m' type='quest'", Objective("id='PlayerRevive'")));
    EXPECT_TRUE(m->IsCompleted());
    EXPECT_EQ(1u, m->GetDone().size());
    // Clears the completed flag and the progress but leaves the active flag alone, so events stay
    // ignored until SetActive.
    m->Reset();
    EXPECT_FALSE(m->IsCompleted());
    EXPECT_FALSE(m->IsActive());
    EXPECT_EQ(1u, m->GetPending().size());
    EXPECT_EQ(0.0f, FloatKey("/missions/m/PlayerRevive1"));
    // Inactive after the reset: it does not count until activated.
    Send(REVIVE);
    EXPECT_FALSE(m->UpdateObjectives());
    m->SetActive(true);
    Send(REVIVE);
    EXPECT_TRUE(m->UpdateObjectives());
}

TEST_F(MissionLoadTest, EmptyObjectivesAreDoneAtOnce)
{
    // With no objectives element nothing is pending, so the first pass reports the mission
    // finished without an event.
    MissionPtr m = Load("<mission id='m' type='quest'><info><icon>i</icon></info></mission>");
    EXPECT_TRUE(m->UpdateObjectives());
    EXPECT_TRUE(m->AreObjectivesAvailable());
}

} // namespace
