#pragma once
// The notice banner: a framed box that slides up from the bottom edge of the
// screen to announce a completed quest, daily quest or collectible set, a
// friend's gift, an unlocked achievement or a notice of the game's own (saves
// that fail), stays four seconds and slides
// down again. Notices that arrive meanwhile wait in a queue and follow one
// by one, each taking 5.75 seconds: sliding up 0.5, shown 4.0, sliding down
// 0.75, a hidden pause of 0.5.
#include <deque>
#include <string>

#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"

namespace Skirmer {
namespace Ui {

class Popup;

class Notification : public ZelkExt::UIPanel {
public:
    enum Kind { KIND_QUEST = 0, KIND_SOCIAL_GIFT = 1, KIND_ACHIEVEMENT = 2, KIND_NOTICE = 3 };
    enum State {
        STATE_NONE = -1,
        STATE_IDLE = 0,
        STATE_SLIDING_UP = 1,
        STATE_SHOWN = 2,
        STATE_SLIDING_DOWN = 3,
        STATE_PAUSE = 4,
    };

    // A queued notice; its subclasses carry what each kind shows.
    class NotificationData : public Zelk::RefCounter {
    public:
        NotificationData(const std::string& iconName, int noticeKind) : icon(iconName), kind(noticeKind) {}
        ~NotificationData() override = default;
        std::string icon; // an asset name; empty for none
        int kind;
    };

    class QuestNotificationData : public NotificationData {
    public:
        QuestNotificationData(const std::string& iconName, const std::wstring& objective, int missionKind)
            : NotificationData(iconName, KIND_QUEST), text(objective), missionType(missionKind) {}
        std::wstring text;
        int missionType; // 1 quest, 2 daily quest, 3 collectible quest
    };

    // An unlocked achievement; title is its id, whose number after the last
    // "." names the rank shown.
    class AchievementNotificationData : public NotificationData {
    public:
        AchievementNotificationData(const std::string& iconName, const std::string& achievementTitle)
            : NotificationData(iconName, KIND_ACHIEVEMENT), title(achievementTitle) {}
        std::string title;
    };

    // A gift from a friend, drawn with "IDS_GIFT_NOTIFICATION_TITLE" (the
    // sender's name in its "username" placeholder) and
    // "IDS_GIFT_NOTIFICATION_SUBTITLE".
    class FacebookNotificationData : public NotificationData {
    public:
        FacebookNotificationData(const std::string& iconName, const std::wstring& gift, const std::wstring& sender)
            : NotificationData(iconName, KIND_SOCIAL_GIFT), giftName(gift), senderName(sender) {}
        std::wstring giftName;
        std::wstring senderName;
    };

    // A notice of the game's own: two lines, each a text id.
    class NoticeNotificationData : public NotificationData {
    public:
        NoticeNotificationData(const std::string& iconName, const std::string& titleId, const std::string& textId)
            : NotificationData(iconName, KIND_NOTICE), title(titleId), text(textId) {}
        std::string title;
        std::string text;
    };

    static const float SLIDE_UP_SECONDS;
    static const float SHOW_SECONDS;
    static const float SLIDE_DOWN_SECONDS;
    static const float PAUSE_SECONDS;

    // owner: the panel the banner sits in (bottom-centre), laid out again
    // whenever the banner's content changes. The banner does not add itself.
    explicit Notification(ZelkExt::UIComponent* owner);
    // Releases every queued notice, then the widgets.
    ~Notification() override;

    void Reserved() override {}
    // Draws the box only while it slides or is shown.
    void Render(Zelk::Surface* target) override;
    // One step of the cycle: a state whose time is up advances by one.
    void Update(float dt) override;

    // Queues a notice; it shows from the next Update on when the banner is
    // idle.
    void Push(const Zelk::SmartPtr<NotificationData>& data);

    // The notice on screen or next to be shown (the queue's front), or null.
    NotificationData* Current() const { return m_queue.empty() ? nullptr : m_queue.front().Get(); }
    size_t QueueSize() const { return m_queue.size(); }
    int GetState() const { return m_state; }
    int GetOffset() const { return m_offset; }
    ZelkExt::UILabel* GetFirstLine() const { return m_firstLine; }
    ZelkExt::UILabel* GetSecondLine() const { return m_secondLine; }

    // The rank number of an achievement id: the integer after its last "."
    // (the whole id without one), 0 when none can be read.
    static int RankIndexOf(const std::string& achievementId);

private:
    void Build();
    void Show(const NotificationData& data);
    void EnterState(int state);
    void PlaceBox();

    int m_state;
    float m_timer;
    std::deque<Zelk::SmartPtr<NotificationData>> m_queue;
    int m_offset;
    ZelkExt::UIImage* m_icon;
    ZelkExt::UIPanel* m_iconPanel;
    ZelkExt::UIImage* m_checkMark;
    ZelkExt::UILabel* m_firstLine;
    ZelkExt::UILabel* m_secondLine;
    ZelkExt::UIList* m_textColumn;
    ZelkExt::UIList* m_row;
    Popup* m_box;
    ZelkExt::UIComponent* m_owner;
};

} // namespace Ui
} // namespace Skirmer
