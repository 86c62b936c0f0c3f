#pragma once
// One place of the world map: a random adventure, a daily adventure that can
// be played once a day, or the current boss fight. It is read from one
// "location" element of the locations file and keeps its spot, its level,
// its icons and what currently keeps the player out. The map owns its
// locations; the details popup reads them through the MapLocation base.
#include <string>
#include <vector>

#include "skirmer/ui/MapLocation.h"
#include "zelk/base/RefCounter.h"

namespace Zelk {
class RNG;
class Surface;
class XmlIterator;
} // namespace Zelk

namespace Skirmer {

class WorldMapLocation : public Ui::MapLocation {
public:
    // What the locks and requirements compare with: the player's values.
    struct PlayerValues {
        float energy = 0.0f;
        float level = 0.0f;
        float strength = 0.0f;
        float defence = 0.0f;
        float baseStrength = 0.0f;
        float baseDefence = 0.0f;
    };

    static const char* const POST_TUTORIAL_ID;

    WorldMapLocation();
    ~WorldMapLocation() override;

    // Fills the record from a "location" element; false when a read fails
    // or the location has no description or no level to start (such a
    // location is dropped). On success the icons load and a description is
    // drawn with random.
    bool Load(const Zelk::XmlIterator& element, Zelk::RNG& random);

    // Available unless a time lock lies ahead (strictly after now).
    bool IsAvailable() const override { return lockUntil == 0 || lockUntil < Now(); }
    // Locked by energy, or for a boss by level, strength or defence; the boss
    // fight (index, level) is the current one. random rolls the equipment.
    void RefreshLock(const PlayerValues& player, int bossLevel, Zelk::RNG& random);
    // The second-best weapon roll available at bossLevel plus the base.
    static int RequiredStrength(int bossLevel, float baseStrength, Zelk::RNG& random);
    // The mean of the two best rolls of each armour type, summed, plus the base.
    static int RequiredDefence(int bossLevel, float baseDefence, Zelk::RNG& random);
    // A new level index drawn from the generator.
    int ChooseRandomLevel(Zelk::RNG& random);
    void ComputeReward(float playerLevel);

    // The picture to draw (null when its image is missing) and its scale.
    Zelk::Surface* GetIcon() const;
    float GetIconScale() const;
    bool IsTimeLocked() const { return lockUntil != 0 && !(lockUntil < Now()); }
    const std::string& GetLevelPath() const;

    std::string id;
    float x = 0.0f;
    float y = 0.0f;
    bool visible = true;
    bool placed = false; // on a spot of the map
    int rewardValue = 0;
    float rewardRatio = 0.0f;
    std::vector<std::string> descriptionIds;
    std::vector<std::string> levelPaths;
    int levelIndex = 0;
    int levelStep = 0;
    std::string iconName;
    std::string selectedIconName;
    std::string lockedIconName;
    Zelk::SmartPtr<Zelk::Surface> icon;
    Zelk::SmartPtr<Zelk::Surface> selectedIcon;
    Zelk::SmartPtr<Zelk::Surface> lockedIcon;
    bool selected = false;
    bool pulsing = false;
    float pulseTime = 0.0f;

private:
    void LoadImages(Zelk::RNG& random);
};

} // namespace Skirmer
