#pragma once
// With a trace, what a player would see of the game's joined services, one
// line at each change, so scripted runs of the real program can check them:
//   play torch on|off                      the hero's torch
//   play marker NAME !|-                   a townsman's exclamation mark
//   play arrow monster TYPE DEG|none       the monster arrow's target and
//                                          its direction, by 45 degrees
//   play arrow shows TYPE DEG              the first time the arrow shows
//                                          (its target beyond the view)
//   play arrow treasure DEG|none|off       the treasure arrow's direction
//                                          (the map potion turns it on)
//   play critters bugs N squashable S squashed Q snakes K
//                                          the level's critters
//   play snake I segments S at X Y inside|outside
//                                          every half second, snake I's
//                                          body and head, against its area
//   play hud daily ##:##:## counting|stopped
//                                          the daily chest's countdown
//   play hud cash X Y                      the centre of the coin counter
//   play bonus speed S xp X coin C         the hero's speed bonus and the
//                                          loot factory's drop bonuses
//   play walk 700 N                        frames from the hero's first step
//                                          until he first stands at x 700
//   play walk at X Y                       every tenth of a second in the
//                                          village, where the hero stands,
//                                          when he has moved
//   play loot xp V B coin V B collectibles N
//                                          the level's monsters' prepared
//                                          loot (first star and coin)
//   play collectible-quest TEXT            the collectible quest's progress
//   play hunt stick X Y                    every half second in a level,
//                                          where to hold the stick to walk
//                                          at the nearest living monster
//   play chest stick X Y                   the same for the nearest chest
//                                          not yet opened
//   play hero talks                        the hero began to talk
//   play citizen stick NAME X Y           every half second in the village,
//                                          where to hold the stick to walk
//                                          at a townsman showing his "!"
//   play life-bars N of M                  living common monsters showing a
//                                          life bar, of all living ones
//   banner FIRST / SECOND                  a notice the banner shows
#include <map>
#include <string>

namespace Skirmer {

class GameStatePlay;
namespace World {
class Player;
class WorldMap;
}

class PlaySights {
public:
    // A level or the village was entered: the once-per-entry lines again.
    void Enter();
    void Update(GameStatePlay& play);

private:
    void TraceChange(const std::string& line, const std::string& key);
    void TraceHero(World::WorldMap& world, World::Player& hero);
    void TraceArena(World::WorldMap& world, World::Player& hero);
    void TraceMarkers(World::WorldMap& world);
    void TraceMonsterArrow(GameStatePlay& play);
    void TraceTreasureArrow(GameStatePlay& play);
    void TraceHud(GameStatePlay& play);
    void TraceLoot();
    void TraceLifeBars();
    void TraceWays(GameStatePlay& play, World::WorldMap& world, const World::Player& hero);
    void TraceAim(GameStatePlay& play, const World::Player& hero);
    void TraceChestAim(GameStatePlay& play, World::WorldMap& world, const World::Player& hero);
    void TraceErrands(GameStatePlay& play, World::WorldMap& world, const World::Player& hero);
    void TraceCritters(World::WorldMap& world);
    void TraceQuestAndBanner();

    int m_frames = 0;
    int m_walkStart = -1; // the frame of the hero's first step
    float m_startX = 0.0f;
    bool m_walked = false;
    bool m_arrowShown = false;
    bool m_lootTraced = false;
    bool m_cashTraced = false;
    bool m_dailyTraced = false;
    bool m_heroTalking = false;
    std::map<std::string, std::string> m_seen; // the last line of each key
};

} // namespace Skirmer
