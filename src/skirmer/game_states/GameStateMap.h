#pragma once
// Screen 8, the world map: a large picture the player drags with one finger,
// the visible locations as icons on it, a banner in the bottom-left corner
// and the details of the selected location on the right, with GO (enter its
// level), BACK (return to the village) and GET (open the screen that removes
// the lock). It is pushed over the play screen, borrows its heads-up
// display, and keeps its locations for the game's whole run; it also hears
// the won-level event after it has popped itself, to record the win.
#include "skirmer/game_states/GameState.h"
#include "skirmer/game_states/WorldMapLocations.h"
#include "skirmer/io/EventDispatchers.h"
#include "skirmer/io/ProgressObserver.h"
#include "skirmer/io/ScreenIds.h"
#include "zelk/base/NarrowString.h"
#include "zelk_ext/uix/UIFunctor.h"

namespace ZelkExt {
class UIPanel;
}

namespace Skirmer {
namespace Ui {
class Hud;
class LocationDetails;
} // namespace Ui

class GameStatePlay;

class GameStateMap : public GameState,
                     public Io::TouchEventHandler,
                     public Io::GameEventHandler,
                     public Io::ProgressObserver {
public:
    typedef WorldMapLocation Location;
    typedef WorldMapLocations::LocationPtr LocationPtr;

    static constexpr int SCREEN_ID = SCREEN_MAP;
    static constexpr int REFERENCE_WIDTH = 960;
    static constexpr int REFERENCE_HEIGHT = 640;

    // Fills the message box (screen 33) before the map pushes it with a
    // notice; by default the message box's SetText.
    static void (*s_setMessage)(GameState* box, const Zelk::WideString& title, const Zelk::WideString& message);
    // The script's highest player level; the creature script by default.
    static int (*s_maxPlayerLevel)();

    // Joins the play flow's hooks to the map (done once at start-up): the
    // selected location for the level end and the summary, the selected
    // boss place's requirements, and the level a village exit leads to (the
    // selected place's, else the hook's former answer). Without a map each
    // answers as if nothing were selected.
    static void JoinPlayHooks();

    class ButtonClicked : public ZelkExt::UIFunctor {
    public:
        ButtonClicked(GameStateMap* map, int id) : m_map(map), m_id(id) {}
        void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override;

    private:
        GameStateMap* m_map;
        int m_id;
    };

    class LayoutTouched : public ZelkExt::UIFunctor {
    public:
        explicit LayoutTouched(GameStateMap* map) : m_map(map) {}
        void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override { m_map->m_touchTaken = true; }

    private:
        GameStateMap* m_map;
    };

    GameStateMap();
    ~GameStateMap() override;

    void OnEnter(AppStateGame* game, Machine& machine, const int& previous) override;
    void Update(AppStateGame* game, Machine& machine, int dtMs) override;
    void OnExit(AppStateGame* game, Machine& machine, const int& next) override;
    void OnCovered(AppStateGame* game, Machine& machine, const int& pushed) override;
    void OnUncovered(AppStateGame* game, Machine& machine, const int& popped) override;
    void UpdateCovered(AppStateGame* game, Machine& machine, int dtMs) override;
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

    WorldMapLocations& GetLocations() { return m_locations; }
    const LocationPtr& GetSelected() const { return m_selected; }
    Ui::LocationDetails* GetDetails() const { return m_details; }
    ZelkExt::UIPanel* GetRoot() const { return m_root; }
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
    WorldMapLocations::PlayerValues PlayerNow() const;
    void RefreshLocks();
    void DeleteUi();

    bool m_covered = false;
    bool m_loaded = false;
    Ui::Hud* m_hud = nullptr;
    GameStatePlay* m_play = nullptr;
    ZelkExt::UIPanel* m_root = nullptr;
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
    WorldMapLocations m_locations;
    LocationPtr m_selected;
    bool m_tutorialComplete = false;
    bool m_energyChanged = false;
    bool m_bossCapNoticePending = false;
    bool m_maxLevelNoticePending = false;
    bool m_bossCapNoticeShown = false;
};

} // namespace Skirmer
