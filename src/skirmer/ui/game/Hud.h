#pragma once
// The heads-up display over the play screen and every menu: the portrait
// with the health and experience bars and the level badge, the daily-quests
// chest with its countdown, the village button and the potion slot on the
// left; the energy, coin and gem counters in the middle; the pause or close
// button on the right; the hit-combo counter below. Modes choose which of
// them show and take touches; the buttons only send game events.
#include <memory>
#include <string>

#include "skirmer/io/EventHandlers.h"
#include "skirmer/sfx/SoundManager.h"
#include "zelk/base/RefCounter.h"
#include "zelk/graphics/Color.h"
#include "zelk_ext/uix/UIFunctor.h"

namespace Zelk {
class Surface;
}
namespace ZelkExt {
class UIAnimatedImage;
class UIComponent;
class UIGrid;
class UIImage;
class UILabel;
class UIList;
class UIPanel;
class UIProgressBar;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {

class Hud : public Io::TouchEventHandler {
public:
    enum Mode { MODE_ADVENTURE = 0, MODE_STORE = 1, MODE_VILLAGE = 2, MODE_MAP = 3, MODE_MENU = 4, MODE_TUTORIAL = 5 };
    enum ButtonIndex {
        BUTTON_CLOSE = 0,
        BUTTON_PAUSE = 1,
        BUTTON_VILLAGE = 2,
        BUTTON_ENERGY_PLUS = 3,
        BUTTON_CASH_PLUS = 4,
        BUTTON_GEMS_PLUS = 5,
        BUTTON_DAILY_QUESTS = 6,
        BUTTON_FREE_GEMS = 7,
        BUTTON_COUNT = 8,
    };
    enum CounterIndex { COUNTER_ENERGY = 0, COUNTER_CASH = 1, COUNTER_GEMS = 2, COUNTER_LEVEL = 3, COUNTER_COUNT = 4 };

    // Builds the widgets against the display's size, registers as touch
    // handler and starts in adventure mode.
    Hud();
    ~Hud() override;

    // Hands down, up and move records to the widgets; other types: false.
    bool OnEvent(const Io::TouchEvent& event) override;
    void Render(Zelk::Surface& target);
    void Update(float dt);
    void OnResize(int width, int height);
    // Joins or leaves the touch handlers; an inactive display is not drawn.
    bool SetActive(bool active);
    void SetMode(int mode, bool force);
    int GetMode() const { return m_mode; }

    ZelkExt::UIComponent* GetButton(int index) const { return m_buttons[index]; }
    void SetButtonVisible(int index, bool visible);
    // The plus buttons (3..5) stand for their whole counter panel here.
    void SetButtonEnabled(int index, bool enabled);
    void SetButtonCallback(int index, const Zelk::SmartPtr<ZelkExt::UIFunctor>& callback);
    void SetVillageButtonVisible(bool allowed);
    void SetVillageHint(bool hint);
    void SetPotionButtonVisible(bool visible);
    void StartPotionAnimation();

    // Counters count toward a new value over 2 s (energy: in proportion to
    // the change against the maximum), pulsing their fill when flash is set.
    void SetCounter(int index, float value, bool animate, bool flash);
    // Bars take a colour from their fill and flash on a change.
    void SetHealthBar(float fraction, bool flash);
    void SetExperienceBar(float fraction, bool flash);
    // 2 hits and more show the counter; fewer fade it out.
    void SetCombo(int hits);

    // Read access for the screens and tests.
    ZelkExt::UIPanel* GetCounterPanel(int index) const { return m_counterPanels[index]; }
    ZelkExt::UILabel* GetDailyCountdown() const { return m_dailyCountdown; }
    int GetTopBarSize() const { return m_topBarSize; }

private:
    struct Bar {
        ZelkExt::UIProgressBar* bar;
        Zelk::Color base;
        Zelk::Color flash;
        float flashTime;
    };
    struct Counter {
        ZelkExt::UILabel* label;
        ZelkExt::UIImage* fill; // none for the level
        float shown;
        float start;
        float target;
        float remaining;
        bool flash;
    };

    void Build();
    ZelkExt::UIPanel* BuildStatusGroup(int screenWidth, int screenHeight);
    // The parts of the status group, sized against the portrait's frame
    // (fw x fh) or placed below the daily quests' chest (top).
    void BuildBars(int fw, int fh);
    ZelkExt::UIPanel* BuildLevelBadge(int fw, int fh);
    void BuildDailyGroup(int fh);
    void BuildFreeGemsGroup(int top);
    ZelkExt::UIPanel* BuildVillageGroup(int top);
    void BuildPotionGroup();
    void BuildCounters();
    ZelkExt::UIPanel* BuildCounterPanel(int index, const char* icon);
    void BuildCombo();
    void Attach(int index, const Zelk::SmartPtr<ZelkExt::UIFunctor>& callback, bool down);
    void SetShown(ZelkExt::UIComponent* widget, bool shown);
    void SetShownAndEnabled(ZelkExt::UIComponent* widget, bool on);
    void ApplyPlayMode(bool village);
    void ApplyMenuMode(bool closeShown);

    void SetBar(Bar& bar, float fraction, bool flash, bool health);
    void UpdateBar(Bar& bar, float dt, float duration);
    void UpdateCounter(int index, float dt);
    void RefreshCounterText(int index, float value);
    void UpdateDaily(float dt);
    // Whether the award for finishing every daily quest is completed; false
    // without the quest manager or the mission solver.
    static bool DailyQuestsDone();
    void UpdateCombo(float dt);
    static float EnergyMax();

    std::unique_ptr<ZelkExt::UIPanel> m_root;
    bool m_active;
    int m_mode;
    int m_topBarSize;
    Bar m_health;
    Bar m_experience;
    Counter m_counters[COUNTER_COUNT];
    ZelkExt::UIPanel* m_counterPanels[COUNTER_COUNT];
    ZelkExt::UIComponent* m_buttons[BUTTON_COUNT];
    ZelkExt::UIAnimatedImage* m_potion;
    ZelkExt::UIPanel* m_potionGroup;
    ZelkExt::UIPanel* m_statusGroup;
    ZelkExt::UIPanel* m_barGroup;
    ZelkExt::UIPanel* m_buttonsGroup;
    ZelkExt::UIList* m_countersList;
    ZelkExt::UIImage* m_villageHint;
    ZelkExt::UIGrid* m_topGrid;
    ZelkExt::UIPanel* m_comboGroup;
    ZelkExt::UILabel* m_comboLabels[3];
    ZelkExt::UIPanel* m_dailyGroup;
    ZelkExt::UILabel* m_dailyCountdown;
    ZelkExt::UIImage* m_dailyDone;
    ZelkExt::UIPanel* m_freeGemsGroup;
    int m_comboTier;
    float m_comboPulse;
    float m_comboFade;
    bool m_villageAllowed;
    bool m_villageHintOn;
    bool m_potionVisible;
    float m_hintPhase;
    Sfx::SoundHandle m_comboSound;
    int m_dailyDoneState;
    float m_dailyDoneFade;
};

} // namespace Ui
} // namespace Skirmer
