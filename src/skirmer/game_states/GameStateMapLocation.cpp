/*
 * Holds the rules for a single place of the map: reading it from XML, deciding what keeps the
 * player out, and choosing its level, reward and picture. Load comes first, because it fills the
 * description and level lists that are indexed later. RefreshLock rolls a boss's requirements and
 * stores them, and Bars then compares a player's values with the stored numbers without rolling
 * again. The icon and its scale are worked out at each call from the lock, selection and pulse
 * state.
 */
#include "skirmer/game_states/GameStateMap.h"

#include <climits>
#include <cmath>
#include <map>

#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/ui/UiText.h"
#include "skirmer/world/WorldFactory.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/RNG.h"
#include "zelk/base/Xml.h"
#include "zelk/graphics/surface/Surface.h"

namespace Skirmer {

const char* const GameStateMap::Location::POST_TUTORIAL_ID = "PostTutorial";

namespace {

const char* const PLAYER = "Player";
const int ARMOR_TYPES = 3;
const float SELECTED_LOCKED_SCALE = 1.25f;
// Added to a scale of 1, these make the size swing between 1.0 and 1.2. At a rate of 5 one swing
// takes 2 * pi / 5, about 1.26 seconds.
const float PULSE_BASE = 0.1f;
const float PULSE_AMPLITUDE = 0.1f;
const float PULSE_RATE = 5.0f;

// Appends the text of every child named name.
void ReadTexts(const Zelk::XmlIterator& parent, const char* name, std::vector<std::string>& out, bool& result)
{
    for (Zelk::XmlIterator child(parent, name); child.IsValid(); child.Next()) {
        Zelk::NarrowString text;
        // The read stands left of the &&, so it runs even after an earlier failure, and result can
        // go from true to false but not back.
        result = child.ReadText(text) && result;
        // Empty texts are dropped, so an empty description or level element does not help a place
        // pass the check in Load.
        if (!text.empty()) out.push_back(text);
    }
}

// An absent child is no failure and leaves out as it was; a child that is present but unreadable
// is one.
void ReadOptionalText(const Zelk::XmlIterator& parent, const char* name, std::string& out, bool& result)
{
    Zelk::XmlIterator child(parent, name);
    if (!child.IsValid()) return;
    Zelk::NarrowString text;
    result = child.ReadText(text) && result;
    out = text;
}

void ReadOptionalInt(const Zelk::XmlIterator& parent, const char* name, int& out, bool& result)
{
    Zelk::XmlIterator child(parent, name);
    if (child.IsValid()) result = child.ReadIntText(out) && result;
}

// A strength draw within the item's range.
float Roll(const Logic::InventoryDbItem& item, Zelk::RNG& random)
{
    const Logic::LogicValue& value = item.GetStrengthValue();
    // A fixed value returns without a draw and so does not advance the generator. Otherwise a draw
    // of 0.25 in a range of 10 to 20 gives 12.5.
    if (value.GetMin() == value.GetMax()) return value.GetMin();
    return value.GetMin() + static_cast<float>(random.GetDouble()) * (value.GetMax() - value.GetMin());
}

// The two highest draws of the items available at level.
template <class Item>
void BestTwo(const std::map<Zelk::NarrowString, Item>& items, int level, Zelk::RNG& random, float& best,
             float& second)
{
    // Starting from 0 means that no item gives 0 and 0, and a single one leaves second at 0. Rolls
    // of 12, 18 and 15 end as best 18 and second 15; two equal top rolls fill both.
    best = 0.0f;
    second = 0.0f;
    for (const auto& entry : items) {
        // An item whose required level equals the given level still counts as available.
        if (entry.second.GetRequiredLevel() > static_cast<float>(level)) continue;
        const float roll = Roll(entry.second, random);
        if (roll > best) {
            second = best;
            best = roll;
        } else if (roll > second) {
            second = roll;
        }
    }
}

Zelk::SmartPtr<Zelk::Surface> Image(const std::string& name)
{
    // An unnamed picture becomes null without a lookup, and GetIcon passes that null on to its
    // callers.
    if (name.empty()) return Zelk::SmartPtr<Zelk::Surface>();
    return Zelk::AssetDict::Get<Zelk::Surface>(name);
}

} // namespace

GameStateMap::Location::Location() = default;

GameStateMap::Location::~Location() = default;

bool GameStateMap::Location::Load(const Zelk::XmlIterator& element, Zelk::RNG& random)
{
    bool result = true;
    if (element.HasAttribute("id", true)) {
        Zelk::NarrowString text;
        result = element.ReadStringAttribute("id", text) && result;
        id = text;
    }
    if (element.HasAttribute("type", true)) {
        Zelk::NarrowString text;
        result = element.ReadStringAttribute("type", text) && result;
        // A type text that matches none of these leaves the type as it was and does not count as a
        // failed read.
        if (text == "random") type = TYPE_RANDOM;
        else if (text == "daily") type = TYPE_DAILY;
        else if (text == "boss") type = TYPE_BOSS;
    }
    ReadTexts(element, "description", descriptionIds, result);
    Zelk::XmlIterator paths(element, "level-paths");
    if (paths.IsValid()) ReadTexts(paths, "level", levelPaths, result);
    ReadOptionalText(element, "icon", iconName, result);
    ReadOptionalText(element, "icon-selected", selectedIconName, result);
    ReadOptionalText(element, "icon-locked", lockedIconName, result);
    ReadOptionalInt(element, "energy-min", energyMin, result);
    Zelk::XmlIterator reward(element, "reward");
    // The reward element may be missing, but once it is there a failed read of its value, ratio or
    // type drops the place.
    if (reward.IsValid()) {
        result = reward.ReadIntAttribute("value", rewardValue) && result;
        result = reward.ReadFloatAttribute("ratio", rewardRatio) && result;
        Zelk::NarrowString currency;
        result = reward.ReadStringAttribute("type", currency) && result;
        if (currency == "soft_currency") rewardCurrency = CURRENCY_COINS;
        else if (currency == "hard_currency") rewardCurrency = CURRENCY_GEMS;
    }
    if (type == TYPE_BOSS) ReadOptionalInt(element, "level-step", levelStep, result);
    // Without a description or a level the location has nothing to show or start.
    if (descriptionIds.empty() || levelPaths.empty()) return false;
    // A place that failed to read loads no pictures and draws no description, so it does not
    // advance the shared generator.
    if (result) LoadImages(random);
    return result;
}

void GameStateMap::Location::LoadImages(Zelk::RNG& random)
{
    icon = Image(iconName);
    selectedIcon = Image(selectedIconName);
    lockedIcon = Image(lockedIconName);
    // Needs at least one description, or the remainder would divide by zero; Load checks this
    // before calling.
    const size_t index = random.GetInt() % descriptionIds.size();
    description = Ui::Text(descriptionIds[index]);
}

// Each call rolls a boss's equipment anew, so the requirements can differ from one refresh to the
// next. The strength roll comes before the defence roll on the same generator, and swapping them
// would change both results.
void GameStateMap::Location::RefreshLock(const PlayerValues& player, int bossLevel, Zelk::RNG& random)
{
    requiredLevel = 0;
    pulsing = false;
    if (type == TYPE_BOSS) {
        const float level = static_cast<float>(bossLevel);
        requiredLevel = level > player.level ? bossLevel : 0;
        const int strength = GetRequiredStrength(bossLevel, player.baseStrength, random);
        // Stored only while unmet. A roll of 25 against a strength of 22.4 stores 25, with 3
        // points lacking; against 30 it stores 0, and the requirement stays met until the next
        // refresh even if the strength drops.
        requiredStrength = Shortfall(strength, player.strength) > 0 ? strength : 0;
        const int defence = GetRequiredDefense(bossLevel, player.baseDefence, random);
        requiredDefence = Shortfall(defence, player.defence) > 0 ? defence : 0;
        // A boss pulses once its level is reached, even while energy, strength or defence still
        // bars the player.
        pulsing = !(level > player.level);
    }
    // Has to follow the assignments above, because Bars reads the stored requirements.
    locked = Bars(player);
}

// Having exactly the required amount is enough. Time locks are not part of this test; IsTimeLocked
// answers for them.
bool GameStateMap::Location::Bars(const PlayerValues& player) const
{
    return static_cast<float>(energyMin) > player.energy || static_cast<float>(requiredLevel) > player.level ||
           Shortfall(requiredStrength, player.strength) > 0 || Shortfall(requiredDefence, player.defence) > 0;
}

int GameStateMap::Location::Shortfall(int required, float stat)
{
    // A requirement of 0 is one the player met when it was rolled.
    if (required <= 0) return 0;
    // In double the difference of an int and a float is exact, so the points
    // returned, added to the stat, do reach the requirement: a fraction
    // short (22 against 21.8) still lacks a whole point.
    const double missing = std::ceil(static_cast<double>(required) - static_cast<double>(stat));
    // Written as a negation so that a stat that is not a number also ends here with 0 instead of
    // reaching the cast.
    if (!(missing > 0.0)) return 0;
    // Converting a double beyond the int range is undefined, so such a shortfall is capped at
    // INT_MAX.
    return missing < static_cast<double>(INT_MAX) ? static_cast<int>(missing) : INT_MAX;
}

int GameStateMap::Location::GetRequiredStrength(int bossLevel, float baseStrength, Zelk::RNG& random)
{
    float best = 0.0f, second = 0.0f;
    std::map<Zelk::NarrowString, Logic::Weapon> weapons;
    if (Logic::CharacterDatabase* db = Logic::CharacterDatabase::Instance()) db->GetWeapons(PLAYER, weapons);
    BestTwo(weapons, bossLevel, random, best, second);
    // Using the second-best roll means the very best weapon is not demanded. Rolls of 18 and 15
    // with a base of 10.7 give 25.7, cut to 25. Without a database only the base remains.
    return static_cast<int>(second + baseStrength);
}

int GameStateMap::Location::GetRequiredDefense(int bossLevel, float baseDefence, Zelk::RNG& random)
{
    float sum = 0.0f;
    Logic::CharacterDatabase* db = Logic::CharacterDatabase::Instance();
    for (int type = 0; type < ARMOR_TYPES; ++type) {
        // Declared inside the loop so that each armour type starts from an empty map and its items
        // are not counted for the next.
        std::map<Zelk::NarrowString, Logic::Armor> armors;
        if (db) db->GetArmorsOfType(PLAYER, type, armors);
        float best = 0.0f, second = 0.0f;
        BestTwo(armors, bossLevel, random, best, second);
        // Each type adds the mean of its two best rolls: 12 and 8 add 10, while a lone item that
        // rolls 12 adds just 6.
        sum += (best + second) * 0.5f;
    }
    return static_cast<int>(sum + baseDefence);
}

int GameStateMap::Location::ChooseRandomLevel()
{
    // Seeded from the current second (or the run's fixed level seed, as the
    // placement is), so every location drawn within one second gets the
    // same first output.
    unsigned seed = 0;
    Zelk::RNG random;
    random.Seed(World::WorldFactory::GetSeed(seed) ? seed : static_cast<uint32_t>(Now()));
    // With four levels a draw of 10 picks index 2. Without levels the index is 0, which
    // GetLevelPath answers with an empty path.
    levelIndex = levelPaths.empty() ? 0 : static_cast<int>(random.GetInt() % levelPaths.size());
    return levelIndex;
}

void GameStateMap::Location::ComputeReward(float playerLevel)
{
    const float value = static_cast<float>(rewardValue);
    // Starts from rewardValue each time, so repeated calls do not add up. A value of 100 with a
    // ratio of 0.25 at level 3 gives 100 + 75 = 175; the bonus is cut to a whole number.
    rewardAmount = rewardValue + static_cast<int>(playerLevel * rewardRatio * value);
}

Zelk::Surface* GameStateMap::Location::GetIcon() const
{
    // A lock outranks the selection, so a selected locked place shows its locked picture;
    // GetIconScale marks it by enlarging it to 1.25.
    if (locked || IsTimeLocked()) return lockedIcon.Get();
    return selected ? selectedIcon.Get() : icon.Get();
}

float GameStateMap::Location::GetIconScale() const
{
    float scale = (locked || IsTimeLocked()) && selected ? SELECTED_LOCKED_SCALE : 1.0f;
    // Selecting a place stops its pulse, so its size holds still while it is chosen.
    if (pulsing && !selected) scale += PULSE_BASE + PULSE_AMPLITUDE * std::sin(PULSE_RATE * pulseTime);
    return scale;
}

const std::string& GameStateMap::Location::GetLevelPath() const
{
    // Static because the method returns a reference, which must stay valid after the call.
    static const std::string none;
    if (levelIndex < 0 || levelIndex >= static_cast<int>(levelPaths.size())) return none;
    return levelPaths[static_cast<size_t>(levelIndex)];
}

} // namespace Skirmer
