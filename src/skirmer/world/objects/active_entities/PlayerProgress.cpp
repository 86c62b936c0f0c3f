// The hero's progress: the six collection values that mirror the registry's
// collectible branch, the owned item sets, the owned perks and their
// effects, the level cap, the level-up and the boss-fight availability.
// The registry is the store: the hero's copies follow its change callbacks
// (through the progress manager), never the other way round.
#include <cstdio>
#include <sstream>

#include "skirmer/common/EntityConstants.h"
#include "skirmer/common/ProgressConstants.h"
#include "skirmer/common/Services.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/Perk.h"
#include "skirmer/logic/PerkGroup.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/factories/DropItemFactory.h"
#include "skirmer/world/objects/active_entities/CreatureLinks.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/base/Registry.h"

namespace Skirmer {
namespace World {

namespace {

// Keeps the hero's progress in step with the registry and applies what follows from it. A changed
// value is written to the registry first, and OnCollectibleChanged then brings it back, rounded,
// into the hero's copy, which the other methods read. Owned items and perks are stored as one
// string of names separated by spaces, so a name must not contain a space. LevelUp builds on this
// path: it changes the values, then reloads the parameters, then fills up the life.
int Nearest(float x)
{
    return static_cast<int>(x + 0.5f);
}

// Saved values are found by index, so reordering the collectibles or item kinds would make old
// saves load into the wrong places.
std::string IndexedKey(const char* branch, int index)
{
    return std::string(branch) + ProgressConstants::BRANCH_DELIMITER + std::to_string(index);
}

std::string CollectibleKey(int index)
{
    return IndexedKey(ProgressConstants::BRANCH_INVENTORY_COLLECTIBLE, index);
}

std::string OwnedKey(int type)
{
    return IndexedKey(ProgressConstants::BRANCH_INVENTORY_OWNED, type);
}

// FastLearner's bonus, a fraction, on every experience pickup made from now
// on (0 for none).
void SetXpDropBonus(float bonus)
{
    DropItemFactory::Instance()->AddBonus(EntityConstants::PICKUP_ID_XP, bonus, "FastLearnerPerkBonus");
}

} // namespace

void Player::SetCollectionItem(int index, float value)
{
    if (index < 0 || index >= COLLECTION_COUNT) return;
    const bool village = Services::CreatureLinks().VillageMode();
    // Only a rising value sounds, and only in village mode. While the handle of the previous sound
    // still locks, no second one is started, so quick gains do not pile up.
    if (village && value > GetCollectionItem(index) && !m_moneySound.Lock()) {
        if (Sfx::SoundManager* sounds = Sfx::SoundManager::Instance())
            m_moneySound = sounds->Play("SFX_COMMON_MONEY", false, true);
    }
    // The hero's copy follows through the registry's change callback.
    if (Zelk::g_registry) Zelk::g_registry->SetFloat(CollectibleKey(index).c_str(), value);
}

void Player::AddCollectionItem(int index, float delta)
{
    // The sum starts from the hero's copy, so it relies on the callback having brought back the
    // previous write: from 5, two additions of 1 store 6 and then 7.
    SetCollectionItem(index, GetCollectionItem(index) + delta);
}

void Player::OnCollectibleChanged(int index, float value)
{
    // The humanoid's version is named explicitly. The hero's own override would write to the
    // registry again from inside its change callback.
    Humanoid::SetCollectionItem(index, static_cast<float>(Nearest(value)));
}

void Player::AddOwnedItem(int storeType, const std::string& name)
{
    if (storeType < 0 || storeType >= ITEM_KINDS) return;
    // Adding a name he already owns leaves the set as it was; the whole list is written out again
    // either way.
    GetOwnedItems(storeType).insert(name);
    SaveOwnedItems(storeType);
}

void Player::SaveOwnedItems(int storeType)
{
    if (storeType < 0 || storeType >= ITEM_KINDS || !Zelk::g_registry) return;
    std::string text;
    // Each name is followed by a space, including the last. LoadInventory splits on whitespace, so
    // the trailing one yields no empty name.
    for (const std::string& name : GetOwnedItems(storeType)) text += name + " ";
    Zelk::g_registry->SetString(OwnedKey(storeType).c_str(), text.c_str());
}

void Player::SaveInventory()
{
    if (!Zelk::g_registry) return;
    for (int i = 0; i < COLLECTION_COUNT; ++i)
        Zelk::g_registry->SetFloat(CollectibleKey(i).c_str(), GetCollectionItem(i));
    for (int t = 0; t < ITEM_KINDS; ++t) SaveOwnedItems(t);
}

void Player::LoadInventory()
{
    if (Zelk::g_registry) {
        for (int i = 0; i < COLLECTION_COUNT; ++i) {
            // Starts at 0, so a key for which nothing is read counts as zero.
            float v = 0;
            Zelk::g_registry->GetFloat(CollectibleKey(i).c_str(), &v);
            // Sets the copy through the humanoid, so that loading a value does not store it again
            // or play the money sound.
            Humanoid::SetCollectionItem(i, static_cast<float>(Nearest(v)));
        }
        for (int t = 0; t < ITEM_KINDS; ++t) {
            const char* text = nullptr;
            // A kind without a saved list keeps what it has. Names are only added, so the starting
            // weapon given in the constructor survives.
            if (!Zelk::g_registry->GetString(OwnedKey(t).c_str(), &text) || !text) continue;
            std::istringstream words(text);
            std::string word;
            while (words >> word) GetOwnedItems(t).insert(word);
        }
    }
    // Runs without a registry too, so that the parameters are loaded in either case.
    LoadParameters();
}

void Player::SavePerks()
{
    if (!Zelk::g_registry) return;
    std::string text;
    for (const auto& owned : GetPerks()) text += owned.second->GetId() + " ";
    Zelk::g_registry->SetString(ProgressConstants::BRANCH_PERKS_OWNED, text.c_str());
}

void Player::LoadPerks()
{
    const char* text = nullptr;
    if (!Zelk::g_registry || !Zelk::g_registry->GetString(ProgressConstants::BRANCH_PERKS_OWNED, &text) || !text)
        return;
    std::istringstream words(text);
    std::string word;
    Logic::CharacterDatabase* db = Logic::CharacterDatabase::Instance();
    // An unknown id finds nothing, which AddPerk ignores.
    while (words >> word) AddPerk(db->FindPerk(word));
}

float Player::CurrentLevel()
{
    Player* player = WorldMap::CurrentPlayer();
    return player ? static_cast<float>(player->GetLevel()) : 0.0f;
}

bool Player::CurrentPerkValue(int kind, unsigned int index, float& value)
{
    Player* player = WorldMap::CurrentPlayer();
    const PerkPtr perk = player ? player->GetPerk(kind) : PerkPtr();
    if (!perk) return false;
    // Written only when the perk is found; on a false result the caller's variable keeps its
    // earlier value.
    value = perk->GetValue(index);
    return true;
}

void Player::EquipSavedWeapon(const char* id)
{
    Logic::Weapon weapon;
    Logic::CharacterDatabase::Instance()->GetWeapon("Player", id, weapon);
    EquipWeapon(weapon);
}

void Player::EquipSavedArmor(int type, const char* id)
{
    Logic::Armor armor;
    Logic::CharacterDatabase::Instance()->GetArmor("Player", id, armor);
    EquipArmor(type, armor);
}

std::string Player::EquippedWeaponId() const
{
    return GetWeaponRecord().GetId();
}

std::string Player::EquippedArmorId(int type) const
{
    return GetArmorRecord(type).GetId();
}

void Player::OnPerkAdded(Logic::Perk* perk)
{
    Humanoid::OnPerkAdded(perk);
    if (!perk) return;
    switch (perk->GetType()) {
    case Logic::Perk::FAST_LEARNER:
        // The perk's value is a percentage and the bonus a fraction: 25 becomes 0.25.
        SetXpDropBonus(perk->GetValue(0) * 0.01f);
        break;
    case Logic::Perk::HULK:
    case Logic::Perk::ATHLETE:
        // These two need the parameters worked out again at once. Perks such as Furious or Block
        // are looked up at the moment of the blow and need nothing here.
        LoadParameters();
        break;
    default:
        break;
    }
}

void Player::OnPerkRemoved(Logic::Perk* perk)
{
    Humanoid::OnPerkRemoved(perk);
    if (!perk) return;
    switch (perk->GetType()) {
    case Logic::Perk::FAST_LEARNER:
        // Whatever OnPerkAdded sets up has to be undone here, so a new case there needs its
        // counterpart in this switch.
        SetXpDropBonus(0);
        break;
    case Logic::Perk::HULK:
    case Logic::Perk::ATHLETE:
        LoadParameters();
        break;
    default:
        break;
    }
}

float Player::GetLevelUpRequirement()
{
    Logic::EntityParamsDb* params = Logic::EntityParamsDb::s_pInstance;
    return params ? params->GetLevelUpReq(static_cast<int>(GetCollectionItem(CI_LEVEL))) : 0.0f;
}

bool Player::HasReachedLevelCap() const
{
    // Without a parameter database the constructor leaves the cap at 0, and then a hero of any
    // level from 0 up has reached it.
    return m_levelCap <= Nearest(GetCollectionItem(CI_LEVEL));
}

bool Player::IsBossFightAvailable()
{
    const int level = Nearest(GetCollectionItem(CI_LEVEL));
    // At the cap the fight is open whatever level the progress manager would report.
    if (level >= m_levelCap) return true;
    int bossLevel = 0;
    if (Io::ProgressManager* progress = Io::ProgressManager::Instance()) progress->GetBossFight(nullptr, &bossLevel, false);
    // The boss level stays 0 without a progress manager, and the lower bound turns that into no
    // fight. With a boss level of 10, level 9 is refused and level 10 accepted.
    return bossLevel >= 1 && bossLevel <= level;
}

int Player::GetPerkState(const Logic::Perk& perk) const
{
    // Ownership is tested first, so a perk he has stays owned even if his level is below the
    // minimum of its group. A perk without a group has no level to wait for.
    if (GetPerk(perk.GetType())) return PERK_OWNED;
    const Logic::PerkGroup* group = perk.GetGroup();
    if (group && Nearest(GetCollectionItem(CI_LEVEL)) < group->GetMinLevel()) return PERK_LOCKED;
    return PERK_AVAILABLE;
}

int Player::LevelUp()
{
    SetCollectionItem(CI_XP, 0);
    AddCollectionItem(CI_LEVEL, 1);
    PushBackMonsters(3 * GetStat(CA_KNOCKBACK));
    // The order matters: the parameters are reloaded after the level has gone up, and the life is
    // filled only then, so that it reaches the maximum of the new level.
    LoadParameters();
    SetStat(CA_LIFE, GetStat(CA_LIFE_MAX));
    if (Sfx::SoundManager* sounds = Sfx::SoundManager::Instance()) sounds->PlayExclusive(GetVoiceLine(VOICE_LEVEL), true);
    if (GetCurrentStateId() != STATE_TALK) m_machine->RequestChange(STATE_TALK);
    m_machine->RequestChange(STATE_LEVEL_UP);
    const int level = static_cast<int>(GetCollectionItem(CI_LEVEL));
    char text[16];
    // Padded to four digits, so level 7 is logged as 0007 and the texts sort in numerical order up
    // to 9999.
    std::snprintf(text, sizeof text, "%04d", level);
    Io::AnalyticsManager::LogEvent("level_up", "level", text);
    return level;
}

void Player::SetLevelCap(int cap)
{
    // Replaces the cap the constructor took from the parameter database; the level cap and boss
    // fight checks follow it from their next call.
    m_levelCap = cap;
}

} // namespace World
} // namespace Skirmer
