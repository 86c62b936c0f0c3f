// The ram: its variants, when it can be hurt, its intro, the choice of
// attack, the butt and the two ends of a charge, and its death.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "BossFightSupport.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/world/objects/active_entities/bosses/Ram.h"
#include "skirmer/world/objects/active_entities/bosses/RamStates.h"
#include "skirmer/world/objects/spawners/MonsterMakers.h"

namespace {

using namespace BossTest;
using Skirmer::World::Ram;

// The ram's spawn point. The y axis grows downwards, so a hero at HOME.y + d stands d units
// straight below the ram.
const Vec2 HOME(300, 300);

class RamTest : public BossFightFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first. A failed ASSERT here ends SetUp, and gtest then skips
        // the test body, so no test runs without the ram's weapons and armour.
        BossFightFixture::SetUp();
        Skirmer::Logic::CharacterDatabase* db = Skirmer::Logic::CharacterDatabase::Instance();
        ASSERT_TRUE(db->LoadWeapons("Ram", "data/characters/ram_weapons.xml"));
        ASSERT_TRUE(db->LoadArmors("Ram", "data/characters/ram_armors.xml"));
    }
    void TearDown() override
    {
        // The database and the registered makers outlive a single test, so both are emptied here
        // to keep one test's kinds out of the next. The base fixture goes last, in the reverse
        // order of SetUp.
        Skirmer::Logic::CharacterDatabase::DeleteInstance();
        Skirmer::World::MonsterMakers::Clear();
        BossFightFixture::TearDown();
    }

    // A ram past its intro, choosing its first attack.
    std::unique_ptr<Ram> Fighting(int variant = Ram::VARIANT_NORMAL)
    {
        std::unique_ptr<Ram> ram(new Ram(HOME, variant));
        ram->StartFight();
        // An EXPECT, because gtest's ASSERT macros can only be used in functions returning void.
        // After a failure the caller still gets a ram, but in some other state.
        EXPECT_TRUE(StepUntil(ram.get(), Ram::STATE_CHOOSE_ATTACK));
        return ram;
    }
};

TEST_F(RamTest, VariantsScaleTheirStatsWearTheirArmourAndShareOneEntry)
{
    // The variants differ from the normal ram in one stat each: 1050 is 1.5 times 700 life, and 30
    // is 1.5 times 20 damage.
    struct Case {
        const char* kind;
        float life, damage;
        const char* helmet;
        const char* body;
    } cases[] = {
        {"RamNormal", 700, 20, "ArmorHelmet_001", "body_1"},
        {"RamArmored", 1050, 20, "ArmorHelmet_002", "body_2"},
        {"RamStrong", 700, 30, "ArmorHelmet_003", "body_3"},
    };
    // Must come before the loop, which looks the makers up by name.
    Ram::RegisterKinds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The script counters keep growing from case to case, so the test compares increases. If
        // the increase under "*" equals the one under "Ram", no parameter was asked for under a
        // name such as "RamArmored".
        const int calls = CreatureTest::ScriptCalls("*"), ramCalls = CreatureTest::ScriptCalls("Ram");
        Skirmer::World::MonsterMakers::MakeFn make = Skirmer::World::MonsterMakers::Find(c.kind);
        ASSERT_NE(make, nullptr);
        // The maker hands over a raw pointer, which the test owns from here. The cast gives null
        // for another type, and the next line catches that.
        std::unique_ptr<Ram> ram(dynamic_cast<Ram*>(make(HOME, -1)));
        ASSERT_TRUE(ram);
        EXPECT_FLOAT_EQ(ram->GetStat(Humanoid::CA_LIFE), c.life);
        EXPECT_FLOAT_EQ(ram->GetStat(Humanoid::CA_LIFE_MAX), c.life);
        EXPECT_FLOAT_EQ(ram->GetStat(Humanoid::CA_BASE_DAMAGE), c.damage);
        EXPECT_EQ(ram->GetArmorRecord(0).GetId(), c.helmet);
        EXPECT_EQ(ram->GetArmorRecord(1).GetGfxModifier(), c.body);
        EXPECT_EQ(ram->GetWeaponRecord().GetId(), "WeaponBase");
        // The variant's parameters are the Ram's, asked for under "Ram" only.
        ASSERT_GT(CreatureTest::ScriptCalls("Ram"), ramCalls);
        EXPECT_EQ(CreatureTest::ScriptCalls("*") - calls, CreatureTest::ScriptCalls("Ram") - ramCalls);
        EXPECT_EQ(ram->GetStatsId(), "Boss");
        // The maker was called with tier -1, yet the ram reports tier 2.
        EXPECT_EQ(ram->GetTier(), 2);
        // The variant's own body is the body the player strikes.
        ram->StartFight();
        // The intro has to be over first, since a ram that isn't fighting yet reports no body
        // area.
        StepUntil(ram.get(), Ram::STATE_CHOOSE_ATTACK);
        Pellux::Scene::OBB2 body;
        EXPECT_TRUE(ram->GetBodyArea(body));
    }
}

TEST_F(RamTest, OnlyAFightingRamOutOfItsCooldownTakesBlows)
{
    std::unique_ptr<Ram> ram(new Ram(HOME, Ram::VARIANT_NORMAL));
    Pellux::Scene::OBB2 body;
    ram->ReceiveDamage(Vec2(0, 0), 100, nullptr);
    EXPECT_FLOAT_EQ(ram->GetStat(Humanoid::CA_LIFE), 700) << "before the fight";
    EXPECT_FALSE(ram->GetBodyArea(body));

    ram->StartFight();
    // StartFight only asks for the intro; the state is entered on the next update.
    Step(ram.get());
    ASSERT_EQ(ram->GetStateId(), Ram::STATE_INTRO);
    ram->ReceiveDamage(Vec2(0, 0), 100, nullptr);
    EXPECT_FLOAT_EQ(ram->GetStat(Humanoid::CA_LIFE), 700) << "during the intro";

    ASSERT_TRUE(StepUntil(ram.get(), Ram::STATE_CHOOSE_ATTACK));
    ram->ReceiveDamage(Vec2(0, 0), 100, nullptr);
    EXPECT_FLOAT_EQ(ram->GetStat(Humanoid::CA_LIFE), 600);
    // The blow takes life at once, but the change to the hit state shows only after an update.
    Step(ram.get());
    EXPECT_EQ(ram->GetStateId(), Ram::STATE_HIT);
    // Together with the step above this makes 12 updates of 1/30 s since the blow.
    Step(ram.get(), 11); // 0.4 s
    ram->ReceiveDamage(Vec2(0, 0), 100, nullptr);
    EXPECT_FLOAT_EQ(ram->GetStat(Humanoid::CA_LIFE), 600) << "within the cooldown";
    EXPECT_FALSE(ram->GetBodyArea(body));
    // Now 16 updates, about 0.53 s, have passed since the blow, so the cooldown must end somewhere
    // between 0.4 s and that.
    Step(ram.get(), 4);
    ram->ReceiveDamage(Vec2(0, 0), 100, nullptr);
    EXPECT_FLOAT_EQ(ram->GetStat(Humanoid::CA_LIFE), 500) << "after the cooldown";

    // Waits out the cooldown of the second blow; otherwise the deadly one would be ignored. It
    // takes exactly the 500 life that is left.
    Step(ram.get(), 16);
    ram->ReceiveDamage(Vec2(0, 0), 500, nullptr);
    Step(ram.get());
    EXPECT_EQ(ram->GetStateId(), Ram::STATE_DIE) << "a deadly blow asks for death, not a hit";
    ram->ReceiveDamage(Vec2(0, 0), 100, nullptr);
    EXPECT_FLOAT_EQ(ram->GetStat(Humanoid::CA_LIFE), 0);
    // The kill is recorded with the tier after the colon. A single entry also shows that the blow
    // on the dead ram was not counted again.
    EXPECT_EQ(Recorded().kills, std::vector<std::string>{"Ram:2"});
}

TEST_F(RamTest, OnlyTheArmouredRamShowsItselfBeforeTheFight)
{
    for (int variant : {Ram::VARIANT_NORMAL, Ram::VARIANT_ARMORED}) {
        SCOPED_TRACE(variant);
        // The records build up over both variants, so they are emptied before each one.
        Recorded().sounds.clear();
        Fight().music.clear();
        HeroAt(Vec2(600, 600));
        // The camera starts on the hero, right of the ram at x 300, so a flight towards the ram
        // shows as a falling x.
        m_camera->SetPosition(Vec2(600, 600));
        std::unique_ptr<Ram> ram(new Ram(HOME, variant));
        ram->StartFight();
        Step(ram.get());
        EXPECT_TRUE(TraceRunning());
        EXPECT_FALSE(World()->GetPlayer()->AreControlsEnabled());
        EXPECT_EQ(Fight().music, std::vector<std::string>{"MUSIC_BOSS_THEME"});
        Step(ram.get(), 45); // 1.5 s: the camera is on its way or back
        const bool armored = variant == Ram::VARIANT_ARMORED;
        const bool introSound = std::find(Recorded().sounds.begin(), Recorded().sounds.end(), "SFX_RAM_INTRO") !=
                                Recorded().sounds.end();
        EXPECT_EQ(introSound, armored);
        if (armored) {
            // After 46 updates the camera must be left of x 500, on the ram's side of its starting
            // point.
            EXPECT_LT(m_camera->m_position.x, 600 - 100);
        } else {
            EXPECT_FLOAT_EQ(m_camera->m_position.x, 600);
        }
        ASSERT_TRUE(StepUntil(ram.get(), Ram::STATE_CHOOSE_ATTACK));
        EXPECT_FALSE(TraceRunning());
        EXPECT_TRUE(World()->GetPlayer()->AreControlsEnabled());
        // Both variants finish on the same step, although only the armoured one moves the camera.
        // The cast relies on RamIntro being the state registered under STATE_INTRO.
        EXPECT_EQ(static_cast<Skirmer::World::RamIntro*>(ram->GetMachine().GetState(Ram::STATE_INTRO))->GetStep(), 3u);
        if (armored) {
            EXPECT_NEAR(m_camera->m_position.x, 600, 1) << "back on the player";
        }
    }
}

TEST_F(RamTest, TheAttackChoiceRoarsWalksUpOrBacksOff)
{
    // The cases at 200 and 201 pin the limit as inclusive. A hero with no heading does not count
    // as coming closer, even at 50.
    struct Case {
        const char* what;
        double r;
        float distance;    // the hero below the ram
        float heroHeading; // y of the hero's heading
        int want;
    } cases[] = {
        {"a low draw roars whatever the distance", 0.05, 50, -1, Ram::STATE_ANGRY},
        {"at exactly 200 heading at the ram", 0.5, 200, -1, Ram::STATE_SEEK},
        {"at 200 heading away", 0.5, 200, 1, Ram::STATE_MAKE_DISTANCE},
        {"just beyond 200 heading at the ram", 0.5, 201, -1, Ram::STATE_MAKE_DISTANCE},
        {"standing still close by", 0.5, 50, 0, Ram::STATE_MAKE_DISTANCE},
    };
    // Choose is static and is given its draw, so the ram needs no started fight and one ram serves
    // all cases.
    std::unique_ptr<Ram> ram(new Ram(HOME, Ram::VARIANT_NORMAL));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeroAt(Vec2(HOME.x, HOME.y + c.distance));
        // The speed is zero in every case, so only the heading tells an approaching hero from the
        // others. Heading -1 points up, towards the ram.
        World()->GetPlayer()->SetSpeed(0);
        World()->GetPlayer()->SetMoveDirection(Vec2(0, c.heroHeading));
        EXPECT_EQ(Skirmer::World::RamChooseAttack::Choose(ram.get(), c.r), c.want);
    }
}

TEST_F(RamTest, TheButtHurtsOncePerSwingAndOnlyOnAClearLine)
{
    std::unique_ptr<Ram> ram = Fighting();
    HeroAt(Vec2(HOME.x, HOME.y + 60));
    ram->GetMachine().RequestChange(Ram::STATE_SEEK);
    // Two updates are enough to enter the seek state and hand over to the attack, as the hero is
    // only 60 away.
    Step(ram.get(), 2);
    EXPECT_EQ(ram->GetStateId(), Ram::STATE_ATTACK);
    EXPECT_EQ(Recorded().sounds.back(), "SFX_RAM_ATTACK");
    ASSERT_TRUE(StepUntil(ram.get(), Ram::STATE_CHOOSE_ATTACK, 60));
    ASSERT_EQ(Blows().size(), 1u);
    EXPECT_GT(Blows()[0].damage, 0);
    // The push points from the ram to the hero, here straight down, with a length of 100.
    EXPECT_NEAR(Blows()[0].push.y, 100, 1e-3);

    // A blocking wall between them keeps the ram seeking.
    std::unique_ptr<Skirmer::Scene::CollisionObject> wall(
        new Skirmer::Scene::CollisionObject(Pellux::Scene::AABB2(Vec2(0, 0), Vec2(200, 5))));
    // Puts the wall at 30 below HOME, halfway between the ram's spawn point and the hero at 60.
    wall->FollowOwner(Vec2(HOME.x, HOME.y + 30));
    World()->AddToCollision(wall.get(), false);
    ram->GetMachine().RequestChange(Ram::STATE_SEEK);
    Step(ram.get(), 2);
    // The ram's own position lies on its side of the wall and stays clear, so the blocked line
    // below is due to the wall.
    EXPECT_TRUE(Skirmer::World::RamState::HasClearLine(ram.get(), ram->m_position));
    EXPECT_FALSE(Skirmer::World::RamState::HasClearLine(ram.get(), Vec2(HOME.x, HOME.y + 60)));
    EXPECT_EQ(ram->GetStateId(), Ram::STATE_SEEK);
    EXPECT_EQ(Blows().size(), 1u);
    // The world was given a raw pointer, so the wall is taken out while it still exists; wall is
    // destroyed at the end of this test.
    World()->RemoveFromCollision(wall.get(), false);
}

TEST_F(RamTest, AChargeThatStaysOnItsLineStrikesADeflectedOneFails)
{
    for (bool deflected : {false, true}) {
        SCOPED_TRACE(deflected ? "deflected" : "on its line");
        Blows().clear();
        HeroAt(Vec2(HOME.x, HOME.y + 400));
        std::unique_ptr<Ram> ram = Fighting();
        // Puts the ram back on HOME so that the charge starts exactly 400 above the hero, wherever
        // the intro left it.
        ram->SetPosition(HOME);
        ram->GetMachine().RequestChange(Ram::STATE_CHARGE);
        Step(ram.get());
        ASSERT_EQ(ram->GetStateId(), Ram::STATE_CHARGE);
        // The charge has already begun straight down; this turns it mostly sideways, off its line
        // to the hero.
        if (deflected) ram->SetMoveDirection(Vec2(1, 0.2f));
        const int want = deflected ? Ram::STATE_CHARGE_FAIL : Ram::STATE_CHARGE_SUCCESS;
        ASSERT_TRUE(StepUntil(ram.get(), want, 90));
        if (deflected) {
            EXPECT_TRUE(Blows().empty());
        } else {
            ASSERT_EQ(Blows().size(), 1u);
            EXPECT_NEAR(Blows()[0].push.y, 180, 1) << "1.8 times the knock-back";
            // The hero stands at y 700, so the ram must have come down to at least y 600.
            EXPECT_GE(ram->m_position.y, HOME.y + 400 - 100) << "struck within 100";
        }
        // Both ends of a charge play a hit sound drawn at random, so either one is accepted.
        const std::string hit = Recorded().sounds.back();
        EXPECT_TRUE(hit == "SFX_RAM_HIT_1" || hit == "SFX_RAM_HIT_2") << hit;
        ASSERT_TRUE(StepUntil(ram.get(), Ram::STATE_CHOOSE_ATTACK, 60));
        EXPECT_FLOAT_EQ(ram->GetSpeed(), 0);
    }
}

TEST_F(RamTest, BackingOffEndsAtExactly350)
{
    std::unique_ptr<Ram> ram = Fighting();
    ram->GetMachine().RequestChange(Ram::STATE_MAKE_DISTANCE);
    // Half a unit short of the limit, so the ram must go on backing off.
    HeroAt(Vec2(HOME.x, HOME.y + 349.5f));
    Step(ram.get(), 2);
    EXPECT_EQ(ram->GetStateId(), Ram::STATE_MAKE_DISTANCE);
    // Measured from where the ram is now, since it may have moved while backing off. At exactly
    // 350 the charge is prepared, so the limit is inclusive.
    HeroAt(ram->m_position + Vec2(0, 350));
    Step(ram.get(), 2);
    EXPECT_EQ(ram->GetStateId(), Ram::STATE_PREPARE_TO_CHARGE);
    EXPECT_EQ(Recorded().sounds.back(), "SFX_RAM_RUSH");
}

TEST_F(RamTest, DeathDripsTheLootThenEmptiesTheMachineAndReleasesFlies)
{
    std::unique_ptr<Ram> ram = Fighting();
    ASSERT_EQ(ram->GetDrops().size(), 5u);
    ram->ReceiveDamage(Vec2(0, 0), 1000, nullptr);
    // This one update enters the death state and already drops the first of the five items; the
    // four updates below drop the rest.
    Step(ram.get());
    ASSERT_EQ(ram->GetStateId(), Ram::STATE_DIE);
    EXPECT_EQ(Recorded().sounds.back(), "SFX_RAM_DEATH");
    EXPECT_FALSE(ram->GetCollisionObject()->IsBlocking());
    EXPECT_EQ(Drops().size(), 1u);
    Step(ram.get(), 4);
    EXPECT_EQ(Drops().size(), 5u) << "one item an update";
    EXPECT_TRUE(Flies().empty());
    // The flies come only at the end: none are out while the loot drops, and one swarm of at least
    // 4 once the machine is empty.
    ASSERT_TRUE(StepUntil(ram.get(), Ram::STATE_NONE, 60));
    EXPECT_TRUE(ram->GetMachine().GetStack().empty());
    ASSERT_EQ(Flies().size(), 1u);
    EXPECT_GE(Flies()[0], 4);
    EXPECT_EQ(Recorded().kills.size(), 1u);
}

TEST_F(RamTest, HitSoundsAreEvenlyDrawn)
{
    std::unique_ptr<Ram> ram(new Ram(HOME, Ram::VARIANT_NORMAL));
    int first = 0;
    for (int i = 0; i < 2000; ++i) first += std::string(ram->GetRandomHitSound()) == "SFX_RAM_HIT_1";
    // With an even draw, 2000 tries give 1000 on average with a standard deviation of about 22.
    // The bounds lie more than four deviations away, so chance alone will hardly ever fail the
    // test.
    EXPECT_GT(first, 900);
    EXPECT_LT(first, 1100);
}

} // namespace
