/*
 * Loads the map's spots and locations, places the locations and works out which of them are locked
 * or shown. Spots, levels and win dates are kept in the registry by location id and the boss fight
 * in ProgressManager, while m_spots and m_locations hold the working copy. LoadFromXml has to run
 * before the rest, and UpdateVisibility uses what AssignPositions and the boss progression left,
 * so it comes after them.
 */
#include "skirmer/game_states/WorldMapLocations.h"

#include "skirmer/common/ProgressConstants.h"
#include "skirmer/common/TimeUtils.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/world/WorldFactory.h"
#include "zelk/base/Registry.h"
#include "zelk/base/Xml.h"

namespace Skirmer {

namespace {

const int NOT_PLACED = -1;

void SaveProgress()
{
    if (Io::SaveManager* saves = Io::SaveManager::Instance()) saves->SaveProgress();
}

bool ReadInt(const std::string& path, int& out)
{
    int32_t value = 0;
    if (!Zelk::g_registry || !Zelk::g_registry->GetInt(path.c_str(), &value)) return false;
    out = value;
    return true;
}

void WriteInt(const std::string& path, int value)
{
    if (Zelk::g_registry) Zelk::g_registry->SetInt(path.c_str(), value);
}

} // namespace

std::string WorldMapLocations::KeyPath(const Location& location, const char* key)
{
    return std::string(ProgressConstants::BRANCH_MAP_LOCATIONS) + ProgressConstants::BRANCH_DELIMITER + location.id +
           ProgressConstants::BRANCH_DELIMITER + key;
}

void WorldMapLocations::GetBossFight(int& index, int& level)
{
    // Zeroed first so that without a ProgressManager the fight reads as level 0, which
    // RefreshBossFight takes as a progression not yet started.
    index = 0;
    level = 0;
    if (Io::ProgressManager* progress = Io::ProgressManager::Instance()) progress->GetBossFight(&index, &level, false);
}

void WorldMapLocations::SetBossFight(int index, int level)
{
    if (Io::ProgressManager* progress = Io::ProgressManager::Instance()) progress->SetBossFight(index, level, true);
}

bool WorldMapLocations::LoadFromXml(Zelk::XmlIterator& root)
{
    bool result = true;
    Zelk::XmlIterator positions(root, "positions");
    if (positions.IsValid()) {
        for (Zelk::XmlIterator position(positions, "position"); position.IsValid(); position.Next()) {
            Spot spot{0.0f, 0.0f, false};
            const bool x = position.ReadFloatAttribute("x", spot.x);
            const bool y = position.ReadFloatAttribute("y", spot.y);
            // A spot whose coordinates fail to read is added all the same: saves hold a spot by
            // its index, so leaving one out would shift those after it.
            m_spots.push_back(spot);
            result = result && x && y;
        }
    }
    for (Zelk::XmlIterator element(root, "location"); element.IsValid(); element.Next()) {
        LocationPtr location = new Location();
        location->clock = m_clock;
        if (!location->Load(element, m_random)) {
            result = false;
            continue;
        }
        // Later locations of a type go after the earlier ones.
        m_locations.insert(m_locations.upper_bound(location->type), std::make_pair(location->type, location));
    }
    return result;
}

WorldMapLocations::WorldMapLocations(Ui::MapLocation::ClockFn clock)
    : m_clock(clock ? clock : &Ui::MapLocation::WallClock)
{
    unsigned seed = 0;
    if (World::WorldFactory::GetSeed(seed)) m_random.Seed(seed);
}

void WorldMapLocations::AssignPositions()
{
    // Drawn from the clock, or from the run's fixed seed so that a scripted
    // run finds the places where it found them before.
    unsigned seed = 0;
    Zelk::RNG random;
    random.Seed(World::WorldFactory::GetSeed(seed) ? seed : static_cast<uint32_t>(m_clock()));
    for (Spot& spot : m_spots) spot.used = false;
    const int spotCount = static_cast<int>(m_spots.size());

    // Stored locations claim their spots in the first pass; the others wait here, so a draw can't
    // take the spot of a stored location later in the map.
    std::vector<Location*> pending;
    for (auto& entry : m_locations) {
        Location& location = *entry.second;
        location.placed = false;
        int position = NOT_PLACED, level = 0;
        const bool stored = ReadInt(KeyPath(location, ProgressConstants::KEY_LOCATION_POSITION), position) &&
                            ReadInt(KeyPath(location, ProgressConstants::KEY_LOCATION_LEVEL), level);
        // A damaged save (a spot or level out of range) counts as not placed.
        if (stored && position >= 0 && position < spotCount && level >= 0) {
            Spot& spot = m_spots[static_cast<size_t>(position)];
            location.x = spot.x;
            location.y = spot.y;
            // Keeps the index valid when the file lists fewer levels than at the time of the save:
            // a stored 7 with 3 paths gives 1.
            location.levelIndex = level % static_cast<int>(location.levelPaths.size());
            location.placed = true;
            spot.used = true;
        } else {
            pending.push_back(&location);
        }
    }

    for (Location* location : pending) {
        // Rebuilt for each location, since the one before may have taken a spot. With spots 1 and
        // 3 of five used, free is {0, 2, 4}, and a draw of 7 picks 7 % 3 = 1, which is spot 2.
        std::vector<int> free;
        for (int i = 0; i < spotCount; ++i)
            if (!m_spots[static_cast<size_t>(i)].used) free.push_back(i);
        // No free spot: the location waits unplaced for a later entry.
        if (free.empty()) continue;
        const int index = free[random.GetInt() % free.size()];
        WriteInt(KeyPath(*location, ProgressConstants::KEY_LOCATION_POSITION), index);
        WriteInt(KeyPath(*location, ProgressConstants::KEY_LOCATION_LEVEL), location->ChooseRandomLevel());
        Spot& spot = m_spots[static_cast<size_t>(index)];
        location->x = spot.x;
        location->y = spot.y;
        location->placed = true;
        spot.used = true;
    }
    if (!pending.empty()) SaveProgress();
}

std::vector<WorldMapLocations::LocationPtr> WorldMapLocations::GetBosses() const
{
    std::vector<LocationPtr> bosses;
    auto range = m_locations.equal_range(Location::TYPE_BOSS);
    for (auto it = range.first; it != range.second; ++it) bosses.push_back(it->second);
    return bosses;
}

int WorldMapLocations::LevelStep(int bossIndex) const
{
    std::vector<LocationPtr> bosses = GetBosses();
    if (bossIndex < 0 || bossIndex >= static_cast<int>(bosses.size())) return 0;
    return bosses[static_cast<size_t>(bossIndex)]->levelStep;
}

void WorldMapLocations::RefreshBossFight(const PlayerValues& player)
{
    int index = 0, level = 0;
    GetBossFight(index, level);
    if (level == 0) AdvanceBossFight(true);
    else CatchUpBossFight(player.level);
    // Either call above may have stored another fight, and the locks compare with the new level.
    GetBossFight(index, level);
    for (LocationPtr& boss : GetBosses()) boss->RefreshLock(player, level, m_random);
}

void WorldMapLocations::AdvanceBossFight(bool reset)
{
    const int count = static_cast<int>(GetBosses().size());
    if (count == 0) return;
    if (reset) {
        SetBossFight(0, LevelStep(0));
        return;
    }
    int index = 0, level = 0;
    GetBossFight(index, level);
    // A stored index out of range (a damaged save) starts over at the first boss.
    const int next = index >= 0 && index < count ? (index + 1) % count : 0;
    // The level keeps growing from cycle to cycle: with steps 2, 3 and 4, a win at index 2, level
    // 9 leads to index 0, level 11.
    SetBossFight(next, level + LevelStep(next));
}

void WorldMapLocations::CatchUpBossFight(float playerLevel)
{
    const int count = static_cast<int>(GetBosses().size());
    if (count == 0) return;
    int storedIndex = 0, storedLevel = 0;
    GetBossFight(storedIndex, storedLevel);
    // Rounds the player's level to the nearest whole one; the stored level is a floor, so the
    // progression doesn't fall back.
    const int target = std::max(static_cast<int>(playerLevel + 0.5f), storedLevel);
    int index = -1, level = 0, cycleStart = 0;
    // Counts from the first boss, not from the stored index. With steps 2 and 3, player level 5.6
    // and stored level 5, the target is 6; the sum runs 2, 5, 7 and the fight becomes index 0 at
    // level 7.
    do {
        index = (index + 1) % count;
        level += LevelStep(index);
        // A whole cycle of bosses that adds no level never reaches the target.
        if (index == count - 1) {
            if (level <= cycleStart) return;
            cycleStart = level;
        }
    } while (level < target);
    SetBossFight(index, level);
}

void WorldMapLocations::RefreshDailyLocks()
{
    // One clock reading serves both the date and the midnight, so they can't belong to different
    // days.
    const int64_t now = m_clock();
    const std::string today = TimeUtils::DateStringAt(now);
    auto range = m_locations.equal_range(Location::TYPE_DAILY);
    for (auto it = range.first; it != range.second; ++it) {
        Location& location = *it->second;
        const char* played = nullptr;
        const bool wonToday = Zelk::g_registry &&
                              Zelk::g_registry->GetString(KeyPath(location, ProgressConstants::KEY_LOCATION_TIME).c_str(), &played) &&
                              played && today == played;
        // The lock is worked out anew from the stored date on each call; 0 lifts one left from an
        // earlier day.
        location.lockUntil = wonToday ? TimeUtils::NextMidnightAfter(now) : 0;
    }
}

void WorldMapLocations::ComputeRewards(float playerLevel)
{
    for (auto& entry : m_locations) entry.second->ComputeReward(playerLevel);
}

void WorldMapLocations::UpdateVisibility(bool tutorialComplete, int maxPlayerLevel)
{
    int bossIndex = 0, bossLevel = 0;
    GetBossFight(bossIndex, bossLevel);
    int position = 0;
    for (auto& entry : m_locations) {
        Location& location = *entry.second;
        // Bosses are counted before the placed test, so an unplaced one still takes its number and
        // the count matches the stored index, which follows the order of GetBosses.
        const int bossPosition = location.type == Location::TYPE_BOSS ? position++ : -1;
        const bool postTutorial = location.id == Location::POST_TUTORIAL_ID;
        // The flags are equal for an ordinary location before the tutorial is done and for the
        // post-tutorial one after it. So POST_TUTORIAL_ID can show only until the tutorial is
        // complete, and the others only from then on.
        if (!location.placed || tutorialComplete == postTutorial) {
            location.visible = false;
        } else if (location.type != Location::TYPE_BOSS) {
            location.visible = true;
        } else {
            location.visible = maxPlayerLevel >= bossLevel && bossPosition == bossIndex;
        }
    }
}

void WorldMapLocations::RefreshLocks(const PlayerValues& player)
{
    int index = 0, level = 0;
    GetBossFight(index, level);
    for (auto& entry : m_locations) entry.second->RefreshLock(player, level, m_random);
}

void WorldMapLocations::ResetPosition(Location& location)
{
    // NOT_PLACED fails the range test in AssignPositions, which makes it draw anew. Until then the
    // location keeps its x, y and placed flag.
    WriteInt(KeyPath(location, ProgressConstants::KEY_LOCATION_POSITION), NOT_PLACED);
    SaveProgress();
}

void WorldMapLocations::OnLevelWon(Location& location)
{
    if (location.type == Location::TYPE_BOSS) AdvanceBossFight(false);
    // RefreshDailyLocks compares this date as text, so both sides must use DateStringAt.
    if (Zelk::g_registry)
        Zelk::g_registry->SetString(KeyPath(location, ProgressConstants::KEY_LOCATION_TIME).c_str(),
                                    TimeUtils::DateStringAt(m_clock()).c_str());
}

WorldMapLocations::LocationPtr WorldMapLocations::FirstVisible() const
{
    // Random and daily locations come before bosses, so a boss is returned only when neither
    // shows. UpdateVisibility must have run, since visible starts as true.
    for (const auto& entry : m_locations)
        if (entry.second->visible) return entry.second;
    return LocationPtr();
}

} // namespace Skirmer
