/*
 * Runs a button that switches between a send icon and a countdown, with the registry entry of the
 * last sending time as the shared state. A tap runs GiftButtonCallback, which sends the request
 * and, once a request id comes back, writes the current time under the gift's path. The registry
 * callback that the constructor placed on that path works out the remaining time, and SetRemaining
 * swaps the icons. In between, Update counts down by frame time. A button with a malformed id
 * never joins this cycle.
 */
#include "skirmer/ui/store/GiftButton.h"

#include <algorithm>
#include <cstdio>

#include "skirmer/common/ConfigurationKeys.h"
#include "skirmer/common/FacebookProvider.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/common/RegistryConstants.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/sfx/SoundConstants.h"
#include "skirmer/sfx/SoundManager.h"
#include "zelk/application/GameClock.h"
#include "zelk/base/Registry.h"
#include "zelk/base/TextDict.h"
#include "zelk_ext/network/FaceBook.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"

using ZelkExt::UIAlignment;
using ZelkExt::UIPoint;
using ZelkExt::UISize;

namespace Skirmer {
namespace Ui {


namespace {

const char* const SEND_IMAGE = "ui/game/menu/gift_send.png@linear";
const char* const TIMER_IMAGE = "ui/game/menu/gift_timer.png@linear";
const char* const SENT_BRANCH = "/gifts/sent/";
const size_t MAX_ID_LENGTH = 64;

// Without a dictionary the id itself is shown.
Zelk::WideString Text(const char* id) { return Zelk::g_textDict ? Zelk::g_textDict->Get(id) : Zelk::WideString(id); }

// Sends the gift on a tap and records it once the service confirms it.
class GiftButtonCallback : public ZelkExt::UIFunctor {
public:
    GiftButtonCallback(const std::string& recipientId, const std::string& giftKind)
        : m_recipientId(recipientId), m_giftKind(giftKind)
    {
    }

    void operator()(ZelkExt::UIComponent*, int, int, const UIPoint*) override
    {
        if (Sfx::SoundManager* sound = Sfx::SoundManager::Instance())
            sound->Play(SoundConstants::ID_SFX_COMMON_CLICK, false, true);
        // Logged before the service is looked up, so this event counts taps, while
        // "send_gift_success" counts confirmed gifts.
        Io::AnalyticsManager::LogEvent("send_gift", "type", m_giftKind.c_str());
        FaceBook* service = FacebookProvider::Get();
        if (!service) return;

        Zelk::WideString message = Text("IDS_GIFT_FACEBOOK_MESSAGE");
        Zelk::TextDict::Substitute(message, "url", Text("IDS_DOWNLOAD_URL"));
        FaceBook::Request request;
        request.toId = m_recipientId;
        request.message = Zelk::NarrowString(message);
        request.data.push_back(std::make_pair(m_giftKind, std::string("1")));
        // The service may answer after the button is gone: the pending
        // request keeps this callback alive until its answer.
        AddRef();
        // The reference taken above needs exactly one Release: here when the send call returns
        // false, otherwise in MarkGiftSent, which gets this object as its context.
        if (!service->SendRequestWithCallback(request, FaceBook::RequestCallback{ &MarkGiftSent, this })) Release();
    }

    // The service's answer; a null id means the request did not go out, and
    // then nothing is recorded.
    static void MarkGiftSent(const char* requestId, void* context)
    {
        GiftButtonCallback* self = static_cast<GiftButtonCallback*>(context);
        if (requestId && Zelk::g_registry) {
            const std::string path = GiftButton::SentTimePath(self->m_giftKind, self->m_recipientId);
            // No button is touched directly: setting the key is what reaches OnSentTimeChanged in
            // the buttons registered on this path. SaveGifts follows, so it runs with the new time
            // already in the registry.
            Zelk::g_registry->SetInt(path.c_str(), static_cast<int32_t>(Zelk::GameClock::Now()));
            if (Io::SaveManager* saves = Io::SaveManager::Instance()) saves->SaveGifts();
            Io::AnalyticsManager::LogEvent("send_gift_success", "type", self->m_giftKind.c_str());
        }
        // Must stay last, since it may drop the final reference and delete self.
        self->Release();
    }

private:
    // Own copies, because the answer may arrive after the button and its strings are gone.
    std::string m_recipientId;
    std::string m_giftKind;
};

} // namespace

bool GiftButton::IsValidId(const std::string& id)
{
    // The empty id needs its own test, as all_of is true for an empty range. Explicit character
    // ranges keep the result independent of the locale and turn down bytes outside ASCII.
    if (id.empty() || id.size() > MAX_ID_LENGTH) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
               c == '-';
    });
}

std::string GiftButton::SentTimePath(const std::string& giftKind, const std::string& recipientId)
{
    // Kind "energy" and recipient "42" give "/gifts/sent/energy/42". The parts are not checked
    // here; the constructor validates both before it calls this.
    return SENT_BRANCH + giftKind + "/" + recipientId;
}

// A null argument becomes an empty string, which IsValidId refuses, so it ends in an unusable
// button and not in a crash.
GiftButton::GiftButton(const char* recipientId, const char* giftKind)
    : ZelkExt::UIPanel(UIPoint(0, 0)), m_recipientId(recipientId ? recipientId : ""),
      m_giftKind(giftKind ? giftKind : ""), m_remaining(0.0f), m_delay(DEFAULT_DELAY), m_usable(false),
      m_sendImage(nullptr), m_timerImage(nullptr), m_label(nullptr)
{
    const UIAlignment bottomRight(ZelkExt::ALIGN_END, ZelkExt::ALIGN_END);
    // Ids become registry keys: only plain ids may, so no id can reach
    // another branch.
    m_usable = IsValidId(m_recipientId) && IsValidId(m_giftKind);

    m_sendImage = new ZelkExt::UIImage(UIPoint(0, 0));
    m_sendImage->SetImage(SEND_IMAGE);
    m_sendImage->SetAlignment(bottomRight, true);
    m_sendImage->SetEnabled(false);
    m_sendImage->m_visible = 0;
    // Only a usable button gets the functor; otherwise the icon has nothing to run.
    if (m_usable) {
        Zelk::SmartPtr<ZelkExt::UIFunctor> send = new GiftButtonCallback(m_recipientId, m_giftKind);
        m_sendImage->SetCallback(EVENT_CLICK, send);
        m_sendImage->SetCallback(EVENT_RELEASE_OUTSIDE, send);
    }
    m_timerImage = new ZelkExt::UIImage(UIPoint(0, 0));
    m_timerImage->SetImage(TIMER_IMAGE);
    m_timerImage->SetAlignment(bottomRight, true);
    m_timerImage->SetEnabled(false);
    m_timerImage->m_visible = 0;
    m_label = new ZelkExt::UILabel(UIPoint(0, 0), FontConstants::PAUSE_SMALL_FONT, FontConstants::DEFAULT_FONT_COLOR);
    m_label->SetAlignment(UIAlignment(ZelkExt::ALIGN_END, ZelkExt::ALIGN_CENTER), true);
    // Needs the image set above for its width: an icon 100 wide shifts the label by 6.
    m_label->SetPosition(UIPoint(static_cast<int>(0.06f * static_cast<float>(m_sendImage->GetWidth())), 0));
    m_label->SetScale(0.8f);
    AddChild(m_sendImage);
    AddChild(m_timerImage);
    AddChild(m_label);
    // Leaves both icons hidden and registers no registry callback; the destructor tests the same
    // flag before removing one.
    if (!m_usable) {
        Layout();
        return;
    }

    m_sentPath = SentTimePath(m_giftKind, m_recipientId);
    int32_t sent = 0;
    if (Zelk::g_registry) {
        int32_t delay = 0;
        // If the setting cannot be read, m_delay keeps DEFAULT_DELAY.
        if (ConfigurationKeys::ReadInt(Zelk::g_registry.Get(), RegistryConstants::KEY_GIFT_ENERGY_PACK_DELAY, delay))
            m_delay = delay;
        Zelk::g_registry->GetInt(m_sentPath.c_str(), &sent);
    }
    // The sum is done in 64 bits so that a late time plus the delay cannot overflow. Sent at 1000
    // with a delay of 86400, the button has 85400 left at time 2000; at 90000 the result is -2600,
    // which is clamped to 0 and means ready.
    SetRemaining(static_cast<int>(std::max<int64_t>(static_cast<int64_t>(sent) + m_delay - Zelk::GameClock::Now(), 0)));
    if (Zelk::g_registry)
        Zelk::g_registry->AddCallback(m_sentPath.c_str(), &GiftButton::OnSentTimeChanged, this, "GiftButton", __FILE__,
                                      __LINE__);
}

GiftButton::~GiftButton()
{
    // The registry holds a raw pointer to this button, so the entry must go before the object
    // does, with the same path, function and user pointer as at registration.
    if (m_usable && Zelk::g_registry)
        Zelk::g_registry->RemoveCallback(m_sentPath.c_str(), &GiftButton::OnSentTimeChanged, this);
}

void GiftButton::SetRemaining(int seconds)
{
    if (!m_usable) return;
    m_remaining = static_cast<float>(seconds);
    const bool ready = seconds <= 0;
    m_sendImage->m_visible = ready ? 1 : 0;
    m_sendImage->SetEnabled(ready);
    m_timerImage->m_visible = ready ? 0 : 1;
    m_timerImage->SetEnabled(!ready);
    m_label->SetSize(UISize(0, 0));
    // While waiting, the label stays blank until the next Update writes the countdown.
    m_label->SetText(ready ? Zelk::WideString("SEND") : Zelk::WideString());
    Layout();
}

void GiftButton::Update(float dt)
{
    // Also keeps a ready button from being laid out again on each frame.
    if (m_remaining <= 0.0f) return;
    m_remaining -= dt;
    if (m_remaining <= 0.0f) {
        // Passing zero goes through SetRemaining once, which brings back the send icon and its
        // text.
        SetRemaining(0);
        return;
    }
    // Fractions are cut off, so 3661.9 shows "01:01:01". Hours do not wrap at a day: 90000 seconds
    // show "25:00:00".
    const int t = static_cast<int>(m_remaining);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t / 3600, (t / 60) % 60, t % 60);
    m_label->SetSize(UISize(0, 0));
    m_label->SetText(Zelk::WideString(text));
    Layout();
}

void GiftButton::OnSentTimeChanged(void* user, const Zelk::NarrowString&, Zelk::RegistryKey*)
{
    GiftButton* self = static_cast<GiftButton*>(user);
    if (!self || !Zelk::g_registry) return;
    // Reads the time back through the button's own path and ignores the other arguments. The delay
    // is the one read at construction.
    const int32_t sent = Zelk::g_registry->GetIntValue(self->m_sentPath.c_str());
    self->SetRemaining(static_cast<int>(std::max<int64_t>(static_cast<int64_t>(sent) + self->m_delay - Zelk::GameClock::Now(), 0)));
}

} // namespace Ui
} // namespace Skirmer
