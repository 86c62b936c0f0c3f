#pragma once
// Screen 2, the pause menu over the play screen: four framed panels (rank
// and quests, options, help, about), one shown at a time, chosen by a
// column of tabs at the right edge. The options change the music and sound
// volumes, the pad's mode and the weather and daylight modes at once; the
// back buttons and the back key save the settings and close the menu. The
// tree is built on every entry and deleted on exit.
#include <vector>

#include "skirmer/game_states/WidgetScreen.h"
#include "zelk_ext/ui/UIPanel.h"

namespace ZelkExt {
class UIComponent;
class UILabel;
class UIList;
class UIProgressBar;
class UIXImageButton;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {
class Hud;
class PanelSwitch;
class VirtualPad;
} // namespace Ui

class GameStatePause : public WidgetScreen<ZelkExt::UIPanel> {
public:
    enum Panel { PANEL_QUESTS = 0, PANEL_OPTIONS = 1, PANEL_HELP = 2, PANEL_ABOUT = 3, PANEL_COUNT = 4 };
    enum Row { ROW_PAD = 0, ROW_WEATHER = 1, ROW_DAYLIGHT = 2, ROW_COUNT = 3 };
    static const float VOLUME_STEP;

    GameStatePause();
    ~GameStatePause() override;

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void OnBackKey() override { Close(); }

    // Saves the settings, then pops the menu.
    void Close();
    void MusicVolumeDown() { ChangeVolume(false, -VOLUME_STEP); }
    void MusicVolumeUp() { ChangeVolume(false, VOLUME_STEP); }
    void SoundVolumeDown() { ChangeVolume(true, -VOLUME_STEP); }
    void SoundVolumeUp() { ChangeVolume(true, VOLUME_STEP); }
    void PreviousPadMode() { ChangeMode(ROW_PAD, -1); }
    void NextPadMode() { ChangeMode(ROW_PAD, 1); }
    void PreviousWeatherMode() { ChangeMode(ROW_WEATHER, -1); }
    void NextWeatherMode() { ChangeMode(ROW_WEATHER, 1); }
    void PreviousDaylightMode() { ChangeMode(ROW_DAYLIGHT, -1); }
    void NextDaylightMode() { ChangeMode(ROW_DAYLIGHT, 1); }

    // The current mode of a row, clamped to 0..2 (a damaged settings file
    // may hold another value).
    int GetMode(int row) const;
    ZelkExt::UIXImageButton* GetTab(int panel) const;
    // The option buttons, row by row: volume rows 0 and 1, then the three
    // mode rows; index 0 lowers, 1 raises.
    ZelkExt::UIComponent* GetOptionButton(int row, int direction) const { return m_optionButtons[row][direction]; }

private:
    void BuildUi();
    ZelkExt::UIPanel* BuildQuestsPanel();
    ZelkExt::UIPanel* BuildOptionsPanel();
    // One volume row (caption, minus, bar, plus); gap becomes the rows' gap.
    ZelkExt::UIList* BuildVolumeRow(int row, ZelkExt::UIPanel* caption, int& gap);
    // One mode row (caption, left, values, right); values is its panel of
    // value labels, valueWidth grows to the widest of them.
    ZelkExt::UIList* BuildModeRow(int row, ZelkExt::UIPanel* caption, int gap, ZelkExt::UIPanel*& values,
                                  int& valueWidth);
    ZelkExt::UIPanel* BuildTextPanel(const char* titleId, const char* backId, bool about);
    void AddPanelFrame(ZelkExt::UIPanel* panel);
    void ChangeVolume(bool sound, float delta);
    void ChangeMode(int row, int step);
    void ShowMode(int row, int mode);
    Ui::VirtualPad* m_pad = nullptr;
    ZelkExt::UIPanel* m_panels[PANEL_COUNT] = {};
    ZelkExt::UIComponent* m_back[PANEL_COUNT] = {};
    ZelkExt::UILabel* m_values[ROW_COUNT][3] = {};
    ZelkExt::UIComponent* m_optionButtons[5][2] = {};
    ZelkExt::UIProgressBar* m_musicBar = nullptr;
    ZelkExt::UIProgressBar* m_soundBar = nullptr;
    Ui::PanelSwitch* m_tabs = nullptr;
};

} // namespace Skirmer
