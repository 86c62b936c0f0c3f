/*
 * Hands out mission awards in two ways. Four of them only post a game event and leave the effect
 * to its handlers; the inventory award adds an amount to a float total kept in the registry. For
 * the latter, loading sets the value and the item, a multiplier may then rescale the amount, and
 * giving adds it to the stored total.
 */
#include "skirmer/logic/missions/Awards.h"

#include "skirmer/common/ProgressConstants.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "zelk/base/Registry.h"
#include "zelk/base/Xml.h"

namespace Skirmer {
namespace Logic {
namespace Missions {
namespace Awards {

void PlayerLevelUp::Give() { Io::GameEventDispatcher::SendEvent(Io::GameEvent::PLAYER_LEVEL_UP, 0.0f); }
void TutorialStageComplete::Give() { Io::GameEventDispatcher::SendEvent(Io::GameEvent::TUTORIAL_NEXT, 0.0f); }
void TutorialComplete::Give() { Io::GameEventDispatcher::SendEvent(Io::GameEvent::TUTORIAL_FINISHED, 0.0f); }
void LevelEnd::Give() { Io::GameEventDispatcher::SendEvent(Io::GameEvent::LEVEL_ENDED, 1.0f); }

Inventory::Inventory()
{
    // The number becomes the last part of the registry key, so changing one moves that item's
    // total to another key.
    m_itemTable = {{"Coins", 2}, {"Xp", 0}, {"Energy", 1}, {"Gems", 3}, {"Level", 4}};
}

bool Inventory::LoadFromXml(Zelk::XmlIterator& element)
{
    if (element.IsValid()) {
        bool okValue = element.ReadIntAttribute("value", m_value);
        m_amount = m_value;
        bool okType = element.ReadStringAttribute("type", m_typeName);
        // Both attributes must be read before an item is chosen; otherwise a new award keeps
        // NO_ITEM and Give does nothing.
        if (okValue && okType) {
            std::map<std::string, int>::const_iterator it = m_itemTable.find(m_typeName);
            if (it != m_itemTable.end()) m_item = it->second;
        }
    }
    return Award::LoadFromXml(element);
}

Zelk::WideString Inventory::GetSummary() const
{
    return Zelk::WideString(Zelk::NarrowString("+" + std::to_string(m_amount)));
}

void Inventory::Give()
{
    if (m_item == NO_ITEM || !Zelk::g_registry) return;
    Zelk::NarrowString key(ProgressConstants::BRANCH_INVENTORY_COLLECTIBLE);
    key << ProgressConstants::BRANCH_DELIMITER << m_item;
    float held = 0.0f;
    Zelk::g_registry->GetFloat(key.c_str(), &held);
    Zelk::g_registry->SetFloat(key.c_str(), static_cast<float>(m_amount) + held);
}

void Inventory::SetMultiplier(float multiplier)
{
    // Adding a half before the truncation rounds: value 5 times 1.5 is 7.5, plus 0.5 makes 8.
    float scaled = 0.5f + multiplier * static_cast<float>(m_value);
    // Outside the int range (or not a number) the conversion is undefined.
    if (!(scaled > -2147483520.0f && scaled < 2147483520.0f)) scaled = 0.0f;
    m_amount = static_cast<int>(scaled);
}

} // namespace Awards
} // namespace Missions
} // namespace Logic
} // namespace Skirmer
