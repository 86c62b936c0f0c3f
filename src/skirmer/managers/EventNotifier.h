#pragma once
// Shows short notices over whatever screen is active: completed quests,
// daily quests and collectible quests, unlocked achievements, the gift
// notices the network listener hands over, and, once for each spell of
// failing saves, that progress cannot be saved. The banner is made with the first
// notice and lives outside the screens, so a notice survives screen changes;
// the application updates it after the screens and draws it last. A
// completed mission's notice is looked up in the mission solver.
#include <memory>
#include <string>

#include "pellux/patterns/Singleton.h"
#include "skirmer/io/EventHandlers.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/ui/NotificationBanner.h"

namespace Zelk {
class Surface;
}
namespace ZelkExt {
class UIPanel;
}

namespace Skirmer {

class EventNotifier : public Pellux::Patterns::Singleton<EventNotifier>, public Io::GameEventHandler {
public:
    typedef Ui::Notification::NotificationData NotificationData;

    static const char* const ACHIEVEMENT_ICON;
    // The notice that saves fail: its icon (a warning mark) and its two text
    // ids; the second line says why (SaveFailedText), this one when the
    // cause is none of those named.
    static const char* const SAVE_FAILED_ICON;
    static const char* const SAVE_FAILED_TITLE;
    static const char* const SAVE_FAILED_TEXT;
    // The text id of the notice's second line for a cause of failing saves.
    static const char* SaveFailedText(Io::SaveManager::Failure failure);

    EventNotifier();
    ~EventNotifier() override;

    // Mission completions (true, notice or not) and achievements (false).
    bool OnEvent(const Io::GameEvent& event) override;

    // Queues a notice, making the banner first when needed.
    void Notify(const Zelk::SmartPtr<NotificationData>& data);

    void Update(float seconds);
    void Render(Zelk::Surface& target);
    void Resize(int width, int height);

    // Null until the first notice.
    Ui::Notification* GetBanner() const { return m_banner; }
    ZelkExt::UIPanel* GetRootPanel() const { return m_root.get(); }

private:
    void CreateBanner();

    std::unique_ptr<ZelkExt::UIPanel> m_root;
    Ui::Notification* m_banner;
};

} // namespace Skirmer
