/*
 * Shows one place of the map in a popup: its title and energy cost, description, reward, what
 * stands in the way of entering it, and its buttons. The constructor builds the widgets once;
 * SetLocation then refills and rearranges them for each place. While a place is waiting for its
 * time, Update refreshes a countdown and, when that runs out, calls SetLocation again to show the
 * new state. The place is held weakly, so it may be gone by any update.
 */
#include "skirmer/ui/LocationDetails.h"

#include "skirmer/common/FontConstants.h"
#include "skirmer/common/TimeUtils.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/ui/UiText.h"
#include "zelk/application/GameClock.h"

namespace Skirmer {
namespace Ui {

using ZelkExt::ALIGN_CENTER;
using ZelkExt::UIAlignment;
using ZelkExt::UIPoint;
using ZelkExt::UISize;

const Zelk::Color LocationDetails::REQUIREMENT_COLOR(255, 26, 4, 255);
// The figure is refreshed about four times a second, so a new second appears roughly a quarter
// second late at worst.
const float LocationDetails::COUNTDOWN_STEP_SECONDS = 0.25f;

int64_t MapLocation::WallClock() { return static_cast<int64_t>(Zelk::GameClock::Now()); }

namespace {

const char* const STAR = "ui/game/map/star.png@linear";
const char* const SEPARATOR = "ui/game/map/separator.png@linear";
const char* const COINS = "ui/game/map/coins.png@linear";
const char* const CRYSTAL = "ui/game/hud/icon_cristal.png@linear";
const char* const FLASH = "ui/game/hud/icon_flash.png@linear";
const char* const SWORD = "ui/game/store/ico_sword.png@linear";
const char* const SHIELD = "ui/game/store/ico_shield.png@linear";
const char* const ENERGY_FONT = "fonts/rgba/font_outline.xml@linear";
// Drawn with ENERGY_FONT, the font of the energy label. The code point means whatever that font
// has there, so the two belong together.
const char32_t ENERGY_MARK = 0x88;
const char32_t* const LOREM =
    U"Lorem ipsum Lorem ipsum Lorem ipsum Lorem ipsum Lorem ipsum Lorem ipsum Lorem ipsum Lorem ipsum ";
// Labels sit this fraction of a line lower, to share the icons' baseline.
const float LOWER = 0.14999998f;

// Given to labels and lists before their content changes, so that the size of the old content does
// not carry over.
const UISize NO_SIZE(0, 0);

ZelkExt::UILabel* MapLabel()
{
    return new ZelkExt::UILabel(UIPoint(0, 0), FontConstants::MAP_FONT, FontConstants::DEFAULT_FONT_COLOR);
}

ZelkExt::UIImage* Picture(const char* name)
{
    ZelkExt::UIImage* image = new ZelkExt::UIImage(UIPoint(0, 0));
    image->SetImage(name);
    return image;
}

ZelkExt::UIList* List(int orientation, int gap)
{
    ZelkExt::UIList* list = new ZelkExt::UIList();
    list->SetOrientation(orientation);
    list->SetSpacing(ZelkExt::UIList::SPACING_FIXED, gap);
    return list;
}

void Centre(ZelkExt::UIComponent* widget) { widget->SetAlignment(UIAlignment(ALIGN_CENTER, ALIGN_CENTER), false); }

void Show(ZelkExt::UIComponent* widget, bool shown)
{
    // Visibility and the enabled state change together. This matters for GO and GET, which lie in
    // the same place: the hidden one must not take the other's clicks.
    widget->m_visible = shown ? 1 : 0;
    widget->SetEnabled(shown);
}

ZelkExt::UIImage* Separator()
{
    ZelkExt::UIImage* separator = Picture(SEPARATOR);
    Centre(separator);
    return separator;
}

// An icon and its figure side by side, the figure lowered to the icon's
// baseline.
ZelkExt::UIList* FigureRow(ZelkExt::UIImage* icon, ZelkExt::UILabel* value, int gap, int valueDrop)
{
    ZelkExt::UIList* row = List(ZelkExt::UIList::HORIZONTAL, gap);
    Centre(row);
    Centre(icon);
    Centre(value);
    value->SetPosition(UIPoint(0, valueDrop));
    row->AddChild(icon);
    row->AddChild(value);
    return row;
}

// Why a location cannot be entered: the first reason that holds, in this
// order, with the screen GET opens (-1 for none) and how much is missing.
struct Requirement {
    const char* reason; // null: it can be entered
    int screenId;
    // False for a place that is just waiting; its figure starts empty and the countdown fills it.
    bool hasMissing;
    int missing;
};

Requirement RequirementOf(const MapLocation& place, bool available)
{
    // The order decides when several reasons hold. A locked place with requiredLevel 5 and
    // requiredStrength 30 reports the level, with 5 and no screen; energy counts only when level,
    // strength and defence ask for nothing.
    if (place.requiredLevel > 0) return {"IDS_MAP_NO_LEVEL", -1, true, place.requiredLevel};
    if (place.requiredStrength > 0)
        return {"IDS_MAP_NO_STRENGTH", SCREEN_BOSS_REQUIREMENTS_WEAPONS, true, place.requiredStrength};
    if (place.requiredDefence > 0)
        return {"IDS_MAP_NO_DEFENSE", SCREEN_BOSS_REQUIREMENTS_ARMOUR, true, place.requiredDefence};
    // The figure is the whole energy price, the same number the title row shows, not the
    // difference to what the player has.
    if (place.locked) return {"IDS_MAP_NO_ENERGY", SCREEN_OUT_OF_ENERGY, true, place.energyMin};
    if (!available) return {"IDS_MAP_NOT_YET", -1, false, 0};
    return {nullptr, -1, false, 0};
}

} // namespace

LocationDetails::LocationDetails()
    : Popup(ALL_CORNERS), m_title(nullptr), m_energy(nullptr), m_rewardValue(nullptr), m_description(nullptr),
      m_rewardIcon(nullptr), m_rewardCaption(nullptr), m_requirementText(nullptr), m_requirementIcon(nullptr),
      m_requirementValue(nullptr), m_buttons{ nullptr, nullptr, nullptr }, m_titleRow(nullptr),
      m_mainList(nullptr), m_rewardRow(nullptr), m_requirementRow(nullptr), m_requirementBlock(nullptr),
      m_buttonRow(nullptr), m_goGetHolder(nullptr), m_countdownTimer(0.0f), m_countdownRunning(false),
      m_requirementScreenId(-1)
{
    BuildWidgets();
}

LocationDetails::~LocationDetails()
{
    // Widgets taken out of the tree while a location needs them not: the
    // tree does not delete them.
    if (m_goGetHolder && !m_goGetHolder->GetParent()) delete m_goGetHolder;
    // A widget with a parent belongs to the tree, and deleting it here too would free it twice.
    // ArrangeRows puts Back and the requirement figure into their rows each time, so the holder
    // and this icon are the two it can leave loose.
    if (m_requirementIcon && !m_requirementIcon->GetParent()) delete m_requirementIcon;
}

ZelkExt::UIXImageLabelButton* LocationDetails::MakeButton(const char* image, const char* pressed, const char* textId)
{
    ZelkExt::UIXImageLabelButton* button = new ZelkExt::UIXImageLabelButton(
        FontConstants::BUTTON_LABEL_FONT, ZelkExt::UIXImageButton::MODE_PUSH, Zelk::Color(255, 255, 255, 255));
    button->SetImage(image);
    button->SetStateImage(ZelkExt::UIXImageButton::STATE_PRESSED, pressed);
    button->SetText(Text(textId));
    return button;
}

void LocationDetails::BuildWidgets()
{
    // The labels and icons come first because the row builders below add them to their lists and
    // take their spacing from the label heights.
    m_title = MapLabel();
    m_energy = new ZelkExt::UILabel(UIPoint(0, 0), ENERGY_FONT, Zelk::Color(255, 255, 255, 255));
    m_rewardValue = MapLabel();
    m_rewardValue->SetText(U"+0");
    m_description = new ZelkExt::UIXTextArea(FontConstants::MAP_FONT, FontConstants::DEFAULT_FONT_COLOR);
    m_description->SetTextAlignment(2);
    m_rewardIcon = Picture(COINS);
    m_rewardCaption = MapLabel();
    m_rewardCaption->SetText(Text("IDS_MAP_REWARD"));
    m_requirementText = MapLabel();
    m_requirementIcon = Picture(FLASH);
    m_requirementValue = MapLabel();
    m_requirementValue->SetText(U"0");

    const int titleHeight = m_title->GetHeight();
    const int valueHeight = m_rewardValue->GetHeight();
    // The cast cuts the fraction off, and LOWER is a hair under 0.15: a height of 40 gives a drop
    // of 5, not 6.
    const int valueDrop = static_cast<int>(static_cast<float>(valueHeight) * LOWER);

    m_mainList = List(ZelkExt::UIList::VERTICAL, 0);
    Centre(m_mainList);
    BuildTitleRow(titleHeight);
    m_mainList->AddChild(m_titleRow);
    ZelkExt::UIImage* separator = Separator();
    m_mainList->AddChild(separator);
    Centre(m_description);
    // Fixes the wrap width to that of the separator. SetLocation later resets the height alone and
    // reads this width back from the widget.
    m_description->SetSize(UISize(separator->GetWidth(), 0));
    m_description->SetText(LOREM);
    m_mainList->AddChild(m_description);
    m_mainList->AddChild(Separator());
    Centre(m_rewardCaption);
    m_mainList->AddChild(m_rewardCaption);
    m_rewardRow = FigureRow(m_rewardIcon, m_rewardValue, valueHeight / 2, valueDrop);
    m_mainList->AddChild(m_rewardRow);
    BuildRequirementBlock(valueHeight / 2, valueDrop);
    m_mainList->AddChild(m_requirementBlock);
    BuildButtonRow();
    m_mainList->AddChild(m_buttonRow);

    SetContent(m_mainList, titleHeight);
}

void LocationDetails::BuildTitleRow(int titleHeight)
{
    m_titleRow = List(ZelkExt::UIList::HORIZONTAL, titleHeight / 2);
    Centre(m_titleRow);
    ZelkExt::UIImage* star = Picture(STAR);
    Centre(star);
    Centre(m_title);
    Centre(m_energy);
    const int titleDrop = static_cast<int>(static_cast<float>(titleHeight) * LOWER);
    m_title->SetPosition(UIPoint(0, titleDrop));
    m_energy->SetPosition(UIPoint(0, titleDrop));
    m_titleRow->AddChild(star);
    m_titleRow->AddChild(m_title);
    m_titleRow->AddChild(m_energy);
}

void LocationDetails::BuildRequirementBlock(int gap, int valueDrop)
{
    m_requirementBlock = List(ZelkExt::UIList::VERTICAL, 0);
    Centre(m_requirementBlock);
    m_requirementBlock->AddChild(Separator());
    Centre(m_requirementText);
    m_requirementBlock->AddChild(m_requirementText);
    m_requirementRow = FigureRow(m_requirementIcon, m_requirementValue, gap, valueDrop);
    m_requirementBlock->AddChild(m_requirementRow);
}

void LocationDetails::BuildButtonRow()
{
    m_buttons[BUTTON_BACK] = MakeButton(UiFileConstants::BUTTON_RED_SHORT, UiFileConstants::BUTTON_RED_SHORT_PRESSED,
                                        "IDS_BUTTON_BACK");
    m_buttons[BUTTON_GO] = MakeButton(UiFileConstants::BUTTON_GREEN_SHORT,
                                      UiFileConstants::BUTTON_GREEN_SHORT_PRESSED, "IDS_BUTTON_GO");
    m_buttons[BUTTON_GET] = MakeButton(UiFileConstants::BUTTON_GREEN_SHORT,
                                       UiFileConstants::BUTTON_GREEN_SHORT_PRESSED, "IDS_BUTTON_GET");
    // The row's gap and offset follow the button's height: 80 pixels give a gap of 10 and move the
    // row down by 20.
    const int goHeight = m_buttons[BUTTON_GO]->GetHeight();
    m_buttonRow = List(ZelkExt::UIList::HORIZONTAL, goHeight / 8);
    Centre(m_buttonRow);
    m_buttonRow->SetPosition(UIPoint(0, goHeight / 4));
    // GO and GET share one place; a location shows at most one of them.
    m_goGetHolder = new ZelkExt::UIPanel(UIPoint(0, 0));
    Centre(m_goGetHolder);
    for (int i : { BUTTON_GO, BUTTON_GET, BUTTON_BACK }) Centre(m_buttons[i]);
    m_goGetHolder->AddChild(m_buttons[BUTTON_GO]);
    m_goGetHolder->AddChild(m_buttons[BUTTON_GET]);
    m_buttonRow->AddChild(m_buttons[BUTTON_BACK]);
    m_buttonRow->AddChild(m_goGetHolder);
}

ZelkExt::UIXImageLabelButton* LocationDetails::GetButton(int button) const
{
    // An index out of range gives null, which SetButtonCallback relies on to ignore an unknown
    // button.
    return button >= 0 && button < BUTTON_COUNT ? m_buttons[button] : nullptr;
}

void LocationDetails::SetButtonCallback(int button, const Zelk::SmartPtr<ZelkExt::UIFunctor>& callback)
{
    ZelkExt::UIXImageLabelButton* target = GetButton(button);
    if (!target) return;
    target->SetCallback(ZelkExt::UIComponent::EVENT_CLICK, callback);
    // The callback also runs when a press ends outside the button, not just on a click.
    target->SetCallback(ZelkExt::UIComponent::EVENT_RELEASE_OUTSIDE, callback);
}

void LocationDetails::Empty(ZelkExt::UIList* list)
{
    // False keeps the removed widgets alive, because ArrangeRows adds the same objects back. Any
    // left out stay with this class, and its destructor deletes them.
    list->RemoveAllChildren(false);
    list->SetSize(NO_SIZE);
}

void LocationDetails::SetLocation(const Zelk::SmartPtr<MapLocation>& location)
{
    // A null location leaves the popup showing the earlier place, with its countdown still going.
    if (!location) return;
    const MapLocation& place = *location;
    m_location = location;
    // At zero, the next Update refreshes the countdown at once instead of waiting out what was
    // left of the previous place's step.
    m_countdownTimer = 0.0f;
    const bool available = place.IsAvailable();
    // A locked place does not count down even when its time has not come: RequirementOf gives the
    // lock as the reason before the wait.
    m_countdownRunning = !place.locked && !available;

    ShowTitle(place);
    m_description->SetSize(UISize(m_description->GetWidth(), 0));
    m_description->SetText(place.description);

    const Requirement need = RequirementOf(place, available);
    m_requirementScreenId = need.screenId;
    m_requirementText->SetSize(NO_SIZE);
    // Without a reason the previous text stays in the label, unseen, because the whole block is
    // hidden just below.
    if (need.reason) {
        m_requirementText->SetText(Text(need.reason));
        m_requirementText->SetColor(REQUIREMENT_COLOR);
    }
    Show(m_requirementBlock, need.reason != nullptr);

    const bool knownCurrency = ShowReward(place);

    // For a waiting place this clears the figure of the place shown before; UpdateCountdown writes
    // the time into it further down.
    m_requirementValue->SetText(need.hasMissing ? Decimal(need.missing) : Zelk::WideString());
    m_requirementRow->SetSize(NO_SIZE);
    m_requirementRow->Layout();

    // A missing level is not tested here. ArrangeRows deals with it by leaving the holder of GO
    // and GET out of the row.
    Show(m_buttons[BUTTON_GO], !place.locked && available);
    // Nothing can be bought for a location whose currency is unknown.
    Show(m_buttons[BUTTON_GET], place.locked && knownCurrency);
    ArrangeRows(place);

    // Runs after the figure has been cleared and the rows arranged, and before the final layout,
    // so the list is measured with the time already in it.
    if (m_countdownRunning) UpdateCountdown();

    // Layout goes from the inside out: the requirement block, the list around it, the popup, and
    // last the parent, as the popup may have changed size.
    m_mainList->SetSize(NO_SIZE);
    m_requirementBlock->Layout();
    m_mainList->Layout();
    Layout();
    if (GetParent()) GetParent()->Layout();
}

void LocationDetails::ShowTitle(const MapLocation& place)
{
    m_title->SetSize(NO_SIZE);
    // Any type other than daily and boss gets the random adventure title.
    const char* titleId = place.type == MapLocation::TYPE_DAILY  ? "IDS_MAP_DAILY_ADVENTURE"
                          : place.type == MapLocation::TYPE_BOSS ? "IDS_MAP_BOSS_FIGHT"
                                                                 : "IDS_MAP_RANDOM_ADVENTURE";
    m_title->SetText(Text(titleId));
    m_energy->SetSize(NO_SIZE);
    // The energy the place takes away, after a minus sign.
    Zelk::WideString energy = U"-";
    // An energyMin of 5 reads as "-5" followed by the energy mark.
    energy += Decimal(place.energyMin);
    energy.push_back(ENERGY_MARK);
    m_energy->SetText(energy);
    m_titleRow->SetSize(NO_SIZE);
    m_titleRow->Layout();
}

bool LocationDetails::ShowReward(const MapLocation& place)
{
    // A currency without an icon shows the amount alone.
    const bool knownCurrency =
        place.rewardCurrency == MapLocation::CURRENCY_COINS || place.rewardCurrency == MapLocation::CURRENCY_GEMS;
    // Drops the size of the previous picture, so the icon takes that of the image set next.
    m_rewardIcon->SetSize(ZelkExt::UIImage::Unsized());
    // An unknown currency gets the coins image too, but the next line hides it. The result goes
    // back to SetLocation, which then withholds GET.
    m_rewardIcon->SetImage(place.rewardCurrency == MapLocation::CURRENCY_GEMS ? CRYSTAL : COINS);
    m_rewardIcon->m_visible = knownCurrency ? 1 : 0;
    m_rewardValue->SetSize(NO_SIZE);
    Zelk::WideString reward = U"+";
    reward += Decimal(place.rewardAmount);
    m_rewardValue->SetText(reward);
    m_rewardRow->SetSize(NO_SIZE);
    m_rewardRow->Layout();
    return knownCurrency;
}

void LocationDetails::ArrangeRows(const MapLocation& place)
{
    // Waiting, or too low a level: Back alone, and the figure without an
    // icon. Otherwise GO or GET beside Back, and the icon of what is missing.
    Empty(m_buttonRow);
    m_buttonRow->AddChild(m_buttons[BUTTON_BACK]);
    // Both branches empty the requirement row, so the figure can be added again below without
    // being in it twice.
    if (m_countdownRunning || place.requiredLevel > 0) {
        m_requirementBlock->SetSize(NO_SIZE);
        Empty(m_requirementRow);
    } else {
        m_buttonRow->AddChild(m_goGetHolder);
        // Strength wins over defence, as in RequirementOf. Strength 0 with defence 12 gives the
        // shield, and with both at 0 the flash is shown.
        const char* icon = place.requiredStrength > 0 ? SWORD : place.requiredDefence == 0 ? FLASH : SHIELD;
        m_requirementIcon->SetSize(ZelkExt::UIImage::Unsized());
        m_requirementIcon->SetImage(icon);
        Empty(m_requirementRow);
        m_requirementRow->AddChild(m_requirementIcon);
    }
    // Added last so that it stands after the icon, or by itself when the icon was left out.
    m_requirementRow->AddChild(m_requirementValue);
}

int LocationDetails::UpdateCountdown()
{
    Zelk::SmartPtr<MapLocation> location = m_location.Lock();
    if (!location) {
        // The map dropped the location: nothing is left to count down to.
        m_countdownRunning = false;
        return 0;
    }
    // The result is the time left, and Update takes zero or less as the end. A lockUntil of 1000
    // at time 940 gives 60; at exactly 1000 a zero duration is still shown.
    const int64_t remaining = location->lockUntil - location->Now();
    if (remaining < 0) {
        m_requirementValue->SetText(Zelk::WideString());
    } else {
        m_requirementValue->SetSize(NO_SIZE);
        m_requirementValue->SetText(TimeUtils::FormatDuration(static_cast<uint32_t>(remaining)));
        Layout();
    }
    // Capped because a plain cast could turn a long wait negative: 3000000000 would become
    // -1294967296, and Update would take the wait for over.
    return remaining > INT32_MAX ? INT32_MAX : static_cast<int>(remaining);
}

void LocationDetails::Update(float dt)
{
    if (!m_countdownRunning) return;
    m_countdownTimer -= dt;
    if (m_countdownTimer > 0.0f) return;
    // Set afresh, not added to, so one very long frame causes a single refresh and no run of
    // catching up.
    m_countdownTimer = COUNTDOWN_STEP_SECONDS;
    if (UpdateCountdown() > 0) return;
    Zelk::SmartPtr<MapLocation> location = m_location.Lock();
    // Works out the place's state anew. If it is available now, the countdown stops; if not, the
    // timer is back at zero and the next Update tries again. The local pointer keeps the place
    // alive during the call, and a place already gone has had its countdown stopped by
    // UpdateCountdown.
    if (location) SetLocation(location);
}

} // namespace Ui
} // namespace Skirmer
