/*
 * Turns "perk" elements into perk records and answers questions about them. Loading fills the
 * fields and reports trouble through its result, while IsValid decides separately whether the
 * record can be used; the perk group calls both. The values keep their file order, and that index
 * is how callers and the localized description refer to them.
 */
#include "skirmer/logic/Perk.h"

#include <cstring>

#include "skirmer/logic/DbItem.h"
#include "skirmer/logic/PerkGroup.h"
#include "zelk/base/TextDict.h"
#include "zelk/base/Xml.h"

namespace Skirmer {
namespace Logic {

namespace {
struct KindName {
    const char* name;
    int type;
};

// A new kind needs a row here as well as in the enum: a missing row would leave a null name at the
// end, which the strcmp in TypeFromName cannot take.
const KindName KINDS[Perk::TYPE_COUNT] = {
    {"Block", Perk::BLOCK},
    {"Athlete", Perk::ATHLETE},
    {"FastLearner", Perk::FAST_LEARNER},
    {"Medic", Perk::MEDIC},
    {"Hyena", Perk::HYENA},
    {"Canny", Perk::CANNY},
    {"GemMaster", Perk::GEM_MASTER},
    {"Magnetic", Perk::MAGNETIC},
    {"Ninja", Perk::NINJA},
    {"Swimmer", Perk::SWIMMER},
    {"Unstoppable", Perk::UNSTOPPABLE},
    {"Consumer", Perk::CONSUMER},
    {"ComboMaster", Perk::COMBO_MASTER},
    {"Furious", Perk::FURIOUS},
    {"Hulk", Perk::HULK},
    {"Vampirism", Perk::VAMPIRISM},
    {"DivineArmor", Perk::DIVINE_ARMOR},
    {"BattleCry", Perk::BATTLE_CRY},
    {"GroundSlam", Perk::GROUND_SLAM},
    {"CriticalStrike", Perk::CRITICAL_STRIKE},
    {"Bastion", Perk::BASTION},
    {"Assassin", Perk::ASSASSIN},
    {"Brawler", Perk::BRAWLER},
    {"Poison", Perk::POISON},
    {"NightOwl", Perk::NIGHT_OWL},
    {"GearBrylls", Perk::GEAR_BRYLLS},
};

// Without a dictionary the id itself serves as the text.
Zelk::WideString Localized(const Zelk::NarrowString& id)
{
    return Zelk::g_textDict ? Zelk::g_textDict->Get(id) : Zelk::WideString(id);
}

// Rounds half up, kept within int so an outsized value cannot overflow.
int Rounded(float value)
{
    float rounded = value + 0.5f;
    // The negated comparison also catches NaN, which becomes 0; other values caught here become
    // the int minimum. Casting either to int would be undefined.
    if (!(rounded > -2147483648.0f)) return rounded != rounded ? 0 : -2147483647 - 1;
    // As a float this bound is 2147483648, so the test catches exactly the values too large for an
    // int.
    if (rounded >= 2147483647.0f) return 2147483647;
    return static_cast<int>(rounded);
}
} // namespace

Perk::Perk(PerkGroup* group) : m_group(group) {}

Perk::Perk(int type, const std::vector<float>& values) : m_type(type), m_values(values) {}

// The reference counter is built anew, not copied, because the holders of the original do not hold
// the copy. The group is taken by handle only when its count is above zero, that is, when it is
// already owned through handles.
Perk::Perk(const Perk& other)
    : Io::SerializableXml(),
      Zelk::RefCounter(),
      m_id(other.m_id),
      m_type(other.m_type),
      m_name(other.m_name),
      m_description(other.m_description),
      m_values(other.m_values),
      m_group(other.m_group),
      m_keptGroup(other.m_keptGroup)
{
    // A copy is in no group's list, so it holds its group itself.
    if (!m_keptGroup && m_group && m_group->GetRefCount() > 0) m_keptGroup = m_group;
}

Perk::~Perk() {}

int Perk::TypeFromName(const char* name)
{
    for (const KindName& kind : KINDS)
        if (std::strcmp(kind.name, name) == 0) return kind.type;
    return NONE;
}

bool Perk::LoadFromXml(Zelk::XmlIterator& element)
{
    bool result = true;
    // A missing id does not fail the read; judging the id is left to IsValid.
    if (element.HasAttribute("id", false)) result = element.ReadStringAttribute("id", m_id);
    // Pairs a child element with the member it fills, so that the four texts share one loop. An
    // absent child leaves its member as it is.
    struct Text {
        const char* name;
        Zelk::NarrowString Perk::*field;
    };
    static const Text TEXTS[] = {{"name", &Perk::m_name},
                                 {"description", &Perk::m_description},
                                 {"icon", &Perk::m_icon},
                                 {"iconDisabled", &Perk::m_iconDisabled}};
    for (const Text& t : TEXTS) {
        Zelk::XmlIterator child = element.Child(t.name);
        // The read stands left of && so that it runs even after an earlier failure.
        if (child.IsValid()) result = child.ReadText(this->*t.field) && result;
    }
    Zelk::XmlIterator type = element.Child("type");
    if (type.IsValid()) {
        int kind = TypeFromName(type.GetText());
        if (kind != NONE) m_type = kind;
    }
    // A missing currency type ends in the same branch as an unknown one, and the -1 set there is
    // what makes IsValid fail. A perk without a "cost" element keeps the defaults, soft currency
    // at price 0, and passes those two checks.
    Zelk::XmlIterator cost = element.Child("cost");
    if (cost.IsValid()) {
        const char* currency = cost.GetAttribute("type");
        if (currency && std::strcmp(currency, "soft_currency") == 0) m_currency = SOFT_CURRENCY;
        else if (currency && std::strcmp(currency, "hard_currency") == 0) m_currency = HARD_CURRENCY;
        else {
            // A price in an unknown currency cannot be charged: the perk is refused.
            m_currency = -1;
            result = false;
        }
        result = cost.ReadFloatAttribute("value", m_cost) && result;
    }
    Zelk::XmlIterator values = element.Child("values");
    if (values.IsValid())
        for (Zelk::XmlIterator value = values.Child("value"); value.IsValid(); value.Next()) {
            float number = 0.0f;
            value.ReadFloatText(number);
            // Appended whether or not the text could be read, so later values keep their index.
            // Nothing clears the list first, so each element needs a new Perk, as PerkGroup makes.
            m_values.push_back(number);
        }
    return result;
}

void Perk::CopyTo(Perk& target) const
{
    target.m_id = m_id;
    target.m_type = m_type;
    target.m_name = m_name;
    target.m_description = m_description;
    target.m_values = m_values;
}

bool Perk::IsValid() const
{
    // A NaN cost fails the comparison and is refused too.
    return DbItem::IsSafeId(m_id) && m_cost >= 0.0f && (m_currency == SOFT_CURRENCY || m_currency == HARD_CURRENCY);
}

float Perk::GetValue(unsigned int index) const
{
    return index < m_values.size() ? m_values[index] : 0.0f;
}

Zelk::WideString Perk::GetLocalizedName() const
{
    return Localized(m_name);
}

Zelk::WideString Perk::GetLocalizedDescription() const
{
    // Placeholders are filled after the lookup, so they belong in the translated text. Values 10.4
    // and 2.5 turn VALUE_0 into 10 and VALUE_1 into 3.
    Zelk::WideString text = Localized(m_description);
    for (size_t i = 0; i < m_values.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "VALUE_%d", static_cast<int>(i));
        Zelk::NarrowString number;
        number << Rounded(m_values[i]);
        Zelk::TextDict::Substitute(text, name, Zelk::WideString(number));
    }
    return text;
}

} // namespace Logic
} // namespace Skirmer
