#pragma once
// The keys of the configuration and of the published version that the game
// reads, each with the type its reader takes and the range in which play
// stays possible. The game's readers and the bounds check of a downloaded
// copy read a key through the same Read: a key stored as another type than
// its reader takes is refused, never reinterpreted (the registry keeps a
// typed word, and its numeric getters read that word whatever its type).
#include <cstddef>
#include <cstdint>
#include <string>

namespace Zelk {
class Registry;
class RegistryKey;
}

namespace Skirmer {
namespace ConfigurationKeys {

struct Rule {
    // The key's path below its branch; one ending in "/" covers every key
    // below that node.
    const char* key;
    // Zelk::RegistryKey::Type of the reader.
    int type;
    // Numbers: the range. Strings: high is the longest text.
    double low;
    double high;
};

struct Table {
    const char* branch;
    const Rule* rules;
    size_t count;
};

// "/configuration" and "/app-version".
extern const Table CONFIGURATION;
extern const Table APP_VERSION;

// The rule of a key (its path below the table's branch); null for a key the
// game does not read.
const Rule* Find(const Table& table, const std::string& key);

// The key's value as the rule's reader takes it: false, value untouched,
// when there is no key or it is of another type or outside the range. A
// string key gives its length as the value.
bool Read(const Zelk::RegistryKey* key, const Rule& rule, double& value);
// The same for a key of the configuration by name; false for a key the
// table does not name.
bool ReadFloat(const Zelk::RegistryKey* key, const char* name, float& value);
bool ReadInt(const Zelk::RegistryKey* key, const char* name, int32_t& value);

// The game's reads of a key by name: the key below the table's branch (the
// configuration's for the numbers) in registry, read as above under the
// registry's lock. False, value untouched, when registry is null or the
// key is absent or refused, so a reader keeps its fallback for either.
bool ReadInt(const Zelk::Registry* registry, const char* name, int32_t& value);
bool ReadFloat(const Zelk::Registry* registry, const char* name, float& value);
bool ReadBool(const Zelk::Registry* registry, const Table& table, const char* name, bool& value);

// Empty when every key of the table's branch in registry that the game
// reads reads as its reader takes it; otherwise the first cause, one short
// phrase. Keys the game does not read are not looked at.
std::string Check(const Zelk::Registry& registry, const Table& table);

} // namespace ConfigurationKeys
} // namespace Skirmer
