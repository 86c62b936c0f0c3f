#pragma once
// Every character's equipment and bestiary by character name ("Player" and
// the monster kinds), and the player's perks. A load creates the
// character's entry (kept even when the load fails); lookups never create
// entries and hand out copies.
#include <map>

#include "pellux/patterns/Singleton.h"
#include "skirmer/logic/ArmorDb.h"
#include "skirmer/logic/BestiaryDb.h"
#include "skirmer/logic/PerkGroup.h"
#include "skirmer/logic/WeaponsDb.h"

namespace Zelk {
class File;
}

namespace Skirmer {
namespace Logic {

class CharacterDatabase
    : public Pellux::Patterns::Singleton<CharacterDatabase, Pellux::Patterns::LazyCreation> {
public:
    // Opens a synchronised data set by task name; null when there is none.
    typedef Zelk::SmartPtr<Zelk::File> (*OpenTaskFn)(const char* task);
    // Hands an opened data set back (the synchronisation's lock with it).
    typedef void (*CloseTaskFn)(const char* task, Zelk::SmartPtr<Zelk::File>& stream);

    CharacterDatabase();
    ~CharacterDatabase() override;

    bool LoadWeapons(const Zelk::NarrowString& character, const Zelk::NarrowString& path);
    bool LoadWeaponsFromStream(const Zelk::NarrowString& character, Zelk::File* stream);
    bool LoadArmors(const Zelk::NarrowString& character, const Zelk::NarrowString& path);
    bool LoadArmorsFromStream(const Zelk::NarrowString& character, Zelk::File* stream);
    bool LoadBestiary(const Zelk::NarrowString& character, const Zelk::NarrowString& path);
    bool LoadBestiaryFromStream(const Zelk::NarrowString& character, Zelk::File* stream);
    bool LoadPerks(const Zelk::NarrowString& path);
    bool LoadPerks(Zelk::File* stream);

    // The full load of a level, in its fixed order: the player's weapons,
    // the monsters' weapons, the player's helmets, breastplates and boots,
    // the monsters' armour, their bestiaries, then the perks. The player's
    // files come from the synchronised data sets that open names; close,
    // when given, hands each one back once it is read.
    void LoadAll(OpenTaskFn open, CloseTaskFn close = nullptr);

    bool GetWeapon(const Zelk::NarrowString& character, const Zelk::NarrowString& id, Weapon& out) const;
    bool GetWeapons(const Zelk::NarrowString& character, std::map<Zelk::NarrowString, Weapon>& out) const;
    bool GetArmor(const Zelk::NarrowString& character, const Zelk::NarrowString& id, Armor& out) const;
    bool GetArmors(const Zelk::NarrowString& character, std::map<Zelk::NarrowString, Armor>& out) const;
    // The armour of one slot by id; out is left as it was when the slot is
    // empty.
    bool GetArmorsOfType(const Zelk::NarrowString& character, int type, std::map<Zelk::NarrowString, Armor>& out) const;
    bool GetMonsterTier(const Zelk::NarrowString& character, int tier, MonsterTierData& out) const;

    const std::vector<Zelk::SmartPtr<PerkGroup>>& GetPerkGroups() const { return m_perks.GetGroups(); }
    Zelk::SmartPtr<Perk> FindPerk(const Zelk::NarrowString& id) const { return m_perks.FindPerk(id); }
    // Perks of the groups the current player's level has reached.
    int CountUnlockedPerks() const;
    int CountPerks() const { return m_perks.CountPerks(); }

    // The monster kinds in load order, with the stems of their data files.
    struct MonsterKind {
        const char* name;
        const char* weapons;
        const char* armors;
        const char* bestiary;
    };
    static const MonsterKind MONSTER_KINDS[11];

private:
    std::map<Zelk::NarrowString, WeaponsDb> m_weapons;
    std::map<Zelk::NarrowString, ArmorDb> m_armors;
    std::map<Zelk::NarrowString, BestiaryDb> m_bestiary;
    PerksDb m_perks;
};

} // namespace Logic
} // namespace Skirmer
