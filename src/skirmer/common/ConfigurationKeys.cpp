/*
 * Reads configuration and version keys against tables of rules and explains the first key found
 * that breaks one. Find picks the rule by path, Read tests type and range, and the caller's
 * variable is written only on success. The overloads taking a registry hold its tree lock while
 * they look up and read the key; those taking a key leave locking to the caller. Check walks a
 * whole branch under one lock and gets its phrase from Cause, which relies on the same Read.
 */
#include "skirmer/common/ConfigurationKeys.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "zelk/base/Registry.h"
#include "zelk/base/RegistryKey.h"

namespace Skirmer {
namespace ConfigurationKeys {

namespace {

const int BOOL = Zelk::RegistryKey::TYPE_BOOL;
const int INT = Zelk::RegistryKey::TYPE_INT;
const int FLOAT = Zelk::RegistryKey::TYPE_FLOAT;
const int STRING = Zelk::RegistryKey::TYPE_STRING;

// Highest player level any reader accepts (the creature script's bound).
const double MAX_LEVEL = 1000;
// Longest host list, key or identifier of a service.
const double MAX_SETTING_TEXT = 4096;

// Find takes the first row that matches, and a key without a row is neither readable by name nor
// checked. The bounds are doubles, which hold every 32-bit integer exactly, so INT_MIN to INT_MAX
// accepts any int.
const Rule CONFIGURATION_RULES[] = {
    {"version", INT, INT_MIN, INT_MAX},
    // Energy: a bar of at least one point, a point due within a week.
    {"player-energy-max", FLOAT, 1, 1000},
    {"player-energy-restore-interval", INT, 1, 7 * 86400},
    {"interstitials-playhaven-first", BOOL, 0, 1},
    {"offer-show-min-level", INT, 0, MAX_LEVEL},
    {"offer-show-limited-min", INT, 0, 1000},
    {"offer-show-limited-max", INT, 0, 1000},
    {"offer-show-every-adventure-min", INT, 0, 1000},
    {"offer-show-every-adventure-max", INT, 0, 1000},
    {"offer-discount", FLOAT, 0, 1},
    {"more-gems-show-threshold", INT, 0, 1e8},
    {"gift-energy-pack-delay", INT, 0, 365 * 86400},
    {"purchase-wait", INT, 1, 120},
    {"picture-hosts", STRING, 0, MAX_SETTING_TEXT},
    {"services/", STRING, 0, MAX_SETTING_TEXT},
};

// For a string only high counts: 64 bytes pass, 65 are refused.
const Rule APP_VERSION_RULES[] = {
    {"value", STRING, 0, 64},
    {"mandatory", BOOL, 0, 1},
};

const char* TypeName(int type)
{
    // Indexed by the type value, so the order must follow the values of RegistryKey's types.
    static const char* const NAMES[] = {"no type", "bool", "int", "float", "string"};
    return type >= 0 && type <= STRING ? NAMES[type] : "an unknown type";
}

bool Covers(const Rule& rule, const std::string& key)
{
    // A rule ending in "/" covers one level only: "services/" matches "services/a", but not
    // "services/" itself or "services/a/b".
    const size_t length = std::strlen(rule.key);
    if (length > 0 && rule.key[length - 1] == '/')
        return key.size() > length && key.compare(0, length, rule.key) == 0 && key.find('/', length) == std::string::npos;
    return key == rule.key;
}

// Why the key does not read as the rule's reader takes it; empty if it does.
std::string Cause(const std::string& path, const Zelk::RegistryKey& key, const Rule& rule)
{
    double value = 0;
    if (Read(&key, rule, value)) return std::string();
    if (key.GetType() != rule.type)
        return path + " is stored as " + TypeName(key.GetType()) + ", not " + TypeName(rule.type);
    // Gives, for example, "purchase-wait 500 is outside 1 to 120"; the path is added outside the
    // buffer, so its length can't cut the text.
    char text[128];
    if (rule.type == STRING)
        std::snprintf(text, sizeof text, " is longer than %g bytes", rule.high);
    else
        std::snprintf(text, sizeof text, " %g is outside %g to %g",
                      rule.type == INT ? static_cast<double>(key.GetData().AsInt())
                                       : static_cast<double>(key.GetData().AsFloat()),
                      rule.low, rule.high);
    return path + text;
}

} // namespace

const Table CONFIGURATION = {"/configuration", CONFIGURATION_RULES,
                             sizeof CONFIGURATION_RULES / sizeof *CONFIGURATION_RULES};
const Table APP_VERSION = {"/app-version", APP_VERSION_RULES, sizeof APP_VERSION_RULES / sizeof *APP_VERSION_RULES};

const Rule* Find(const Table& table, const std::string& key)
{
    for (size_t i = 0; i < table.count; ++i)
        if (Covers(table.rules[i], key)) return &table.rules[i];
    return nullptr;
}

bool Read(const Zelk::RegistryKey* key, const Rule& rule, double& value)
{
    if (!key || key->GetType() != rule.type) return false;
    const Zelk::RegistryKey::Data data = key->GetData();
    double read = 0;
    switch (rule.type) {
    case BOOL: read = data.AsBool() ? 1 : 0; break;
    case INT: read = data.AsInt(); break;
    case FLOAT: read = data.AsFloat(); break;
    // Length in bytes, not characters; null text counts as empty.
    default: read = data.text ? static_cast<double>(std::strlen(data.text)) : 0; break;
    }
    // The negated test also refuses a float NaN, for which both comparisons are false.
    if (rule.type == STRING ? read > rule.high : !(read >= rule.low && read <= rule.high)) return false;
    value = read;
    return true;
}

bool ReadFloat(const Zelk::RegistryKey* key, const char* name, float& value)
{
    const Rule* rule = Find(CONFIGURATION, name);
    double read = 0;
    // The rule must be a FLOAT one too, so asking for an INT key such as "purchase-wait" fails
    // whatever is stored.
    if (!rule || rule->type != FLOAT || !Read(key, *rule, read)) return false;
    value = static_cast<float>(read);
    return true;
}

bool ReadInt(const Zelk::RegistryKey* key, const char* name, int32_t& value)
{
    const Rule* rule = Find(CONFIGURATION, name);
    double read = 0;
    if (!rule || rule->type != INT || !Read(key, *rule, read)) return false;
    value = static_cast<int32_t>(read);
    return true;
}

bool ReadInt(const Zelk::Registry* registry, const char* name, int32_t& value)
{
    if (!registry) return false;
    // Held until the value is copied out, since the key belongs to the tree. std::mutex is not
    // recursive, so a caller must not already hold this lock.
    std::unique_lock<std::mutex> lock = registry->LockTree();
    return ReadInt(registry->FindKey((std::string(CONFIGURATION.branch) + "/" + name).c_str()), name, value);
}

bool ReadFloat(const Zelk::Registry* registry, const char* name, float& value)
{
    if (!registry) return false;
    std::unique_lock<std::mutex> lock = registry->LockTree();
    return ReadFloat(registry->FindKey((std::string(CONFIGURATION.branch) + "/" + name).c_str()), name, value);
}

bool ReadBool(const Zelk::Registry* registry, const Table& table, const char* name, bool& value)
{
    const Rule* rule = Find(table, name);
    if (!registry || !rule || rule->type != BOOL) return false;
    std::unique_lock<std::mutex> lock = registry->LockTree();
    double read = 0;
    if (!Read(registry->FindKey((std::string(table.branch) + "/" + name).c_str()), *rule, read)) return false;
    value = read != 0;
    return true;
}

std::string Check(const Zelk::Registry& registry, const Table& table)
{
    std::unique_lock<std::mutex> lock = registry.LockTree();
    const Zelk::Registry::Node* branch = registry.ResolveNode(table.branch, false);
    // A missing branch yields no cause, the same answer as a branch without known keys.
    if (!branch) return std::string();
    struct Frame {
        const Zelk::Registry::Node* node;
        std::string path;
    };
    std::vector<Frame> pending{{branch, std::string()}};
    while (!pending.empty()) {
        // Copied, because pop_back destroys the element and the pushes below may reallocate the
        // vector.
        const Frame frame = pending.back();
        pending.pop_back();
        for (const auto& key : frame.node->keys) {
            const std::string path = frame.path + key.first;
            const Rule* rule = Find(table, path);
            if (!rule) continue;
            const std::string cause = Cause(path, *key.second, *rule);
            if (!cause.empty()) return cause;
        }
        // Paths grow by name and slash: child "services" gives "services/", and its key "a" is
        // then looked up as "services/a". The last child pushed is visited first.
        for (const auto& child : frame.node->children)
            pending.push_back({child.second.get(), frame.path + child.first + "/"});
    }
    return std::string();
}

} // namespace ConfigurationKeys
} // namespace Skirmer
