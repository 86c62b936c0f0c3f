/*
 * Turns game events and failing saves into notices queued on one banner. Events arrive through
 * OnEvent and save failures are polled in Update; both end in Notify, which other code may also
 * call directly and which builds the panel and banner on first use. Update, Render and Resize then
 * drive that panel, and skip it while it does not exist.
 */
#include "skirmer/managers/EventNotifier.h"

#include "platform/Platform.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/logic/missions/MissionNotice.h"

#include "zelk/application/AbstractApp.h"
#include "zelk/graphics/doruvori/DoruvoriDisplay.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk_ext/ui/UIPanel.h"

namespace Skirmer {

const char* const EventNotifier::ACHIEVEMENT_ICON = "ui/game/hud/achievement.png@linear";
const char* const EventNotifier::SAVE_FAILED_ICON = "ui/game/hud/exclamation_mark.png@linear";
const char* const EventNotifier::SAVE_FAILED_TITLE = "IDS_SAVE_FAILED_TITLE";
const char* const EventNotifier::SAVE_FAILED_TEXT = "IDS_SAVE_FAILED_TEXT";

// Causes without a case of their own, FAILURE_OTHER included, get the general text.
const char* EventNotifier::SaveFailedText(Io::SaveManager::Failure failure)
{
    switch (failure) {
    case Io::SaveManager::FAILURE_NO_ROOM: return "IDS_SAVE_FAILED_NO_ROOM";
    case Io::SaveManager::FAILURE_READ_ONLY: return "IDS_SAVE_FAILED_READ_ONLY";
    case Io::SaveManager::FAILURE_FOLDER_TAKEN: return "IDS_SAVE_FAILED_FOLDER_TAKEN";
    case Io::SaveManager::FAILURE_IN_THE_WAY: return "IDS_SAVE_FAILED_IN_THE_WAY";
    default: return SAVE_FAILED_TEXT;
    }
}

namespace {

// Alignment values of the widget kit.
const int ALIGN_CENTRE = 2;
const int ALIGN_END = 3;

// The application's display size; 0 x 0 without a display.
ZelkExt::UISize DisplaySize()
{
    // The application, its display and the surface may each be missing, so every link is tested
    // before the next is followed.
    Zelk::AbstractApp* app = Zelk::AbstractApp::s_application;
    Zelk::Display* display = app ? app->GetDisplay() : nullptr;
    Zelk::Surface* surface = display ? display->m_surface.Get() : nullptr;
    if (!surface) return ZelkExt::UISize(0, 0);
    return ZelkExt::UISize(surface->GetWidth(), surface->GetHeight());
}

} // namespace

// Joins the game-event handlers once whole and leaves before it comes
// apart, since the level loader's thread may be sending meanwhile.
EventNotifier::EventNotifier() : Io::GameEventHandler(false), m_root(nullptr), m_banner(nullptr)
{
    // The instance pointer is set first, because events can arrive as soon as the handler is
    // registered.
    s_pInstance = this;
    RegisterGame();
}

EventNotifier::~EventNotifier()
{
    UnregisterGame();
    // The panel owns the banner and with it the queued notices.
    m_root.reset();
    // This is a plain pointer into the panel just destroyed, so it is cleared along with it.
    m_banner = nullptr;
}

bool EventNotifier::OnEvent(const Io::GameEvent& event)
{
    if (event.type == Io::GameEvent::MISSION_COMPLETED) {
        Logic::MissionNotice notice;
        // Only mission types 1 to 3 have a notice. A failed lookup, or a type such as 0 or 4,
        // shows nothing, yet the result is still true.
        if (Logic::LookUpMission(event.text, &notice) && notice.missionType >= 1 &&
            notice.missionType <= 3)
            Notify(Zelk::SmartPtr<NotificationData>(
                new Ui::Notification::QuestNotificationData(notice.icon, notice.text, notice.missionType)));
        return true;
    }
    // The event's own text goes into the notice, with no lookup in the solver, and control then
    // falls through to the false below.
    if (event.type == Io::GameEvent::ACHIEVEMENT_UNLOCKED)
        Notify(Zelk::SmartPtr<NotificationData>(
            new Ui::Notification::AchievementNotificationData(ACHIEVEMENT_ICON, event.text)));
    return false;
}

void EventNotifier::Notify(const Zelk::SmartPtr<NotificationData>& data)
{
    if (!data) return;
    // Panel and banner are made together, so a null banner means that neither exists yet.
    if (!m_banner) CreateBanner();
    m_banner->Push(data);
}

void EventNotifier::CreateBanner()
{
    m_root.reset(new ZelkExt::UIPanel(ZelkExt::UIPoint(0, 0)));
    m_root->SetSize(DisplaySize());
    // The banner is allocated here but freed by the panel that takes it as a child, so nothing in
    // this class deletes it.
    m_banner = new Ui::Notification(m_root.get());
    m_banner->SetVerticalAlignment(ALIGN_END, false);
    m_banner->SetHorizontalAlignment(ALIGN_CENTRE, false);
    m_root->AddChild(m_banner);
}

void EventNotifier::Update(float seconds)
{
    // Saves that began to fail: the player hears it once, whatever screen
    // is up, rather than believing what the screens show is kept.
    Io::SaveManager* saves = Io::SaveManager::Instance();
    Io::SaveManager::Failure failure = Io::SaveManager::FAILURE_OTHER;
    // The check comes before the panel's update, so a banner created for this notice is already
    // updated in the same call.
    if (saves && saves->TakeFailureNotice(&failure)) {
        const char* text = SaveFailedText(failure);
        if (Platform::Tracing()) Platform::Trace(std::string("saves failing ") + text);
        Notify(Zelk::SmartPtr<NotificationData>(
            new Ui::Notification::NoticeNotificationData(SAVE_FAILED_ICON, SAVE_FAILED_TITLE, text)));
    }
    if (m_root) m_root->Update(seconds);
}

void EventNotifier::Render(Zelk::Surface& target)
{
    if (m_root) m_root->Render(&target);
}

void EventNotifier::Resize(int width, int height)
{
    // A size that arrives before the first notice need not be remembered, since CreateBanner reads
    // the display's size itself.
    if (!m_root) return;
    m_root->SetSize(ZelkExt::UISize(width, height));
    m_root->ApplyRelativeLayout(nullptr);
    m_root->Layout();
}

} // namespace Skirmer
