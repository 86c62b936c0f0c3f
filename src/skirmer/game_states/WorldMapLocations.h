#pragma once
// The world map's places and the rules that move them: the locations file
// (spots and locations), the placement of locations on free spots kept in
// the registry, the daily time locks, the boss progression through the boss
// locations, visibility, locks, rewards and what a won level changes. The
// map screen holds one set for its whole life and calls these at the
// moments it names.
#include <map>
#include <string>
#include <vector>

#include "skirmer/game_states/GameStateMap.h"
#include "skirmer/io/SerializableXml.h"
#include "zelk/base/RNG.h"

namespace Skirmer {

class WorldMapLocations : public Io::SerializableXml {
public:
    typedef GameStateMap::Location Location;
    typedef GameStateMap::LocationPtr LocationPtr;
    // By type: random ones first, then daily, then boss, each in file order.
    typedef std::multimap<int, LocationPtr> LocationMap;
    typedef Location::PlayerValues PlayerValues;

    struct Spot {
        float x;
        float y;
        bool used;
    };

    // The generator of the locks' rolls starts from the run's fixed seed when
    // there is one, from the clock otherwise. The clock (seconds since the
    // epoch; null: the wall clock) dates the daily locks, the wins and the
    // draws, and is every location's clock.
    explicit WorldMapLocations(Ui::MapLocation::ClockFn clock = &Ui::MapLocation::WallClock);
    ~WorldMapLocations() override = default;

    // Reads "positions"/"position" spots and "location" elements; a location
    // that fails to read is dropped and makes the result false.
    bool LoadFromXml(Zelk::XmlIterator& root) override;

    // Places stored locations on their spots and draws free spots and levels
    // for the others, saving the progress when anything was drawn. A stored
    // spot or level outside its range counts as not placed; a location left
    // without a free spot stays unplaced (and hidden). The draws come from
    // the clock, or from the run's fixed level seed when there is one.
    void AssignPositions();
    // Starts the boss progression or catches it up with the player's level,
    // then refreshes the boss locations' locks.
    void RefreshBossFight(const PlayerValues& player);
    // The next boss (reset: the first one), its level step added.
    void AdvanceBossFight(bool reset);
    // The first boss fight, in the cycle of bosses, whose running sum of
    // level steps reaches the player's level and the stored level. Nothing
    // changes when there is no boss or the steps never add up.
    void CatchUpBossFight(float playerLevel);
    // Daily locations won today wait for the coming midnight.
    void RefreshDailyLocks();
    void ComputeRewards(float playerLevel);
    void UpdateVisibility(bool tutorialComplete, int maxPlayerLevel);
    void RefreshLocks(const PlayerValues& player);
    // Unplaces location in the registry and saves the progress: it gets a new
    // spot and a new level at the next placement.
    void ResetPosition(Location& location);
    // A level started from location was won (after its position was reset):
    // the next boss after a boss, and the date of the win.
    void OnLevelWon(Location& location);

    // The first visible location in map order, or null.
    LocationPtr FirstVisible() const;
    std::vector<LocationPtr> GetBosses() const;
    const LocationMap& GetLocations() const { return m_locations; }
    const std::vector<Spot>& GetSpots() const { return m_spots; }

    // The registry path of a location's key.
    static std::string KeyPath(const Location& location, const char* key);
    static void GetBossFight(int& index, int& level);
    static void SetBossFight(int index, int level);

private:
    int LevelStep(int bossIndex) const;

    std::vector<Spot> m_spots;
    LocationMap m_locations;
    Zelk::RNG m_random;
    Ui::MapLocation::ClockFn m_clock;
};

} // namespace Skirmer
