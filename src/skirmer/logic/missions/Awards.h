#pragma once
// What completing a mission gives: an amount of a collection item (coins,
// experience, energy, gems, level), or a game event that moves the game on
// (a level-up, the tutorial's next step, the tutorial's end, a won level).
#include <map>
#include <string>

#include "skirmer/logic/missions/Mission.h"

namespace Skirmer {
namespace Logic {
namespace Missions {
namespace Awards {

// Posts {19, 0, ""}: the player reaches the next level.
class PlayerLevelUp : public Mission::Award {
public:
    void Give() override;
};

// Posts {10, 0, ""}: the tutorial moves on.
class TutorialStageComplete : public Mission::Award {
public:
    void Give() override;
};

// Posts {11, 0, ""}: the tutorial is done.
class TutorialComplete : public Mission::Award {
public:
    void Give() override;
};

// Posts {3, 1, ""}: the level ends in victory.
class LevelEnd : public Mission::Award {
public:
    void Give() override;
};

// Adds "value" of the collection item named by "type" ("Coins", "Xp",
// "Energy", "Gems", "Level") to "/progress/inventory/collectible/<index>".
class Inventory : public Mission::Award {
public:
    static const int NO_ITEM = -1;

    Inventory();
    // The load result is the texts' alone.
    bool LoadFromXml(Zelk::XmlIterator& element) override;
    // "+" and the amount.
    Zelk::WideString GetSummary() const override;
    // Nothing when the file named no known item or no whole amount.
    void Give() override;
    // amount = value x multiplier, rounded half up; each call scales the
    // value as written.
    void SetMultiplier(float multiplier) override;

    int GetValue() const { return m_value; }
    int GetAmount() const { return m_amount; }
    int GetItem() const { return m_item; }

private:
    int m_value = 0;
    int m_amount = 0;
    Zelk::NarrowString m_typeName;
    std::map<std::string, int> m_itemTable;
    int m_item = NO_ITEM;
};

} // namespace Awards
} // namespace Missions
} // namespace Logic
} // namespace Skirmer
