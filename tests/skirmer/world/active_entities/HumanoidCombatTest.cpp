// The fight arithmetic: damage with the perks of both sides, the kill
// threshold, battle-cry lines, poison and regeneration ticks, healing with
// its text, perk modifiers that do not compound, death and drops.
#include <gtest/gtest.h>

#include "CreatureTestSupport.h"
#include "skirmer/logic/Perk.h"
#include "skirmer/scene/MovingText.h"
#include "skirmer/scene/SkeletonAnimDirected.h"
#include "skirmer/world/factories/DropItemFactory.h"
#include "skirmer/world/objects/active_entities/Marker.h"

namespace {

using namespace CreatureTest;
using Skirmer::Logic::Perk;

// Perk numbers are positional and mean something different for each type: BASTION takes a
// percentage, POISON a chance, a damage and a period in seconds, BATTLE_CRY a percentage and a
// life line. Three numbers are always passed, with 0 for those the caller leaves out.
Humanoid::PerkPtr MakePerk(int type, float p0, float p1 = 0, float p2 = 0)
{
    return Humanoid::PerkPtr(new Perk(type, std::vector<float>{p0, p1, p2}));
}

class Combat : public CreatureFixture {
protected:
    // Puts a creature in the world with neutral numbers: both multipliers are 1, so an unmodified
    // hit is worth exactly the base damage of 10. The tests never delete the result, because the
    // world removes and deletes its entities. The stats are set after the creature is made, so
    // they replace whatever its creation loaded.
    Humanoid* Fighter(float life, float lifeMax = 100)
    {
        Humanoid* h = Creature(Vec2(500, 500), "Rat", "Monster");
        World()->AddEntity(h);
        h->SetStat(Humanoid::CA_LIFE, life);
        h->SetStat(Humanoid::CA_LIFE_MAX, lifeMax);
        h->SetStat(Humanoid::CA_DAMAGE_MULTIPLIER, 1);
        h->SetStat(Humanoid::CA_ARMOR_MULTIPLIER, 1);
        h->SetStat(Humanoid::CA_BASE_DAMAGE, 10);
        return h;
    }
    // A flash is the only trace some perks leave, so the tests read the time left on the
    // skeleton's flash to see whether one went off.
    static bool Flashed(Humanoid* h) { return h->GetSkeleton()->GetFlashTimeLeft() > 0; }
    // The text of the newest text marker in the world, empty when none.
    std::u32string LastText()
    {
        // New entities go to the end of the list, so walking it backwards meets the newest text
        // first. The static cast relies on the visual of a text marker being a MovingText.
        for (auto it = World()->GetEntities().rbegin(); it != World()->GetEntities().rend(); ++it) {
            if (auto* marker = dynamic_cast<Skirmer::World::TextMarker*>(*it))
                return static_cast<Skirmer::Scene::MovingText*>(marker->GetVisual())->GetText();
        }
        return U"";
    }
    // Compared before and after an action to tell whether a text marker was added.
    size_t EntityCount() const { return m_world->m_world->GetEntities().size(); }
};

TEST_F(Combat, KillThreshold)
{
    // Damage equal to the life left is enough to kill, and overkill stops at 0: 10 - 25 gives 0,
    // not -15. A hit that leaves 0.5 does not kill, so life is not rounded before the check.
    struct Case {
        float life, damage;
        bool dead;
        float left;
    } cases[] = {{10, 10, true, 0}, {10, 9.5f, false, 0.5f}, {10, 25, true, 0}, {10, 0, false, 10}};
    for (const Case& c : cases) {
        Humanoid* h = Fighter(c.life);
        h->ReceiveDamage(Vec2(0, 0), c.damage, nullptr);
        EXPECT_EQ(h->IsDead(), c.dead) << c.life << " - " << c.damage;
        EXPECT_FLOAT_EQ(h->GetStat(Humanoid::CA_LIFE), c.left);
    }
}

TEST_F(Combat, DamageWithPerks)
{
    Humanoid* a = Fighter(100);
    Humanoid* t = Fighter(100);
    a->SetStat(Humanoid::CA_DAMAGE_MULTIPLIER, 2);
    t->SetStat(Humanoid::CA_ARMOR_MULTIPLIER, 0.5f);
    // 10 base x 2 from the attacker x 0.5 from the target's armour = 10. TakeHit only works out
    // and returns the damage; ReceiveDamage is what lowers life, so the same target can be struck
    // repeatedly here.
    EXPECT_FLOAT_EQ(a->TakeHit(t), 10);

    t->AddPerk(MakePerk(Perk::BASTION, 20));
    // Bastion takes 20 % off what the armour lets through: 10 x 0.8 = 8.
    EXPECT_FLOAT_EQ(a->TakeHit(t), 8);

    // Night owls need the stored setting "night": following the clock is no
    // night, even at midnight.
    a->AddPerk(MakePerk(Perk::NIGHT_OWL, 50));
    EXPECT_FLOAT_EQ(a->TakeHit(t), 8);
    m_creatureLinks.daylightMode = [] { return 0; };
    EXPECT_FLOAT_EQ(a->TakeHit(t), 8);
    // Mode 2 is the stored night setting, and the hook is read again at each hit, so swapping it
    // takes effect at once: 8 x 1.5 = 12.
    m_creatureLinks.daylightMode = [] { return 2; };
    EXPECT_FLOAT_EQ(a->TakeHit(t), 12);

    // A certain critical strike: more damage, a text over the attacker and a
    // flash on the target; nothing changes on the target's life.
    const size_t before = EntityCount();
    a->AddPerk(MakePerk(Perk::CRITICAL_STRIKE, 100, 50));
    // The bonuses multiply one another: 12 x 1.5 = 18. Adding the two 50 % bonuses together first
    // would give 8 x 2 = 16.
    EXPECT_FLOAT_EQ(a->TakeHit(t), 18);
    EXPECT_EQ(EntityCount(), before + 1);
    EXPECT_EQ(LastText(), U"IDS_NOTIFY_CRITICAL_STRIKE");
    EXPECT_TRUE(Flashed(t));
    EXPECT_FLOAT_EQ(t->GetStat(Humanoid::CA_LIFE), 100);

    // Battle cry only while the attacker's life is at most the line.
    Humanoid* b = Fighter(31);
    b->AddPerk(MakePerk(Perk::BATTLE_CRY, 100, 30));
    // 10 x 0.5 x 0.8 = 4. At a life of exactly 30 the 100 % bonus doubles this to 8.
    EXPECT_FLOAT_EQ(b->TakeHit(t), 4); // the target's armour and bastion
    b->SetStat(Humanoid::CA_LIFE, 30);
    EXPECT_FLOAT_EQ(b->TakeHit(t), 8);
}

TEST_F(Combat, BattleCryLine)
{
    // The flash marks the moment life crosses the line of 30, not the state of being below it. 40
    // - 15 = 25 crosses it, and 31 - 1 = 30 counts because the line itself is included. A fighter
    // already at 30 has nothing left to cross, 50 - 5 = 45 stays above, and a killing blow of 40
    // from 40 shows no flash.
    struct Case {
        float before, damage;
        bool flash;
    } cases[] = {{40, 15, true}, {30, 10, false}, {31, 1, true}, {40, 40, false}, {50, 5, false}};
    for (const Case& c : cases) {
        // A fresh fighter for each case, since a flash still running from the case before would
        // hide a missing one.
        Humanoid* h = Fighter(c.before);
        h->AddPerk(MakePerk(Perk::BATTLE_CRY, 50, 30));
        h->ReceiveDamage(Vec2(0, 0), c.damage, nullptr);
        EXPECT_EQ(Flashed(h), c.flash) << c.before << " - " << c.damage;
    }
}

TEST_F(Combat, PoisonTicksAndIsNotRestarted)
{
    Humanoid* attacker = Fighter(100);
    attacker->AddPerk(MakePerk(Perk::POISON, 100, 5, 1)); // always: 5 every second

    Humanoid* killed = Fighter(10);
    // The blow takes exactly the life that is left, so the fighter is dead by the time poison
    // would be applied.
    killed->ReceiveDamage(Vec2(0, 0), 10, attacker);
    EXPECT_FALSE(killed->IsPoisoned()) << "a killing blow never poisons";

    Humanoid* t = Fighter(50);
    t->ReceiveDamage(Vec2(0, 0), 10, nullptr);
    EXPECT_FALSE(t->IsPoisoned()) << "no attacker, no poison";
    t->ReceiveDamage(Vec2(0, 0), 10, attacker);
    EXPECT_TRUE(t->IsPoisoned());
    // The steps of 0.5 and 0.25 are exact in binary, so their sums reach the one-second period
    // without rounding error.
    t->Update(0.5f);
    t->ReceiveDamage(Vec2(0, 0), 0, attacker); // does not restart the timer
    // 50 less two direct hits of 10. The hit for 0 takes nothing, and no poison tick has come due
    // yet.
    EXPECT_FLOAT_EQ(t->GetStat(Humanoid::CA_LIFE), 30);
    t->Update(0.25f);
    EXPECT_FLOAT_EQ(t->GetStat(Humanoid::CA_LIFE), 30);
    t->Update(0.25f);
    // One full second since the poisoning (0.5 + 0.25 + 0.25) brings the first tick of 5. Had the
    // hit for 0 restarted the timer, only half a second would have passed and life would still be
    // 30.
    EXPECT_FLOAT_EQ(t->GetStat(Humanoid::CA_LIFE), 25);
    t->Update(0.5f);
    EXPECT_FLOAT_EQ(t->GetStat(Humanoid::CA_LIFE), 25);
    t->Update(0.5f);
    // The second tick comes a full second after the first, so the timer carries on with the same
    // period.
    EXPECT_FLOAT_EQ(t->GetStat(Humanoid::CA_LIFE), 20);

    // A tick can kill; death cures.
    t->SetStat(Humanoid::CA_LIFE, 5);
    t->Update(1.0f);
    EXPECT_TRUE(t->IsDead());
    EXPECT_FALSE(t->IsPoisoned());
}

TEST_F(Combat, PoisonShowsAsAGreenFlashOnTheDrawnCreature)
{
    SceneTest::RecordedTarget target(1024, 1024);
    Humanoid* h = Fighter(50);
    // Drawn once before the poison to get the untinted vertices; the red of 255 shows that the
    // later drop in red comes from the flash and not from the picture.
    h->Render(target.Surface());
    std::vector<Zelk::Batcher::Vertex> plain = target.Drawn();
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain.front().r, 255);

    // With a period of one second no tick falls within the 0.15 s that follow, so the colour comes
    // from the poisoning itself and not from damage.
    h->ApplyPoison(1, 1);
    h->Update(0.15f); // half the flash: its full colour
    h->Render(target.Surface());
    std::vector<Zelk::Batcher::Vertex> tinted = target.Drawn();
    // The flash recolours the same vertices and adds none, and equal counts also keep the loop
    // below from passing on an empty list.
    ASSERT_EQ(tinted.size(), plain.size());
    for (const Zelk::Batcher::Vertex& v : tinted) {
        EXPECT_LT(v.r, 10);
        EXPECT_GT(v.g, 245);
    }
}

TEST_F(Combat, MedicRegeneratesAndHealRounds)
{
    Humanoid* h = Fighter(50);
    // Medic gives 3 life every 2 seconds: nothing after the first second, then 50 + 3 = 53 after
    // the second.
    h->AddPerk(MakePerk(Perk::MEDIC, 3, 2));
    h->Update(1.0f);
    EXPECT_FLOAT_EQ(h->GetStat(Humanoid::CA_LIFE), 50);
    h->Update(1.0f);
    EXPECT_FLOAT_EQ(h->GetStat(Humanoid::CA_LIFE), 53);
    // Regeneration is a running state of the creature, so taking the perk away has to stop it
    // explicitly.
    h->OnPerkRemoved(h->GetPerk(Perk::MEDIC).Get());
    EXPECT_FALSE(h->IsRegenerating());

    // The text shows the requested amount rounded to a whole number, with halves going up, while
    // life gets the unrounded amount: 53 + 2.4 + 2.5 = 57.9. The heal of 200 still reads +200
    // although only 42.1 fits under the maximum.
    struct Case {
        float amount;
        const char32_t* text;
    } cases[] = {{2.4f, U"+2\u00A5"}, {2.5f, U"+3\u00A5"}, {200, U"+200\u00A5"}};
    for (const Case& c : cases) {
        h->Heal(c.amount, true);
        EXPECT_EQ(LastText(), std::u32string(c.text));
    }
    EXPECT_FLOAT_EQ(h->GetStat(Humanoid::CA_LIFE), 100) << "no more than the maximum";

    // The dead are not healed and show nothing.
    Humanoid* dead = Fighter(0);
    const size_t before = EntityCount();
    dead->Heal(5, true);
    EXPECT_EQ(dead->GetStat(Humanoid::CA_LIFE), 0);
    EXPECT_EQ(EntityCount(), before);
}

TEST_F(Combat, FloatingTextRisesFromTheHead)
{
    Humanoid* h = Fighter(50);
    // An update of zero seconds poses the skeleton without advancing it, so that its bounding box
    // is valid before the top is read.
    h->GetSkeleton()->Update(0);
    const float top = h->GetSkeleton()->GetBoundingArea()->m_min.y;
    h->ShowFloatingText(Zelk::WideString(U"hi"));
    auto* marker = dynamic_cast<Skirmer::World::TextMarker*>(World()->GetEntities().back());
    ASSERT_NE(marker, nullptr);
    marker->Update(0.1f);
    // 150 px/s slowed by 9 % over 0.1 s, from y - top.
    EXPECT_NEAR(marker->GetHeight(), 500 - top + 0.1f * 136.5f, 1e-3f);
    // With the update above this makes 0.7 s, by which time the text has ended and left the world.
    // The list is asked again because the marker pointer may no longer be used; the fighter is
    // still there, so back() has an entity to return.
    for (int i = 0; i < 6; ++i) World()->Update(0.1f);
    EXPECT_EQ(dynamic_cast<Skirmer::World::TextMarker*>(World()->GetEntities().back()), nullptr);
}

TEST_F(Combat, PerkModifiersApplyOncePerLoad)
{
    // The script writes the unmodified stats at each load, which gives the perks a fixed base to
    // work from.
    LoadCountingScript(SetStatLine(Humanoid::CA_WALK_SPEED, 100) + SetStatLine(Humanoid::CA_CHASE_SPEED, 200) +
                       SetStatLine(Humanoid::CA_LIFE_MAX, 50) + SetStatLine(Humanoid::CA_LIFE, 10));
    Humanoid* h = Fighter(10);
    h->AddPerk(MakePerk(Perk::ATHLETE, 20));
    h->AddPerk(MakePerk(Perk::HULK, 50));
    // The second load shows that the modifiers start from the script's values again: 100 + 20 % is
    // 120 both times, where compounding would give 144. Hulk raises the maximum from 50 to 75, and
    // loading fills life up to that raised maximum, over the script's 10.
    for (int load = 0; load < 2; ++load) {
        h->LoadParameters();
        EXPECT_FLOAT_EQ(h->GetStat(Humanoid::CA_WALK_SPEED), 120);
        EXPECT_FLOAT_EQ(h->GetStat(Humanoid::CA_CHASE_SPEED), 240);
        EXPECT_FLOAT_EQ(h->GetStat(Humanoid::CA_LIFE_MAX), 75);
        EXPECT_FLOAT_EQ(h->GetStat(Humanoid::CA_LIFE), 75);
    }
    // A perk of the same kind replaces the first.
    h->AddPerk(MakePerk(Perk::ATHLETE, 10));
    h->LoadParameters();
    // 100 + 10 %. If the first Athlete still counted as well, the result would be above 120.
    EXPECT_FLOAT_EQ(h->GetStat(Humanoid::CA_WALK_SPEED), 110);
}

TEST_F(Combat, DeathLeavesTheBooksOnceAndDropsTruncate)
{
    RegisterEnemyStats("Monster");
    Humanoid* h = Fighter(10);
    h->AttachMarker(new Skirmer::World::EnergyMarker(h));
    // Kept in a local because dying detaches the marker, after which GetMarker returns null.
    Skirmer::World::Marker* marker = h->GetMarker();
    Humanoid* other = Fighter(10);
    ASSERT_EQ(Counted("Monster"), 2);
    h->Die();
    // A second death must change nothing; counting out twice would take the other fighter off the
    // books and leave 0.
    h->Die();
    EXPECT_EQ(Counted("Monster"), 1) << "counted out once";
    EXPECT_FALSE(Listed("Rat", h));
    EXPECT_TRUE(Listed("Rat", other));
    EXPECT_FALSE(marker->IsEnabled());
    EXPECT_EQ(h->GetMarker(), nullptr);

    // Amounts are cut to whole drops, not rounded: 2.9 coins make 2 and 0.99 stars make none. A
    // negative amount and NaN make none either, so neither may reach a conversion to an unsigned
    // count.
    struct Case {
        float coins, stars;
        size_t coinDrops, starDrops;
    } cases[] = {{2.9f, 0.99f, 2, 0}, {0, 3, 0, 3}, {-1, std::nanf(""), 0, 0}};
    for (const Case& c : cases) {
        Humanoid* d = Fighter(10);
        d->SetStat(Humanoid::CA_COINS_DROP, c.coins);
        d->SetStat(Humanoid::CA_STARS_DROP, c.stars);
        d->SetStat(Humanoid::CA_CASH_IN_COIN, 5);
        d->SetStat(Humanoid::CA_XP_IN_STAR, 7);
        d->CreateDrops();
        size_t coins = 0, stars = 0;
        // Coins and stars carry different values, 5 and 7, so a mix-up of the two stats would not
        // be counted. The size check below then catches a drop of the wrong kind or value.
        for (const Humanoid::Drop& drop : d->GetDrops()) {
            if (drop.kind == "Coin" && drop.value == 5) ++coins;
            if (drop.kind == "Xp" && drop.value == 7) ++stars;
        }
        EXPECT_EQ(coins, c.coinDrops) << c.coins;
        EXPECT_EQ(stars, c.starDrops) << c.stars;
        EXPECT_EQ(d->GetDrops().size(), c.coinDrops + c.starDrops);
    }
}

// The drop bonuses in force when a creature is made are its loot's for good:
// a potion bought later changes nothing, and one that ends later takes
// nothing away.
TEST_F(Combat, LootBonusIsFixedWhenTheCreatureIsMade)
{
    Skirmer::World::DropItemFactory* factory = Skirmer::World::DropItemFactory::Instance();
    factory->AddBonus("Xp", 0.5f, "XpPotionBonus");
    factory->AddBonus("Coin", 0.25f, "CashPotionBonus");
    Humanoid* before = Fighter(10);
    before->SetStat(Humanoid::CA_COINS_DROP, 1);
    before->SetStat(Humanoid::CA_STARS_DROP, 1);
    before->SetStat(Humanoid::CA_CASH_IN_COIN, 8);
    before->SetStat(Humanoid::CA_XP_IN_STAR, 10);
    before->CreateDrops();
    // Adding under the same name replaces the earlier bonus, so 0 switches it off.
    factory->AddBonus("Xp", 0.0f, "XpPotionBonus");
    factory->AddBonus("Coin", 0.0f, "CashPotionBonus");
    Humanoid* after = Fighter(10);
    after->SetStat(Humanoid::CA_STARS_DROP, 1);
    after->SetStat(Humanoid::CA_XP_IN_STAR, 10);
    after->CreateDrops();

    ASSERT_EQ(before->GetDrops().size(), 2u);
    EXPECT_EQ(before->GetDrops()[0].kind, "Coin");
    // The bonus is the share times the drop's value: 0.25 x 8 = 2 for the coin and 0.5 x 10 = 5
    // for the star. Both are read after the factory's bonuses went to 0, so each drop holds its
    // own amount. Coins come before stars in the list.
    EXPECT_FLOAT_EQ(before->GetDrops()[0].bonus, 2.0f);
    EXPECT_EQ(before->GetDrops()[1].kind, "Xp");
    EXPECT_FLOAT_EQ(before->GetDrops()[1].bonus, 5.0f);
    ASSERT_EQ(after->GetDrops().size(), 1u);
    EXPECT_FLOAT_EQ(after->GetDrops()[0].bonus, 0.0f);
}

} // namespace
