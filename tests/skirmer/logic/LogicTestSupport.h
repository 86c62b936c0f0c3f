#pragma once
// Reads a record or database straight from XML text, as its file would;
// a humanoid and equipment records as the creature script sees them, and
// hooks that capture what the script database logs and which player level
// it publishes.
#include <string>
#include <vector>

#include "skirmer/common/Services.h"
#include "skirmer/io/SerializableXml.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/ScriptEnums.h"
#include "skirmer/logic/ScriptHumanoid.h"
#include "skirmer/logic/ScriptItem.h"
#include "zelk/base/Xml.h"

namespace LogicTest {

// The reader's result on the document's root element; false when the text
// does not parse.
inline bool LoadText(Skirmer::Io::SerializableXml& record, const std::string& text)
{
    Zelk::SmartPtr<Zelk::Xml> xml(Zelk::Xml::CreateFromString(text));
    if (!xml) return false;
    Zelk::XmlIterator root = Zelk::XmlIterator::Root(xml.Get());
    return root.IsValid() && record.LoadFromXml(root);
}

class FakeItem : public Skirmer::Logic::ScriptItem {
public:
    explicit FakeItem(float strength = 0)
        : m_strength(strength)
    {
    }
    float DrawStrength() override { return m_strength; }
    float m_strength;
};

class FakeHumanoid : public Skirmer::Logic::ScriptHumanoid {
public:
    FakeHumanoid()
        : m_armor { FakeItem(11), FakeItem(12), FakeItem(13) }
        , m_weapon(21)
    {
    }

    float* GetStats() override { return m_stats; }
    const float* GetCollection() override { return m_collection; }
    Skirmer::Logic::ScriptItem* GetArmorItem(int slot) override
    {
        return m_hasEquipment ? &m_armor[slot] : nullptr;
    }
    Skirmer::Logic::ScriptItem* GetWeaponItem() override { return m_hasEquipment ? &m_weapon : nullptr; }
    int GetTierValue() override { return m_tier; }

    float m_stats[Skirmer::Logic::NUM_CHARACTER_ATTRIBS] = {};
    float m_collection[Skirmer::Logic::NUM_COLLECTION_VALUES] = {};
    FakeItem m_armor[Skirmer::Logic::NUM_ARMOR_TYPES];
    FakeItem m_weapon;
    int m_tier = 0;
    bool m_hasEquipment = true;
};

// The hero's level the script sees is s_level.
class FixedLevel : public Skirmer::Logic::LogicLinks {
public:
    float PlayerLevel() override;
};

// Installs the hooks for one test and restores them, deleting the database.
class ScriptDbScope {
public:
    ScriptDbScope()
    {
        s_level = 1;
        s_lines.clear();
        Skirmer::Logic::EntityParamsDb::s_log = [](const char* line) { s_lines.push_back(line); };
    }
    ~ScriptDbScope()
    {
        Skirmer::Logic::EntityParamsDb::DeleteInstance();
        Skirmer::Logic::EntityParamsDb::s_log = m_log;
    }

    static double s_level;
    static std::vector<std::string> s_lines;

private:
    Skirmer::Logic::EntityParamsDb::LogFn m_log = Skirmer::Logic::EntityParamsDb::s_log;
    FixedLevel m_level;
    Skirmer::Services::Scope<Skirmer::Logic::LogicLinks> m_levelScope{m_level};
};

inline double ScriptDbScope::s_level = 1;
inline std::vector<std::string> ScriptDbScope::s_lines;

inline float FixedLevel::PlayerLevel()
{
    return static_cast<float>(ScriptDbScope::s_level);
}

} // namespace LogicTest
