// The common enemy's states driven by where the hero stands: detection,
// chase and strike, a miss and its wait, knock-back, death with its kill
// notice, drops and flies; the kinds' start states; the woodman's ambush.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "EnemyTestSupport.h"
#include "skirmer/common/Services.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/Perk.h"
#include "skirmer/scene/CameraShake.h"
#include "skirmer/scene/Director.h"
#include "skirmer/world/objects/active_entities/CommonEnemyState.h"
#include "skirmer/world/objects/active_entities/MonsterKinds.h"
#include "skirmer/world/objects/active_entities/RangedEnemy.h"
#include "skirmer/world/objects/active_entities/Woodman.h"
#include "skirmer/world/objects/spawners/MonsterMakers.h"
#include "support/JoinedService.h"
#include "zelk/sound/mixer/Mixer.h"

namespace {

using namespace EnemyTest;
using namespace Skirmer::World;

// Where the monsters are made; the hero is placed relative to it, so the offsets in the tests are
// distances between the two.
const Vec2 HOME(200, 160);

class CommonEnemyTest : public EnemyFixture {};

TEST_F(CommonEnemyTest, DetectionIsStrictAndTheNinjaPerkShrinksIt)
{
    // The range shrinks by the perk's percentage: 400 at 50 percent leaves 200, so 199 is noticed
    // and 200 is not, because the comparison is strict. At 100 percent nothing is left, and even a
    // hero 1 away goes unseen.
    struct Case {
        const char* what;
        bool woodman;
        float distance;
        float ninja; // below 0: no perk
        int want;
    } cases[] = {
        {"exactly at 400 is not noticed", false, 400.0f, -1, CommonEnemy::STATE_MOVE},
        {"just inside 400 is", false, 399.5f, -1, CommonEnemy::STATE_ANGRY},
        {"ninja 100 hides the hero", false, 1.0f, 100, CommonEnemy::STATE_MOVE},
        {"woodman: ninja 50 halves the range", true, 199.0f, 50, CommonEnemy::STATE_STAND},
        {"woodman: ninja 50 at 200", true, 200.0f, 50, CommonEnemy::STATE_IDLE},
        {"woodman stands up at 399", true, 399.0f, -1, CommonEnemy::STATE_STAND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The hero is shared by the cases, and a case without the perk adds one of value 0. The
        // expectations rely on the new perk taking the place of the last one: a leftover 100 would
        // hide the hero from the woodman.
        m_hero->AddPerk(Humanoid::PerkPtr(
            new Skirmer::Logic::Perk(Skirmer::Logic::Perk::NINJA, std::vector<float>{c.ninja < 0 ? 0 : c.ninja})));
        HeroAt(Vec2(HOME.x, HOME.y + c.distance));
        std::unique_ptr<CommonEnemy> enemy(c.woodman ? static_cast<CommonEnemy*>(new Woodman(HOME, 0))
                                                     : static_cast<CommonEnemy*>(new Skeletor(HOME, 0)));
        // The start state is requested, not set, so a few frames are needed for it to be entered
        // and for detection to run.
        Run(enemy.get(), 3);
        EXPECT_EQ(enemy->GetStateId(), c.want);
    }
}

TEST_F(CommonEnemyTest, KindsStartInTheirOwnStates)
{
    struct Case {
        const char* kind;
        int alone;  // after the queued requests ran
        int paired; // with a second of its kind nearby
    } cases[] = {
        {"Skeletor", CommonEnemy::STATE_MOVE, CommonEnemy::STATE_MOVE},
        {"Snot", CommonEnemy::STATE_MOVE, CommonEnemy::STATE_CHAT},
        {"Rat", CommonEnemy::STATE_MOVE, CommonEnemy::STATE_CHAT},
        {"Earwig", CommonEnemy::STATE_MOVE, CommonEnemy::STATE_MOVE},
        {"Woodman", CommonEnemy::STATE_IDLE, CommonEnemy::STATE_IDLE},
        {"Bear", CommonEnemy::STATE_MOVE, CommonEnemy::STATE_MOVE},
        {"Banshee", CommonEnemy::STATE_MOVE, CommonEnemy::STATE_MOVE},
    };
    // The makers are looked up by name in a shared table, which is filled here and cleared at the
    // end so that later tests start without it.
    RegisterMonsterKinds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        MonsterMakers::MakeFn make = MonsterMakers::Find(c.kind);
        ASSERT_NE(make, nullptr);
        std::unique_ptr<CommonEnemy> one(dynamic_cast<CommonEnemy*>(make(HOME, 0)));
        ASSERT_TRUE(one);
        // The constructor leaves the machine in no state; the kind's own start state appears once
        // updates run the queued request.
        EXPECT_EQ(one->GetStateId(), CommonEnemy::STATE_NONE);
        EXPECT_FALSE(one->IsInCombat());
        Run(one.get(), 2);
        EXPECT_EQ(one->GetStateId(), c.alone);
        // The first one stays alive, so this one has a neighbour 60 away when it picks its state.
        // Just the second is run, because a partner need not have been updated to be found.
        std::unique_ptr<CommonEnemy> two(dynamic_cast<CommonEnemy*>(make(HOME + Vec2(60, 0), 0)));
        std::unique_ptr<CommonEnemy> three(dynamic_cast<CommonEnemy*>(make(HOME + Vec2(-60, 0), 0)));
        Run(two.get(), 2);
        EXPECT_EQ(two->GetStateId(), c.paired);
    }
    MonsterMakers::Clear();
}

TEST_F(CommonEnemyTest, AChatPartnerThatLeavesTheLevelIsNeverTouched)
{
    std::unique_ptr<CommonEnemy> a(new Snot(HOME, 0));
    std::unique_ptr<CommonEnemy> b(new Snot(HOME + Vec2(50, 0), 0));
    Run(a.get(), 2);
    ASSERT_EQ(a->GetStateId(), CommonEnemy::STATE_CHAT);
    // The first monster is still in its chat state when its partner is destroyed. Its next updates
    // must notice the loss without following a pointer to the freed object, and then go back to
    // moving.
    b.reset();
    Run(a.get(), 2);
    EXPECT_EQ(a->GetStateId(), CommonEnemy::STATE_MOVE);
}

TEST_F(CommonEnemyTest, APartnerTurningAngryAngersItsFriend)
{
    std::unique_ptr<CommonEnemy> a(new Snot(HOME, 0));
    std::unique_ptr<CommonEnemy> b(new Snot(HOME + Vec2(50, 0), 0));
    Run(a.get(), 2);
    Run(b.get(), 2);
    b->GetMachine().RequestChange(CommonEnemy::STATE_ANGRY);
    // The request takes effect in the friend's own update, so it has to run before the first
    // monster can see the angry state.
    Run(b.get(), 1);
    Run(a.get(), 2);
    EXPECT_EQ(a->GetStateId(), CommonEnemy::STATE_ANGRY);
}

// Seeks, strikes when in reach; after the blow the attack delay runs out and
// it seeks again, at once after a hit, half a second later after a miss.
TEST_F(CommonEnemyTest, AMissWaitsHalfASecondAHitStrikesAgainAtOnce)
{
    // The wait is in milliseconds: what Seek should hold on entry after the blow, 0 after a hit
    // and 500 after a miss.
    struct Case {
        const char* what;
        float distance;
        bool dodge; // the hero steps out of reach as the swing starts
        bool struck;
        int wait;
    } cases[] = {
        {"the claw reaches the hero", 30.0f, false, true, 0},
        {"just in reach", 69.0f, false, true, 0},
        {"the hero steps back from the swing", 69.0f, true, false, 500},
    };
    // The director's camera shake, stopped until a blow starts it.
    Skirmer::Scene::Director* director = new Skirmer::Scene::Director();
    director->AddEffect("EFFECT_CAMERA_SHAKE", new Skirmer::Scene::CameraShake(10.0f, 0.5f), 0);
    director->StopEffect("EFFECT_CAMERA_SHAKE");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorded().sounds.clear();
        // Enough life to outlast the blows, and a round number to compare with: anything below
        // 1000 means the claw landed.
        m_hero->SetStat(Humanoid::CA_LIFE, 1000);
        HeroAt(Vec2(HOME.x + c.distance, HOME.y));
        std::unique_ptr<CommonEnemy> enemy(new Skeletor(HOME, 0));
        Arm(enemy.get());
        ASSERT_TRUE(RunUntil(enemy.get(), CommonEnemy::STATE_ANGRY));
        EXPECT_EQ(Recorded().sounds.back(), "SFX_SKELETOR_RAGE");
        ASSERT_TRUE(RunUntil(enemy.get(), CommonEnemy::STATE_SEEK));
        ASSERT_TRUE(RunUntil(enemy.get(), CommonEnemy::STATE_ATTACK));
        EXPECT_TRUE(enemy->IsInCombat());
        {
            // In the game the level counts the monster as fighting (what the
            // hero's Assassin and Brawler perks read); without it, nothing does.
            EXPECT_EQ(Skirmer::Logic::LevelEntities::Instance()->CountEnemiesInCombat(), 0u);
            // The links are joined for this block alone. The count goes from 0 to 1 while the
            // scope lives, and the rest of the fight runs without them again.
            Skirmer::Services::Scope<Skirmer::Logic::LogicLinks> game(
                TestSupport::JoinedService<Skirmer::Logic::LogicLinks>());
            EXPECT_EQ(Skirmer::Logic::LevelEntities::Instance()->CountEnemiesInCombat(), 1u);
        }
        EXPECT_EQ(Recorded().sounds.back(), "SFX_SKELETOR_ATTACK");
        // The attack state has been entered but the blow has not landed yet, so stepping 300 away
        // now makes the swing miss.
        if (c.dodge) HeroAt(Vec2(HOME.x + 300, HOME.y));
        ASSERT_TRUE(RunUntil(enemy.get(), CommonEnemy::STATE_POST_ATTACK));
        ASSERT_TRUE(RunUntil(enemy.get(), CommonEnemy::STATE_SEEK));
        // Back in reach before the wait is measured, so that after a miss the wait alone, and not
        // the distance, holds off the next attack.
        HeroAt(Vec2(HOME.x + c.distance, HOME.y));
        EXPECT_EQ(m_hero->GetStat(Humanoid::CA_LIFE) < 1000, c.struck);
        // The cast relies on the machine keeping a Seek object under this id; the wait is read
        // from that object.
        Seek* seek = static_cast<Seek*>(enemy->GetMachine().GetState(CommonEnemy::STATE_SEEK));
        // Seek's first update ran in the frame it was entered.
        EXPECT_LE(seek->GetWaitTime(), c.wait);
        // One frame takes about 33 ms off, so the value lies between 466 and 500 after a miss and
        // between -34 and 0 after a hit.
        EXPECT_GT(seek->GetWaitTime(), c.wait - 34);
        if (c.wait > 0) {
            // With the 33 ms already taken on entry this makes 495 ms, just short of 500, so it
            // must still be seeking; the attack then has to come within 4 more frames.
            Run(enemy.get(), 14); // 462 ms
            EXPECT_EQ(enemy->GetStateId(), CommonEnemy::STATE_SEEK);
            EXPECT_TRUE(RunUntil(enemy.get(), CommonEnemy::STATE_ATTACK, 4));
        } else {
            // With no wait left, a single update is enough to start the next attack.
            Run(enemy.get(), 1);
            EXPECT_EQ(enemy->GetStateId(), CommonEnemy::STATE_ATTACK);
        }
        EXPECT_TRUE(director->IsEffectEnabled("EFFECT_CAMERA_SHAKE"));
    }
    // The director made above is the shared instance, so it is deleted here and does not reach
    // other tests.
    Skirmer::Scene::Director::DeleteInstance();
}

// A monster swings once the hero is within its attack range, so its claw
// must reach that far: every kind strikes a hero standing still just inside
// its range, straight ahead or off to one side of the way it faces.
TEST_F(CommonEnemyTest, EveryKindsClawReachesAHeroStandingWithinItsRange)
{
    RegisterMonsterKinds();
    const char* kinds[] = {"Snot", "Skeletor", "Rat", "Bear", "Banshee", "Earwig", "Woodman"};
    // Bearings in degrees, y down: ahead of each facing and 40 degrees off it.
    const float bearings[] = {0, 90, 180, 270, 40, 130, 220, 310};
    for (const char* kind : kinds) {
        for (float bearing : bearings) {
            SCOPED_TRACE(std::string(kind) + " at " + std::to_string(static_cast<int>(bearing)) + " degrees");
            // A new monster for every bearing, so no facing, wait or half-done swing is carried
            // over from the one before.
            std::unique_ptr<CommonEnemy> enemy(dynamic_cast<CommonEnemy*>(MonsterMakers::Find(kind)(HOME, 0)));
            ASSERT_TRUE(enemy);
            Arm(enemy.get());
            // 5 percent inside the range, so the monster does decide to swing and the claw has to
            // cover nearly the full distance.
            const float range = enemy->GetAttackRange() * 0.95f;
            // Since y points down, a bearing of 90 puts the hero below the monster and 270 above
            // it.
            const float a = bearing * 3.14159265f / 180.0f;
            HeroAt(HOME + Vec2(std::cos(a), std::sin(a)) * range);
            m_hero->SetStat(Humanoid::CA_LIFE, 1000);
            // Ends at the first lost life or after 240 frames of 1/30 second, which is the 8
            // seconds named in the failure text.
            for (int frame = 0; frame < 240 && m_hero->GetStat(Humanoid::CA_LIFE) >= 1000; ++frame) {
                enemy->Update(1.0f / 30);
                // Both stay where they are, so the monster never closes in
                // after a miss: only a claw that reaches the range strikes.
                HeroAt(HOME + Vec2(std::cos(a), std::sin(a)) * range);
                enemy->SetPosition(HOME);
            }
            EXPECT_LT(m_hero->GetStat(Humanoid::CA_LIFE), 1000) << "not struck within 8 seconds";
        }
    }
    MonsterMakers::Clear();
}

TEST_F(CommonEnemyTest, DamageWithoutKnockBackKeepsTheStateAKnockBackSlidesIt)
{
    HeroAt(Vec2(HOME.x + 300, HOME.y));
    std::unique_ptr<CommonEnemy> enemy(new Skeletor(HOME, 0));
    Arm(enemy.get());
    // Lets the start state's own request run first, so that it cannot follow and undo the change
    // to seeking requested next.
    Run(enemy.get(), 1);
    enemy->GetMachine().RequestChange(CommonEnemy::STATE_SEEK);
    Run(enemy.get(), 1);
    // A zero push means no knock-back: life drops from 100 to 90, and the chase goes on without
    // passing through the hit state.
    enemy->ReceiveDamage(Vec2(0, 0), 10, nullptr);
    Run(enemy.get(), 1);
    EXPECT_EQ(enemy->GetStateId(), CommonEnemy::STATE_SEEK);
    EXPECT_FLOAT_EQ(enemy->GetStat(Humanoid::CA_LIFE), 90);

    // The same damage with a push upward also enters the hit state. Life is 80 after it and stays
    // there when the next blow arrives, because a reeling monster cannot be hit.
    enemy->ReceiveDamage(Vec2(0, -300), 10, nullptr);
    Run(enemy.get(), 1);
    ASSERT_EQ(enemy->GetStateId(), CommonEnemy::STATE_HIT);
    EXPECT_FALSE(enemy->CanBeHit());
    enemy->ReceiveDamage(Vec2(0, -300), 10, nullptr);
    EXPECT_FLOAT_EQ(enemy->GetStat(Humanoid::CA_LIFE), 80) << "no damage while reeling";
    Run(enemy.get(), 5);
    // The push was toward negative y, so the slide shows as a smaller y.
    EXPECT_LT(enemy->m_position.y, HOME.y - 1) << "the knock-back slides it";
    // After the slide either of the two states is a valid way back into the fight, so both are
    // accepted.
    ASSERT_TRUE(RunUntil(enemy.get(), CommonEnemy::STATE_SEEK, 200) ||
                enemy->GetStateId() == CommonEnemy::STATE_ANGRY);
}

// Whether the last hit cry still sounds is up to the audio thread; the
// monsters' later draws (and so their turns and choices) must not be. Two
// hits in a row, once with nothing to play (no cry ever sounds) and once with
// the archive's cries on a mixer that nothing drains (the first cry still
// sounds at the second hit).
TEST_F(CommonEnemyTest, AHitCryStillSoundingLeavesTheMonstersDrawsAsTheyWere)
{
    // Slot 0 holds the pass with nothing to play and slot 1 the pass with a cry still sounding;
    // the two are compared once both are done.
    double next[2] = {0, 0};
    int cries[2] = {0, 0};
    for (int sounding = 0; sounding < 2; ++sounding) {
        Skirmer::Sfx::SoundManager* sounds = Skirmer::Sfx::SoundManager::Instance();
        if (sounding) {
            Zelk::g_mixer = new Zelk::Mixer(Zelk::AudioFormat{1, 44100}, {4096, 4});
            sounds->LoadLibrary("sounds/library.xml");
            // Loads just the hit cries, the sounds whose overlap this test is about.
            for (const auto& group : sounds->GetGroups())
                for (const auto& sound : group.second)
                    if (sound.first.find("_HIT_") != std::string::npos) sounds->LoadSound(sound.first, sound.second);
        }
        Recorded().sounds.clear();
        // The same seed for both passes, set before the monster is made, so that draws taken
        // during its creation match too.
        CommonEnemy::SeedRandom(11);
        HeroAt(Vec2(HOME.x + 300, HOME.y));
        std::unique_ptr<CommonEnemy> enemy(new Skeletor(HOME, 0));
        Arm(enemy.get());
        Run(enemy.get(), 1);
        for (int hit = 0; hit < 2; ++hit) {
            enemy->ReceiveDamage(Vec2(0, -300), 10, nullptr);
            Run(enemy.get(), 1);
            ASSERT_EQ(enemy->GetStateId(), CommonEnemy::STATE_HIT);
            // After the first hit the monster has to leave the hit state, or the second blow would
            // be refused. The limit of 300 frames keeps a stuck state from hanging the test, and
            // the check that follows reports it.
            for (int i = 0; hit == 0 && i < 300 && enemy->GetStateId() == CommonEnemy::STATE_HIT; ++i) Run(enemy.get(), 1);
            ASSERT_TRUE(hit == 1 || enemy->GetStateId() != CommonEnemy::STATE_HIT);
        }
        cries[sounding] = static_cast<int>(std::count_if(Recorded().sounds.begin(), Recorded().sounds.end(),
                                                         [](const std::string& id) {
                                                             return id.find("_HIT_") != std::string::npos;
                                                         }));
        // The next number from the shared generator shows where its sequence stands. If one pass
        // had skipped a draw because the cry was still sounding, the sequences would be a step
        // apart and this value would differ.
        next[sounding] = CommonEnemy::Random();
        // The monster goes before the mixer is taken away, and clearing the mixer leaves none set
        // for later tests.
        enemy.reset();
        Zelk::g_mixer = nullptr;
    }
    EXPECT_EQ(cries[0], 2) << "with no cry sounding, every hit cries";
    EXPECT_EQ(cries[1], 1) << "a cry still sounding is not doubled";
    EXPECT_EQ(next[0], next[1]);
}

TEST_F(CommonEnemyTest, OnHitStunsForTwoSecondsButNotTheDying)
{
    HeroAt(Vec2(HOME.x + 300, HOME.y));
    std::unique_ptr<CommonEnemy> enemy(new Skeletor(HOME, 0));
    Arm(enemy.get());
    Run(enemy.get(), 1);
    // A zero push still stuns here, unlike ReceiveDamage, where a zero push leaves the state
    // alone.
    enemy->OnHit(Vec2(0, 0));
    Run(enemy.get(), 1);
    EXPECT_EQ(enemy->GetStateId(), CommonEnemy::STATE_HIT);
    Run(enemy.get(), 55); // 1.8 s: still stunned
    EXPECT_EQ(enemy->GetStateId(), CommonEnemy::STATE_HIT);
    // 66 frames since the stun began make about 2.2 seconds, past the 2 seconds. Which state
    // follows is left open.
    Run(enemy.get(), 10);
    EXPECT_NE(enemy->GetStateId(), CommonEnemy::STATE_HIT);

    // Kills without a knock-back, so the monster goes on to the die state with no slide, and a
    // stun during it must not bring it back to the hit state.
    enemy->ReceiveDamage(Vec2(0, 0), 1000, nullptr);
    ASSERT_TRUE(RunUntil(enemy.get(), CommonEnemy::STATE_DIE));
    enemy->OnHit(Vec2(100, 0));
    Run(enemy.get(), 1);
    EXPECT_NE(enemy->GetStateId(), CommonEnemy::STATE_HIT);
}

// Killed while knocked back: slides with the die animation, then dies once,
// drops its loot one item per update, newest first, and lets out flies.
TEST_F(CommonEnemyTest, DeathSendsOneKillDropsNewestFirstAndReleasesFlies)
{
    HeroAt(Vec2(HOME.x + 300, HOME.y));
    std::unique_ptr<CommonEnemy> enemy(new Bear(HOME, 2));
    Arm(enemy.get());
    Run(enemy.get(), 1);
    // Set by hand so that the order is known: items are taken from the back of the list, so potion
    // comes first and coin last.
    enemy->GetDrops() = {{"coin", 1, 0, {}}, {"star", 2, 0, {}}, {"potion", 3, 0, {}}};
    // Deadly damage together with a push: the hit state plays the slide first, and the die state
    // with its kill notice comes after it.
    enemy->ReceiveDamage(Vec2(200, 0), 1000, nullptr);
    Run(enemy.get(), 1);
    ASSERT_EQ(enemy->GetStateId(), CommonEnemy::STATE_HIT);
    EXPECT_FALSE(enemy->GetCollisionObject()->IsBlocking()) << "the corpse no longer blocks";
    EXPECT_TRUE(Recorded().kills.empty()) << "not before the slide ends";
    ASSERT_TRUE(RunUntil(enemy.get(), CommonEnemy::STATE_DIE));
    EXPECT_GT(enemy->m_position.x, HOME.x + 1);
    // The notice carries the kind and the tier the bear was made with, here 2, and is sent on
    // entering the die state.
    ASSERT_EQ(Recorded().kills, std::vector<std::string>{"Bear:2"});

    EXPECT_EQ(Drops().size(), 1u) << "the first drop in the frame it died";
    for (size_t n = 2; n <= 3; ++n) {
        Run(enemy.get(), 1);
        EXPECT_EQ(Drops().size(), n) << "one drop per update";
    }
    EXPECT_EQ(Drops(), (std::vector<std::string>{"potion", "star", "coin"}));
    EXPECT_TRUE(Flies().empty());
    // The machine ends in no state once dying is over, and the flies are released by then, not
    // while the loot is dropping.
    ASSERT_TRUE(RunUntil(enemy.get(), CommonEnemy::STATE_NONE));
    ASSERT_EQ(Flies().size(), 1u);
    EXPECT_TRUE(Flies()[0] == 4 || Flies()[0] == 5);
    EXPECT_FALSE(Pellux::Scene::IsEmptyBox(FlyBox()));

    // Damage, a stun and an attack order on a finished corpse must all be ignored: a second of
    // updates brings no further kill notice and no new state.
    enemy->ReceiveDamage(Vec2(100, 0), 1000, nullptr);
    enemy->OnHit(Vec2(100, 0));
    enemy->Attack();
    Run(enemy.get(), 30);
    EXPECT_EQ(Recorded().kills.size(), 1u) << "one kill notice per death";
    EXPECT_EQ(enemy->GetStateId(), CommonEnemy::STATE_NONE);
}

TEST_F(CommonEnemyTest, TheWoodmanAmbushesAndHidesWhereItGaveUp)
{
    HeroAt(Vec2(HOME.x + 100, HOME.y));
    std::unique_ptr<CommonEnemy> woodman(new Woodman(HOME, 0));
    Arm(woodman.get());
    // 100 away is well within the woodman's range of 400, so it leaves its idle ambush and stands
    // up within 5 frames.
    ASSERT_TRUE(RunUntil(woodman.get(), CommonEnemy::STATE_STAND, 5));
    EXPECT_TRUE(woodman->IsInCombat());
    ASSERT_TRUE(RunUntil(woodman.get(), CommonEnemy::STATE_ANGRY));
    EXPECT_EQ(Recorded().sounds.back(), "SFX_WOODMAN_RAGE");
    ASSERT_TRUE(RunUntil(woodman.get(), CommonEnemy::STATE_SEEK));
    HeroAt(Vec2(HOME.x + 350, HOME.y));
    Seek* seek = static_cast<Seek*>(woodman->GetMachine().GetState(CommonEnemy::STATE_SEEK));
    // Called directly, so the test need not play out a chase long enough for the woodman to give
    // up by itself. The change it asks for is carried out in the next update.
    seek->GiveUp(woodman.get(), woodman->GetMachine());
    Run(woodman.get(), 1);
    EXPECT_EQ(woodman->GetStateId(), CommonEnemy::STATE_HIDE);
    EXPECT_FALSE(woodman->IsInCombat());
    // Taken once it has started to hide, to compare with where it idles afterwards.
    const Vec2 hidden = woodman->m_position;
    // Beyond the range of 400, so that the woodman, once idle again, does not notice the hero and
    // stand straight up.
    HeroAt(Vec2(HOME.x + 700, HOME.y));
    ASSERT_TRUE(RunUntil(woodman.get(), CommonEnemy::STATE_IDLE));
    Run(woodman.get(), 10);
    EXPECT_EQ(woodman->GetStateId(), CommonEnemy::STATE_IDLE);
    // It settles where it gave up the chase and does not walk back to where it was made.
    EXPECT_NEAR(woodman->m_position.x, hidden.x, 0.01f);
}

TEST_F(CommonEnemyTest, TierEquipmentComesFromTheKindsRecords)
{
    Skirmer::Logic::CharacterDatabase* db = Skirmer::Logic::CharacterDatabase::Instance();
    ASSERT_TRUE(db->LoadWeapons("Bear", "data/characters/bear_weapons.xml"));
    ASSERT_TRUE(db->LoadArmors("Bear", "data/characters/bear_armors.xml"));
    // One row per tier, in the order weapon, armour slot 0, armour slot 2; slot 1 is not checked.
    const char* const want[3][3] = {{"WeaponBase", "ArmorHelmet_001", "ArmorBoots_001"},
                                    {"WeaponTier1", "ArmorHelmet_002", "ArmorBoots_002"},
                                    {"WeaponTier2", "ArmorHelmet_003", "ArmorBoots_003"}};
    for (int tier = 0; tier < 3; ++tier) {
        SCOPED_TRACE(tier);
        // The tier passed to the constructor picks the records, so they must be loaded before the
        // bear is made.
        std::unique_ptr<CommonEnemy> bear(new Bear(HOME, tier));
        EXPECT_EQ(bear->GetWeaponRecord().GetId(), want[tier][0]);
        EXPECT_EQ(bear->GetArmorRecord(0).GetId(), want[tier][1]);
        EXPECT_EQ(bear->GetArmorRecord(2).GetId(), want[tier][2]);
    }
    // A kind without records wears empty ones.
    std::unique_ptr<CommonEnemy> skeletor(new Skeletor(HOME, 2));
    EXPECT_TRUE(skeletor->GetWeaponRecord().GetId().empty());
    // The database is shared, so it is deleted here to keep the bear's records out of other tests.
    Skirmer::Logic::CharacterDatabase::DeleteInstance();
}

} // namespace
