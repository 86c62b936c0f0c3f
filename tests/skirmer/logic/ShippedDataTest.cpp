// The game data the content ships loads whole through the databases: no
// item refused, every monster kind equipped, every perk kind present, and
// the spread the store and the level-up screen need.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>

#include "GameStorage.h"
#include "skirmer/logic/CashDb.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/PotionDb.h"
#include "skirmer/logic/RankDb.h"
#include "zelk/base/Xml.h"
#include "zelk/vfs/Vfs.h"

using namespace Skirmer::Logic;

namespace {

// Serves as the opener that LoadAll receives, turning a sync task's name into the packaged XML
// behind it. A name outside the table gives a null pointer.
Zelk::SmartPtr<Zelk::File> OpenPackaged(const char* task)
{
    // The task names are held as std::string so that the comparison below is by text. With const
    // char* on both sides it would compare addresses.
    static const std::pair<std::string, const char*> FILES[] = {
        {"PlayerWeaponsSync", "data/characters/player_weapons.xml"},
        {"HelmetDataSync", "data/characters/player_armor_helmet.xml"},
        {"BreastplateDataSync", "data/characters/player_armor_brestplate.xml"},
        {"BootsDataSync", "data/characters/player_armor_boots.xml"},
        {"PerksDataSync", "data/characters/player_perks.xml"},
    };
    for (const auto& file : FILES)
        if (file.first == task) return Zelk::SmartPtr<Zelk::File>(Zelk::Vfs::Open(file.second));
    return Zelk::SmartPtr<Zelk::File>();
}

// The number of elements of that name in a shipped file.
int CountElements(const std::string& path, const char* name)
{
    // A file that can't be loaded counts as 0 elements, so a test that compares this with a loaded
    // item count fails unless the database is empty too.
    Zelk::SmartPtr<Zelk::Xml> xml(Zelk::Xml::LoadFile(path.c_str()));
    int count = 0;
    if (xml)
        for (Zelk::XmlIterator it(Zelk::XmlIterator::Root(xml.Get()), name); it.IsValid(); it.Next()) ++count;
    return count;
}

class ShippedData : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops an instance left by an earlier test, so the counts come from this load alone.
        CharacterDatabase::DeleteInstance();
        const std::string source = TestSupport::SourceDir() + "/content/pak/";
        // Each file is copied under the same relative path it has in the pak. The copies must be
        // in place before LoadAll, because OpenPackaged opens them by those paths.
        for (const std::string dir : {"data/characters/", "data-doruvori/store/", "data/store/"})
            for (const std::string& name : TestSupport::ListDir(source + dir))
                m_storage.WriteData(dir + name, TestSupport::ReadFileText(source + dir + name));
        CharacterDatabase::Instance()->LoadAll(&OpenPackaged);
    }
    // Runs before m_storage is destroyed, so the database goes while its files' storage still
    // exists.
    void TearDown() override { CharacterDatabase::DeleteInstance(); }

    SkirmerTest::GameStorage m_storage;
};

} // namespace

TEST_F(ShippedData, PlayerEquipmentLoadsWholeWithItsSpread)
{
    CharacterDatabase* db = CharacterDatabase::Instance();
    std::map<Zelk::NarrowString, Weapon> weapons;
    std::map<Zelk::NarrowString, Armor> armors;
    ASSERT_TRUE(db->GetWeapons("Player", weapons));
    ASSERT_TRUE(db->GetArmors("Player", armors));
    // The map keeps one entry per key, so a refused weapon or two weapons sharing a key would
    // leave it smaller than the element count.
    EXPECT_EQ(static_cast<int>(weapons.size()), CountElements("data/characters/player_weapons.xml", "weapon"));
    // GetArmors returns all three slots in one map, so its size is held against the sum over the
    // three files.
    int armorElements = 0;
    for (const char* file : {"helmet", "brestplate", "boots"})
        armorElements += CountElements(std::string("data/characters/player_armor_") + file + ".xml", "armor");
    EXPECT_EQ(static_cast<int>(armors.size()), armorElements);

    // The default outfit, and a second weapon and helmet for the tutorial.
    Weapon weapon;
    Armor armor;
    for (const char* id : {"Weapon_001", "Weapon_002"}) EXPECT_TRUE(db->GetWeapon("Player", id, weapon)) << id;
    for (const char* id : {"ArmorHelmet_001", "ArmorHelmet_002", "ArmorBrestplate_001", "ArmorBoots_001"})
        EXPECT_TRUE(db->GetArmor("Player", id, armor)) << id;
    // Walks the armor types as consecutive integers from AT_HELMET to AT_BOOTS, so the enumerators
    // between them must stay armor types without gaps.
    for (int type = AT_HELMET; type <= AT_BOOTS; ++type) {
        std::map<Zelk::NarrowString, Armor> ofType;
        ASSERT_TRUE(db->GetArmorsOfType("Player", type, ofType));
        EXPECT_GE(ofType.size(), 3u) << type;
    }

    // Items unlocked at levels 2 and 3, one above the first boss's level
    // (4), and at least one ranged price.
    std::set<float> levels;
    bool fuzzy = false;
    // Takes the common base of weapons and armors, so both loops below add to the same levels and
    // price flag.
    auto note = [&](const InventoryDbItem& item) {
        // Only the lower end of an item's level range is noted: an item for levels 2 to 5 counts
        // as 2.
        levels.insert(item.GetLevel().GetMin());
        fuzzy = fuzzy || item.GetSoftCurrency().GetMin() != item.GetSoftCurrency().GetMax() ||
                item.GetHardCurrency().GetMin() != item.GetHardCurrency().GetMax();
        EXPECT_FALSE(item.GetStoreIconPath().empty()) << item.GetId();
    };
    for (const auto& w : weapons) note(w.second);
    for (const auto& a : armors) note(a.second);
    EXPECT_TRUE(levels.count(2.0f));
    EXPECT_TRUE(levels.count(3.0f));
    // The set is ordered, so its last element is the highest starting level; an item at exactly 4
    // would not be enough.
    EXPECT_GT(*levels.rbegin(), 4.0f);
    EXPECT_TRUE(fuzzy);
}

TEST_F(ShippedData, EveryMonsterKindHasItsTierEquipmentAndBestiary)
{
    CharacterDatabase* db = CharacterDatabase::Instance();
    // The index matters as well as the name: entries 0 to 6 of the table are treated as ordinary
    // monsters and 7 to 10 as bosses, so reordering the table changes what is expected here.
    for (size_t k = 0; k < 11; ++k) {
        const CharacterDatabase::MonsterKind& kind = CharacterDatabase::MONSTER_KINDS[k];
        SCOPED_TRACE(kind.name);
        Weapon weapon;
        Armor armor;
        for (const char* id : {"WeaponBase", "WeaponTier1", "WeaponTier2"})
            EXPECT_TRUE(db->GetWeapon(kind.name, id, weapon)) << id;
        // The ids are built from slot and tier, as in ArmorHelmet_00 plus 2 giving
        // ArmorHelmet_002. Bosses need all three as well.
        for (const char* slot : {"ArmorHelmet_00", "ArmorBrestplate_00", "ArmorBoots_00"})
            for (int tier = 1; tier <= 3; ++tier)
                EXPECT_TRUE(db->GetArmor(kind.name, slot + std::to_string(tier), armor));
        MonsterTierData tier;
        bool boss = k >= 7;
        EXPECT_TRUE(db->GetMonsterTier(kind.name, 0, tier));
        // Tier data is indexed from 0: ordinary kinds must have index 2, bosses must not, and
        // index 3 must fail for both.
        EXPECT_EQ(db->GetMonsterTier(kind.name, 2, tier), !boss);
        EXPECT_FALSE(db->GetMonsterTier(kind.name, 3, tier));
    }
}

TEST_F(ShippedData, EveryPerkKindIsOnSaleOnceFromLevelOne)
{
    CharacterDatabase* db = CharacterDatabase::Instance();
    // Together with the check that the kinds found also number TYPE_COUNT, this rules out
    // duplicates: a repeated kind would leave the set one short.
    EXPECT_EQ(db->CountPerks(), Perk::TYPE_COUNT);
    std::set<int> kinds;
    std::set<int> currencies;
    // Starting from 0 makes the first group's level at least 1. The comparison is strict, so
    // levels 1, 3, 3 would fail at the third group.
    int previousLevel = 0;
    for (const Zelk::SmartPtr<PerkGroup>& group : db->GetPerkGroups()) {
        EXPECT_GT(group->GetMinLevel(), previousLevel);
        previousLevel = group->GetMinLevel();
        for (const Zelk::SmartPtr<Perk>& perk : group->GetPerks()) {
            kinds.insert(perk->GetType());
            currencies.insert(perk->GetCurrencyType());
            EXPECT_GT(perk->GetValueCount(), 0u) << perk->GetId();
        }
    }
    // The groups ascend, so the front one holds the lowest level.
    EXPECT_EQ(db->GetPerkGroups().front()->GetMinLevel(), 1);
    EXPECT_EQ(kinds.size(), static_cast<size_t>(Perk::TYPE_COUNT));
    EXPECT_FALSE(kinds.count(Perk::NONE));
    EXPECT_EQ(currencies.size(), 2u);
}

TEST_F(ShippedData, CashPacksAndRanksLoad)
{
    CashDb cash;
    ASSERT_TRUE(cash.Load(std::string("data-doruvori/store/cash.xml")));
    EXPECT_EQ(static_cast<int>(cash.GetPacks().size()), CountElements("data-doruvori/store/cash.xml", "cash"));
    CashIap pack;
    EXPECT_TRUE(cash.GetCash("Cash_012", pack));
    int disablingAds = 0;
    for (const auto& p : cash.GetPacks()) {
        EXPECT_FALSE(p.second.GetBillingId().empty()) << p.first;
        // Looks each pack up again by its billing id. If two packs shared one, the lookup could
        // return only one of them and the id check would fail for the other.
        ASSERT_TRUE(cash.GetCashByBillingId(p.second.GetBillingId(), pack));
        EXPECT_EQ(pack.GetId(), p.first); // billing ids are unique
        disablingAds += p.second.GetDisableAds() ? 1 : 0;
    }
    EXPECT_EQ(disablingAds, 1);

    RankDb ranks;
    ASSERT_TRUE(ranks.Load(std::string("data/characters/player_ranks.xml")));
    // Ranks count from 0, so two are the fewest that leave a new player one to rise to.
    EXPECT_GE(ranks.GetRankCount(), 2u);
}

TEST_F(ShippedData, EveryPotionKindIsSoldOnceWithItsFigures)
{
    PotionDb potions;
    ASSERT_TRUE(potions.Load(std::string("data/store/potions.xml")));
    ASSERT_EQ(potions.GetPotions().size(), 6u);
    std::set<std::string> kinds;
    for (const auto& entry : potions.GetPotions()) {
        const auto* potion = dynamic_cast<const TemporalPotion*>(entry.second.Get());
        ASSERT_TRUE(potion) << entry.first;
        // Dereferencing gives the potion's dynamic class; typeid of the pointer would be the same
        // for all. Six entries with six distinct names mean one potion per class.
        kinds.insert(typeid(*potion).name());
        EXPECT_GT(potion->GetDurationSeconds(), 0) << entry.first;
        EXPECT_FALSE(potion->IsActive()) << entry.first;
        EXPECT_FALSE(potion->GetStoreIconPath().empty()) << entry.first;
        // Only potions derived from GainPotion carry a gain; the others skip this check.
        if (const auto* gain = dynamic_cast<const GainPotion*>(potion)) {
            EXPECT_GT(gain->GetGain().GetMin(), 0.0f) << entry.first;
        }
    }
    EXPECT_EQ(kinds.size(), 6u);
}
