#pragma once
// Shows short notices over whatever screen is active: completed quests,
// daily quests and collectible quests, unlocked achievements, and the gift
// notices the network listener hands over. The banner is made with the first
// notice and lives outside the screens, so a notice survives screen changes;
// the application updates it after the screens and draws it last.
#include <string>

#include "pellux/patterns/Singleton.h"
#include "skirmer/io/EventDispatchers.h"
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

    // What a completed mission shows: its type (0 plain, 1 quest, 2 daily
    // quest, 3 collectible quest) and the objective the notice names (the
    // first one not completed, else the first one).
    struct MissionNotice {
        int missionType = 0;
        std::string icon;
        std::wstring text;
    };
    // Finds a mission by name; false when there is none or it has no
    // objective. The game joins it to the mission solver at start-up;
    // without it completions show nothing.
    typedef bool (*MissionLookup)(const std::string& missionName, MissionNotice* notice);
    static void SetMissionLookup(MissionLookup lookup) { s_missionLookup = lookup; }
    static bool HasMissionLookup() { return s_missionLookup != nullptr; }

    static const char* const ACHIEVEMENT_ICON;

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
    ZelkExt::UIPanel* GetRootPanel() const { return m_root; }

private:
    void CreateBanner();

    ZelkExt::UIPanel* m_root;
    Ui::Notification* m_banner;

    static MissionLookup s_missionLookup;
};

} // namespace Skirmer
