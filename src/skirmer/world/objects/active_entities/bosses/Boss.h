#pragma once
// The common ground of the single large opponents of the boss levels: a
// steered humanoid of the highest tier, counted as "Boss" in the level
// statistics, never poisoned, that waits without a state until the level's
// boss-fight sensor starts its fight.
//
// It also holds what every boss fight does alike: the staged intro's camera
// flight and music, the player's controls, one strike on the player, and the
// death's loot and flies. Sounds and the kill notice go to their owners; the
// music goes through Services::CreatureLinks() (tests swap it); the loot
// and flies land in the world map and the boss fights the world map's
// player. The fight's draws are the boss's own: the bosses' seeded sequence
// unless the boss is given another (tests fix them).
#include <functional>

#include "pellux/scene/AABB2.h"
#include "skirmer/world/objects/active_entities/BoidsHumanoid.h"

namespace Pellux {
namespace Scene {
class OBB2;
}
} // namespace Pellux

namespace Skirmer {
namespace Scene {
class CameraTrace;
}

namespace World {

class Player;

class Boss : public BoidsHumanoid {
public:
    // isBoss false builds a part of a larger boss that the level statistics
    // do not count.
    Boss(const Vec2& position, const char* const animationFiles[4], const char* atlasPath, float collisionRadius,
         const char* typeName, bool isBoss);
    Boss(const Boss&) = delete;
    Boss& operator=(const Boss&) = delete;

    // The player entered the boss-fight sensor: the boss begins its intro.
    virtual void StartFight() = 0;
    // A second hook that nothing calls today; the bosses do nothing in it.
    virtual void EndFight() = 0;
    // The id of the fight's current state (the boss's own state ids), -1
    // before the fight and after it; what scripted runs and traces follow.
    virtual int GetFightState() const { return -1; }

    // No boss is ever poisoned.
    void ApplyPoison(float, float) override {}
    void Move(const Vec2&) override = 0;
    void Attack() override = 0;

    // Starts the fight of the entity when it is a boss (what the boss fight
    // sensor asks of the game for each boss of the level).
    static void StartFightOf(Entity* entity);

    // The world map's player, or null.
    static Player* GetPlayer();
    // Plays the sound once, forced over others.
    static void PlaySound(const char* id);
    // Picks one of two names with even chance (a draw of exactly 1 keeps
    // to the second).
    const char* PickOfTwo(const char* first, const char* second) const;

    // The scene's camera trace, or null when the scene has none.
    static Scene::CameraTrace* GetCameraTrace();
    // Flies the camera to the target in duration seconds and enables it.
    static void StartCameraTrace(const Vec2& target, float duration);
    // Re-plans the running flight from where the camera is now.
    static void RetargetCameraTrace(const Vec2& target);
    // True when the flight is over, or when there is no trace to wait for.
    static bool CameraTraceArrived();
    static void StopCameraTrace();
    static void SetPlayerControls(bool on);

    // The intro's start every boss shares, after its own camera work: the
    // player's controls off, the boss theme, and the boss animated even out
    // of view.
    void BeginIntro();
    // The start of an intro that opens on the animation (not looping) with
    // the camera flying to 100 below the boss in two seconds.
    void OpenIntro(const char* animation);
    // The intro's end: the camera flight stops and the player's controls
    // come back.
    static void EndIntro();
    // One update of an intro staged as the animations 0 to last, phase the
    // one playing: counts soundDelay down by ms (the sound plays once it
    // runs out) and, once an animation has ended, plays the next; with the
    // last one the camera turns back to the player (to the boss without one)
    // when turnBack is true. True once the last animation has ended and the
    // camera has arrived.
    bool StepIntro(const char* const* animations, int last, int& phase, int& soundDelay, const char* sound,
                   bool turnBack, int ms);
    // The start of an idle spell: the looping "idle" animation, and the
    // spell's length in ms, shortest plus up to two seconds (a fight draw).
    float BeginIdle(double shortestMs);
    // Counts an idle spell down by ms; true once it is over.
    static bool IdleOver(float& timer, int ms);

    // The player's body box against the striking box: on overlap the
    // player is pushed away from the boss by knockback and takes damage.
    // False when nothing struck.
    bool StrikePlayer(const Pellux::Scene::OBB2& strikeBox, float knockback, float damage);
    // Which end of the drop list a death releases first.
    enum LootOrder { LOOT_LAST_FIRST, LOOT_FIRST_FIRST };
    // The death's loot, one item per call once the timer allows; answers
    // true while loot is left. offset places the item from the boss.
    bool ReleaseLoot(float& timer, int ms, const Vec2& offset, LootOrder order = LOOT_LAST_FIRST);
    // 4 or 5 flies in the central half of the body box.
    void ReleaseFlies(const Pellux::Scene::OBB2& body);

    // The fight's next draw, uniform in [0, 1] with 1 itself possible.
    double Random() const;
    // Where the fight's draws come from: DefaultRandom unless set (an empty
    // function puts it back).
    typedef std::function<double()> Draws;
    void SetDraws(Draws draws);

    // The bosses' own sequence of draws.
    static double DefaultRandom();
    // Restarts that sequence (tests).
    static void SeedRandom(unsigned seed);

private:
    Draws m_draws = &DefaultRandom;
};

} // namespace World
} // namespace Skirmer
