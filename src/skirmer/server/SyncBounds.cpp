#include "skirmer/server/SyncBounds.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "skirmer/common/ConfigurationKeys.h"
#include "skirmer/common/DataConstants.h"
#include "zelk/base/Registry.h"
#include "zelk/base/Xml.h"
#include "zelk/system/CUtils.h"

namespace Skirmer {
namespace SyncBounds {

namespace {

// Highest player level any reader accepts (the creature script's bound).
const double MAX_LEVEL = 1000;
// Largest price, reward or pack amount: far above any economy the game
// has, far below where float counters lose whole coins.
const double MAX_AMOUNT = 1e8;
// The fullest energy bar any configuration may set.
const double MAX_ENERGY = 1000;

enum Kind { INT, FLOAT };

// A value an item data set sets: element, attribute ("" for the element's
// text), the parent element when the range depends on it ("" for any), how
// the reader converts it, and its range.
struct ValueRule {
    const char* element;
    const char* attribute;
    const char* parent;
    Kind kind;
    double low;
    double high;
};

// The three forms of a tuning value (exact_value, fuzzy_value's two ends)
// take the range of the quantity they stand in.
#define TUNING(parent, low, high)                                                                                      \
    {"exact_value", "val", parent, FLOAT, low, high}, {"fuzzy_value", "min", parent, FLOAT, low, high},                \
        {"fuzzy_value", "max", parent, FLOAT, low, high}

const ValueRule ITEM_RULES[] = {
    TUNING("soft_currency", 0, MAX_AMOUNT),
    TUNING("hard_currency", 0, MAX_AMOUNT),
    TUNING("level", 0, MAX_LEVEL),
    TUNING("strength", 0, 1e6),
    TUNING("discount", 0, 100),   // per cent
    TUNING("duration", 0, 8760),  // hours: a year at most
    TUNING("gain", 0, 100),       // a fraction added; 100 is a hundredfold
    {"cost", "value", "", FLOAT, 0, MAX_AMOUNT},
    {"value", "", "values", FLOAT, -1e6, 1e6},
    {"perkGroup", "minLevel", "", INT, 0, MAX_LEVEL},
    {"reward-gem", "", "", INT, 0, MAX_AMOUNT},
    {"objective", "count", "", FLOAT, 0, 1e6},
    {"objective", "tier", "", INT, 0, 2},
    {"objective", "level", "", INT, 0, MAX_LEVEL},
    {"rate", "rate", "", FLOAT, 0, 1},
};
#undef TUNING

// The number as the game's readers convert it: "%i" for integers (false
// when nothing converts, as the reader then sets nothing, or when the
// number does not fit an int), the engine's decimal parser as a float.
bool ReadInt(const char* text, bool& converted, double& value)
{
    converted = false;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(text, &end, 0);
    if (end == text) return true;
    converted = true;
    value = static_cast<double>(number);
    return errno != ERANGE && number >= INT_MIN && number <= INT_MAX;
}

double ReadFloat(const char* text) { return static_cast<double>(static_cast<float>(Zelk::StrToFloat(text))); }

std::string OutOfRange(const std::string& what, const char* text, double low, double high)
{
    char range[96];
    std::snprintf(range, sizeof range, " outside %g to %g", low, high);
    std::string shown(text);
    if (shown.size() > 24) shown = shown.substr(0, 24) + "...";
    return what + " \"" + shown + "\"" + range;
}

// Empty when text, converted as kind, lies in [low, high].
std::string CheckValue(const std::string& what, const char* text, Kind kind, double low, double high)
{
    double value = 0;
    if (kind == INT) {
        bool converted = false;
        if (!ReadInt(text, converted, value)) return OutOfRange(what, text, low, high);
        if (!converted) return std::string();
    } else {
        value = ReadFloat(text);
    }
    if (!(value >= low && value <= high)) return OutOfRange(what, text, low, high);
    return std::string();
}

const char* Name(const pugi::xml_node& node) { return node.name(); }

// Depth and element count, common to every XML set. Values are looked at
// only where the game reads them.
std::string CheckShape(const pugi::xml_node& root)
{
    struct Frame {
        pugi::xml_node node;
        int depth;
    };
    std::vector<Frame> stack{{root, 1}};
    int elements = 0;
    while (!stack.empty()) {
        const Frame frame = stack.back();
        stack.pop_back();
        if (frame.depth > MAX_DEPTH) return "elements nested deeper than " + std::to_string(MAX_DEPTH);
        if (++elements > MAX_ELEMENTS) return "more than " + std::to_string(MAX_ELEMENTS) + " elements";
        for (pugi::xml_node child : frame.node.children())
            if (child.type() == pugi::node_element) stack.push_back({child, frame.depth + 1});
    }
    return std::string();
}

const ValueRule* FindRule(const char* element, const char* attribute, const char* parent)
{
    for (const ValueRule& rule : ITEM_RULES)
        if (std::strcmp(rule.element, element) == 0 && std::strcmp(rule.attribute, attribute) == 0 &&
            (!*rule.parent || std::strcmp(rule.parent, parent) == 0))
            return &rule;
    return nullptr;
}

// The texts the item readers take: ids and kinds as attributes, names,
// descriptions, icons and a mission's lines as element texts.
const char* const READ_ATTRIBUTES[] = {"id", "billing_id", "type", "enemyId", "item", "effect"};
const char* const READ_TEXTS[] = {"name",     "description", "storeIconPath", "icon",    "iconDisabled",
                                  "iconGray", "animation",   "briefing",      "summary", "type"};

template <size_t N>
bool Listed(const char* const (&names)[N], const char* name)
{
    for (const char* listed : names)
        if (std::strcmp(listed, name) == 0) return true;
    return false;
}

std::string TooLong(const std::string& what)
{
    return what + " longer than " + std::to_string(MAX_VALUE_TEXT) + " bytes";
}

// What one mission's awards grant together, as the award readers take
// them: each amount of an Inventory award of a known kind and each
// PlayerLevelUp (a level). No mission may grant more of a figure than play
// could ever hold of it, nor take any away.
struct AwardBound {
    const char* kind;
    double high;
};
const AwardBound AWARD_BOUNDS[] = {
    {"Coins", MAX_AMOUNT}, {"Gems", MAX_AMOUNT}, {"Xp", MAX_AMOUNT}, {"Energy", MAX_ENERGY}, {"Level", MAX_LEVEL},
};

std::string CheckAwards(const pugi::xml_node& awards)
{
    double granted[sizeof AWARD_BOUNDS / sizeof *AWARD_BOUNDS] = {};
    const size_t level = sizeof AWARD_BOUNDS / sizeof *AWARD_BOUNDS - 1;
    for (pugi::xml_node award : awards.children()) {
        if (award.type() != pugi::node_element) continue;
        const char* id = award.attribute("id").value();
        if (std::strcmp(id, "PlayerLevelUp") == 0) {
            granted[level] += 1;
            if (granted[level] > MAX_LEVEL)
                return "awards granting more than " + std::to_string(static_cast<int>(MAX_LEVEL)) + " levels";
            continue;
        }
        if (std::strcmp(id, "Inventory") != 0) continue;
        const char* kind = award.attribute("type").value();
        for (size_t i = 0; i < sizeof AWARD_BOUNDS / sizeof *AWARD_BOUNDS; ++i) {
            if (std::strcmp(AWARD_BOUNDS[i].kind, kind) != 0) continue;
            const char* text = award.attribute("value").value();
            bool converted = false;
            double value = 0;
            const std::string what = std::string("award/") + kind;
            if (!ReadInt(text, converted, value)) return OutOfRange(what, text, 0, AWARD_BOUNDS[i].high);
            if (!converted) break;
            if (value < 0) return OutOfRange(what, text, 0, AWARD_BOUNDS[i].high);
            granted[i] += value;
            if (granted[i] > AWARD_BOUNDS[i].high) {
                char high[32];
                std::snprintf(high, sizeof high, "%g", AWARD_BOUNDS[i].high);
                return std::string("awards granting more than ") + high + " " + kind;
            }
        }
    }
    return std::string();
}

// Every value an item set sets, and its number of records.
std::string CheckItems(const pugi::xml_node& root, const char* record)
{
    int records = 0;
    std::vector<pugi::xml_node> stack{root};
    while (!stack.empty()) {
        const pugi::xml_node node = stack.back();
        stack.pop_back();
        const char* name = Name(node);
        const char* parent = Name(node.parent());
        if (node != root && std::strcmp(name, record) == 0 && ++records > MAX_RECORDS)
            return std::string("more than ") + std::to_string(MAX_RECORDS) + " " + record + " records";
        for (pugi::xml_attribute attribute : node.attributes()) {
            if (Listed(READ_ATTRIBUTES, attribute.name()) && std::strlen(attribute.value()) > MAX_VALUE_TEXT)
                return TooLong(std::string(name) + "/" + attribute.name());
            const ValueRule* rule = FindRule(name, attribute.name(), parent);
            if (!rule) continue;
            const std::string cause = CheckValue(std::string(name) + "/" + attribute.name(), attribute.value(),
                                                 rule->kind, rule->low, rule->high);
            if (!cause.empty()) return cause;
        }
        if (Listed(READ_TEXTS, name) && std::strlen(node.child_value()) > MAX_VALUE_TEXT) return TooLong(name);
        if (const ValueRule* rule = FindRule(name, "", parent)) {
            const std::string cause = CheckValue(name, node.child_value(), rule->kind, rule->low, rule->high);
            if (!cause.empty()) return cause;
        }
        if (std::strcmp(name, "awards") == 0) {
            const std::string cause = CheckAwards(node);
            if (!cause.empty()) return cause;
        }
        for (pugi::xml_node child : node.children())
            if (child.type() == pugi::node_element) stack.push_back(child);
    }
    return std::string();
}

// A registry document, loaded as the game loads it (into a registry of its
// own): every key the game reads must read as its reader takes it.
std::string CheckRegistry(const std::string& text, const ConfigurationKeys::Table& table)
{
    Zelk::SmartPtr<Zelk::Registry> scratch(new Zelk::Registry());
    if (!scratch->LoadFromString(text, false, table.branch)) return "not a registry document";
    return ConfigurationKeys::Check(*scratch, table);
}

// The record element of each item set.
struct ItemSet {
    const char* const* task;
    const char* record;
};

const ItemSet ITEM_SETS[] = {
    {&DataConstants::PLAYER_WEAPONS_DATA_SYNC_TASK, "weapon"},
    {&DataConstants::PLAYER_ARMOR_HELMET_DATA_SYNC_TASK, "armor"},
    {&DataConstants::PLAYER_ARMOR_BRESTPLATE_DATA_SYNC_TASK, "armor"},
    {&DataConstants::PLAYER_ARMOR_BOOTS_DATA_SYNC_TASK, "armor"},
    {&DataConstants::PLAYER_RANKS_DATA_SYNC_TASK, "rank"},
    {&DataConstants::PLAYER_PERKS_DATA_SYNC_TASK, "perk"},
    {&DataConstants::PLAYER_COLLECTIBLES_DATA_SYNC_TASK, "mission"},
    {&DataConstants::MISSION_DAILY_QUESTS_SYNC_TASK, "mission"},
    {&DataConstants::STORE_CASH_DATA_SYNC_TASK, "cash"},
    {&DataConstants::STORE_POTION_DATA_SYNC_TASK, "*"},
};

} // namespace

std::string Check(const std::string& task, const std::string& text)
{
    if (text.size() > MAX_TEXT) return "it holds more than " + std::to_string(MAX_TEXT) + " bytes";
    // The creature script is bounded by its sandbox beyond its size.
    if (task == DataConstants::ENTITY_DB_DATA_SYNC_TASK) return std::string();
    Zelk::SmartPtr<Zelk::Xml> document(Zelk::Xml::CreateFromString(text));
    if (!document) return "it is not well-formed XML";
    const pugi::xml_node root = document->GetDocument()->document_element();
    if (!root) return "it has no root element";
    std::string cause = CheckShape(root);
    if (cause.empty()) {
        if (task == DataConstants::CONFIGURATION_DATA_SYNC_TASK)
            cause = CheckRegistry(text, ConfigurationKeys::CONFIGURATION);
        else if (task == DataConstants::APP_VERSION_SYNC_TASK)
            cause = CheckRegistry(text, ConfigurationKeys::APP_VERSION);
        for (const ItemSet& set : ITEM_SETS) {
            if (task != *set.task) continue;
            // Potions are records of any kind name: every child of the root.
            if (std::strcmp(set.record, "*") == 0) {
                int count = 0;
                for (pugi::xml_node child : root.children()) count += child.type() == pugi::node_element;
                if (count > MAX_RECORDS)
                    cause = "more than " + std::to_string(MAX_RECORDS) + " potion records";
            }
            if (cause.empty()) cause = CheckItems(root, set.record);
        }
    }
    return cause;
}

} // namespace SyncBounds
} // namespace Skirmer
