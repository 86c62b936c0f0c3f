/*
 * Runs the pause screen: four panels (quests, options, help, about) of which one shows at a time,
 * picked by a column of tab buttons. OnEnter fetches the HUD and pad from the play state, has
 * BuildUi create the widget tree, then fills in the current volumes and modes. Option buttons go
 * through ChangeVolume and ChangeMode, which update both the setting and the widget showing it.
 * The member pointers to widgets are borrowed from the tree under m_root, so OnExit drops the tree
 * and clears them together.
 */
#include "skirmer/game_states/GameStatePause.h"

#include <algorithm>
#include <initializer_list>

#include "platform/Platform.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/game_states/QuestRecords.h"
#include "skirmer/game_states/ScreenWidgets.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/RankDb.h"
#include "skirmer/managers/DaylightManager.h"
#include "skirmer/managers/WeatherManager.h"
#include "skirmer/ui/PanelSwitch.h"
#include "skirmer/ui/QuestPanel.h"
#include "skirmer/ui/UiText.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/ui/game/VirtualPad.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/ui/UIFrame.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/ui/UIProgressBar.h"
#include "zelk_ext/uix/UIXScrolledComponent.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace Skirmer {

// A twentieth of the 0 to 1 range that ChangeVolume clamps to.
const float GameStatePause::VOLUME_STEP = 0.05f;

namespace {

const int HUD_MENU = 4;
// Each mode row has exactly this many values. Clamp, the wrap-around in ChangeMode and the second
// index of VALUE_IDS and m_values all rely on it.
const int MODES = 3;
// Upper limit on the quest rows, however many quests the manager holds.
const int QUESTS_SHOWN = 3;
// Registry paths of the settings. The volumes are read from and written to the registry directly,
// while the three modes are read from it only when the live pad or manager is absent.
const char* const MUSIC_KEY = "/settings/musicVolume";
const char* const SOUND_KEY = "/settings/soundVolume";
const char* const PAD_KEY = "/settings/vpadMode";
const char* const WEATHER_KEY = "/settings/weatherMode";
const char* const DAYLIGHT_KEY = "/settings/daylightMode";
const char* const CORNER = "ui/game/store/corner.png@linear";
const char* const SEPARATOR = "ui/game/menu/separator_long.png@linear";
// The rank badge of the quests tab (the quests screen holds the same atlas
// under an id of its own).
const char* const RANKS_ATLAS_ID = "PAUSE_RANKS";
const char* const RANKS_ATLAS_FILE = AtlasConstants::RANKS_PATH;
const Zelk::Color WHITE(255, 255, 255, 255);
const Zelk::Color PANEL_BACKGROUND(0, 0, 0, 215);
const Zelk::Color BAR_COLOR(50, 115, 31, 255);

// Indexed by row constant, then by mode number, so the order of the strings in a row must follow
// the numeric modes of the pad or manager behind it.
const char* const VALUE_IDS[GameStatePause::ROW_COUNT][MODES] = {
    {"IDS_PAUSE_OPTIONS_NAVIGATION_INVISIBLE", "IDS_PAUSE_OPTIONS_NAVIGATION_EASY",
     "IDS_PAUSE_OPTIONS_NAVIGATION_FREE"},
    {"IDS_PAUSE_OPTIONS_WEATHER_REAL", "IDS_PAUSE_OPTIONS_WEATHER_RANDOM", "IDS_PAUSE_OPTIONS_WEATHER_DISABLED"},
    {"IDS_PAUSE_OPTIONS_DAYLIGHT_REAL", "IDS_PAUSE_OPTIONS_DAYLIGHT_DAY", "IDS_PAUSE_OPTIONS_DAYLIGHT_NIGHT"},
};

// Indexed by the PANEL_ constants: BuildUi pairs TABS[panel] with m_panels[panel], so a reordering
// here must be matched there.
const struct {
    const char* image;
    const char* pressed;
} TABS[GameStatePause::PANEL_COUNT] = {
    {"ui/game/hud/quest_button.png@linear", "ui/game/hud/quest_button_push.png@linear"},
    {"ui/game/hud/settings_button.png@linear", "ui/game/hud/settings_button_push.png@linear"},
    {"ui/game/hud/help_button.png@linear", "ui/game/hud/help_button_push.png@linear"},
    {"ui/game/hud/about_button.png@linear", "ui/game/hud/about_button_push.png@linear"},
};

// The options panel's rows, top to bottom: the music and sound volumes,
// then the pad, weather and daylight modes; each row's caption, and what its
// left (lower) and right (raise) buttons do.
const int VOLUME_ROWS = 2;
// With two volume rows and three mode rows, option row 3 is mode row 1; VOLUME_ROWS is the offset
// between the two numberings.
const int OPTION_ROWS = VOLUME_ROWS + GameStatePause::ROW_COUNT;
const char* const OPTION_CAPTIONS[OPTION_ROWS] = {"IDS_PAUSE_OPTIONS_MUSIC", "IDS_PAUSE_OPTIONS_SOUNDS",
                                                  "IDS_PAUSE_OPTIONS_NAVIGATION", "IDS_PAUSE_OPTIONS_WEATHER",
                                                  "IDS_PAUSE_OPTIONS_DAYLIGHT"};
// Pointers to member functions, bound to the screen by ScreenWidgets::Attach when a row is built.
// The entries must stay in the same order as OPTION_CAPTIONS, or a caption would sit beside
// another setting's buttons.
const struct {
    void (GameStatePause::*lower)();
    void (GameStatePause::*raise)();
} OPTION_ACTIONS[OPTION_ROWS] = {
    {&GameStatePause::MusicVolumeDown, &GameStatePause::MusicVolumeUp},
    {&GameStatePause::SoundVolumeDown, &GameStatePause::SoundVolumeUp},
    {&GameStatePause::PreviousPadMode, &GameStatePause::NextPadMode},
    {&GameStatePause::PreviousWeatherMode, &GameStatePause::NextWeatherMode},
    {&GameStatePause::PreviousDaylightMode, &GameStatePause::NextDaylightMode},
};

// The option buttons' images: normal and pressed.
const struct ButtonImages {
    const char* image;
    const char* pressed;
} MINUS = {"ui/game/menu/button_minus.png@linear", "ui/game/menu/button_minus_push.png@linear"},
  PLUS = {"ui/game/menu/button_plus.png@linear", "ui/game/menu/button_plus_push.png@linear"},
  CHANGE = {"ui/game/menu/button_change.png@linear", "ui/game/menu/button_change_push.png@linear"};

// Forces a stored or reported mode into 0 to MODES - 1, so that it can be used as an index: 7
// becomes 2 and -1 becomes 0.
int Clamp(int mode) { return std::min(std::max(mode, 0), MODES - 1); }

// Gives 0 when there is no registry, so callers need no check of their own.
float ReadFloat(const char* key)
{
    float value = 0.0f;
    if (Zelk::g_registry) Zelk::g_registry->GetFloat(key, &value);
    return value;
}

int ReadInt(const char* key)
{
    int32_t value = 0;
    if (Zelk::g_registry) Zelk::g_registry->GetInt(key, &value);
    return value;
}

// Only records the shares of the parent's size and that both are in use. The actual size comes
// from a later layout, which is why some callers follow up with ApplyRelativeLayout before reading
// a width or height.
void Relative(ZelkExt::UIComponent* widget, float width, float height)
{
    widget->m_relativeMask = ZelkExt::UIComponent::RELATIVE_WIDTH | ZelkExt::UIComponent::RELATIVE_HEIGHT;
    widget->m_relativeWidth = width;
    widget->m_relativeHeight = height;
}

ZelkExt::UIImage* Picture(const char* name)
{
    ZelkExt::UIImage* image = new ZelkExt::UIImage(ZelkExt::UIPoint(0, 0));
    image->SetImage(name);
    ScreenWidgets::Centre(image);
    return image;
}

// The mode is passed on to the button's constructor; the tabs and option buttons here are all
// built with MODE_PUSH.
ZelkExt::UIXImageButton* ImageButton(const char* image, const char* pressed, int mode)
{
    ZelkExt::UIXImageButton* button = new ZelkExt::UIXImageButton(mode);
    button->SetImage(image);
    button->SetStateImage(ZelkExt::UIXImageButton::STATE_PRESSED, pressed);
    ScreenWidgets::Centre(button);
    return button;
}

// A centred panel of the given size holding widget.
ZelkExt::UIPanel* Holder(ZelkExt::UIComponent* widget, int width, int height)
{
    // The holder's size is fixed by the caller and may exceed the widget's. The widget's own
    // alignment then decides where the spare room falls.
    ZelkExt::UIPanel* holder = new ZelkExt::UIPanel();
    ScreenWidgets::Centre(holder);
    holder->SetSize(ZelkExt::UISize(width, height));
    holder->AddChild(widget);
    return holder;
}

// A row of the options panel: its widgets left to right, gap apart.
ZelkExt::UIList* OptionLine(int gap, std::initializer_list<ZelkExt::UIComponent*> widgets)
{
    ZelkExt::UIList* line = ScreenWidgets::List(ZelkExt::UIList::HORIZONTAL, gap);
    for (ZelkExt::UIComponent* widget : widgets) line->AddChild(widget);
    return line;
}

// The options rows' captions, each right-aligned in a panel as wide as the
// widest, so they form one column.
void CaptionColumn(ZelkExt::UIPanel* (&captions)[OPTION_ROWS])
{
    // Two passes are needed, since no holder can be sized before the widest caption is known:
    // widths of 80, 120 and 95 all give holders 120 wide.
    ZelkExt::UILabel* labels[OPTION_ROWS];
    int captionWidth = 0;
    for (int row = 0; row < OPTION_ROWS; ++row) {
        labels[row] = ScreenWidgets::Label(FontConstants::PAUSE_FONT, WHITE, OPTION_CAPTIONS[row]);
        // Right alignment within the holder keeps each caption next to its row's buttons.
        labels[row]->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_END), false);
        captionWidth = std::max(captionWidth, labels[row]->GetWidth());
    }
    for (int row = 0; row < OPTION_ROWS; ++row)
        captions[row] = Holder(labels[row], captionWidth, labels[row]->GetHeight());
}

// The quests tab's top row: the rank's caption and name above the current
// quests' caption, then the rank's badge; nameHeight becomes the rank name's
// height.
ZelkExt::UIList* RankRow(Logic::QuestManager* quests, int& nameHeight)
{
    // Created without text; it is filled in below only when there is a quest manager.
    ZelkExt::UILabel* rankName =
        ScreenWidgets::Label(FontConstants::STORE_FONT_PLAYER_NAME, FontConstants::YELLOW_FONT_COLOR, nullptr);
    Zelk::NarrowString rankIcon;
    if (quests) {
        const Logic::Rank& rank = quests->GetPlayerRank();
        rankName->SetText(rank.GetLocalizedName());
        rankIcon = rank.GetIcon();
    }
    // Measured after the text is set. This height then serves as the unit for the spacings in this
    // row and for the margin of the whole quests panel.
    nameHeight = rankName->GetHeight();
    ZelkExt::UIList* row = ScreenWidgets::List(ZelkExt::UIList::HORIZONTAL, 0);
    ZelkExt::UIList* column = ScreenWidgets::List(ZelkExt::UIList::VERTICAL, nameHeight / 2);
    column->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_END, ZelkExt::ALIGN_START), false);
    ZelkExt::UIList* rankRow = ScreenWidgets::List(ZelkExt::UIList::HORIZONTAL, nameHeight / 4);
    ZelkExt::UILabel* rankLabel =
        ScreenWidgets::Label(FontConstants::PAUSE_SMALL_FONT, FontConstants::DEFAULT_FONT_COLOR, "IDS_QUESTS_RANK");
    rankLabel->SetHorizontalAlignment(ZelkExt::ALIGN_END, false);
    // Lowers the small caption by a fifth of the name's height to sit better beside the larger
    // text: a name 40 high gives an offset of 8.
    rankLabel->SetPosition(ZelkExt::UIPoint(0, static_cast<int>(0.2f * static_cast<float>(nameHeight))));
    rankRow->AddChild(rankLabel);
    rankRow->AddChild(rankName);
    column->AddChild(rankRow);
    // The current quests' caption starts where the rank's does.
    ZelkExt::UILabel* current =
        ScreenWidgets::Label(FontConstants::PAUSE_SMALL_FONT, FontConstants::DEFAULT_FONT_COLOR, "IDS_QUESTS_CURRENT");
    current->SetHorizontalAlignment(ZelkExt::ALIGN_START, false);
    column->AddChild(current);
    column->SetPosition(ZelkExt::UIPoint(column->GetHeight() / 4, 0));
    row->AddChild(column);
    // The picture is added to the row even when it is hidden, so the row has two children in
    // either case.
    ZelkExt::UIImage* icon = Picture(rankIcon.c_str());
    // A rank without an icon shows none.
    if (rankIcon.empty()) icon->m_visible = 0;
    row->AddChild(icon);
    return row;
}

// Plays the click and shows a panel unless it is shown already.
class PanelCallback : public ZelkExt::UIFunctor {
public:
    // Takes the address of the screen's m_tabs rather than its value, so a click sees the current
    // pointer, including the null left by OnExit. The screen must therefore outlive this functor.
    PanelCallback(Ui::PanelSwitch** tabs, ZelkExt::UIComponent* panel) : m_tabs(tabs), m_panel(panel) {}
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override
    {
        // The click sounds before the check below, so pressing the tab of the panel already shown
        // is still heard.
        if (Sfx::SoundManager* sounds = Sfx::SoundManager::Instance())
            sounds->Play(SoundConstants::ID_SFX_COMMON_CLICK, false, true);
        Ui::PanelSwitch* tabs = *m_tabs;
        // Returning here keeps the slide from being replayed for a panel that is already in place.
        if (!tabs || tabs->GetCurrentPanel() == m_panel) return;
        tabs->SetCurrentPanel(m_panel);
        tabs->StartSlide(true, false);
    }

private:
    Ui::PanelSwitch** m_tabs;
    ZelkExt::UIComponent* m_panel;
};

} // namespace

// The atlas is held for the lifetime of the state object, not from OnEnter to OnExit, so the rank
// badge is available each time the screen is entered.
GameStatePause::GameStatePause()
{
    if (AtlasManager* atlases = AtlasManager::Instance()) atlases->LoadAtlas(RANKS_ATLAS_ID, RANKS_ATLAS_FILE);
}

// Releases the atlas under the id the constructor loaded it with; the two must stay paired.
GameStatePause::~GameStatePause()
{
    if (AtlasManager* atlases = AtlasManager::Instance()) atlases->UnloadAtlas(RANKS_ATLAS_ID);
}

// Returns null before BuildUi, after OnExit and for an index out of range. The index is a PANEL_
// constant because BuildUi adds the tabs in that order.
ZelkExt::UIXImageButton* GameStatePause::GetTab(int panel) const
{
    if (!m_tabs || panel < 0 || panel >= static_cast<int>(m_tabs->GetItems().size())) return nullptr;
    return m_tabs->GetItems()[static_cast<size_t>(panel)];
}

// BuildUi has to run before the slides, the progress bars and ShowMode, as it creates the widgets
// they touch.
void GameStatePause::OnEnter(ScreenHost*, Machine& machine, const int&)
{
    // A missing or different play state gives null. The screen still works then: the HUD is left
    // alone and the pad mode is read from the registry.
    GameStatePlay* play = dynamic_cast<GameStatePlay*>(machine.GetState(SCREEN_PLAY));
    m_hud = play ? play->GetHud() : nullptr;
    m_pad = play ? play->GetPad() : nullptr;
    if (m_hud) m_hud->SetMode(HUD_MENU, false);
    RegisterTouch();
    BuildUi();
    // Where each tab comes to rest once the column has slid in.
    for (int panel = 0; panel < PANEL_COUNT; ++panel) TraceCentre("pause tab " + std::to_string(panel), GetTab(panel));
    // And the options' buttons, where they stand once their tab is shown.
    for (int row = 0; row < OPTION_ROWS; ++row)
        for (int direction = 0; direction < 2; ++direction)
            TraceCentre("pause option " + std::to_string(row) + " " + std::to_string(direction),
                        GetOptionButton(row, direction));
    m_tabs->StartSlide(true, true);
    m_tabs->StartListSlide(1, true);
    // Replaces the placeholder progress that BuildVolumeRow gives both bars.
    m_musicBar->SetProgress(ReadFloat(MUSIC_KEY));
    m_soundBar->SetProgress(ReadFloat(SOUND_KEY));
    // All value labels are built hidden, so this is what first makes one visible in each mode row.
    for (int row = 0; row < ROW_COUNT; ++row) ShowMode(row, GetMode(row));
}

// Asks the live object first and falls back to the registry when there is none. The result is
// clamped either way, so ShowMode finds a matching label and ChangeMode starts from a valid mode.
// Any row other than pad or weather counts as daylight.
int GameStatePause::GetMode(int row) const
{
    switch (row) {
    case ROW_PAD: return Clamp(m_pad ? m_pad->GetMode() : ReadInt(PAD_KEY));
    case ROW_WEATHER: {
        WeatherManager* weather = WeatherManager::Instance();
        return Clamp(weather ? weather->GetMode() : ReadInt(WEATHER_KEY));
    }
    default: {
        DaylightManager* daylight = DaylightManager::Instance();
        return Clamp(daylight ? daylight->GetMode() : ReadInt(DAYLIGHT_KEY));
    }
    }
}

// Shows the label whose index equals mode and hides the other two. Null labels are skipped, as
// they are before BuildUi and after OnExit.
void GameStatePause::ShowMode(int row, int mode)
{
    for (int i = 0; i < MODES; ++i)
        if (m_values[row][i]) m_values[row][i]->m_visible = i == mode ? 1 : 0;
}

// Moves a mode row by step, normally 1 or -1, updating the label first and then the setting
// itself.
void GameStatePause::ChangeMode(int row, int step)
{
    const int mode = GetMode(row);
    // Adding MODES keeps the left operand from going negative, since % in C++ keeps the sign. From
    // mode 0 a step of -1 gives (0 - 1 + 3) % 3 = 2, and from mode 2 a step of 1 gives 6 % 3 = 0.
    const int next = (mode + step + MODES) % MODES;
    ShowMode(row, next);
    switch (row) {
    case ROW_PAD:
        // The pad's mode is set and also written to the registry from here, whether or not a pad
        // exists.
        if (m_pad) m_pad->SetMode(next);
        if (Zelk::g_registry) Zelk::g_registry->SetInt(PAD_KEY, next);
        break;
    case ROW_WEATHER:
        // Unlike the pad, the weather mode goes to the manager alone when there is one; the
        // registry is written here only in its absence. Daylight below follows the same pattern.
        if (WeatherManager* weather = WeatherManager::Instance()) weather->SetMode(next, true);
        else if (Zelk::g_registry) Zelk::g_registry->SetInt(WEATHER_KEY, next);
        break;
    default:
        if (DaylightManager* daylight = DaylightManager::Instance()) daylight->SetMode(next, true);
        else if (Zelk::g_registry) Zelk::g_registry->SetInt(DAYLIGHT_KEY, next);
        break;
    }
}

// Starts from the registry's value, not from the bar, so the bar merely displays the result.
void GameStatePause::ChangeVolume(bool sound, float delta)
{
    const char* key = sound ? SOUND_KEY : MUSIC_KEY;
    // Clamping stops the volume at the ends of its range: 0.98 + 0.05 is stored as 1.0, and 0.02 -
    // 0.05 as 0.0.
    const float volume = std::min(std::max(ReadFloat(key) + delta, 0.0f), 1.0f);
    // The registry's change callbacks hand the volume to the mixer.
    if (Zelk::g_registry) Zelk::g_registry->SetFloat(key, volume);
    ZelkExt::UIProgressBar* bar = sound ? m_soundBar : m_musicBar;
    if (bar) bar->SetProgress(volume);
}

// Shared by the back buttons of all four panels. The settings are saved before the event asks for
// the screen to be popped, so changes made on the options tab are included whichever panel is
// left.
void GameStatePause::Close()
{
    if (Io::SaveManager* saves = Io::SaveManager::Instance()) saves->SaveSettings();
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::POP_SCREEN);
}

// The order matters: the root must exist before the panels, which add themselves to it, and the
// panels before the tabs, whose callbacks store the panel pointers.
void GameStatePause::BuildUi()
{
    // Any earlier tree is dropped first, so the screen can be built again from scratch.
    DropRoot();
    SetRoot(new ZelkExt::UIPanel());
    Relative(m_root.get(), 1.0f, 1.0f);
    LayOutRoot();
    m_panels[PANEL_QUESTS] = BuildQuestsPanel();
    m_panels[PANEL_OPTIONS] = BuildOptionsPanel();
    m_panels[PANEL_HELP] = BuildTextPanel("IDS_PAUSE_HELP_TITLE", "IDS_PAUSE_HELP_BACK_BUTTON", false);
    m_panels[PANEL_ABOUT] = BuildTextPanel("IDS_PAUSE_ABOUT_TITLE", "IDS_PAUSE_ABOUT_BACK_BUTTON", true);

    m_tabs = new Ui::PanelSwitch();
    m_tabs->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_END), false);
    for (int panel = 0; panel < PANEL_COUNT; ++panel) {
        ZelkExt::UIXImageButton* tab =
            ImageButton(TABS[panel].image, TABS[panel].pressed, ZelkExt::UIXImageButton::MODE_PUSH);
        // Passes the address of m_tabs together with the panel this tab opens.
        ScreenWidgets::Attach(tab, Zelk::SmartPtr<ZelkExt::UIFunctor>(new PanelCallback(&m_tabs, m_panels[panel])));
        m_tabs->AddPanel(tab);
    }
    // The quests panel is the one shown first. The others are disabled as well as hidden, so they
    // do not take part until a tab selects them.
    for (int panel = PANEL_OPTIONS; panel < PANEL_COUNT; ++panel) {
        m_panels[panel]->SetEnabled(false);
        m_panels[panel]->m_visible = 0;
    }
    m_tabs->SetCurrentPanel(m_panels[PANEL_QUESTS]);
    m_root->AddChild(m_tabs);
    // Laid out once the tree is complete, so the relative sizes and alignments see all the
    // children.
    m_root->Layout();
}

// Call this before adding a panel's contents: children added earlier lie underneath. The
// background is sized relative to the panel, so it also follows a SetSize made later.
void GameStatePause::AddPanelFrame(ZelkExt::UIPanel* panel)
{
    ZelkExt::UIFrame* background = new ZelkExt::UIFrame(ZelkExt::UIPoint(0, 0), PANEL_BACKGROUND);
    ScreenWidgets::Centre(background);
    Relative(background, 1.0f, 1.0f);
    panel->AddChild(background);
    // One picture serves all four corners. It is used unflipped at the bottom left and mirrored
    // for the others; dx and dy are the signs that push each corner outwards.
    const struct {
        int vAlign, hAlign;
        uint16_t flip;
        int dx, dy; // outward
    } corners[] = {
        {ZelkExt::ALIGN_END, ZelkExt::ALIGN_START, 0, -1, 1},
        {ZelkExt::ALIGN_START, ZelkExt::ALIGN_START, ZelkExt::UIImage::FLIP_VERTICAL, -1, -1},
        {ZelkExt::ALIGN_END, ZelkExt::ALIGN_END, ZelkExt::UIImage::FLIP_HORIZONTAL, 1, 1},
        {ZelkExt::ALIGN_START, ZelkExt::ALIGN_END, ZelkExt::UIImage::FLIP_VERTICAL | ZelkExt::UIImage::FLIP_HORIZONTAL,
         1, -1},
    };
    for (const auto& c : corners) {
        ZelkExt::UIImage* corner = new ZelkExt::UIImage(ZelkExt::UIPoint(0, 0));
        corner->SetImage(CORNER);
        corner->m_flip = c.flip;
        corner->SetAlignment(ZelkExt::UIAlignment(c.vAlign, c.hAlign), false);
        // Each corner sticks out by 14% of its size, truncated to whole pixels: a corner 64 wide
        // is moved 8 pixels beyond the panel's edge.
        corner->SetPosition(ZelkExt::UIPoint(c.dx * static_cast<int>(0.14 * corner->GetWidth()),
                                             c.dy * static_cast<int>(0.14 * corner->GetHeight())));
        panel->AddChild(corner);
    }
}

// Sized from its contents: the list is filled and laid out first, and the panel then takes the
// list's size plus a margin.
ZelkExt::UIPanel* GameStatePause::BuildQuestsPanel()
{
    ZelkExt::UIPanel* panel = new ZelkExt::UIPanel();
    ScreenWidgets::Centre(panel);
    m_root->AddChild(panel);
    AddPanelFrame(panel);
    ZelkExt::UIList* list = ScreenWidgets::List(ZelkExt::UIList::VERTICAL, 0);

    Logic::QuestManager* quests = Logic::QuestManager::Instance();
    int nameHeight = 0;
    ZelkExt::UIList* row = RankRow(quests, nameHeight);
    list->AddChild(row);
    list->AddChild(Picture(SEPARATOR));

    int shown = 0;
    if (quests) {
        for (const auto& quest : quests->GetQuests()) {
            // Stops at the fourth quest, when shown is 3 before the increment, or at the first
            // null entry, which ends the list and is not skipped over.
            if (shown++ == QUESTS_SHOWN || !quest) break;
            // As wide as the list, the counter at its right end: the row
            // takes the list's width as it is added and lays its parts out
            // in shares of it.
            Ui::QuestPanel* questPanel = new Ui::QuestPanel();
            questPanel->m_relativeMask = ZelkExt::UIComponent::RELATIVE_WIDTH;
            questPanel->m_relativeWidth = 1.0f;
            list->AddChild(questPanel);
            const Ui::QuestRecord record = QuestRecordOf(*quest);
            questPanel->SetQuest(&record);
            list->AddChild(Picture(SEPARATOR));
        }
    }
    ZelkExt::UIXImageLabelButton* back =
        ScreenWidgets::Button("IDS_PAUSE_HELP_BACK_BUTTON", UiFileConstants::BUTTON_RED, UiFileConstants::BUTTON_RED);
    ScreenWidgets::Attach(back, this, &GameStatePause::Close);
    m_back[PANEL_QUESTS] = back;
    list->AddChild(back);
    // Clearing the lowest bit makes the margin even, so it halves exactly on both sides: 37
    // becomes 36, or 18 a side.
    const int margin = nameHeight & ~1;
    // The rank's row spreads over the list's width, the badge at its right
    // end clear of the rank's name.
    row->m_relativeMask |= ZelkExt::UIComponent::RELATIVE_WIDTH;
    row->m_relativeWidth = 1.0f;
    row->SetSpacing(ZelkExt::UIList::SPACING_SPREAD, 0);
    // The row must take its new width from the list before its own Layout, which spreads the
    // children over that width. The list is laid out last, and only then are its width and height
    // read for the panel.
    row->ApplyRelativeLayout(list);
    row->Layout();
    list->Layout();
    panel->SetSize(ZelkExt::UISize(list->GetWidth() + margin, list->GetHeight() + margin));
    panel->AddChild(list);
    return panel;
}

// Collects widths while building the rows, then evens out the columns, and only after that lays
// out the list and sizes the panel around it.
ZelkExt::UIPanel* GameStatePause::BuildOptionsPanel()
{
    ZelkExt::UIPanel* panel = new ZelkExt::UIPanel();
    ScreenWidgets::Centre(panel);
    m_root->AddChild(panel);
    AddPanelFrame(panel);

    ZelkExt::UILabel* title = ScreenWidgets::Label(FontConstants::PAUSE_FONT, WHITE, "IDS_PAUSE_OPTIONS_TITLE");
    const int titleHeight = title->GetHeight();
    ZelkExt::UIList* list = ScreenWidgets::List(ZelkExt::UIList::VERTICAL, static_cast<int>(titleHeight * 0.5f));
    title->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_START, ZelkExt::ALIGN_CENTER), false);
    // The holder is 30% taller than the title, which sits at its top, adding space below it. A
    // title 50 high gets a holder of 65, so 15 extra pixels on top of the list's gap of 25.
    list->AddChild(Holder(title, title->GetWidth(), static_cast<int>(titleHeight * 1.3f)));

    ZelkExt::UIPanel* captions[OPTION_ROWS];
    CaptionColumn(captions);
    // The minus button's width sets the gap of every row.
    int gap = 0;
    // These rows must be built before the mode rows, because BuildVolumeRow writes gap and
    // BuildModeRow only reads it.
    for (int row = 0; row < VOLUME_ROWS; ++row) list->AddChild(BuildVolumeRow(row, captions[row], gap));
    ZelkExt::UIPanel* values[ROW_COUNT];
    int valueWidth = 0;
    for (int row = 0; row < ROW_COUNT; ++row)
        list->AddChild(BuildModeRow(row, captions[VOLUME_ROWS + row], gap, values[row], valueWidth));
    // The value panels can be sized only now, when valueWidth is the widest of all nine labels.
    // One common width lines up the right-hand buttons of the mode rows. It must happen before
    // list->Layout, which needs the final sizes.
    for (ZelkExt::UIPanel* valuePanel : values)
        valuePanel->SetSize(ZelkExt::UISize(valueWidth, m_values[0][0]->GetHeight()));

    ZelkExt::UIXImageLabelButton* back = ScreenWidgets::Button("IDS_PAUSE_OPTIONS_BACK_BUTTON",
                                                               UiFileConstants::BUTTON_RED, UiFileConstants::BUTTON_RED);
    back->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_END, ZelkExt::ALIGN_CENTER), false);
    ScreenWidgets::Attach(back, this, &GameStatePause::Close);
    m_back[PANEL_OPTIONS] = back;
    // The mirror image of the title's holder: the button sits at the bottom, so the extra 30%
    // separates it from the last row.
    list->AddChild(Holder(back, back->GetWidth(), static_cast<int>(back->GetHeight() * 1.3f)));
    list->Layout();
    // Halved, truncated and then doubled, so the margin is even: a title 41 high gives 40.
    const int margin = 2 * static_cast<int>(titleHeight * 0.5f);
    panel->SetSize(ZelkExt::UISize(list->GetWidth() + margin, list->GetHeight() + margin));
    panel->AddChild(list);
    return panel;
}

// Builds caption, minus, bar and plus, and hands the gap back to the caller. Also records the bar
// and the two buttons in the members that OnEnter and ChangeVolume use.
ZelkExt::UIList* GameStatePause::BuildVolumeRow(int row, ZelkExt::UIPanel* caption, int& gap)
{
    ZelkExt::UIXImageButton* minus = ImageButton(MINUS.image, MINUS.pressed, ZelkExt::UIXImageButton::MODE_PUSH);
    ScreenWidgets::Attach(minus, this, OPTION_ACTIONS[row].lower);
    ZelkExt::UIXImageButton* plus = ImageButton(PLUS.image, PLUS.pressed, ZelkExt::UIXImageButton::MODE_PUSH);
    ScreenWidgets::Attach(plus, this, OPTION_ACTIONS[row].raise);
    // Both volume rows use the same minus picture, so they arrive at the same gap; a button 48
    // wide gives 8.
    gap = minus->GetWidth() / 6;
    // The bar, 95% of its frame's width, under the frame.
    ZelkExt::UIPanel* barPanel = new ZelkExt::UIPanel();
    ScreenWidgets::Centre(barPanel);
    ZelkExt::UIImage* frame = Picture("ui/game/menu/frame_music_sound.png@linear");
    ZelkExt::UIProgressBar* bar = new ZelkExt::UIProgressBar(
        ZelkExt::UIPoint(0, 0), ZelkExt::UISize(static_cast<int>(frame->GetWidth() * 0.95f), frame->GetHeight()),
        BAR_COLOR);
    // A placeholder until OnEnter sets the stored volume.
    bar->SetProgress(0.5f);
    bar->SetBarImage("ui/game/menu/fill_music_sound.png@linear", true);
    ScreenWidgets::Centre(bar);
    barPanel->SetSize(ZelkExt::UISize(frame->GetWidth(), frame->GetHeight()));
    // The bar goes in before the frame so that the frame is drawn over its edges.
    barPanel->AddChild(bar);
    barPanel->AddChild(frame);
    (row == 0 ? m_musicBar : m_soundBar) = bar;
    // Column 0 is the lowering button and column 1 the raising one, the same order as in
    // OPTION_ACTIONS.
    m_optionButtons[row][0] = minus;
    m_optionButtons[row][1] = plus;
    return OptionLine(gap, {caption, minus, barPanel, plus});
}

// Here row counts the mode rows from 0, so the tables shared with the volume rows are indexed with
// VOLUME_ROWS added. The values panel is returned unsized, and valueWidth is a running maximum the
// caller carries from row to row.
ZelkExt::UIList* GameStatePause::BuildModeRow(int row, ZelkExt::UIPanel* caption, int gap, ZelkExt::UIPanel*& values,
                                              int& valueWidth)
{
    ZelkExt::UIXImageButton* left = ImageButton(CHANGE.image, CHANGE.pressed, ZelkExt::UIXImageButton::MODE_PUSH);
    // The same arrow picture serves both directions. The flip is set on the button's image child,
    // which needs the image that ImageButton has already set.
    left->GetImageChild()->m_flip = ZelkExt::UIImage::FLIP_HORIZONTAL;
    ScreenWidgets::Attach(left, this, OPTION_ACTIONS[VOLUME_ROWS + row].lower);
    ZelkExt::UIXImageButton* right = ImageButton(CHANGE.image, CHANGE.pressed, ZelkExt::UIXImageButton::MODE_PUSH);
    ScreenWidgets::Attach(right, this, OPTION_ACTIONS[VOLUME_ROWS + row].raise);
    // The row's three values stacked in one place, one shown at a time.
    values = new ZelkExt::UIPanel();
    ScreenWidgets::Centre(values);
    for (int mode = 0; mode < MODES; ++mode) {
        ZelkExt::UILabel* label = ScreenWidgets::Label(FontConstants::PAUSE_FONT, WHITE, VALUE_IDS[row][mode]);
        // Hidden until ShowMode picks the label for the current mode.
        label->m_visible = 0;
        valueWidth = std::max(valueWidth, label->GetWidth());
        m_values[row][mode] = label;
        values->AddChild(label);
    }
    m_optionButtons[VOLUME_ROWS + row][0] = left;
    m_optionButtons[VOLUME_ROWS + row][1] = right;
    return OptionLine(gap, {caption, left, values, right});
}

// Builds the help or the about panel. Sizes run from the outside in here, the reverse of the
// quests and options panels: the panel takes 70% of the root, the grid 90% of the panel, and the
// text whatever the middle cell offers.
ZelkExt::UIPanel* GameStatePause::BuildTextPanel(const char* titleId, const char* backId, bool about)
{
    ZelkExt::UIPanel* panel = new ZelkExt::UIPanel();
    ScreenWidgets::Centre(panel);
    Relative(panel, 0.7f, 0.7f);
    m_root->AddChild(panel);
    // Applied at once because the grid below takes its size from the panel.
    panel->ApplyRelativeLayout(m_root.get());
    AddPanelFrame(panel);

    ZelkExt::UILabel* title = ScreenWidgets::Label(FontConstants::PAUSE_FONT, WHITE, titleId);
    title->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_START, ZelkExt::ALIGN_CENTER), false);
    ZelkExt::UIXScrolledComponent* scrolled = new ZelkExt::UIXScrolledComponent();
    Relative(scrolled, 1.0f, 1.0f);
    ZelkExt::UIXImageLabelButton* back =
        ScreenWidgets::Button(backId, UiFileConstants::BUTTON_RED, UiFileConstants::BUTTON_RED);
    back->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_END, ZelkExt::ALIGN_CENTER), false);
    ScreenWidgets::Attach(back, this, &GameStatePause::Close);
    m_back[about ? PANEL_ABOUT : PANEL_HELP] = back;

    ZelkExt::UIGrid* grid = new ZelkExt::UIGrid(0, 3);
    ScreenWidgets::Centre(grid);
    Relative(grid, 0.9f, 0.9f);
    panel->AddChild(grid);
    grid->ApplyRelativeLayout(panel);
    // The title and button cells are fixed at one and a half times their contents' height, leaving
    // the middle cell for the scrolled text.
    grid->SetCellFixedSize(0, static_cast<int>(title->GetHeight() * 1.5f), false);
    grid->SetCellFixedSize(2, static_cast<int>(back->GetHeight() * 1.5f), false);
    grid->AddToCell(0, title, false);
    grid->AddToCell(1, scrolled, false);
    grid->AddToCell(2, back, true);
    // Must come before the text is created, since both branches below read the scrolled
    // component's width.
    scrolled->ApplyRelativeLayout(grid->GetCell(1));

    if (!about) {
        ZelkExt::UIXTextArea* text = new ZelkExt::UIXTextArea(FontConstants::PAUSE_SMALL_FONT, WHITE);
        Relative(text, 1.0f, 1.0f);
        text->SetTextAlignment(2);
        text->SetText(Ui::Text("IDS_PAUSE_HELP_TEXT"));
        text->SetSize(ZelkExt::UISize(scrolled->GetWidth(), scrolled->GetHeight()));
        scrolled->SetContent(text, true);
    } else {
        ZelkExt::UIList* content = ScreenWidgets::List(ZelkExt::UIList::VERTICAL, 0);
        content->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_START, ZelkExt::ALIGN_CENTER), false);
        content->AddChild(Picture(UiFileConstants::TWK_ICON));
        ZelkExt::UIXTextArea* text = new ZelkExt::UIXTextArea(FontConstants::PAUSE_SMALL_FONT, WHITE);
        // Only the width is given here, unlike the help text, which takes the scrolled area's full
        // size; the text shares the scrolled list with a picture above and below it.
        text->SetSize(ZelkExt::UISize(scrolled->GetWidth(), 0));
        text->SetTextAlignment(2);
        text->SetText(Ui::Text("IDS_PAUSE_ABOUT_TEXT"));
        ScreenWidgets::Centre(text);
        content->AddChild(text);
        content->AddChild(Picture(UiFileConstants::WEATHER_ICON));
        scrolled->SetContent(content, true);
    }
    return panel;
}

// Touch is unregistered before the tree goes, so no input reaches widgets being dropped. The
// pointers are then cleared, which GetTab, ShowMode, ChangeVolume and PanelCallback check for.
void GameStatePause::OnExit(ScreenHost*, Machine&, const int&)
{
    UnregisterTouch();
    DropRoot();
    for (auto& panel : m_panels) panel = nullptr;
    for (auto& back : m_back) back = nullptr;
    for (auto& row : m_values)
        for (auto& label : row) label = nullptr;
    for (auto& row : m_optionButtons) row[0] = row[1] = nullptr;
    m_musicBar = m_soundBar = nullptr;
    m_tabs = nullptr;
    // The HUD and pad came from the play state, so they are only forgotten here, not destroyed.
    m_hud = nullptr;
    m_pad = nullptr;
}

} // namespace Skirmer
