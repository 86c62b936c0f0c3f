// The game's reads of configuration and version keys by name: a key stored
// as another type than its reader takes reads as an absent one.
#include <gtest/gtest.h>

#include <string>

#include "skirmer/common/ConfigurationKeys.h"
#include "zelk/base/Registry.h"
#include "zelk/base/RegistryKey.h"

using namespace Skirmer;

namespace {

// The read a reader of the rule's type makes; false when refused or absent.
bool GameRead(const Zelk::Registry& registry, const ConfigurationKeys::Table& table,
              const ConfigurationKeys::Rule& rule, double& value)
{
    bool flag = false;
    int32_t number = 0;
    float fraction = 0.0f;
    switch (rule.type) {
    case Zelk::RegistryKey::TYPE_BOOL:
        if (!ConfigurationKeys::ReadBool(&registry, table, rule.key, flag)) return false;
        value = flag;
        return true;
    case Zelk::RegistryKey::TYPE_INT:
        if (!ConfigurationKeys::ReadInt(&registry, rule.key, number)) return false;
        value = number;
        return true;
    default:
        if (!ConfigurationKeys::ReadFloat(&registry, rule.key, fraction)) return false;
        value = fraction;
        return true;
    }
}

} // namespace

TEST(ConfigurationKeys, EveryNumberAndSwitchReadsOnlyAsItsReadersType)
{
    for (const ConfigurationKeys::Table* table : {&ConfigurationKeys::CONFIGURATION, &ConfigurationKeys::APP_VERSION}) {
        for (size_t i = 0; i < table->count; ++i) {
            const ConfigurationKeys::Rule& rule = table->rules[i];
            if (rule.type == Zelk::RegistryKey::TYPE_STRING) continue;
            SCOPED_TRACE(rule.key);
            const std::string path = std::string(table->branch) + "/" + rule.key;
            // The highest value of the range, which no other type's word
            // holds as the same number (1 as a float is 0x3F800000).
            const double high = rule.high > 1e6 ? 1e6 : rule.high;
            Zelk::Registry registry;
            double value = -7;
            EXPECT_FALSE(GameRead(registry, *table, rule, value)) << "absent";
            if (rule.type == Zelk::RegistryKey::TYPE_FLOAT)
                registry.SetInt(path.c_str(), static_cast<int32_t>(high));
            else
                registry.SetFloat(path.c_str(), static_cast<float>(high));
            EXPECT_FALSE(GameRead(registry, *table, rule, value)) << "the other numeric type";
            EXPECT_EQ(value, -7) << "left as it was";
            if (rule.type == Zelk::RegistryKey::TYPE_BOOL)
                registry.SetBool(path.c_str(), true);
            else if (rule.type == Zelk::RegistryKey::TYPE_INT)
                registry.SetInt(path.c_str(), static_cast<int32_t>(high));
            else
                registry.SetFloat(path.c_str(), static_cast<float>(high));
            EXPECT_TRUE(GameRead(registry, *table, rule, value)) << "its own type";
            EXPECT_EQ(value, high);
        }
    }
    int32_t version = 0;
    EXPECT_FALSE(ConfigurationKeys::ReadInt(static_cast<const Zelk::Registry*>(nullptr), "version", version))
        << "no registry";
}
