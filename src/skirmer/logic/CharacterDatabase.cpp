/*
 * Keeps weapon, armour and bestiary databases under each character's name, and a single perk
 * database beside them. LoadAll fills them: the player's data comes through the open and close
 * functions it is given, the monsters' from the paths in MONSTER_KINDS. The getters first find the
 * character's database and then pass the question on to it, so a character must be asked for by
 * the very name it was loaded under.
 */
#include "skirmer/logic/CharacterDatabase.h"

#include <functional>

#include "skirmer/common/DataConstants.h"
#include "skirmer/common/Services.h"
#include "skirmer/logic/LogicHooks.h"
#include "zelk/base/IOStream.h"

namespace Skirmer {
namespace Logic {

using namespace DataConstants;

// The name is the key under which the kind's three databases are filed, so changing one changes
// what the getters must be asked for. The paths follow in the order weapons, armours, bestiary.
const CharacterDatabase::MonsterKind CharacterDatabase::MONSTER_KINDS[11] = {
    {"Bear", BEAR_WEAPONS_DATA_XML, BEAR_ARMORS_DATA_XML, BEAR_BESTIARY_DATA_XML},
    {"Snot", SNOT_WEAPONS_DATA_XML, SNOT_ARMORS_DATA_XML, SNOT_BESTIARY_DATA_XML},
    {"Banshee", BANSHEE_WEAPONS_DATA_XML, BANSHEE_ARMORS_DATA_XML, BANSHEE_BESTIARY_DATA_XML},
    {"Earwig", EARWIG_WEAPONS_DATA_XML, EARWIG_ARMORS_DATA_XML, EARWIG_BESTIARY_DATA_XML},
    {"Rat", RAT_WEAPONS_DATA_XML, RAT_ARMORS_DATA_XML, RAT_BESTIARY_DATA_XML},
    {"Skeletor", SKELETOR_WEAPONS_DATA_XML, SKELETOR_ARMORS_DATA_XML, SKELETOR_BESTIARY_DATA_XML},
    {"Woodman", WOODMAN_WEAPONS_DATA_XML, WOODMAN_ARMORS_DATA_XML, WOODMAN_BESTIARY_DATA_XML},
    {"FishKing", FISH_KING_WEAPONS_DATA_XML, FISH_KING_ARMORS_DATA_XML, FISH_KING_BESTIARY_DATA_XML},
    {"SnakeBoss", SNAKE_BOSS_WEAPONS_DATA_XML, SNAKE_BOSS_ARMORS_DATA_XML, SNAKE_BOSS_BESTIARY_DATA_XML},
    {"Ball", BALL_WEAPONS_DATA_XML, BALL_ARMORS_DATA_XML, BALL_BESTIARY_DATA_XML},
    {"Ram", RAM_WEAPONS_DATA_XML, RAM_ARMORS_DATA_XML, RAM_BESTIARY_DATA_XML},
};

CharacterDatabase::CharacterDatabase()
{
    // The database constructed becomes the one s_pInstance points to, replacing an earlier one.
    s_pInstance = this;
}

CharacterDatabase::~CharacterDatabase() {}

bool CharacterDatabase::LoadWeapons(const Zelk::NarrowString& character, const Zelk::NarrowString& path)
{
    // The index operator creates the character's entry before the load, so the entry exists even
    // when the load fails; GetWeapons then returns true with whatever was read, possibly nothing.
    // Armours and bestiaries are filed the same way.
    return m_weapons[character].Load(path);
}

bool CharacterDatabase::LoadWeaponsFromStream(const Zelk::NarrowString& character, Zelk::File* stream)
{
    return m_weapons[character].Load(stream);
}

bool CharacterDatabase::LoadArmors(const Zelk::NarrowString& character, const Zelk::NarrowString& path)
{
    return m_armors[character].Load(path);
}

bool CharacterDatabase::LoadArmorsFromStream(const Zelk::NarrowString& character, Zelk::File* stream)
{
    return m_armors[character].Load(stream);
}

bool CharacterDatabase::LoadBestiary(const Zelk::NarrowString& character, const Zelk::NarrowString& path)
{
    return m_bestiary[character].Load(path);
}

bool CharacterDatabase::LoadBestiaryFromStream(const Zelk::NarrowString& character, Zelk::File* stream)
{
    return m_bestiary[character].Load(stream);
}

bool CharacterDatabase::LoadPerks(const Zelk::NarrowString& path)
{
    return m_perks.Load(path);
}

bool CharacterDatabase::LoadPerks(Zelk::File* stream)
{
    return m_perks.Load(stream);
}

// The results of the single loads are dropped, so a data set that fails does not keep the
// following ones from being read.
void CharacterDatabase::LoadAll(OpenTaskFn open, CloseTaskFn close)
{
    // Static, so the lambdas below can use it without capturing it.
    static const char PLAYER[] = "Player";
    // A data set that is not there is not read at all.
    auto fromTask = [open, close](const char* task, const std::function<void(Zelk::File*)>& read) {
        // A null open function counts as a data set that is not there.
        Zelk::SmartPtr<Zelk::File> stream = open ? open(task) : Zelk::SmartPtr<Zelk::File>();
        if (stream) read(stream.Get());
        // Called even when nothing was opened, so each task passed to open is also passed to
        // close; stream holds its reference until then.
        if (close) close(task, stream);
    };
    fromTask(PLAYER_WEAPONS_DATA_SYNC_TASK, [this](Zelk::File* stream) { LoadWeaponsFromStream(PLAYER, stream); });
    for (const MonsterKind& kind : MONSTER_KINDS) LoadWeapons(kind.name, kind.weapons);
    // All three files go into the one "Player" database, where each armour's own type, not the
    // file it came from, decides its slot.
    for (const char* task : {PLAYER_ARMOR_HELMET_DATA_SYNC_TASK, PLAYER_ARMOR_BRESTPLATE_DATA_SYNC_TASK,
                             PLAYER_ARMOR_BOOTS_DATA_SYNC_TASK})
        fromTask(task, [this](Zelk::File* stream) { LoadArmorsFromStream(PLAYER, stream); });
    for (const MonsterKind& kind : MONSTER_KINDS) LoadArmors(kind.name, kind.armors);
    for (const MonsterKind& kind : MONSTER_KINDS) LoadBestiary(kind.name, kind.bestiary);
    fromTask(PLAYER_PERKS_DATA_SYNC_TASK, [this](Zelk::File* stream) { LoadPerks(stream); });
}

bool CharacterDatabase::GetWeapon(const Zelk::NarrowString& character, const Zelk::NarrowString& id, Weapon& out) const
{
    // find rather than the index operator: a question about an unknown character must not create
    // an entry for it.
    auto found = m_weapons.find(character);
    return found != m_weapons.end() && found->second.GetWeapon(id, out);
}

bool CharacterDatabase::GetWeapons(const Zelk::NarrowString& character, std::map<Zelk::NarrowString, Weapon>& out) const
{
    auto found = m_weapons.find(character);
    if (found == m_weapons.end()) return false;
    // Replaces the whole of out; for an unknown character out stays as it was.
    out = found->second.GetWeapons();
    return true;
}

bool CharacterDatabase::GetArmor(const Zelk::NarrowString& character, const Zelk::NarrowString& id, Armor& out) const
{
    auto found = m_armors.find(character);
    return found != m_armors.end() && found->second.GetArmor(id, out);
}

bool CharacterDatabase::GetArmors(const Zelk::NarrowString& character, std::map<Zelk::NarrowString, Armor>& out) const
{
    auto found = m_armors.find(character);
    if (found == m_armors.end()) return false;
    out = found->second.GetArmors();
    return true;
}

bool CharacterDatabase::GetArmorsOfType(const Zelk::NarrowString& character, int type,
                                        std::map<Zelk::NarrowString, Armor>& out) const
{
    auto found = m_armors.find(character);
    if (found == m_armors.end()) return false;
    const std::vector<Zelk::NarrowString>& ids = found->second.GetArmorIds(type);
    // True says that the character is known, not that armour was found: for a slot without ids,
    // out keeps what it held.
    if (ids.empty()) return true;
    out.clear();
    // out[id] creates the entry and GetArmor fills it in place. An id listed twice, because it was
    // read twice, meets its own entry again, so the ids "a", "b", "a" give two armours.
    for (const Zelk::NarrowString& id : ids) found->second.GetArmor(id, out[id]);
    return true;
}

bool CharacterDatabase::GetMonsterTier(const Zelk::NarrowString& character, int tier, MonsterTierData& out) const
{
    auto found = m_bestiary.find(character);
    // False covers both an unknown character and a tier outside the range that GetTier accepts.
    return found != m_bestiary.end() && found->second.GetTier(tier, out);
}

int CharacterDatabase::CountUnlockedPerks() const
{
    // The level is fetched anew on each call, so the count follows the stored level without any
    // update here.
    return m_perks.CountUnlockedPerks(Services::LogicLinks().StoredPlayerLevel());
}

} // namespace Logic
} // namespace Skirmer
