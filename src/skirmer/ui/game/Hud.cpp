/*
 * Builds the in-game overlay as one widget tree and passes touches, drawing and resizing on to it.
 * Build creates the status group first, because the portrait and bar images decide the bar height
 * that the counters and corner buttons are sized by, then puts the three parts into a grid and
 * hangs the combo display beside it. The helpers leave their widgets in member arrays, which
 * Attach later uses to connect callbacks. The tree under m_root owns its widgets; the potion
 * animation lives outside it until it is shown.
 */
#include "skirmer/ui/game/Hud.h"

#include "skirmer/common/FontConstants.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/ui/game/HudCallbacks.h"
#include "zelk/base/TextDict.h"
#include "zelk_ext/ui/UIAnimatedImage.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/ui/UIProgressBar.h"
#include "zelk_ext/uix/UIXImageButton.h"

using ZelkExt::UIAlignment;
using ZelkExt::UIComponent;
using ZelkExt::UIImage;
using ZelkExt::UILabel;
using ZelkExt::UIPanel;
using ZelkExt::UIPoint;
using ZelkExt::UISize;
using ZelkExt::UIXImageButton;

namespace Skirmer {
namespace Ui {

namespace {

const int START = ZelkExt::ALIGN_START;
const int CENTRE = ZelkExt::ALIGN_CENTER;
const int END = ZelkExt::ALIGN_END;

// Cuts toward zero, so 70.7 becomes 70 and -2.7 becomes -2; layout offsets stay whole pixels.
int Truncate(float value) { return static_cast<int>(value); }

// The image is set here, so callers can read the widget's size straight away. The new widget
// belongs to whichever parent it is added to.
UIImage* NewImage(const char* name, const UIPoint& position = UIPoint(0, 0))
{
    UIImage* image = new UIImage(position);
    image->SetImage(name);
    return image;
}

UIXImageButton* NewButton(const char* normal, const char* pressed)
{
    UIXImageButton* button = new UIXImageButton(UIXImageButton::MODE_PUSH);
    button->SetImage(normal);
    button->SetStateImage(UIXImageButton::STATE_PRESSED, pressed);
    return button;
}

UILabel* NewLabel(const char* font) { return new UILabel(UIPoint(0, 0), font, FontConstants::DEFAULT_FONT_COLOR); }

// The mask makes position and size fractions of the parent, so the caller must fill in all four
// relative values. They stay valid whatever size the frame image has.
ZelkExt::UIProgressBar* NewBar(const char* image, const char* background)
{
    ZelkExt::UIProgressBar* bar = new ZelkExt::UIProgressBar(UIPoint(0, 0), Zelk::Color(255, 0, 0, 255));
    bar->SetBarImage(image, true);
    bar->SetBackgroundImage(background, false);
    bar->m_relativeMask = UIComponent::RELATIVE_WIDTH | UIComponent::RELATIVE_HEIGHT | UIComponent::RELATIVE_X |
                          UIComponent::RELATIVE_Y;
    return bar;
}

Zelk::WideString Text(const char* id)
{
    return Zelk::g_textDict ? Zelk::g_textDict->Get(id) : Zelk::WideString(id);
}

// The right edge of a widget on screen.
int RightEdge(const UIComponent* widget) { return widget->GetAbsoluteOrigin().x + widget->GetX() + widget->GetWidth(); }

} // namespace

// The pointers start null and Build fills them in. Touch registration waits until the tree exists,
// because OnEvent uses m_root without a check.
Hud::Hud()
    : Io::TouchEventHandler(false), m_root(nullptr), m_active(false), m_mode(-1), m_topBarSize(0),
      m_health{ nullptr, Zelk::Color(), Zelk::Color(), 0.0f }, m_experience{ nullptr, Zelk::Color(), Zelk::Color(), 0.0f },
      m_counters{}, m_counterPanels{}, m_buttons{}, m_potion(nullptr), m_potionGroup(nullptr), m_statusGroup(nullptr),
      m_barGroup(nullptr), m_buttonsGroup(nullptr), m_countersList(nullptr), m_villageHint(nullptr), m_topGrid(nullptr),
      m_comboGroup(nullptr), m_comboLabels{}, m_dailyGroup(nullptr), m_dailyCountdown(nullptr), m_dailyDone(nullptr),
      m_freeGemsGroup(nullptr), m_comboTier(0), m_comboPulse(0.0f), m_comboFade(0.0f), m_villageAllowed(true),
      m_villageHintOn(false), m_potionVisible(false), m_hintPhase(0.0f), m_dailyDoneState(0), m_dailyDoneFade(0.0f)
{
    Build();
    RegisterTouch();
    // Set directly, since RegisterTouch has just been called; SetActive(true) would register a
    // second time.
    m_active = true;
    SetMode(MODE_ADVENTURE, false);
}

Hud::~Hud()
{
    // Every counter panel back in the list and the potion out of its group,
    // so that each widget is deleted exactly once.
    SetMode(MODE_VILLAGE, false);
    // The false detaches the potion without deleting it. It may or may not be in the group at this
    // point, so it is taken out first and then deleted by hand. This has to come before m_root
    // goes, because the group itself belongs to that tree.
    m_potionGroup->RemoveAllChildren(false);
    delete m_potion;
    m_root.reset();
    m_comboSound = Sfx::SoundHandle();
}

// The order matters: BuildStatusGroup sets m_topBarSize for BuildCounters and the button panel,
// BuildCombo reads the pause button's width, and Attach and the bar and counter setters need
// finished widgets.
void Hud::Build()
{
    int w = 0, h = 0;
    UIComponent::ScreenSize(w, h);

    m_root.reset(new UIPanel());
    m_root->m_relativeMask = UIComponent::RELATIVE_WIDTH | UIComponent::RELATIVE_HEIGHT;
    m_root->m_relativeWidth = 1.0f;
    m_root->m_relativeHeight = 1.0f;
    m_root->ApplyRelativeLayout(nullptr);
    m_root->Layout();

    m_topGrid = new ZelkExt::UIGrid(ZelkExt::UIGrid::HORIZONTAL, 3);
    m_topGrid->SetSize(UISize(w, h));
    m_topGrid->m_relativeMask = UIComponent::RELATIVE_WIDTH | UIComponent::RELATIVE_HEIGHT;
    m_topGrid->m_relativeWidth = 1.0f;
    m_topGrid->m_relativeHeight = 1.0f;

    // Must stay ahead of BuildCounters and m_buttonsGroup: m_topBarSize is still 0 until this
    // returns.
    m_statusGroup = BuildStatusGroup(w, h);
    BuildCounters();

    m_buttonsGroup = new UIPanel(UIPoint(0, 0), UISize(m_topBarSize, m_topBarSize));
    UIXImageButton* pause = NewButton("ui/game/hud/pause_button.png@linear", "ui/game/hud/pause_button_push.png@linear");
    UIXImageButton* close = NewButton("ui/game/hud/button_x.png@linear", "ui/game/hud/button_x_push.png@linear");
    // Pause and close are centred in the same square, so they share one spot; if both were shown,
    // close would cover pause.
    pause->SetAlignment(UIAlignment(CENTRE, CENTRE), true);
    close->SetAlignment(UIAlignment(CENTRE, CENTRE), true);
    m_buttonsGroup->AddChild(pause);
    m_buttonsGroup->AddChild(close);
    m_buttons[BUTTON_PAUSE] = pause;
    m_buttons[BUTTON_CLOSE] = close;

    // The outer columns get fixed widths from their contents, while the middle one, holding the
    // counters, is given none. The status group's edge is therefore measured after all its parts
    // are in.
    m_topGrid->SetCellFixedSize(0, RightEdge(m_statusGroup), false);
    m_topGrid->SetCellFixedSize(2, m_buttonsGroup->GetWidth(), false);
    m_topGrid->AddToCell(0, m_statusGroup, true);
    m_topGrid->AddToCell(1, m_countersList, true);
    m_topGrid->AddToCell(2, m_buttonsGroup, true);

    BuildCombo();
    m_root->AddChild(m_topGrid);
    m_root->AddChild(m_comboGroup);

    // With false as the last argument the callback goes on the button itself.
    Attach(BUTTON_PAUSE, new PauseButtonCallback(), false);
    Attach(BUTTON_VILLAGE, new VillageButtonCallback(), false);
    Attach(BUTTON_DAILY_QUESTS, new DailyQuestsButtonCallback(), false);
    Attach(BUTTON_CLOSE, new CloseButtonCallback(), false);
    Attach(BUTTON_FREE_GEMS, new FreeGemsButtonCallback(), false);
    // The plus buttons never take touches: their whole counter does, as
    // soon as a touch goes down on it.
    for (int i = BUTTON_ENERGY_PLUS; i <= BUTTON_GEMS_PLUS; ++i) m_buttons[i]->SetEnabled(false);
    Attach(BUTTON_ENERGY_PLUS, new EnergyButtonCallback(), true);
    // Cash and gems open through the same kind of callback; energy has its own.
    Attach(BUTTON_CASH_PLUS, new AddCashButtonCallback(), true);
    Attach(BUTTON_GEMS_PLUS, new AddCashButtonCallback(), true);

    // Starting display: full health, no experience and zero on every counter. These calls reach
    // into the bars and labels, so they stay at the end.
    SetHealthBar(1.0f, false);
    SetExperienceBar(0.0f, false);
    for (int i = 0; i < COUNTER_COUNT; ++i) SetCounter(i, 0.0f, false, false);
}

UIPanel* Hud::BuildStatusGroup(int, int)
{
    // The portrait's frame sets the scale of everything beside and below it.
    UIImage* portrait = NewImage("ui/game/hud/frame_02.png@linear");
    // Every helper below gets its measurements from this frame or from a group built before it, so
    // their order is fixed: the potion group reads m_barGroup, and the free gems and village
    // groups start below the daily one.
    const int fw = portrait->GetWidth();
    const int fh = portrait->GetHeight();
    BuildBars(fw, fh);
    UIPanel* badge = BuildLevelBadge(fw, fh);
    BuildDailyGroup(fh);
    // Both groups hang from this same line, so they use the same strip under the daily chest.
    const int belowDaily = m_dailyGroup->GetY() + m_dailyGroup->GetHeight();
    BuildFreeGemsGroup(belowDaily);
    UIPanel* villageGroup = BuildVillageGroup(belowDaily);
    BuildPotionGroup();
    // The bar group starts 0.1 * fh from the top, and the same margin is added below it. With bars
    // 60 high and a portrait 120 high the result is 60 + 2 * 12 = 84.
    m_topBarSize = m_barGroup->GetHeight() + 2 * Truncate(0.1f * fh);

    // Drawn in this order: the bars under the portrait, the badge over it.
    UIPanel* status = new UIPanel();
    // The helpers only create these widgets; this array is where they get their parent, and with
    // it their owner.
    UIComponent* const parts[] = {m_barGroup,   portrait,        badge,        villageGroup,
                                  m_dailyGroup, m_freeGemsGroup, m_potionGroup};
    for (UIComponent* part : parts) status->AddChild(part);
    return status;
}

void Hud::BuildBars(int fw, int fh)
{
    // The frame image fixes the bar group's size; the bars are laid out
    // against it before the frame is added over them.
    UIImage* barFrame = NewImage("ui/game/hud/frame_03.png@linear");
    // Starts at 70 percent of the portrait's width, so the left end of the bars is tucked behind
    // it: a portrait 101 wide gives x = 70.
    m_barGroup = new UIPanel(UIPoint(Truncate(0.7f * fw), Truncate(0.1f * fh)), barFrame->GetSize());
    m_health.bar = NewBar("ui/game/hud/fill_energy.png@linear", "ui/game/hud/fill_energy_bg.png@linear");
    m_health.bar->SetHorizontalAlignment(END, true);
    // Negative because the bar is aligned to the right end: it stops 5 percent short of it, and a
    // width of 92 percent leaves 3 percent free on the left.
    m_health.bar->m_relativeX = -0.05f;
    m_health.bar->m_relativeY = 0.16f;
    m_health.bar->m_relativeWidth = 0.92f;
    m_health.bar->m_relativeHeight = 0.4f;
    m_experience.bar = NewBar("ui/game/hud/fill_exp.png@linear", "ui/game/hud/fill_exp_bg.png@linear");
    m_experience.bar->SetAlignment(UIAlignment(END, END), true);
    m_experience.bar->m_relativeX = -0.05f;
    // Measured up from the bottom. In a group 100 high, experience covers 61 to 82 and health 16
    // to 56, so the two bars do not touch.
    m_experience.bar->m_relativeY = -0.18f;
    m_experience.bar->m_relativeWidth = 0.88f;
    m_experience.bar->m_relativeHeight = 0.21f;
    m_barGroup->AddChild(m_health.bar);
    m_barGroup->AddChild(m_experience.bar);
    m_barGroup->AddChild(barFrame);
}

UIPanel* Hud::BuildLevelBadge(int fw, int fh)
{
    UIPanel* badge = new UIPanel(UIPoint(Truncate(0.7f * fw), Truncate(0.55f * fh)));
    UIImage* badgeImage = NewImage("ui/game/hud/level_up.png@linear");
    UILabel* level = NewLabel(FontConstants::GAME_FONT_HUD_COUNTER);
    level->SetAlignment(UIAlignment(CENTRE, CENTRE), true);
    // Moves the number off the badge's centre, right by a quarter of the image's height and
    // slightly down; a badge 40 high gives 10 pixels.
    level->SetPosition(UIPoint(badgeImage->GetHeight() >> 2, Truncate(0.16f * level->GetHeight())));
    badge->AddChild(badgeImage);
    badge->AddChild(level);
    // The level is kept as a counter like the others, but its panel sits in the status group, not
    // in m_countersList, and it has no fill image. Code that walks the counters must allow for
    // that.
    m_counterPanels[COUNTER_LEVEL] = badge;
    m_counters[COUNTER_LEVEL].label = level;
    return badge;
}

void Hud::BuildDailyGroup(int fh)
{
    m_dailyGroup = new UIPanel();
    m_dailyGroup->SetAlignment(UIAlignment(START, START), true);
    // Both states use one picture, so pressing the chest changes nothing visible.
    UIXImageButton* daily = NewButton("ui/game/hud/chest_time.png@linear", "ui/game/hud/chest_time.png@linear");
    m_dailyCountdown = NewLabel(FontConstants::PAUSE_SMALL_FONT);
    m_dailyCountdown->SetAlignment(UIAlignment(START, CENTRE), true);
    m_dailyCountdown->SetPosition(UIPoint(Truncate(0.05f * daily->GetWidth()), Truncate(0.09f * daily->GetHeight())));
    m_dailyCountdown->SetScale(0.8f);
    m_dailyDone = NewImage("ui/game/menu/green_V.@linear");
    m_dailyDone->SetAlignment(UIAlignment(END, END), true);
    // Quests already done when the HUD is built start with the mark shown and its state and fade
    // set to match; otherwise all three start at zero or hidden.
    const bool done = DailyQuestsDone();
    m_dailyDoneState = done ? 2 : 0;
    m_dailyDoneFade = done ? 0.3f : 0.0f;
    m_dailyDone->m_visible = done;
    m_dailyGroup->AddChild(daily);
    m_dailyGroup->AddChild(m_dailyCountdown);
    m_dailyGroup->AddChild(m_dailyDone);
    // Leaves half the countdown's height below the portrait: 120 plus a label 20 high gives y =
    // 130. BuildStatusGroup reads this position next, so it must be set before returning.
    m_dailyGroup->SetPosition(UIPoint(0, fh + (m_dailyCountdown->GetHeight() >> 1)));
    m_buttons[BUTTON_DAILY_QUESTS] = daily;
}

void Hud::BuildFreeGemsGroup(int top)
{
    m_freeGemsGroup = new UIPanel();
    UIXImageButton* freeGems =
        NewButton("ui/game/hud/crystal_free.png@linear", "ui/game/hud/crystal_free.png@linear");
    freeGems->SetAlignment(UIAlignment(CENTRE, START), true);
    UILabel* freeLabel = NewLabel(FontConstants::PAUSE_SMALL_FONT);
    freeLabel->SetAlignment(UIAlignment(START, END), true);
    // Offsets are fractions of the button, so the label keeps its place on the crystal if the
    // image changes size.
    freeLabel->SetPosition(UIPoint(-Truncate(0.15f * freeGems->GetWidth()), Truncate(0.11f * freeGems->GetHeight())));
    freeLabel->SetScale(0.8f);
    freeLabel->SetText(Text("IDS_HUD_FREE"));
    m_freeGemsGroup->AddChild(freeGems);
    m_freeGemsGroup->AddChild(freeLabel);
    // Leaves one full label height free under the daily group.
    m_freeGemsGroup->SetPosition(UIPoint(0, top + freeLabel->GetHeight()));
    m_buttons[BUTTON_FREE_GEMS] = freeGems;
}

UIPanel* Hud::BuildVillageGroup(int top)
{
    UIPanel* villageGroup = new UIPanel();
    UIXImageButton* village =
        NewButton("ui/game/hud/village_button.png@linear", "ui/game/hud/village_button_push.png@linear");
    village->SetAlignment(UIAlignment(CENTRE, CENTRE), true);
    // The hint is the pressed picture laid exactly over the button; toggling its visibility makes
    // the button light up without touching its real state.
    m_villageHint = NewImage("ui/game/hud/village_button_push.png@linear");
    m_villageHint->SetAlignment(UIAlignment(CENTRE, CENTRE), true);
    m_villageHint->m_visible = m_villageHintOn;
    villageGroup->AddChild(village);
    villageGroup->AddChild(m_villageHint);
    villageGroup->SetPosition(UIPoint(Truncate(0.2f * village->GetWidth()), top + Truncate(0.1f * village->GetHeight())));
    m_buttons[BUTTON_VILLAGE] = village;
    return villageGroup;
}

void Hud::BuildPotionGroup()
{
    // At the bars' right end; the potion joins it while one is running.
    m_potionGroup =
        new UIPanel(UIPoint(m_barGroup->GetX() + m_barGroup->GetWidth(), m_barGroup->GetY()), UISize(0, 0));
    // The position set above comes from m_barGroup, which works because both groups end up in the
    // same status panel.
    m_potionGroup->SetAlignment(UIAlignment(START, START), true);
    // Not added to m_potionGroup here, so the tree does not own it yet; the destructor relies on
    // this member to delete it.
    m_potion = new ZelkExt::UIAnimatedImage();
    m_potion->SetImage("ui/game/hud/anims/potion.xml@linear");
    m_potion->SetLooping(false);
    m_potion->SetFrame(0);
    // Waits stopped on its first frame.
    m_potion->m_playing = 0;
}

UIPanel* Hud::BuildCounterPanel(int index, const char* icon)
{
    UIPanel* panel = new UIPanel();
    panel->SetVerticalAlignment(CENTRE, true);

    UIPanel* fillGroup = new UIPanel();
    fillGroup->SetVerticalAlignment(CENTRE, true);
    UIImage* fill = NewImage("ui/game/hud/frame_01_fill.png@linear");
    fill->SetVerticalAlignment(CENTRE, true);
    UIImage* frame = NewImage("ui/game/hud/frame_01.png@linear");
    frame->SetVerticalAlignment(CENTRE, true);
    // The fill goes in before the frame so the frame's edge covers it.
    fillGroup->AddChild(fill);
    fillGroup->AddChild(frame);

    UIXImageButton* plus = NewButton("ui/game/hud/button_plus.png@linear", "ui/game/hud/button_plus_push.png@linear");
    plus->SetAlignment(UIAlignment(CENTRE, END), true);
    plus->m_relativeMask = UIComponent::RELATIVE_X | UIComponent::RELATIVE_Y;
    // Pulls the button 6 percent of the panel's width in from the right end.
    plus->m_relativeX = -0.06f;
    plus->m_relativeY = 0.0f;

    UILabel* label = NewLabel(FontConstants::GAME_FONT_HUD_COUNTER);
    label->SetAlignment(UIAlignment(CENTRE, CENTRE), true);
    // The energy text is moved further left than the other two. With a plus button 40 wide, energy
    // shifts by -40 >> 2 = -10 and cash or gems by -40 >> 3 = -5.
    const int shift = index == COUNTER_ENERGY ? 2 : 3;
    label->SetPosition(UIPoint(-plus->GetWidth() >> shift, Truncate(0.125f * label->GetHeight())));

    UIImage* iconImage = NewImage(icon);
    iconImage->SetVerticalAlignment(CENTRE, true);
    // Lets a quarter of the icon stick out past the panel's left end: 60 wide gives -15.
    iconImage->SetPosition(UIPoint(-(iconImage->GetWidth() >> 2), 0));

    // Added from back to front, so the icon and the plus button lie over the fill and the text.
    panel->AddChild(fillGroup);
    panel->AddChild(label);
    panel->AddChild(iconImage);
    panel->AddChild(plus);
    m_counters[index].label = label;
    m_counters[index].fill = fill;
    m_counterPanels[index] = panel;
    // The plus button ids must follow the counter ids in the same order, starting from energy.
    // Attach does the reverse subtraction to find the panel, so reordering either set would
    // connect the wrong counter.
    m_buttons[BUTTON_ENERGY_PLUS + index] = plus;
    return panel;
}

void Hud::BuildCounters()
{
    m_countersList = new ZelkExt::UIList();
    m_countersList->SetOrientation(ZelkExt::UIList::HORIZONTAL);
    m_countersList->SetSize(UISize(m_topBarSize, m_topBarSize));
    m_countersList->SetAlignment(UIAlignment(START, CENTRE), true);
    UIPanel* energy = BuildCounterPanel(COUNTER_ENERGY, "ui/game/hud/icon_flash.png@linear");
    UIPanel* cash = BuildCounterPanel(COUNTER_CASH, "ui/game/hud/icon_monet.png@linear");
    UIPanel* gems = BuildCounterPanel(COUNTER_GEMS, "ui/game/hud/icon_cristal.png@linear");
    // The gap is a third of a finished panel's height, 16 pixels for 48, so it can be set only
    // after the panels are built.
    m_countersList->SetSpacing(ZelkExt::UIList::SPACING_FIXED, Truncate(energy->GetHeight() * 0.33333334f));
    m_countersList->AddChild(energy);
    m_countersList->AddChild(cash);
    m_countersList->AddChild(gems);
}

void Hud::BuildCombo()
{
    m_comboGroup = new UIPanel();
    m_comboGroup->AddChild(NewImage("ui/game/hud/hits_couter.png@linear"));
    const char* fonts[3] = { FontConstants::HIT_COUNTER_GREEN_FONT, FontConstants::HIT_COUNTER_GOLD_FONT,
                             FontConstants::HIT_COUNTER_RED_FONT };
    // The three labels, green, gold and red, are centred on the same spot over the hit counter
    // picture, one for each colour.
    for (int i = 0; i < 3; ++i) {
        m_comboLabels[i] = NewLabel(fonts[i]);
        m_comboLabels[i]->SetAlignment(UIAlignment(CENTRE, CENTRE), true);
        m_comboGroup->AddChild(m_comboLabels[i]);
    }
    m_comboGroup->SetHorizontalAlignment(END, true);
    // Hangs below the corner button: a pause button 80 wide puts it at y = 96. This is why
    // m_buttons[BUTTON_PAUSE] must be filled before BuildCombo runs.
    m_comboGroup->SetPosition(UIPoint(0, Truncate(1.2f * m_buttons[BUTTON_PAUSE]->GetWidth())));
    // Hidden from the start, since there is no combo yet.
    m_comboGroup->m_visible = 0;
}

// Connects one callback in one of two ways: on a counter's whole panel at touch down, or on a
// button at release.
void Hud::Attach(int index, const Zelk::SmartPtr<ZelkExt::UIFunctor>& callback, bool down)
{
    if (down) {
        // Valid only for the plus button ids; another index would land outside the counters or on
        // the wrong panel.
        m_counterPanels[index - BUTTON_ENERGY_PLUS]->SetCallback(UIComponent::EVENT_DOWN_INSIDE, callback);
        return;
    }
    m_buttons[index]->SetCallback(UIComponent::EVENT_CLICK, callback);
    // A finger that slides off the button before lifting still triggers the same action as a
    // click.
    m_buttons[index]->SetCallback(UIComponent::EVENT_RELEASE_OUTSIDE, callback);
}

bool Hud::OnEvent(const Io::TouchEvent& event)
{
    UIPoint point(event.x, event.y);
    switch (event.type) {
    case Io::TouchEvent::DOWN:
        // The tree's own answer is not used: a down, up or move reports true even where no widget
        // lies under the finger.
        m_root->OnTouchDown(&point, event.pointer);
        return true;
    case Io::TouchEvent::UP:
        m_root->OnTouchUp(&point, event.pointer);
        return true;
    case Io::TouchEvent::MOVE:
        m_root->OnTouchMove(&point, event.pointer);
        return true;
    default:
        return false;
    }
}

void Hud::Render(Zelk::Surface& target)
{
    // An inactive HUD keeps its widgets and their state but draws nothing.
    if (m_root && m_active) m_root->Render(&target);
}

void Hud::OnResize(int width, int height)
{
    // The new size goes in first because both layout passes work from it. Sizes taken from images
    // in Build, such as m_topBarSize and the fixed grid columns, are not recomputed.
    m_root->SetSize(UISize(width, height));
    m_root->Layout();
    m_root->ApplyRelativeLayout(nullptr);
}

bool Hud::SetActive(bool active)
{
    // The old state is returned so a caller can switch the HUD off for a while and put back what
    // it found.
    const bool previous = m_active;
    // Registers or unregisters only on a real change, so repeated calls with one value do not
    // register the handler twice.
    if (active != m_active) {
        if (active)
            RegisterTouch();
        else
            UnregisterTouch();
        m_active = active;
    }
    return previous;
}

} // namespace Ui
} // namespace Skirmer
