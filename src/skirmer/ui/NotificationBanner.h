#pragma once
// The notice banner: a widget outside every screen that shows queued notices
// one after another (quest and daily-quest completions, social gifts,
// achievements). This is its least form: it keeps the queue and the timing
// of each notice and draws a plain strip; the game UI gives it its look.
#include <deque>
#include <string>

#include "zelk/base/RefCounter.h"
#include "zelk_ext/ui/UIComponent.h"

namespace ZelkExt {
class UIContainer;
}

namespace Skirmer {
namespace Ui {

class Notification : public ZelkExt::UIComponent {
public:
    enum Kind { KIND_QUEST = 0, KIND_SOCIAL_GIFT = 1, KIND_ACHIEVEMENT = 2 };

    // A queued notice; its subclasses carry what each kind shows.
    class NotificationData : public Zelk::RefCounter {
    public:
        NotificationData(const std::string& iconName, int noticeKind) : icon(iconName), kind(noticeKind) {}
        ~NotificationData() override = default;
        std::string icon;
        int kind;
    };

    class QuestNotificationData : public NotificationData {
    public:
        QuestNotificationData(const std::string& iconName, const std::wstring& objective, int missionKind)
            : NotificationData(iconName, KIND_QUEST), text(objective), missionType(missionKind) {}
        std::wstring text;
        int missionType; // 1 quest, 2 daily quest, 3 collectible quest
    };

    class AchievementNotificationData : public NotificationData {
    public:
        AchievementNotificationData(const std::string& iconName, const std::string& achievementTitle)
            : NotificationData(iconName, KIND_ACHIEVEMENT), title(achievementTitle) {}
        std::string title;
    };

    // A gift from a friend; drawn with "IDS_GIFT_NOTIFICATION_TITLE" and
    // "IDS_GIFT_NOTIFICATION_SUBTITLE".
    class FacebookNotificationData : public NotificationData {
    public:
        FacebookNotificationData(const std::string& iconName, const std::wstring& gift, const std::wstring& sender)
            : NotificationData(iconName, KIND_SOCIAL_GIFT), giftName(gift), senderName(sender) {}
        std::wstring giftName;
        std::wstring senderName;
    };

    // How long each notice stays on screen, in seconds.
    static const float SHOW_SECONDS;
    static const int WIDTH = 480;
    static const int HEIGHT = 64;

    // The parent panel is the container the banner will be added to; the
    // banner does not add itself.
    explicit Notification(ZelkExt::UIContainer* parent);

    void Reserved() override {}
    // The current notice's strip; nothing while the queue is empty.
    void Render(Zelk::Surface* target) override;
    // Advances the current notice's time; when it is up the next one shows.
    void Update(float dt) override;

    void Push(const Zelk::SmartPtr<NotificationData>& data);

    // The notice on screen (the queue's front), or null.
    NotificationData* Current() const { return m_queue.empty() ? nullptr : m_queue.front().Get(); }
    size_t QueueSize() const { return m_queue.size(); }

private:
    std::deque<Zelk::SmartPtr<NotificationData>> m_queue;
    float m_shownSeconds;
};

} // namespace Ui
} // namespace Skirmer
