#pragma once
// Screen 1, where the game is played, in the village and in every level. It
// owns the heads-up display, the virtual pad, the two screen-edge
// indicators and the pad's controller of the player, which it hands to the
// current world's player while it is on; every frame it puts the camera on
// the player and updates the scene effects, the world, the missions and the
// display; it turns game events into display changes, sounds and screen
// requests, and carries out a level's end and the village's special offers.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "skirmer/game_states/GameState.h"
#include "skirmer/game_states/PlaySights.h"
#include "skirmer/io/EventHandlers.h"
#include "skirmer/io/ProgressObserver.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/ui/game/VirtualPad.h"
#include "zelk/base/RNG.h"

namespace Skirmer {
namespace Ui {
class Hud;
class EnemyIndicator;
class DestructibleIndicator;
} // namespace Ui
namespace World {
class UserController;
}

class GameStatePlay : public GameState,
                      public Io::TouchEventHandler,
                      public Io::KeyEventHandler,
                      public Io::GameEventHandler,
                      public Io::ProgressObserver,
                      public Logic::PotionScreen {
public:
    enum PendingEnd { END_NONE = 0, END_LOST = 1, END_WON = 2, END_HANDLED = 3 };

    GameStatePlay();
    ~GameStatePlay() override;

    // What the hero and the bosses ask of the play screen, joined at start-up:
    // a play screen is the top screen; the entered one shows the village;
    // a boss theme on the entered play screen's music channel (the sound
    // manager's without one).
    static bool IsPlayScreenOnTop();
    static bool IsVillageShown();
    static void PlayBossMusic(const char* id, bool loop);

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void Update(ScreenHost* host, Machine& machine, int dtMs) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void OnCovered(ScreenHost* host, Machine& machine, const int& pushed) override;
    void OnUncovered(ScreenHost* host, Machine& machine, const int& popped) override;
    void UpdateCovered(ScreenHost* host, Machine& machine, int dtMs) override;
    void Render(Zelk::Surface& target) override;
    void OnResize(int width, int height) override;
    void OnFocusChanged(bool focused) override;
    void OnBackKey() override;

    bool OnEvent(const Io::TouchEvent& event) override;
    bool OnEvent(const Io::KeyEvent& event) override;
    bool OnEvent(const Io::GameEvent& event) override;
    void OnCollectibleChanged(int index, float value) override;

    // What the potions in force change on the screen: the potion button and
    // its animation, and the indicators (0 enemies, 1 reward entities).
    void SetPotionButtonVisible(bool visible) override;
    void StartPotionAnimation() override;
    void SetIndicatorEnabled(int index, bool enabled) override;

    void SetTownFlag(bool town) { m_town = town; }
    bool GetTownFlag() const { return m_town; }
    void SetPendingLevelEnd(bool won) { m_pendingEnd = won ? END_WON : END_LOST; }
    void RefreshHud();

    // Level end and offers (GameStatePlayLevelEnd.cpp).
    void HandleLevelEnd(ScreenHost* host, Machine& machine, bool won);
    void SaveLevelStatistics();
    bool ShowOffers(Machine& machine);
    void ResetOfferCounters(bool all);
    // The generator of the perk draws; tests seed it.
    Zelk::RNG& GetRandom() { return m_random; }

    // The music of the screen: screens pushed over it play their own theme
    // in its place; RestartMusic starts the level's music again.
    void PlayMusic(const std::string& id, bool loop);
    void RestartMusic();

    Ui::Hud* GetHud() const { return m_hud.get(); }
    Ui::VirtualPad* GetPad() const { return m_pad.get(); }
    World::UserController* GetController() const { return m_controller.get(); }
    Ui::EnemyIndicator* GetEnemyIndicator() const { return m_enemyIndicator.get(); }
    Ui::DestructibleIndicator* GetDestructibleIndicator() const { return m_destructibleIndicator.get(); }
    bool IsFirstEntry() const { return m_firstEntry; }
    bool IsBackKeyQuitting() const { return m_backQuits; }
    // The hero's progress into the registry, and the progress file written
    // when `write` (nothing without a hero in the world).
    void SavePlayer(bool write = true);

private:
    // The play screen's game events (GameStatePlayEvents.cpp).
    void ExperienceGained(float value);
    void EnemyKilled(const Io::GameEvent& event);
    void ComboEnded(float hits);
    void TalkTo(int kind);
    void EntityInReach(const Io::GameEvent& event, bool citizen);
    void EntityOutOfReach(const std::string& name);
    // Drops what is within reach when the world it was found in has been
    // replaced since (the attack button then attacks again).
    void ForgetReachOfOtherWorld();
    // Empties the reach list and gives the attack button back.
    void ForgetReach();
    // Drops the entries whose entity the world no longer holds.
    void DropGoneReach();
    // Gives the attack button to the entity: its pictures and an observer
    // that talks to it or uses it.
    void LendHitButton(const std::string& name, bool citizen);
    void RestorePad();
    void LogDeath();
    void LogPurchase(const Io::GameEvent& event);

    void PlaceCamera();
    // The steps of entering the screen, in order: the pad, display,
    // controller and indicators (built on the first entry); the player
    // placed and its progress loaded; once the tutorial is done, adverts,
    // the village's notice and pocket change, the primary mission and the
    // offer wall's points; on the first village entry, the sign-ins, the
    // reminders and the store's catalogues.
    void BuildControls();
    void PlacePlayer();
    void EnterAfterTutorial(Machine& machine);
    void EnterFirstVillage(bool tutorialComplete);
    // With --trace, where scripts tap (the pad, the display's buttons) and
    // what the level holds.
    void TraceEntry();
    void TracePopulation() const;
    // With a trace, a line at each change of the level boss's fight state.
    void TraceBoss();
    // With a trace, a line for each common monster that comes into the
    // level after its entry (a spawner's).
    void TraceArrivals();
    void TraceHudButtons() const;
    // With a trace, every half second a line for each experience star lying at
    // rest and not yet collected: where it lies and the point on the stick
    // that walks the hero straight towards it.
    void TraceLoot(float dt);
    // Hands the pad's controller to the current world's player, or takes
    // it back; the player never owns it.
    void AttachController(bool attach);
    void PushScreen(Machine& machine, int id);
    // Points the offer wall reported go to their notice (screen 30), which
    // is pushed at once.
    void ShowOfferWallPoints(Machine& machine);

    std::unique_ptr<Ui::Hud> m_hud;
    std::unique_ptr<Ui::VirtualPad> m_pad;
    std::unique_ptr<Ui::EnemyIndicator> m_enemyIndicator;
    std::unique_ptr<Ui::DestructibleIndicator> m_destructibleIndicator;
    std::unique_ptr<World::UserController> m_controller;
    // The attack button's pictures while a citizen's or an entity's own
    // pictures stand in for them.
    Zelk::SmartPtr<Zelk::Surface> m_savedHitBase;
    Zelk::SmartPtr<Zelk::Surface> m_savedHitKnob;
    bool m_hitImagesSaved = false;
    // The citizens and entities within the hero's reach, the latest last:
    // the attack button acts on the latest while it stays, and on the one
    // before it once it is left. All of them are of the world whose
    // generation is kept beside them.
    struct Reach {
        std::string name;
        bool citizen;
    };
    std::vector<Reach> m_inReach;
    unsigned m_reachWorld = 0;
    Sfx::SoundHandle m_music;
    Zelk::RNG m_random;
    bool m_town = false;
    bool m_firstEntry = true;
    bool m_backQuits = false;
    bool m_savedPadVisible = false;
    int m_pendingEnd = END_NONE;
    int m_tracedBossState = -1;
    int m_tracedEnemyTotal = 0;
    PlaySights m_sights;
    float m_lootTraceTimer = 0;
    struct LootAim {
        float distance = -1; // the hero's distance at the star's last line
        int detour = 0;      // lines still to walk square to the star's way
        int side = 1;        // which way square: 1 or -1
        int tries = 0;       // detours so far
        float offScreen = 0; // the star's off-screen time at its last pass
        bool hidden = false; // out of view at its last pass
    };
    std::map<const void*, LootAim> m_lootAims;
    int m_stickX = 0, m_stickY = 0; // the stick's centre, traced at entry
    int m_limitedCountdown = 0;
    int m_adventureCountdown = 0;
};

} // namespace Skirmer
