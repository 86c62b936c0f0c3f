// Armour and weapon databases: per-slot lists, updates in place, copies,
// swing sounds and files that carry bad items.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "LogicTestSupport.h"
#include "skirmer/logic/ArmorDb.h"
#include "skirmer/logic/WeaponsDb.h"
#include <lua.hpp>

#include "zelk/base/Lua.h"

using namespace Skirmer::Logic;
using LogicTest::LoadText;

// Two loads go into one database, and the second adds to the first instead of replacing it. The
// first file mixes slots (boots, helmet, boots), so each slot's list has to pick out its own ids
// and keep their order: B1 then B2 for boots, with H1 left out.
TEST(ArmorDb, ListsEachSlotInReadingOrderAcrossFiles)
{
    ArmorDb db;
    EXPECT_TRUE(LoadText(db, "<armors><armor id='B1' type='boots'/><armor id='H1' type='helmet'/>"
                             "<armor id='B2' type='boots'/></armors>"));
    EXPECT_TRUE(LoadText(db, "<armors><armor id='P1' type='brestplate'/></armors>"));
    using Ids = std::vector<Zelk::NarrowString>;
    EXPECT_EQ(db.GetArmorIds(AT_BOOTS), (Ids{"B1", "B2"}));
    EXPECT_EQ(db.GetArmorIds(AT_HELMET), (Ids{"H1"}));
    EXPECT_EQ(db.GetArmorIds(AT_BRESTPLATE), (Ids{"P1"}));
    // 3 and -1 lie just outside the slot numbers 0 to 2. An unknown slot gives an empty list.
    EXPECT_TRUE(db.GetArmorIds(3).empty());
    EXPECT_TRUE(db.GetArmorIds(-1).empty());

    Armor out;
    ASSERT_TRUE(db.GetArmor("B2", out));
    EXPECT_EQ(out.GetType(), AT_BOOTS);
    // Ids are matched with case, so "b2" finds nothing. A failed lookup must leave the output
    // record alone, which is why the next check still sees B2 from the earlier hit.
    EXPECT_FALSE(db.GetArmor("b2", out));
    EXPECT_EQ(out.GetId(), "B2");
}

TEST(ArmorDb, UnknownTypeNameKeepsThePreviousType)
{
    ArmorDb db;
    // Type names are matched with case too. The load reports failure, yet the record is stored and
    // the elements after the bad attribute are still read, so the name is there.
    EXPECT_FALSE(LoadText(db, "<armors><armor id='H' type='Helmet'><name>IDS_H</name></armor></armors>"));
    Armor out;
    ASSERT_TRUE(db.GetArmor("H", out));
    // AT_HELMET is the type a new Armor starts with, not a match for the word 'Helmet'.
    EXPECT_EQ(out.GetType(), AT_HELMET);
    EXPECT_EQ(out.GetName(), "IDS_H");
}

TEST(Armor, EquipmentCopyLeavesTheTargetsSlot)
{
    Armor boots, target;
    ASSERT_TRUE(LoadText(boots, "<armor id='B' type='boots'><gfxModifier>iron</gfxModifier></armor>"));
    // The cast selects the base-level overload; without it the Armor overload would be called and
    // the slot copied as well. The target is new, so it still reads AT_HELMET while the modifier
    // has come across.
    boots.CopyTo(static_cast<InventoryDbItem&>(target));
    EXPECT_EQ(target.GetType(), AT_HELMET);
    EXPECT_EQ(target.GetGfxModifier(), "iron");
    boots.CopyTo(target);
    EXPECT_EQ(target.GetType(), AT_BOOTS);
}

TEST(Armor, ScriptSeesTheSlotsAsATable)
{
    Zelk::SmartPtr<Zelk::Lua> lua(new Zelk::Lua);
    lua->OpenLib(Zelk::Lua::LIB_BASE);
    ASSERT_TRUE(Armor::RegisterLuaEnum(*lua));
    lua_State* L = lua->GetState();
    lua->RunString("return ArmorType.AT_HELMET, ArmorType.AT_BRESTPLATE, ArmorType.AT_BOOTS");
    // Guards the negative indexes below. The three returned values sit on top of the stack, so -3
    // is the first one and -1 the last.
    ASSERT_GE(lua_gettop(L), 3);
    // Scripts see these numbers, so reordering the slots would change what existing scripts mean
    // by them.
    EXPECT_EQ(lua_tointeger(L, -3), 0);
    EXPECT_EQ(lua_tointeger(L, -2), 1);
    EXPECT_EQ(lua_tointeger(L, -1), 2);
}

TEST(WeaponsDb, ReadingTheSameFileAgainUpdatesEachRecord)
{
    WeaponsDb db;
    EXPECT_TRUE(LoadText(db, "<w><weapon id='A'><strength><exact_value val='3'/></strength>"
                             "<gfxSweepType>fire</gfxSweepType></weapon><weapon id='B'/></w>"));
    // The second file gives only a strength for A and does not mention B. Strength goes from 3 to
    // 9, the trail "fire" stays, and B must survive, hence two weapons.
    EXPECT_TRUE(LoadText(db, "<w><weapon id='A'><strength><exact_value val='9'/></strength></weapon></w>"));
    ASSERT_EQ(db.GetWeapons().size(), 2u);
    Weapon out;
    ASSERT_TRUE(db.GetWeapon("A", out));
    EXPECT_EQ(out.GetStrengthValue().GetValue(), 9.0f);
    EXPECT_EQ(out.GetGfxSweepType(), "fire");

    // The equipment-level copy of a weapon leaves the trail.
    Weapon plain;
    out.CopyTo(static_cast<InventoryDbItem&>(plain));
    EXPECT_EQ(plain.GetGfxSweepType(), "");
    EXPECT_EQ(plain.GetId(), "A");
}

TEST(Weapon, SwingSoundFollowsTheTrailAndUsesBothSounds)
{
    // Each row pairs a weapon with the two sounds it may return. 'Fire' with a capital and a
    // missing trail both end up with the normal pair.
    struct Case {
        const char* xml;
        std::string first, second;
    } cases[] = {
        {"<weapon><gfxSweepType>fire</gfxSweepType></weapon>", "SFX_PLAYER_SWING_FIRE_1", "SFX_PLAYER_SWING_FIRE_2"},
        {"<weapon><gfxSweepType>gold</gfxSweepType></weapon>", "SFX_PLAYER_SWING_GOLD_1", "SFX_PLAYER_SWING_GOLD_2"},
        {"<weapon><gfxSweepType>energy</gfxSweepType></weapon>", "SFX_PLAYER_SWING_ENERGY_1",
         "SFX_PLAYER_SWING_ENERGY_2"},
        {"<weapon><gfxSweepType>Fire</gfxSweepType></weapon>", "SFX_PLAYER_SWING_NORMAL_1",
         "SFX_PLAYER_SWING_NORMAL_2"},
        {"<weapon/>", "SFX_PLAYER_SWING_NORMAL_1", "SFX_PLAYER_SWING_NORMAL_2"},
    };
    for (const Case& c : cases) {
        Weapon weapon;
        LoadText(weapon, c.xml);
        std::map<std::string, int> counts;
        // The sound is picked at random on each call. An even split of 400 draws gives about 200
        // each, so the bound of 120 leaves wide room for chance but still catches a sound that is
        // rarely picked.
        for (int i = 0; i < 400; ++i) ++counts[weapon.GetSwingSoundId()];
        // The size has to be checked before the lookups below, because operator[] on a map inserts
        // a missing key and would change the count.
        EXPECT_EQ(counts.size(), 2u) << c.xml;
        EXPECT_GT(counts[c.first], 120) << c.xml;
        EXPECT_GT(counts[c.second], 120) << c.xml;
    }
}

TEST(EquipmentDbs, BadItemsAreRefusedAndTheRestKept)
{
    // Ids become registry path components and prices are charged: a file
    // that arrives damaged or hostile must not plant either.
    const char* file =
        "<armors>"
        "<armor id='Good_1' type='helmet'/>"
        "<armor type='helmet'/>"
        "<armor id='' type='helmet'/>"
        "<armor id='../x' type='helmet'/>"
        "<armor id='a/b' type='boots'/>"
        "<armor id='Cheap' type='helmet'><soft_currency><exact_value val='-50'/></soft_currency></armor>"
        "<armor id='Odd' type='helmet'><hard_currency><fuzzy_value min='-1' max='4'/></hard_currency></armor>"
        "<armor id='Low' type='boots'><level><exact_value val='-2'/></level></armor>"
        "<armor id='Good_2' type='boots'><soft_currency><fuzzy_value min='0' max='5'/></soft_currency></armor>"
        "</armors>";
    ArmorDb db;
    // Seven of the nine items are refused, yet the load still succeeds. Odd is dropped because its
    // range starts at -1, even though it could draw a positive price, while Good_2 with a range
    // starting at 0 is kept.
    EXPECT_TRUE(LoadText(db, file));
    std::vector<std::string> ids;
    for (const auto& armor : db.GetArmors()) ids.push_back(armor.first);
    EXPECT_EQ(ids, (std::vector<std::string>{"Good_1", "Good_2"}));
    // The slot lists must leave out refused items too, not just the main table.
    EXPECT_EQ(db.GetArmorIds(AT_HELMET).size(), 1u);
    EXPECT_EQ(db.GetArmorIds(AT_BOOTS).size(), 1u);

    // A bad update of a known item keeps the item as it was.
    WeaponsDb weapons;
    EXPECT_TRUE(LoadText(weapons, "<w><weapon id='W'><soft_currency><exact_value val='10'/></soft_currency>"
                                  "</weapon></w>"));
    // Here the only item in the file is refused, and the load reports failure. The stored W must
    // keep its price of 10.
    EXPECT_FALSE(LoadText(weapons, "<w><weapon id='W'><soft_currency><exact_value val='-10'/></soft_currency>"
                                   "</weapon></w>"));
    Weapon out;
    ASSERT_TRUE(weapons.GetWeapon("W", out));
    EXPECT_EQ(out.GetSoftCurrency().GetValue(), 10.0f);
}
