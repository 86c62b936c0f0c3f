/*
 * Builds Lua tables of named numbers from constant name and value lists and hands them to a script
 * state. The three public functions share one template: each passes its table name and its list,
 * the template collects the table as text, and the state receives that text in one last step.
 * Nothing is kept between calls, so no registration depends on another.
 */
#include "skirmer/logic/ScriptEnums.h"

#include "zelk/base/Lua.h"
#include "zelk/base/NarrowString.h"

namespace Skirmer {
namespace Logic {

namespace {

struct EnumValue {
    const char* name;
    int value;
};

// N is deduced from the array, so a row added to a list needs no count updated. The state is not
// touched until EndEnumTable, whose result is returned.
template <size_t N> bool RegisterEnum(Zelk::Lua& lua, const char* table, const EnumValue (&values)[N])
{
    Zelk::NarrowString text;
    Zelk::Lua::BeginEnumTable(text, table);
    for (const EnumValue& value : values)
        Zelk::Lua::AddEnumValue(text, value.name, value.value);
    return lua.EndEnumTable(text);
}

const EnumValue COLLECTION_ITEMS[] = {
    { "CI_XP", CI_XP },
    { "CI_ENERGY", CI_ENERGY },
    { "CI_COINS", CI_COINS },
    { "CI_GEMS", CI_GEMS },
    { "CI_LEVEL", CI_LEVEL },
};

// Holds a row for each stat below NUM_CHARACTER_ATTRIBS; a stat without one could be reached from
// the script only by its bare number.
const EnumValue CHARACTER_ATTRIBS[] = {
    { "CA_LIFE", CA_LIFE },
    { "CA_LIFE_MAX", CA_LIFE_MAX },
    { "CA_BASE_STRENGTH", CA_BASE_STRENGTH },
    { "CA_STRENGTH", CA_STRENGTH },
    { "CA_BASE_DEFENSE", CA_BASE_DEFENSE },
    { "CA_DEFENSE", CA_DEFENSE },
    { "CA_STAMINA", CA_STAMINA },
    { "CA_WALK_SPEED", CA_WALK_SPEED },
    { "CA_CHASE_SPEED", CA_CHASE_SPEED },
    { "CA_BASE_DAMAGE", CA_BASE_DAMAGE },
    { "CA_KNOCKBACK", CA_KNOCKBACK },
    { "CA_ATTACK_DELAY", CA_ATTACK_DELAY },
    { "CA_DAMAGE_MULTIPLIER", CA_DAMAGE_MULTIPLIER },
    { "CA_ARMOR_MULTIPLIER", CA_ARMOR_MULTIPLIER },
    { "CA_CASH_IN_COIN", CA_CASH_IN_COIN },
    { "CA_XP_IN_STAR", CA_XP_IN_STAR },
    { "CA_COINS_DROP", CA_COINS_DROP },
    { "CA_STARS_DROP", CA_STARS_DROP },
    { "CA_REVIVE_COST", CA_REVIVE_COST },
    { "CA_RESTORE_ENERGY_COST", CA_RESTORE_ENERGY_COST },
};

const EnumValue ENTITY_TIERS[] = { { "ET_TIER_1", 0 }, { "ET_TIER_2", 1 }, { "ET_TIER_3", 2 } };

} // namespace

bool RegisterCollectionItemEnum(Zelk::Lua& lua)
{
    return RegisterEnum(lua, "CollectionItem", COLLECTION_ITEMS);
}

bool RegisterCharacterAttribEnum(Zelk::Lua& lua)
{
    return RegisterEnum(lua, "CharacterAttrib", CHARACTER_ATTRIBS);
}

bool RegisterEntityTierEnum(Zelk::Lua& lua) { return RegisterEnum(lua, "EntityTier", ENTITY_TIERS); }

} // namespace Logic
} // namespace Skirmer
