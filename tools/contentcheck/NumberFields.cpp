#include "NumberFields.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "zelk/base/Xml.h"
#include "zelk/system/CUtils.h"

namespace ContentCheck {

namespace {

// How a reader turns the text into its number.
enum Conversion {
    INT,         // "%i" (XmlIterator's int readers): decimal, 0x hexadecimal or
                 // 0 octal, in the range of an int
    KEY_INT,     // "%i" of a registry int key, where even a text without a
                 // number reads, as 0
    UINT,        // "%u": decimal digits; a minus sign would wrap
    UINT16,      // "%i", then kept in 16 unsigned bits (atlas pieces)
    DECIMAL,     // the engine's decimal parser (XmlIterator's float readers,
                 // registry float keys): sign, digits, point, digits; no
                 // exponent; even a text without digits reads, as 0
    WHOLE_INT,   // strtol of the whole text (a level object's data fields)
    WHOLE_FLOAT, // strtof of the whole text, exponents allowed, finite
};

const char* Expected(Conversion conversion)
{
    switch (conversion) {
    case INT: return "a whole number";
    case KEY_INT: return "a whole number";
    case UINT: return "a whole number of 0 or more";
    case UINT16: return "a whole number from 0 to 65535";
    case DECIMAL: return "a decimal number without exponent";
    case WHOLE_INT: return "a whole number";
    case WHOLE_FLOAT: return "a number";
    }
    return "";
}

// A number a reader takes. kinds: the root elements of the files its reader
// reads, separated by blanks. parent and element: "" for any. attribute: ""
// for the element's text. when: "" for always, else a condition on an
// attribute of the element, or of an ancestor with one "../" a step up:
// "id=A,B" (one of these values) or "id!=A,B" (none of them), for fields a
// reader takes only in some elements.
struct Field {
    const char* kinds;
    const char* parent;
    const char* element;
    const char* attribute;
    Conversion conversion;
    const char* meaning;
    const char* when;
};

#define LOGIC_VALUE(kinds)                                                                                   \
    {kinds, "", "exact_value", "val", DECIMAL, "the quantity the value stands for", ""},                     \
        {kinds, "", "fuzzy_value", "min", DECIMAL, "the quantity the value stands for", ""},                 \
        {kinds, "", "fuzzy_value", "max", DECIMAL, "the quantity the value stands for", ""}

const Field FIELDS[] = {
    // Animated images (AnimImageLoader).
    {"animation", "", "frame", "time", INT, "whole milliseconds", ""},
    {"animation", "", "frame", "x", INT, "pixels", ""},
    {"animation", "", "frame", "y", INT, "pixels", ""},
    // Atlas descriptions (Atlas): whole images, and assets made of pieces.
    {"atlas", "atlas", "rect", "x", INT, "pixels", ""},
    {"atlas", "atlas", "rect", "y", INT, "pixels", ""},
    {"atlas", "atlas", "rect", "width", INT, "pixels", ""},
    {"atlas", "atlas", "rect", "height", INT, "pixels", ""},
    {"atlas", "atlas", "asset", "w", INT, "pixels", ""},
    {"atlas", "atlas", "asset", "h", INT, "pixels", ""},
    {"atlas", "atlas", "asset", "rects", INT, "pieces", ""},
    {"atlas", "asset", "rect", "x", UINT16, "pixels", ""},
    {"atlas", "asset", "rect", "y", UINT16, "pixels", ""},
    {"atlas", "asset", "rect", "w", UINT16, "pixels", ""},
    {"atlas", "asset", "rect", "h", UINT16, "pixels", ""},
    {"atlas", "asset", "rect", "ax", INT, "pixels", ""},
    {"atlas", "asset", "rect", "ay", INT, "pixels", ""},
    // Bitmap fonts (FontEx).
    {"font", "", "font", "leadingOffset", INT, "pixels", ""},
    {"font", "characters", "char", "code", UINT, "a character code", ""},
    {"font", "characters", "char", "x", INT, "pixels", ""},
    {"font", "characters", "char", "y", INT, "pixels", ""},
    {"font", "characters", "char", "width", INT, "pixels", ""},
    {"font", "characters", "char", "height", INT, "pixels", ""},
    {"font", "font", "kerning", "default", INT, "pixels", ""},
    {"font", "kerning", "pair", "left", UINT, "a character code", ""},
    {"font", "kerning", "pair", "right", UINT, "a character code", ""},
    {"font", "kerning", "pair", "distance", INT, "pixels", ""},
    // Level maps (the sector generator) and their sectors' exits.
    {"map", "", "map", "sectorsAvailable", INT, "sectors", ""},
    {"map", "", "map", "sectorsGenerateX", INT, "sectors", ""},
    {"map", "", "map", "sectorsGenerateY", INT, "sectors", ""},
    {"map", "map", "MapSector", "width", INT, "world units", ""},
    {"map", "map", "MapSector", "height", INT, "world units", ""},
    // Placements and shapes, in level maps' exits and in sectors (the world
    // factory).
    {"map sector", "transform", "position", "x", DECIMAL, "world units", ""},
    {"map sector", "transform", "position", "y", DECIMAL, "world units", ""},
    {"map sector", "transform", "pivot", "x", DECIMAL, "world units", ""},
    {"map sector", "transform", "pivot", "y", DECIMAL, "world units", ""},
    {"map sector", "", "rotation", "angle", DECIMAL, "radians", ""},
    {"map sector", "shape", "size", "r", DECIMAL, "world units", ""},
    {"map sector", "shape", "size", "w", DECIMAL, "world units", ""},
    {"map sector", "shape", "size", "h", DECIMAL, "world units", ""},
    {"map sector", "shape", "scale", "x", DECIMAL, "a factor", ""},
    // Sectors: layers, and the data fields of the objects whose creators
    // read them.
    {"sector", "layer", "id", "", INT, "a layer number", ""},
    {"sector", "data", "count", "", WHOLE_INT, "creatures", "../../type=EnemySpawner,EvanescentEntity,Bug"},
    {"sector", "data", "count-min", "", WHOLE_INT, "creatures", "../../type=EnemySpawner"},
    {"sector", "data", "count-max", "", WHOLE_INT, "creatures", "../../type=EnemySpawner"},
    {"sector", "data", "delay", "", WHOLE_FLOAT, "seconds", "../../type=EnemySpawner"},
    {"sector", "data", "delay-min", "", WHOLE_FLOAT, "seconds", "../../type=EnemySpawner"},
    {"sector", "data", "delay-max", "", WHOLE_FLOAT, "seconds", "../../type=EnemySpawner"},
    {"sector", "data", "index", "", WHOLE_INT, "a place along the path", "../../type=Waypoint"},
    {"sector", "data", "gridX", "", WHOLE_INT, "grid cells", "../../type=SnakeGridWaypoint"},
    {"sector", "data", "gridY", "", WHOLE_INT, "grid cells", "../../type=SnakeGridWaypoint"},
    // The world map's places (the world map screen).
    {"map", "positions", "position", "x", DECIMAL, "a fraction of the map's width", ""},
    {"map", "positions", "position", "y", DECIMAL, "a fraction of the map's height", ""},
    {"map", "location", "energy-min", "", INT, "energy", ""},
    {"map", "location", "reward", "value", INT, "coins or gems", ""},
    {"map", "location", "reward", "ratio", DECIMAL, "a fraction", ""},
    {"map", "location", "level-step", "", INT, "player levels", "../type=boss"},
    // Registry files: settings, progress and configuration (the registry).
    {"registry", "", "key", "", KEY_INT, "the key's int", "type=int"},
    {"registry", "", "key", "", DECIMAL, "the key's float", "type=float"},
    // Game data: tuning values of items, perks, ranks and missions.
    LOGIC_VALUE("weapons armors potions store"),
    {"perks", "", "perkGroup", "minLevel", INT, "a player level", ""},
    {"perks", "perk", "cost", "value", DECIMAL, "coins or gems", ""},
    {"perks", "values", "value", "", DECIMAL, "the perk's figure", ""},
    {"ranks", "rank", "reward-gem", "", INT, "gems", ""},
    {"missions", "", "objective", "count", DECIMAL, "times", "id!=KillAll,ExitLevel,LevelUp"},
    {"missions", "", "objective", "tier", INT, "a monster tier", "id=KillEnemy"},
    {"missions", "", "objective", "level", INT, "a player level", "id=LevelUp"},
    {"missions", "awards", "award", "value", INT, "an amount", "id=Inventory"},
    {"missions", "dropRates", "", "rate", DECIMAL, "a chance from 0 to 1", ""},
};
#undef LOGIC_VALUE

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

const char* SkipBlanks(const char* p)
{
    while (IsBlank(*p)) ++p;
    return p;
}

// "%i" of the whole text: the number and nothing but blanks after it.
bool ReadsAsScannedInt(const char* text, long long low, long long high)
{
    const char* start = SkipBlanks(text);
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(start, &end, 0);
    return end != start && errno != ERANGE && *SkipBlanks(end) == '\0' && value >= low && value <= high;
}

bool ReadsAsUnsigned(const char* text)
{
    const char* p = SkipBlanks(text);
    if (*p == '+') ++p;
    if (*p < '0' || *p > '9') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(p, &end, 10);
    return errno != ERANGE && value <= UINT_MAX && *SkipBlanks(end) == '\0';
}

// The engine's parser reads any text, stopping where its syntax ends: the
// whole text must be its number, with a digit in it.
bool ReadsAsDecimal(const char* text)
{
    const char* end = nullptr;
    const double value = Zelk::StrToFloat(text, &end);
    const char* digit = std::strpbrk(text, "0123456789");
    return digit && digit < end && *SkipBlanks(end) == '\0' && std::isfinite(static_cast<float>(value));
}

bool Reads(Conversion conversion, const char* text)
{
    switch (conversion) {
    case INT:
    case KEY_INT: return ReadsAsScannedInt(text, INT_MIN, INT_MAX);
    case UINT: return ReadsAsUnsigned(text);
    case UINT16: return ReadsAsScannedInt(text, 0, 65535);
    case DECIMAL: return ReadsAsDecimal(text);
    case WHOLE_INT: {
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(text, &end, 0);
        return end != text && *end == '\0' && errno != ERANGE && value >= INT_MIN && value <= INT_MAX;
    }
    case WHOLE_FLOAT: {
        char* end = nullptr;
        const float value = std::strtof(text, &end);
        return end != text && *end == '\0' && std::isfinite(value);
    }
    }
    return false;
}

// Most readers skip a value of blanks alone (scanf converts nothing, the
// data fields fall back); the engine's decimal parser and the registry's
// int keys read it, as 0.
bool ReadsBlank(Conversion conversion) { return conversion == DECIMAL || conversion == KEY_INT; }

bool InList(const char* word, const char* kinds)
{
    const size_t length = std::strlen(word);
    if (length == 0) return false;
    for (const char* p = kinds; (p = std::strstr(p, word)); p += length)
        if ((p == kinds || p[-1] == ' ') && (p[length] == '\0' || p[length] == ' ')) return true;
    return false;
}

bool InValues(const char* value, const std::string& values)
{
    size_t start = 0;
    while (start <= values.size()) {
        size_t comma = values.find(',', start);
        if (comma == std::string::npos) comma = values.size();
        if (values.compare(start, comma - start, value) == 0) return true;
        start = comma + 1;
    }
    return false;
}

bool Holds(const char* when, pugi::xml_node node)
{
    if (!*when) return true;
    while (std::strncmp(when, "../", 3) == 0) {
        node = node.parent();
        when += 3;
    }
    const std::string condition(when);
    const size_t sign = condition.find('=');
    const bool negated = sign > 0 && condition[sign - 1] == '!';
    const std::string name = condition.substr(0, negated ? sign - 1 : sign);
    pugi::xml_attribute attribute = node.attribute(name.c_str());
    const bool listed = attribute && InValues(attribute.value(), condition.substr(sign + 1));
    return negated ? !listed : listed;
}

std::string Shown(const char* text)
{
    std::string shown(text);
    if (shown.size() > 24) shown = shown.substr(0, 24) + "...";
    return "\"" + shown + "\"";
}

} // namespace

std::vector<std::string> CheckNumbers(const std::string& file, const Zelk::Xml& document)
{
    std::vector<std::string> problems;
    const pugi::xml_document* tree = document.GetDocument();
    if (!tree) return problems;
    const pugi::xml_node root = tree->document_element();
    if (!root) return problems;
    std::vector<const Field*> fields;
    for (const Field& field : FIELDS)
        if (InList(root.name(), field.kinds)) fields.push_back(&field);
    if (fields.empty()) return problems;

    std::vector<pugi::xml_node> pending = {root};
    while (!pending.empty()) {
        const pugi::xml_node node = pending.back();
        pending.pop_back();
        for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
            if (child.type() == pugi::node_element) pending.push_back(child);
        const char* parent = node == root ? "" : node.parent().name();
        for (const Field* field : fields) {
            if ((*field->parent && std::strcmp(field->parent, parent) != 0) ||
                (*field->element && std::strcmp(field->element, node.name()) != 0) || !Holds(field->when, node))
                continue;
            const char* text = nullptr;
            if (*field->attribute) {
                const pugi::xml_attribute attribute = node.attribute(field->attribute);
                if (attribute) text = attribute.value();
            } else {
                text = Zelk::XmlIterator(node).GetText();
            }
            if (!text || (!*SkipBlanks(text) && !ReadsBlank(field->conversion)) || Reads(field->conversion, text))
                continue;
            const std::string where = *field->attribute ? std::string(" attribute ") + field->attribute : " text";
            problems.push_back(file + ": element <" + node.name() + ">" + where + " is " + Shown(text) + ", not " +
                               Expected(field->conversion) + " (" + field->meaning + ")");
        }
    }
    return problems;
}

} // namespace ContentCheck
