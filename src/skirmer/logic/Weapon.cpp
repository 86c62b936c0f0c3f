/*
 * Reads a weapon record from XML, copies it and picks the sound of a swing. The sweep type is kept
 * as the text that was read and is matched against a small table each time a sound is asked for,
 * so an unknown or missing type needs no handling at load time.
 */
#include "skirmer/logic/Weapon.h"

#include <algorithm>

#include "skirmer/sfx/SoundConstants.h"
#include "zelk/base/RNG.h"
#include "zelk/base/Xml.h"

namespace Skirmer {
namespace Logic {

namespace {

struct SwingSounds {
    const char* trail;
    const char* first;
    const char* second;
};

const SwingSounds SWINGS[] = {
    {"gold", SoundConstants::ID_SFX_PLAYER_SWING_GOLD_1, SoundConstants::ID_SFX_PLAYER_SWING_GOLD_2},
    {"fire", SoundConstants::ID_SFX_PLAYER_SWING_FIRE_1, SoundConstants::ID_SFX_PLAYER_SWING_FIRE_2},
    {"energy", SoundConstants::ID_SFX_PLAYER_SWING_ENERGY_1, SoundConstants::ID_SFX_PLAYER_SWING_ENERGY_2},
};
const SwingSounds NORMAL_SWING = {"", SoundConstants::ID_SFX_PLAYER_SWING_NORMAL_1,
                                  SoundConstants::ID_SFX_PLAYER_SWING_NORMAL_2};
} // namespace

bool Weapon::LoadFromXml(Zelk::XmlIterator& element)
{
    bool result = InventoryDbItem::LoadFromXml(element);
    Zelk::XmlIterator sweep = element.Child("gfxSweepType");
    if (sweep.IsValid()) m_gfxSweepType = sweep.GetText();
    return result;
}

void Weapon::CopyTo(InventoryDbItem& target) const
{
    InventoryDbItem::CopyTo(target);
}

void Weapon::CopyTo(Weapon& target) const
{
    // The qualified name calls the base version directly, without virtual dispatch; the sweep type
    // is not part of it and follows separately.
    InventoryDbItem::CopyTo(static_cast<InventoryDbItem&>(target));
    target.m_gfxSweepType = m_gfxSweepType;
}

const char* Weapon::GetSwingSoundId() const
{
    const SwingSounds* sounds = &NORMAL_SWING;
    for (const SwingSounds& s : SWINGS)
        if (m_gfxSweepType == s.trail) sounds = &s;
    // The min covers a draw of exactly 1.0, which would give 2: 0.49 gives 0, 0.5 gives 1.
    int index = std::min(static_cast<int>(2.0 * LogicValue::Random().GetDouble()), 1);
    return index == 0 ? sounds->first : sounds->second;
}

} // namespace Logic
} // namespace Skirmer
