// The hero's progress over the registry: collection values that follow the
// registry to the nearest whole number, owned items and perks saved and
// loaded, the progress manager's player and equipment round trips with the
// observers silent, the level-up, boss-fight availability and perk states.
#include "PlayerTestSupport.h"

#include <string>

#include "skirmer/io/ProgressObserver.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/Perk.h"
#include "skirmer/logic/PerkGroup.h"

namespace {

using namespace PlayerTest;
using Skirmer::Io::ProgressManager;
using Skirmer::Logic::CharacterDatabase;

// The number that ends a collectible key is also the index observers receive: setting the hero's
// coins to 8 reports the pair 2 and 8.
const char* const COINS = "/progress/inventory/collectible/2";
const char* const GEMS = "/progress/inventory/collectible/3";
// The owned key ending in 1 is the slot that AddOwnedItem(1, ...) fills; slot 0 holds the weapons.
// A value is a list of ids, each followed by a space, the last one too.
const char* const HELMETS = "/progress/inventory/owned/1";
const char* const PERKS = "/progress/perks/owned";

// Keeps each notification as an index and value pair, in order of arrival. Nothing registers it
// beyond its construction, so a test creates it after its preparatory writes to keep those out of
// the list.
class Recorder : public Skirmer::Io::ProgressObserver {
public:
    Recorder() : ProgressObserver(true) {}
    void OnCollectibleChanged(int index, float value) override { calls.emplace_back(index, value); }
    std::vector<std::pair<int, float>> calls;
};

class Progress : public PlayerFixture {
protected:
    // The base fixture goes first because it provides the hero used at the end. A failed load is
    // fatal here, and googletest then skips the test body, so no test runs against a half-filled
    // database.
    void SetUp() override
    {
        PlayerFixture::SetUp();
        CharacterDatabase* db = CharacterDatabase::Instance();
        ASSERT_TRUE(db->LoadPerks("data/characters/player_perks.xml"));
        ASSERT_TRUE(db->LoadWeapons("Player", "data/characters/player_weapons.xml"));
        ASSERT_TRUE(db->LoadArmors("Player", "data/characters/player_armor_helmet.xml"));
        // The hero was built before the database held his equipment.
        m_hero->EquipDefault();
    }
    Zelk::Registry& Registry() { return *Zelk::g_registry; }
    std::string Text(const char* path) { return Registry().GetStringValue(path); }
    // Writes the registry key and not the hero, who takes his level from there.
    void SetLevel(float level) { Registry().SetFloat("/progress/inventory/collectible/4", level); }
};

TEST_F(Progress, ValuesFollowTheRegistryRounded)
{
    Registry().SetFloat(COINS, 10);
    EXPECT_FLOAT_EQ(m_hero->GetCollectionItem(Skirmer::CI_COINS), 10);
    // The registry keeps the exact sum, 10 + 0.6 = 10.6, while the hero reports it rounded to 11.
    // Rounding is to the nearest, so 4.4 further down reads as 4.
    m_hero->AddCollectionItem(Skirmer::CI_COINS, 0.6f);
    EXPECT_FLOAT_EQ(m_hero->GetCollectionItem(Skirmer::CI_COINS), 11);
    EXPECT_FLOAT_EQ(Registry().GetFloatValue(COINS), 10.6f);
    // Any other writer of the key changes the hero at once.
    Registry().SetFloat(GEMS, 4.4f);
    EXPECT_FLOAT_EQ(m_hero->GetCollectionItem(Skirmer::CI_GEMS), 4);
}

TEST_F(Progress, SavingThePlayerOrItsEquipmentNotifiesNobody)
{
    Registry().SetFloat(COINS, 7);
    Recorder recorder;
    ProgressManager::Instance()->SavePlayer(m_hero, false);
    ProgressManager::Instance()->SaveEquipment(m_hero, false);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_FLOAT_EQ(Registry().GetFloatValue(COINS), 7);
    EXPECT_EQ(Text("/progress/inventory/owned/0"), "Weapon_001 ");
    EXPECT_EQ(Text("/progress/equipment/weapon"), "Weapon_001");
    EXPECT_EQ(Text("/progress/equipment/armor/0"), "ArmorHelmet_001");
    // Without this write a save that left the observers switched off would still pass the empty
    // check above.
    m_hero->SetCollectionItem(Skirmer::CI_COINS, 8);
    EXPECT_EQ(recorder.calls, (std::vector<std::pair<int, float>>{{2, 8.0f}})) << "notifications are back on";
}

TEST_F(Progress, OwnedItemsAndPerksRoundTrip)
{
    // Added in descending order and stored in ascending order, so the text does not depend on the
    // order of acquisition.
    m_hero->AddOwnedItem(1, "ArmorHelmet_002");
    m_hero->AddOwnedItem(1, "ArmorHelmet_001");
    EXPECT_EQ(Text(HELMETS), "ArmorHelmet_001 ArmorHelmet_002 ");
    // The doubled and the trailing space must not produce an empty id. Loading merges into what
    // the hero already owns, hence four items afterwards.
    Registry().SetString(HELMETS, "A  B ");
    m_hero->LoadInventory();
    m_hero->LoadInventory();
    EXPECT_EQ(m_hero->GetOwnedItems(1),
              (std::set<std::string>{"A", "ArmorHelmet_001", "ArmorHelmet_002", "B"})) << "added once, none removed";

    // The unknown name in the middle is skipped and does not stop the reading: the perk after it
    // is loaded too, which makes two.
    Registry().SetString(PERKS, "perk_swimmer no_such_perk perk_medic ");
    ProgressManager::Instance()->LoadPlayer(m_hero, false);
    EXPECT_NE(m_hero->GetPerk(Skirmer::Logic::Perk::SWIMMER), nullptr);
    EXPECT_NE(m_hero->GetPerk(Skirmer::Logic::Perk::MEDIC), nullptr);
    EXPECT_EQ(m_hero->GetPerks().size(), 2u);
    // Emptied first, so the text checked next can only come from SavePerks.
    Registry().SetString(PERKS, "");
    m_hero->SavePerks();
    EXPECT_EQ(Text(PERKS), "perk_medic perk_swimmer ") << "in ascending kind order";
}

TEST_F(Progress, SavedEquipmentIsEquippedFromTheDatabase)
{
    Registry().SetString("/progress/equipment/weapon", "Weapon_002");
    Registry().SetString("/progress/equipment/armor/0", "ArmorHelmet_002");
    Registry().SetString("/progress/equipment/armor/2", "NoSuchBoots");
    ProgressManager::Instance()->LoadEquipment(m_hero, false);
    EXPECT_EQ(m_hero->GetWeaponRecord().GetId(), "Weapon_002");
    EXPECT_EQ(m_hero->GetArmorRecord(0).GetId(), "ArmorHelmet_002");
    EXPECT_EQ(m_hero->GetArmorRecord(2).GetId(), "") << "an unknown id equips an empty record";
    // A null hero is accepted by both calls; the test only needs them to return.
    ProgressManager::Instance()->LoadEquipment(nullptr, false);
    ProgressManager::Instance()->SavePlayer(nullptr, false);
}

TEST_F(Progress, LevelUpInItsOrder)
{
    SetLevel(3);
    Registry().SetFloat("/progress/inventory/collectible/0", 120);
    m_hero->SetStat(Skirmer::World::Humanoid::CA_LIFE, 10);
    Step();
    Recorder recorder;
    EXPECT_EQ(m_hero->LevelUp(), 4);
    // The order counts: collectible 0 drops from 120 to 0 before the level goes from 3 to 4. Life
    // is refilled within the same call, while the state changes only with the next step.
    EXPECT_EQ(recorder.calls, (std::vector<std::pair<int, float>>{{0, 0.0f}, {4, 4.0f}}));
    EXPECT_FLOAT_EQ(m_hero->GetStat(Skirmer::World::Humanoid::CA_LIFE), 100);
    Step(0.02f);
    EXPECT_EQ(m_hero->GetCurrentStateId(), Player::STATE_LEVEL_UP);
    EXPECT_TRUE(Playing("levelup"));
    Events().clear();
    // The bound of 200 steps turns a state that never ends into a failed check instead of a hang.
    for (int i = 0; i < 200 && m_hero->GetCurrentStateId() == Player::STATE_LEVEL_UP; ++i) Step();
    EXPECT_EQ(Events(), (std::vector<std::pair<int, float>>{{7, 7.0f}})) << "the level-up screen";
}

TEST_F(Progress, BossFightAvailability)
{
    // With the cap at 10, level 9 needs a boss level from 1 to 9, and a boss level of 10 is still
    // out of reach. Level 9.6 rounds to 10, which is the cap, and there the fight is open with no
    // boss level given.
    m_hero->SetLevelCap(10);
    struct Case {
        float level;
        int bossLevel; // 0 writes none
        bool available, capped;
    } cases[] = {{9, 0, false, false}, {9, 10, false, false}, {9, 9, true, false},
                 {9, 1, true, false},  {9.6f, 0, true, true},  {10, 0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 100 + c.bossLevel);
        SetLevel(c.level);
        ProgressManager::Instance()->SetBossFight(1, c.bossLevel, false);
        EXPECT_EQ(m_hero->IsBossFightAvailable(), c.available);
        EXPECT_EQ(m_hero->HasReachedLevelCap(), c.capped);
    }
}

TEST_F(Progress, PerkStates)
{
    Zelk::SmartPtr<Skirmer::Logic::Perk> furious = CharacterDatabase::Instance()->FindPerk("perk_furious");
    ASSERT_TRUE(furious);
    // Pins the minimum level in the loaded data, since the checks at 4 and 5 sit on either side of
    // it; 5 itself already unlocks.
    ASSERT_EQ(furious->GetGroup()->GetMinLevel(), 5);
    SetLevel(4);
    EXPECT_EQ(m_hero->GetPerkState(*furious), Player::PERK_LOCKED);
    SetLevel(5);
    EXPECT_EQ(m_hero->GetPerkState(*furious), Player::PERK_AVAILABLE);
    // Back below the minimum level, so the last check shows that owning a perk outranks the level
    // lock.
    SetLevel(1);
    m_hero->AddPerk(furious);
    EXPECT_EQ(m_hero->GetPerkState(*furious), Player::PERK_OWNED);
}

} // namespace
