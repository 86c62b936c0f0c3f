#pragma once
// Screen 8, the world map: a large picture the player drags with one finger,
// the visible locations as icons on it, a banner in the bottom-left corner
// and the details of the selected location on the right, with GO (enter its
// level), BACK (return to the village) and GET (open the screen that removes
// the lock). It is pushed over the play screen, borrows its heads-up
// display, and keeps its locations for the game's whole run; it also hears
// the won-level event after it has popped itself, to record the win.
#include <memory>
#include <string>
#include <vector>

#include "skirmer/game_states/WidgetScreen.h"
#include "skirmer/io/EventHandlers.h"
#include "skirmer/io/ProgressObserver.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/ui/MapLocation.h"
#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIFunctor.h"

namespace Zelk {
class RNG;
class Surface;
class XmlIterator;
} // namespace Zelk

namespace Skirmer {
namespace Ui {
class LocationDetails;
}

class GameStatePlay;
class WorldMapLocations;

class GameStateMap : public WidgetScreen<ZelkExt::UIPanel>, public Io::GameEventHandler, public Io::ProgressObserver {
public:
    // One place of the world map: a random adventure, a daily adventure that
    // can be played once a day, or the current boss fight. It is read from
    // one "location" element of the locations file and keeps its spot, its
    // level, its icons and what currently keeps the player out. The map owns
    // its locations; the details popup reads them through the MapLocation
    // base.
    class Location : public Ui::MapLocation {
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

        Location();
        ~Location() override;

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
        // Whether the location keeps the player out with his values now,
        // against the requirements of the last refresh (nothing is rolled):
        // the one test behind the lock and the boss requirements screens.
        bool Bars(const PlayerValues& player) const;
        // The whole points a stat still lacks to reach a requirement: 0 once
        // it reaches it (or for a requirement of 0, met when it was rolled),
        // else the fewest that, added, do. A requirement bars exactly while
        // this is above 0.
        static int Shortfall(int required, float stat);
        // The second-best weapon roll available at bossLevel plus the base.
        static int GetRequiredStrength(int bossLevel, float baseStrength, Zelk::RNG& random);
        // The mean of the two best rolls of each armour type, summed, plus the base.
        static int GetRequiredDefense(int bossLevel, float baseDefence, Zelk::RNG& random);
        // A new level index, stored and returned: the first draw of a generator
        // seeded from the current second (the run seed in a scripted run), so
        // locations placed within the same second get the same draw.
        int ChooseRandomLevel();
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
    typedef Zelk::SmartPtr<Location> LocationPtr;

    static constexpr int SCREEN_ID = SCREEN_MAP;
    static constexpr int REFERENCE_WIDTH = 960;
    static constexpr int REFERENCE_HEIGHT = 640;


    class ButtonClicked : public ZelkExt::UIFunctor {
    public:
        ButtonClicked(GameStateMap* map, int id)
            : m_map(map)
            , m_id(id)
        {
        }
        void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override;

    private:
        GameStateMap* m_map;
        int m_id;
    };

    class LayoutTouched : public ZelkExt::UIFunctor {
    public:
        explicit LayoutTouched(GameStateMap* map)
            : m_map(map)
        {
        }
        void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override
        {
            m_map->m_touchTaken = true;
        }

    private:
        GameStateMap* m_map;
    };

    // The clock (seconds since the epoch) dates the locations' locks, wins
    // and draws.
    explicit GameStateMap(Ui::MapLocation::ClockFn clock = &Ui::MapLocation::WallClock);
    ~GameStateMap() override;

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void Update(ScreenHost* host, Machine& machine, int dtMs) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void OnCovered(ScreenHost* host, Machine& machine, const int& pushed) override;
    void OnUncovered(ScreenHost* host, Machine& machine, const int& popped) override;
    void UpdateCovered(ScreenHost* host, Machine& machine, int dtMs) override;
    void Render(Zelk::Surface& target) override;
    void OnResize(int width, int height) override;
    void OnBackKey() override { GoBack(); }

    bool OnEvent(const Io::TouchEvent& event) override;
    bool OnEvent(const Io::GameEvent& event) override;
    void OnCollectibleChanged(int index, float value) override;

    void SelectLocation(const LocationPtr& location);
    void Go();
    void GoBack();
    void OpenRequirementScreen();
    // Unplaces the selected location in the registry (saving the progress),
    // so that it gets a new spot and level at the next entry.
    void ResetSelectedPosition();

    WorldMapLocations& GetLocations() { return *m_locations; }
    const LocationPtr& GetSelected() const { return m_selected; }
    // The selected location's kind and reward, for the level end and the
    // summary.
    struct Choice {
        int type;     // 0 random adventure, 1 daily adventure, 2 boss fight
        int currency; // 0 coins, 1 gems
        int amount;
    };
    // The map screen of a machine; null when it has none.
    static const GameStateMap* Of(const Machine& machine);
    // The selected location's choice; false when none is selected.
    bool SelectedReward(Choice& out) const;
    // For the boss requirements screens, with the player's values now: the
    // strength (mode 0) or defence (mode 1) the selected location still asks
    // for, and whether it still keeps him out; false when none is selected.
    bool SelectedShortfall(int mode, int& missing, bool& barred) const;
    float GetOffsetX() const { return m_offsetX; }
    float GetOffsetY() const { return m_offsetY; }
    float GetScale() const { return m_scale; }
    bool IsCovered() const { return m_covered; }
    // The screen position of a location's centre.
    void LocationCentre(const Location& location, float& x, float& y) const;

private:
    void BuildUi();
    bool Drag(const Io::TouchEvent& event);
    bool HitTest(const LocationPtr& location, const Io::TouchEvent& event);
    void ClampOffset();
    void ShowNotice(Machine& machine, const char* messageId);
    Location::PlayerValues PlayerNow() const;
    void RefreshLocks();
    // With --trace, what the details offer for the selected place.
    void TraceSelected() const;
    void DeleteUi();

    bool m_covered = false;
    bool m_loaded = false;
    GameStatePlay* m_play = nullptr;
    // The details panel inside the root (owned through it).
    Ui::LocationDetails* m_details = nullptr;
    Zelk::SmartPtr<Zelk::Surface> m_map;
    Zelk::SmartPtr<Zelk::Surface> m_fog;
    float m_mapScaleX = 0.0f;
    float m_mapScaleY = 0.0f;
    float m_scale = 1.0f;
    bool m_touchTaken = false;
    int m_dragId = -1;
    int m_lastX = 0;
    int m_lastY = 0;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    std::unique_ptr<WorldMapLocations> m_locations;
    LocationPtr m_selected;
    // The location whose level the last GO loaded: where the hero plays
    // while the map, opened again from that level's exit, is closed by BACK.
    LocationPtr m_played;
    bool m_tutorialComplete = false;
    bool m_energyChanged = false;
    bool m_bossCapNoticePending = false;
    bool m_maxLevelNoticePending = false;
    bool m_bossCapNoticeShown = false;
};

} // namespace Skirmer
