/*
 * Runs the screen that offers a video for free currency and shows how far the player has come
 * towards the next reward. Entering builds the widgets, subscribes to the video service and draws
 * the first state; after that the service's notices lead to Refresh, which picks the message, the
 * watch button and the bar's goal. Update plays the timed parts: the hold of the congratulation,
 * the flash of the bar and the easing of its fill. While the hold runs Refresh does nothing, so
 * Update calls it once the time is up. Teardown ends the subscription.
 */
#include "skirmer/game_states/store_states/GameStateAdColony.h"

#include <cmath>

#include "skirmer/common/FontConstants.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/store_states/GameStatePopup.h"
#include "skirmer/game_states/store_states/StoreScreenSupport.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/game/Hud.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/ui/UIProgressBar.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace Skirmer {

using namespace StoreScreen;

namespace {

// The one zone that is queried and played here; the slot numbers carried by the notices are not
// looked at.
const int ZONE = 0;
const Zelk::Color BAR_COLOR(50, 115, 31, 255);
const Zelk::Color FLASH_COLOR(255, 255, 255, 255);

} // namespace

GameStateAdColony::~GameStateAdColony() { Teardown(); }

// Null when there is no monetization manager, so callers test the result; Refresh then falls back
// to zeros and an empty currency name.
ZelkExt::AdColony* GameStateAdColony::Service()
{
    Io::MonetizationManager* money = Io::MonetizationManager::Instance();
    return money ? money->GetVideoAds() : nullptr;
}

void GameStateAdColony::OnEnter(ScreenHost*, Machine& machine, const int&)
{
    TakeMenuDisplay(machine);
    // A hold left over from an earlier visit would make the first Refresh below return at once, so
    // the timers are cleared before it.
    m_hold = m_flash = 0.0f;
    m_remaining = m_target = m_start = m_value = 0.0f;
    Hook(true);
    // Kept so that Teardown unsubscribes from the very object subscribed to here, whatever Service
    // returns by then.
    m_observed = Service();
    if (m_observed) m_observed->AddObserver(this);
    BuildUi();
    Refresh(SHOW_AT_ONCE);
    // Where scripted runs press; the watch button only while it is offered.
    TraceCentre("video button back", m_back);
    if (m_watch && m_watch->IsVisible()) TraceCentre("video button watch", m_watch);
}

void GameStateAdColony::BuildUi()
{
    NewRoot();
    const Zelk::Color white(255, 255, 255, 255);

    ZelkExt::UILabel* title = new ZelkExt::UILabel(ZelkExt::UIPoint(0, 0), FontConstants::SUMMARY_REWARD_FONT, white);
    title->SetText(Text("IDS_VIDEO_FREE_GEMS"));
    Centre(title);
    m_message = new ZelkExt::UIXTextArea(FontConstants::PAUSE_SMALL_FONT, FontConstants::DEFAULT_FONT_COLOR);
    m_message->SetSize(ZelkExt::UISize(m_root->GetWidth() >> 1, 0));
    m_message->SetTextAlignment(2);
    Centre(m_message);

    ZelkExt::UIImage* frame = Picture("ui/game/menu/frame_music_sound.png@linear");
    // The fill takes 95% of the frame's width, cut to whole pixels: a frame 250 wide gives a bar
    // of 237.
    m_bar = new ZelkExt::UIProgressBar(
        ZelkExt::UIPoint(0, 0),
        ZelkExt::UISize(static_cast<int>(0.95f * static_cast<float>(frame->GetWidth())), frame->GetHeight()),
        BAR_COLOR);
    m_bar->SetBarImage("ui/game/menu/fill_music_sound.png@linear", true);
    m_bar->SetProgress(0.0f);
    Centre(m_bar);
    ZelkExt::UIPanel* barPanel = new ZelkExt::UIPanel();
    Centre(barPanel);
    barPanel->AddChild(m_bar);
    barPanel->AddChild(frame);
    barPanel->SetSize(frame->GetSize());
    m_rewardLabel = new ZelkExt::UILabel(ZelkExt::UIPoint(0, 0), FontConstants::SUMMARY_REWARD_FONT, white);
    Centre(m_rewardLabel);
    ZelkExt::UIList* rewardRow = MakeList(ZelkExt::UIList::HORIZONTAL, 0);
    rewardRow->AddChild(Picture("ui/game/hud/icon_cristal.png@linear"));
    rewardRow->AddChild(m_rewardLabel);
    ZelkExt::UIList* middle = MakeList(ZelkExt::UIList::HORIZONTAL, rewardRow->GetHeight() >> 2);
    middle->AddChild(Picture("ui/game/menu/movie-clapper.png@linear"));
    middle->AddChild(barPanel);
    middle->AddChild(rewardRow);

    m_back = MakeButton(UiFileConstants::BUTTON_RED, UiFileConstants::BUTTON_RED_PRESSED, Text("IDS_BUTTON_BACK"));
    Attach(m_back, Callback(this, &GameStateAdColony::OnBackKey), true);
    m_watch = MakeButton(UiFileConstants::BUTTON_GREEN, UiFileConstants::BUTTON_GREEN_PRESSED, Text("IDS_BUTTON_WATCH"));
    Attach(m_watch, Callback(this, &GameStateAdColony::PlayVideo), true);
    // The gaps between and around the rows are fractions of the button's height, so Back has to
    // exist before these lists are made.
    const int b = m_back->GetHeight();
    ZelkExt::UIList* buttons = MakeList(ZelkExt::UIList::HORIZONTAL, b >> 1);
    buttons->AddChild(m_back);
    buttons->AddChild(m_watch);

    ZelkExt::UIList* content = MakeList(ZelkExt::UIList::VERTICAL, b >> 2);
    content->AddChild(title);
    content->AddChild(m_message);
    content->AddChild(middle);
    content->AddChild(buttons);
    m_popup = new Ui::Popup(15);
    Centre(m_popup);
    m_popup->SetContent(content, b);
    m_root->AddToCell(1, m_popup, true);
    m_root->Layout();
}

void GameStateAdColony::PlayVideo()
{
    // Nothing on the screen changes here; the outcome comes back later through the observer
    // notices.
    if (ZelkExt::AdColony* service = Service()) service->PlayVideo(ZONE);
}

void GameStateAdColony::ShowWatchButton(bool shown)
{
    if (!m_watch) return;
    // A list keeps the size it last had: without the watch button the row
    // shrinks to its back button again, which then stands centred.
    if (!shown)
        if (ZelkExt::UIContainer* row = m_watch->GetParent()) row->SetSize(ZelkExt::UISize(0, 0));
    m_watch->SetEnabled(shown);
    m_watch->m_visible = shown ? 1 : 0;
}

// Starts a one second ease-out from the value now shown, so a new goal that arrives midway causes
// no jump. With speed and deceleration both twice the distance, the bar comes to rest exactly on
// the target: from 0.4 to 1.0 both are 1.2, after half a second the value is 0.4 + (1.2 - 0.3) *
// 0.5 = 0.85, and after a full second 1.0.
void GameStateAdColony::EaseTo(float target)
{
    m_start = m_value;
    m_target = target;
    m_deceleration = 2.0f * (target - m_start);
    m_speed = m_deceleration;
    m_elapsed = 0.0f;
    m_remaining = 1.0f;
}

void GameStateAdColony::Refresh(int mode)
{
    // Notices that come during a congratulation are dropped, not queued. The root test also stands
    // for the widgets used below, most of which are not tested singly.
    if (m_hold > 0.0f || !m_root) return;
    ZelkExt::AdColony* service = Service();
    const int reward = service ? service->GetRewardAmount(ZONE) : 0;
    const std::string currency = service ? service->GetCurrencyName(ZONE) : std::string();
    Zelk::WideString message;
    bool watchable = false;
    if (mode == FAILED) {
        message = Text("IDS_VIDEO_FREE_GEMS_TEXT_ERROR");
    } else if (mode == REWARDED) {
        message = Text("IDS_VIDEO_FREE_GEMS_TEXT_CONGRAT");
        // Offered without asking the service; the refresh that follows the hold asks again.
        watchable = true;
    } else if (service && service->IsVideoAvailable(ZONE)) {
        const int left = service->GetVideosUntilReward(ZONE);
        message = Text(left == 1 ? "IDS_VIDEO_FREE_GEMS_TEXT_ONE" : "IDS_VIDEO_FREE_GEMS_TEXT");
        SubstituteNumber(message, "NUM_ADS", left);
        watchable = true;
    } else {
        message = Text("IDS_VIDEO_FREE_GEMS_TEXT_CAP");
    }
    // Only the texts that make an offer or congratulate are filled in; the error and cap texts are
    // shown as they stand.
    if (mode != FAILED && watchable) {
        SubstituteNumber(message, "REWARD", reward);
        SubstituteText(message, "CURRENCY", currency);
    }
    m_message->SetText(message);
    ShowWatchButton(watchable);
    if (mode == REWARDED) m_hold = MESSAGE_HOLD;
    m_rewardLabel->SetText(Zelk::WideString(Zelk::NarrowString("+" + std::to_string(reward))));

    if (mode == REWARDED) {
        // A reward fills the bar completely, whatever count the service reports; the refresh after
        // the hold eases it to the reported share.
        EaseTo(1.0f);
    } else {
        const int cap = service ? service->GetVideosPerReward(ZONE) : 0;
        const int plays = service ? service->GetVideosWatched(ZONE) : 0;
        // Three videos watched of five give 0.6. Without a service, or with a cap of zero, the bar
        // stays empty and nothing is divided by zero.
        const float fraction = cap > 0 ? static_cast<float>(plays) / static_cast<float>(cap) : 0.0f;
        if (mode == SHOW_AT_ONCE) {
            // Stops an ease still under way, which would otherwise overwrite this value in the
            // next Update.
            m_remaining = 0.0f;
            m_value = fraction;
            m_bar->SetProgress(fraction);
        } else {
            EaseTo(fraction);
        }
    }
    m_watch->SetSelected(false);
    m_back->SetSelected(false);
    for (int i = 0; i < 3; ++i) m_root->Layout();
}

// The sound plays even if Refresh returned early because an earlier congratulation is still held.
void GameStateAdColony::OnVirtualCurrencyAwarded(int, const std::string&, int)
{
    Refresh(REWARDED);
    PlaySound("SFX_COMMON_MONEY");
}

void GameStateAdColony::Update(ScreenHost*, Machine&, int dtMs)
{
    const float dt = static_cast<float>(dtMs) * 0.001f;
    if (m_hold > 0.0f) {
        m_hold -= dt;
        // The flash starts within the last quarter second of the hold, leading over to the
        // ordinary message.
        if (m_hold < FLASH_TIME && m_flash <= 0.0f) m_flash = FLASH_TIME;
        if (m_hold <= 0.0f) {
            m_hold = 0.0f;
            Refresh(SHOW_EASED);
        }
    }
    if (m_flash > 0.0f && m_bar) {
        m_flash -= dt;
        if (m_flash > 0.0f) {
            // Falls from 1 to 0 and rises again as the flash runs down: 0.25 s left gives 1 (bar
            // colour), 0.125 s gives 0 (flash colour), 0.0625 s gives 0.5, where red is 152,
            // halfway between 50 and 255.
            const float f = std::fabs(8.0f * m_flash - 1.0f);
            auto mix = [f](uint8_t bar, uint8_t flash) {
                return static_cast<uint8_t>(f * bar + (1.0f - f) * flash);
            };
            m_bar->SetColor(Zelk::Color(mix(BAR_COLOR.r, FLASH_COLOR.r), mix(BAR_COLOR.g, FLASH_COLOR.g),
                                        mix(BAR_COLOR.b, FLASH_COLOR.b), 255));
        } else {
            m_bar->SetColor(BAR_COLOR);
        }
    }
    if (m_remaining != 0.0f) {
        if (dt >= m_remaining) {
            // The last step lands on the target itself, so a long frame cannot carry the curve
            // past its end.
            m_value = m_target;
            m_remaining = 0.0f;
        } else {
            m_elapsed += dt;
            m_value = m_start + (m_speed - m_deceleration * m_elapsed / 2.0f) * m_elapsed;
            m_remaining -= dt;
        }
        if (m_bar) m_bar->SetProgress(m_value);
    }
    if (m_root) m_root->Update(dt);
}

// Runs from both OnExit and the destructor. Clearing m_observed keeps a second run from
// unsubscribing again, and the null m_bar and m_watch are what Update and ShowWatchButton test
// for.
void GameStateAdColony::Teardown()
{
    Release();
    if (m_observed) {
        m_observed->RemoveObserver(this);
        m_observed = nullptr;
    }
    m_message = nullptr;
    m_bar = nullptr;
    m_rewardLabel = nullptr;
    m_watch = m_back = nullptr;
    m_popup = nullptr;
}

void GameStateAdColony::OnExit(ScreenHost*, Machine&, const int&) { Teardown(); }

void GameStateAdColony::OnBackKey() { SendPop(); }

} // namespace Skirmer
