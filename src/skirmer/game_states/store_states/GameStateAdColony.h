#pragma once
// Screen 35, video reward: free currency for watching a video
// advertisement. It tells how many videos are left and what each pays,
// shows the day's progress as a bar, starts a video on request and answers
// the video service's notices with a congratulation or an error. The
// reward itself is granted by the network listener.
#include <string>

#include "skirmer/game_states/store_states/MenuScreen.h"
#include "zelk_ext/monetization/AdColony.h"
#include "zelk_ext/ui/UIGrid.h"

namespace ZelkExt {
class UILabel;
class UIProgressBar;
class UIXImageLabelButton;
class UIXTextArea;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {
class Hud;
class Popup;
} // namespace Ui

class GameStateAdColony : public MenuScreen<ZelkExt::UIGrid>, public ZelkExt::AdColony::AdColonyObserver {
public:
    enum RefreshMode { SHOW_AT_ONCE = 0, SHOW_EASED = 1, REWARDED = 2, FAILED = 3 };
    static constexpr float MESSAGE_HOLD = 4.0f;
    static constexpr float FLASH_TIME = 0.25f;
    GameStateAdColony() = default;
    ~GameStateAdColony() override;

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void Update(ScreenHost* host, Machine& machine, int dtMs) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void OnBackKey() override;

    void OnVirtualCurrencyAwarded(int zoneSlot, const std::string& currencyName, int amount) override;
    void OnVideoStarted(int) override {}
    void OnVideoFinished(int) override { Refresh(SHOW_EASED); }
    void OnVideoFailed(int) override { Refresh(FAILED); }
    void OnVideoAvailable(const std::string&) override { Refresh(SHOW_AT_ONCE); }
    void OnVideoUnavailable(const std::string&) override { Refresh(FAILED); }

    void Refresh(int mode);
    void PlayVideo();

private:
    void BuildUi();
    void Teardown();
    void ShowWatchButton(bool shown);
    void EaseTo(float target);
    static ZelkExt::AdColony* Service();
    ZelkExt::UIXTextArea* m_message = nullptr;
    ZelkExt::UIProgressBar* m_bar = nullptr;
    ZelkExt::UILabel* m_rewardLabel = nullptr;
    ZelkExt::UIXImageLabelButton* m_watch = nullptr;
    ZelkExt::UIXImageLabelButton* m_back = nullptr;
    Ui::Popup* m_popup = nullptr;
    float m_hold = 0.0f;
    float m_flash = 0.0f;
    // The bar's easing: value = start + (u - a * elapsed / 2) * elapsed.
    float m_value = 0.0f;
    float m_speed = 0.0f;
    float m_target = 0.0f;
    float m_start = 0.0f;
    float m_remaining = 0.0f;
    float m_elapsed = 0.0f;
    float m_deceleration = 0.0f;
    ZelkExt::AdColony* m_observed = nullptr;
};

} // namespace Skirmer
