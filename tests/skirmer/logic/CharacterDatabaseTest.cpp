// The character database: its fixed load sequence, entries made by loads
// only, copy-out lookups and the perk counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameStorage.h"
#include "LogicFakes.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "zelk/vfs/Vfs.h"

using namespace Skirmer::Logic;

namespace {

// Loads the character database from small XML files written to a test storage and checks what its
// lookups return. LoadAll asks OpenTask for each synchronised set by task name, and OpenTask logs
// the name here before opening the packaged file, so the log shows the load order. The monster
// files are not requested through OpenTask. The database is a single shared instance, so the
// fixture deletes it before and after each test, and a test must call a load before it can expect
// records.
std::vector<std::string> g_opened;

// The synchronised data sets of the test: each task's packaged file.
Zelk::SmartPtr<Zelk::File> OpenTask(const char* task)
{
    g_opened.push_back(task);
    static const std::pair<std::string, const char*> FILES[] = {
        {"PlayerWeaponsSync", "data/characters/player_weapons.xml"},
        {"HelmetDataSync", "data/characters/player_armor_helmet.xml"},
        {"BreastplateDataSync", "data/characters/player_armor_brestplate.xml"},
        {"BootsDataSync", "data/characters/player_armor_boots.xml"},
        {"PerksDataSync", "data/characters/player_perks.xml"},
    };
    for (const auto& file : FILES)
        if (file.first == task) return Zelk::SmartPtr<Zelk::File>(Zelk::Vfs::Open(file.second));
    // A task name outside the table yields an empty pointer, but it has already been logged, so an
    // unexpected request would still show up in the order check.
    return Zelk::SmartPtr<Zelk::File>();
}

class CharacterDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops whatever an earlier test left in the shared instance; otherwise its entries would
        // make the "not loaded yet" checks fail.
        CharacterDatabase::DeleteInstance();
        g_opened.clear();
        m_storage.WriteData("data/characters/player_weapons.xml",
                            "<weapons><weapon id='Weapon_001'/><weapon id='Weapon_002'><level><exact_value val='2'/>"
                            "</level></weapon></weapons>");
        m_storage.WriteData("data/characters/player_armor_helmet.xml",
                            "<armors><armor id='ArmorHelmet_001' type='helmet'/>"
                            "<armor id='ArmorHelmet_002' type='helmet'/></armors>");
        m_storage.WriteData("data/characters/player_armor_brestplate.xml", "<armors/>");
        // The ids stand in reverse order here, so a lookup that returns ArmorBoots_a first proves
        // sorting by id and not file order.
        m_storage.WriteData("data/characters/player_armor_boots.xml",
                            "<armors><armor id='ArmorBoots_b' type='boots'/><armor id='ArmorBoots_a' type='boots'/>"
                            "</armors>");
        m_storage.WriteData("data/characters/player_perks.xml",
                            "<perks><perkGroup minLevel='2'><perk id='medic'><type>Medic</type></perk></perkGroup>"
                            "</perks>");
        // Of the monster files only this one and the ram's are written; the full load has to cope
        // with the others being absent.
        m_storage.WriteData("data/characters/bear_weapons.xml", "<weapons><weapon id='WeaponBase'/></weapons>");
        m_storage.WriteData("data/characters/ram_data.xml", "<ram><tier><name>IDS_RAM</name></tier></ram>");
    }
    void TearDown() override { CharacterDatabase::DeleteInstance(); }

    SkirmerTest::GameStorage m_storage;
};

} // namespace

TEST_F(CharacterDatabaseTest, FullLoadReadsEverySetInItsOrder)
{
    CharacterDatabase* db = CharacterDatabase::Instance();
    db->LoadAll(&OpenTask);
    EXPECT_EQ(g_opened, (std::vector<std::string>{"PlayerWeaponsSync", "HelmetDataSync", "BreastplateDataSync",
                                                  "BootsDataSync", "PerksDataSync"}));
    // Every monster kind has its entries, also where its files are missing.
    std::map<Zelk::NarrowString, Weapon> weapons;
    std::map<Zelk::NarrowString, Armor> armors;
    MonsterTierData tier;
    // The return value tells whether the kind has an entry, not whether the entry holds anything,
    // so kinds without files must answer true as well.
    for (const auto& kind : CharacterDatabase::MONSTER_KINDS) {
        EXPECT_TRUE(db->GetWeapons(kind.name, weapons)) << kind.name;
        EXPECT_TRUE(db->GetArmors(kind.name, armors)) << kind.name;
    }
    Weapon weapon;
    EXPECT_TRUE(db->GetWeapon("Bear", "WeaponBase", weapon));
    EXPECT_TRUE(db->GetMonsterTier("Ram", 0, tier));
    EXPECT_EQ(tier.GetName(), "IDS_RAM");
    // The file holds one tier, so index 0 is the last valid one and 1 must be refused.
    EXPECT_FALSE(db->GetMonsterTier("Ram", 1, tier));

    // The three armour sets of the player make one database.
    Armor armor;
    ASSERT_TRUE(db->GetArmor("Player", "ArmorBoots_a", armor));
    EXPECT_EQ(armor.GetType(), AT_BOOTS);
    ASSERT_TRUE(db->GetArmor("Player", "ArmorHelmet_002", armor));
    EXPECT_EQ(armor.GetType(), AT_HELMET);
    EXPECT_EQ(db->CountPerks(), 1);
    EXPECT_TRUE(db->FindPerk("medic"));
}

TEST_F(CharacterDatabaseTest, LookupsHandOutCopiesAndNeverCreateEntries)
{
    CharacterDatabase* db = CharacterDatabase::Instance();
    std::map<Zelk::NarrowString, Weapon> weapons;
    // A marker entry: if the failed lookup below cleared or filled the map, its size would no
    // longer be 1.
    weapons["keep"] = Weapon();
    EXPECT_FALSE(db->GetWeapons("Wolf", weapons));
    EXPECT_EQ(weapons.size(), 1u);
    // The load fails because the file is missing, yet it creates an empty entry for Wolf. The next
    // lookup therefore succeeds and replaces the marker with an empty map.
    EXPECT_FALSE(db->LoadWeapons("Wolf", "data/characters/wolf_weapons.xml"));
    EXPECT_TRUE(db->GetWeapons("Wolf", weapons));
    EXPECT_TRUE(weapons.empty());
    // Names are case-sensitive: Wolf has an entry by now, wolf has none.
    EXPECT_FALSE(db->GetWeapons("wolf", weapons));

    db->LoadAll(&OpenTask);
    Weapon weapon;
    ASSERT_TRUE(db->GetWeapon("Player", "Weapon_002", weapon));
    // Changing a copy leaves the database's record.
    weapon = Weapon();
    ASSERT_TRUE(db->GetWeapon("Player", "Weapon_002", weapon));
    EXPECT_EQ(weapon.GetLevel().GetValue(), 2.0f);
    EXPECT_FALSE(db->GetWeapon("Player", "Weapon_003", weapon));
    // The failed lookup left the argument alone, so it still holds Weapon_002 from the call
    // before.
    EXPECT_EQ(weapon.GetId(), "Weapon_002");
}

TEST_F(CharacterDatabaseTest, ArmorOfTypeIsOrderedByIdAndAnEmptySlotLeavesOut)
{
    CharacterDatabase* db = CharacterDatabase::Instance();
    db->LoadAll(&OpenTask);
    std::map<Zelk::NarrowString, Armor> out;
    ASSERT_TRUE(db->GetArmorsOfType("Player", AT_HELMET, out));
    ASSERT_EQ(out.size(), 2u);
    // No breastplate: out keeps the helmets.
    EXPECT_TRUE(db->GetArmorsOfType("Player", AT_BRESTPLATE, out));
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(out.begin()->first, "ArmorHelmet_001");
    // Both slots have two items, so the size alone could not show that the boots replaced the
    // helmets; the id and type checks below do.
    ASSERT_TRUE(db->GetArmorsOfType("Player", AT_BOOTS, out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out.begin()->first, "ArmorBoots_a");
    EXPECT_EQ(out.begin()->second.GetType(), AT_BOOTS);
    // An unknown character gives false, whereas a known one with an empty slot gives true.
    EXPECT_FALSE(db->GetArmorsOfType("Nobody", AT_BOOTS, out));
}

namespace {
float g_level = 0.0f;
float TestLevel() { return g_level; }
} // namespace

TEST_F(CharacterDatabaseTest, UnlockedPerksFollowThePlayersLevel)
{
    CharacterDatabase* db = CharacterDatabase::Instance();
    db->LoadAll(&OpenTask);
    {
        LogicTest::LogicHookScope hooks;
        hooks.level = &TestLevel;
        // The perk group has minLevel 2: 1.9 is not rounded up and unlocks nothing, while exactly
        // 2.0 is enough.
        g_level = 1.9f;
        EXPECT_EQ(db->CountUnlockedPerks(), 0);
        g_level = 2.0f;
        EXPECT_EQ(db->CountUnlockedPerks(), 1);
    }
    // Without a world the player's level is 0.
    EXPECT_EQ(db->CountUnlockedPerks(), 0);
}
