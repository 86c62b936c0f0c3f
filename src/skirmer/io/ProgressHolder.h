#pragma once
// What the progress manager loads the saved progress into and saves it
// from: the hero's collection values, owned items and perks, and the ids of
// its equipped weapon and armour pieces. The hero implements it, so the
// manager needs nothing of the world or of the item records.
#include <string>

namespace Skirmer {
namespace Io {

class ProgressHolder {
public:
    virtual ~ProgressHolder() {}

    // The collection values, owned items and perks, from the registry or
    // into it.
    virtual void LoadInventory() = 0;
    virtual void LoadPerks() = 0;
    virtual void SaveInventory() = 0;
    virtual void SavePerks() = 0;

    // Equips the saved piece of that id; an id the holder does not know
    // equips an empty record.
    virtual void EquipSavedWeapon(const char* id) = 0;
    virtual void EquipSavedArmor(int type, const char* id) = 0;
    // The ids of the equipped pieces.
    virtual std::string EquippedWeaponId() const = 0;
    virtual std::string EquippedArmorId(int type) const = 0;
};

} // namespace Io
} // namespace Skirmer
