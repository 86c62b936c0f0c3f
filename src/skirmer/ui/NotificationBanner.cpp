/*
 * Shows queued notices one at a time in a box that slides in and out at the bottom of its owner.
 * Push only appends; Update does the rest, filling the widgets from the queue's front when idle
 * and then stepping through the states until the pause drops that entry. EnterState and Update
 * compute a vertical offset, where 0 is fully shown and the box's height is hidden, and PlaceBox
 * turns it into a position. The front entry stays queued while it is on screen, so later arrivals
 * wait behind it.
 */
#include "skirmer/ui/NotificationBanner.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "skirmer/common/FontConstants.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/UiText.h"

namespace Skirmer {
namespace Ui {

using ZelkExt::ALIGN_CENTER;
using ZelkExt::ALIGN_END;
using ZelkExt::UIPoint;
using ZelkExt::UISize;


// The slide factors in Update are the reciprocals of the slide times: 2.0 for 0.5 seconds and
// 1.3333334 for 0.75. Changing a slide time without its factor makes that slide start at the wrong
// offset.
const float Notification::SLIDE_UP_SECONDS = 0.5f;
const float Notification::SHOW_SECONDS = 4.0f;
const float Notification::SLIDE_DOWN_SECONDS = 0.75f;
const float Notification::PAUSE_SECONDS = 0.5f;

namespace {

const char* const CHECK_MARK = "ui/game/menu/green_V.@linear";

} // namespace

// Starting from STATE_NONE lets the first EnterState run and set the hidden offset; starting from
// STATE_IDLE, it would return early and leave the offset at 0. Build comes first because
// EnterState reads the box's height.
Notification::Notification(ZelkExt::UIComponent* owner)
    : ZelkExt::UIPanel(UIPoint(0, 0)), m_state(STATE_NONE), m_timer(0.0f), m_offset(0), m_icon(nullptr),
      m_iconPanel(nullptr), m_checkMark(nullptr), m_firstLine(nullptr), m_secondLine(nullptr),
      m_textColumn(nullptr), m_row(nullptr), m_box(nullptr), m_owner(owner)
{
    Build();
    EnterState(STATE_IDLE);
    PlaceBox();
}

Notification::~Notification() { m_queue.clear(); }

void Notification::Build()
{
    m_box = new Popup(Popup::TOP_LEFT | Popup::TOP_RIGHT);
    m_box->SetAlignment(ZelkExt::UIAlignment(ALIGN_END, ALIGN_CENTER), false);

    m_row = new ZelkExt::UIList();
    m_row->SetOrientation(ZelkExt::UIList::HORIZONTAL);
    m_row->SetAlignment(ZelkExt::UIAlignment(ALIGN_CENTER, ALIGN_CENTER), false);

    m_iconPanel = new ZelkExt::UIPanel(UIPoint(0, 0));
    m_iconPanel->SetVerticalAlignment(ALIGN_CENTER, false);
    m_icon = new ZelkExt::UIImage(UIPoint(0, 0));
    m_icon->SetAlignment(ZelkExt::UIAlignment(ALIGN_CENTER, ALIGN_CENTER), false);
    m_checkMark = new ZelkExt::UIImage(UIPoint(0, 0));
    m_checkMark->SetImage(CHECK_MARK);
    m_checkMark->SetAlignment(ZelkExt::UIAlignment(ALIGN_CENTER, ALIGN_END), false);
    m_iconPanel->AddChild(m_icon);
    m_iconPanel->AddChild(m_checkMark);

    m_firstLine = new ZelkExt::UILabel(UIPoint(0, 0), FontConstants::PAUSE_SMALL_FONT, FontConstants::DEFAULT_FONT_COLOR);
    m_secondLine = new ZelkExt::UILabel(UIPoint(0, 0), FontConstants::PAUSE_SMALL_FONT, FontConstants::YELLOW_FONT_COLOR);
    m_textColumn = new ZelkExt::UIList();
    m_textColumn->SetAlignment(ZelkExt::UIAlignment(ALIGN_CENTER, ALIGN_CENTER), false);
    m_textColumn->SetSpacing(ZelkExt::UIList::SPACING_FIXED, 0);
    m_textColumn->AddChild(m_firstLine);
    m_textColumn->AddChild(m_secondLine);

    m_row->AddChild(m_iconPanel);
    m_row->AddChild(m_textColumn);

    // The row's gap and the box's margin follow the height of a line.
    m_secondLine->SetText(Text("IDS_QUESTS_REPORT_BACK"));
    const int lineHeight = m_secondLine->GetHeight();
    m_row->SetSpacing(ZelkExt::UIList::SPACING_FIXED, lineHeight / 2);
    m_box->SetContent(m_row, lineHeight);
    AddChild(m_box);
}

void Notification::Render(Zelk::Surface* target)
{
    if (m_state < STATE_SLIDING_UP || m_state > STATE_SLIDING_DOWN) return;
    ZelkExt::UIPanel::Render(target);
}

// Null is dropped here, which lets Update dereference the queue's front without a test.
void Notification::Push(const Zelk::SmartPtr<NotificationData>& data)
{
    if (data) m_queue.push_back(data);
}

// "a.b.12" gives 12, "a.7x" gives 7 because parsing stops at the first character that is no digit,
// and "a." gives 0. errno is cleared first because strtol sets it only on failure; the int limits
// matter where long is wider than int.
int Notification::RankIndexOf(const std::string& achievementId)
{
    const size_t dot = achievementId.rfind('.');
    const std::string number = dot == std::string::npos ? achievementId : achievementId.substr(dot + 1);
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(number.c_str(), &end, 10);
    if (end == number.c_str() || errno == ERANGE || value < INT_MIN || value > INT_MAX) return 0;
    return static_cast<int>(value);
}

// The casts rely on kind matching the object's class, which the subclass constructors ensure by
// passing their own kind.
void Notification::Show(const NotificationData& data)
{
    m_icon->SetSize(ZelkExt::UIImage::Unsized());
    // A notice without an icon must clear the image, or the previous notice's icon would stay.
    if (data.icon.empty()) m_icon->SetImage(Zelk::SmartPtr<Zelk::Surface>());
    else m_icon->SetImage(data.icon.c_str());
    m_checkMark->m_visible = data.kind == KIND_QUEST ? 1 : 0;

    if (data.kind == KIND_QUEST) {
        const auto& quest = static_cast<const QuestNotificationData&>(data);
        m_firstLine->SetText(FromWide(quest.text));
        // Mission types other than 2 and 3 share the report-back line.
        const char* second = quest.missionType == 2   ? "IDS_DAILY_QUEST_COMPLETED"
                             : quest.missionType == 3 ? "IDS_DAILY_COLLECTIBLE_COMPLETED"
                                                      : "IDS_QUESTS_REPORT_BACK";
        m_secondLine->SetText(Text(second));
    } else if (data.kind == KIND_SOCIAL_GIFT) {
        const auto& gift = static_cast<const FacebookNotificationData&>(data);
        Zelk::WideString title = Text("IDS_GIFT_NOTIFICATION_TITLE");
        Zelk::TextDict::Substitute(title, "username", FromWide(gift.senderName));
        m_firstLine->SetText(title);
        m_secondLine->SetText(Text("IDS_GIFT_NOTIFICATION_SUBTITLE"));
    } else if (data.kind == KIND_ACHIEVEMENT) {
        const auto& achievement = static_cast<const AchievementNotificationData&>(data);
        m_firstLine->SetText(Text("IDS_ACHIEVEMENT_UNLOCKED"));
        // A negative number names no rank: the first one stands for it.
        const int rank = std::max(0, RankIndexOf(achievement.title));
        // The rank's name from the quest manager's rank table; without the
        // manager or its table the line stays empty.
        const Logic::QuestManager* quests = Logic::QuestManager::s_pInstance;
        const Zelk::NarrowString rankName = quests ? quests->GetRankName(rank) : Zelk::NarrowString();
        m_secondLine->SetText(rankName.empty() ? Zelk::WideString() : Text(rankName));
    } else if (data.kind == KIND_NOTICE) {
        const auto& notice = static_cast<const NoticeNotificationData&>(data);
        m_firstLine->SetText(Text(notice.title));
        m_secondLine->SetText(Text(notice.text));
    }

    const UISize none(0, 0);
    // Old sizes are cleared and the layout runs from the inner lists outwards, so the box fits the
    // new texts. The box then gets its offset, and a second pass fits the banner and its owner
    // around the moved box.
    SetSize(none);
    m_iconPanel->SetSize(none);
    m_row->SetSize(none);
    m_firstLine->SetSize(none);
    m_textColumn->SetSize(none);
    m_iconPanel->Layout();
    m_textColumn->Layout();
    m_row->Layout();
    m_box->Layout();
    Layout();
    if (m_owner) m_owner->Layout();
    m_box->SetPosition(UIPoint(m_box->GetX(), m_offset));
    Layout();
    if (m_owner) m_owner->Layout();
}

// Runs on each step of a slide, so the owner is laid out again only when the banner's size really
// changed.
void Notification::PlaceBox()
{
    const UISize before = GetSize();
    m_box->SetPosition(UIPoint(m_box->GetX(), m_offset));
    Layout();
    // The banner grows with the box's offset; its place in the owner must
    // follow, or the box would rest below the screen's edge.
    if (m_owner && !(GetSize() == before)) m_owner->Layout();
}

// Entering the current state again does nothing, so a running timer is not restarted. The height
// is read afresh because Show may just have changed it.
void Notification::EnterState(int state)
{
    if (state == m_state) return;
    m_state = state;
    const int boxHeight = m_box->GetHeight();
    switch (state) {
    case STATE_IDLE:
        m_offset = boxHeight;
        break;
    case STATE_SLIDING_UP:
        m_offset = boxHeight;
        m_timer = SLIDE_UP_SECONDS;
        break;
    case STATE_SHOWN:
        m_offset = 0;
        m_timer = SHOW_SECONDS;
        break;
    case STATE_SLIDING_DOWN:
        // The offset is still 0 from STATE_SHOWN, and Update derives the following ones from the
        // timer.
        m_timer = SLIDE_DOWN_SECONDS;
        break;
    case STATE_PAUSE:
        m_offset = boxHeight;
        // Dropped only once the box is hidden; until then Current() still returns this notice.
        if (!m_queue.empty()) m_queue.pop_front();
        m_timer = PAUSE_SECONDS;
        break;
    default:
        break;
    }
}

void Notification::Update(float dt)
{
    const float boxHeight = static_cast<float>(m_box->GetHeight());
    switch (m_state) {
    case STATE_IDLE:
        if (m_queue.empty()) return;
        Show(*m_queue.front());
        EnterState(STATE_SLIDING_UP);
        PlaceBox();
        return;
    case STATE_SLIDING_UP:
        // With a box 80 high, 0.5 seconds left gives an offset of 80 and 0.25 gives 40;
        // STATE_SHOWN then sets exactly 0.
        m_offset = static_cast<int>(2.0f * m_timer * boxHeight);
        PlaceBox();
        m_timer -= dt;
        break;
    case STATE_SLIDING_DOWN:
        // The reverse of sliding up: with a height of 80, 0.75 seconds left gives 0 and 0.375
        // gives 40.
        m_offset = static_cast<int>(boxHeight + (-1.3333334f * m_timer) * boxHeight);
        PlaceBox();
        m_timer -= dt;
        break;
    case STATE_SHOWN:
    case STATE_PAUSE:
        m_timer -= dt;
        break;
    default:
        return;
    }
    // Time past zero is not carried over, and one call advances at most one state, so a long dt
    // cannot skip any. The + 1 depends on the order of the State values.
    if (m_timer <= 0.0f) EnterState(m_state == STATE_PAUSE ? STATE_IDLE : m_state + 1);
    // Applies the offset of a state just entered within the same step; idle keeps the hidden place
    // the pause gave the box.
    if (m_state != STATE_IDLE) PlaceBox();
}

} // namespace Ui
} // namespace Skirmer
