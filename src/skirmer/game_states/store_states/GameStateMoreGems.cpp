/*
 * Builds a popup with a row for each enabled way to get gems and routes the chosen one to its
 * screen. OnEnter marks the popup as shown and settles which options apply before BuildUi makes
 * the widgets. A click runs through OptionCallback into Choose, which closes the popup and then
 * asks for the next screen. The shown flag and the option switches are shared by all instances,
 * while the widget pointers are dropped again in Teardown.
 */
#include "skirmer/game_states/store_states/GameStateMoreGems.h"

#include "skirmer/common/ConfigurationKeys.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/common/RegistryConstants.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/PlayFlow.h"
#include "skirmer/game_states/store_states/GameStateStore.h"
#include "skirmer/game_states/store_states/StoreScreenSupport.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/game/Hud.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/uix/UIXImageIconButton.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace Skirmer {

using namespace StoreScreen;


namespace {

const int GEMS = 3;

// Set by OnEnter and not by ShouldShow, so merely asking does not use up the one showing.
bool s_shown = false;
// Indexed by Option. Just the earn entry is worked out anew on entry; the other two stay true.
bool s_optionEnabled[GameStateMoreGems::OPTION_COUNT] = {true, true, true};

// Rows follow the Option values, because BuildUi indexes them by option. A change in the enum's
// order has to be made here and in the names array of BuildUi too.
const struct {
    const char* icon;
    const char* caption;
} OPTIONS[GameStateMoreGems::OPTION_COUNT] = {
    {"ui/game/menu/daily_icon.png@linear", "IDS_MORE_GEMS_DAILY"},
    {"ui/game/menu/crystal_free_icon.png@linear", "IDS_MORE_GEMS_EARN"},
    {"ui/game/menu/shop_icon.png@linear", "IDS_MORE_GEMS_BUY"},
};

// Carries the option number with the click, so one class serves all the rows. The screen is not
// owned, so the button must not fire once the screen is gone.
class OptionCallback : public ZelkExt::UIFunctor {
public:
    OptionCallback(GameStateMoreGems* screen, int option) : m_screen(screen), m_option(option) {}
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override
    {
        PlayClick();
        m_screen->Choose(m_option);
    }

private:
    GameStateMoreGems* m_screen;
    int m_option;
};

} // namespace

// The comparison includes equality: with a threshold of 5, a player with 5 gems gets the popup and
// one with 6 does not. With the key missing, the popup comes up only when no gems are left.
bool GameStateMoreGems::ShouldShow()
{
    if (s_shown) return false;
    int32_t threshold = 0; // a missing key counts as 0
    ConfigurationKeys::ReadInt(Zelk::g_registry.Get(), RegistryConstants::KEY_MORE_GEMS_SHOW_THRESHOLD, threshold);
    const float gems = PlayFlow::Collectible(GEMS);
    return static_cast<float>(threshold) >= gems;
}

void GameStateMoreGems::ResetShown() { s_shown = false; }

GameStateMoreGems::~GameStateMoreGems() { Teardown(); }

void GameStateMoreGems::OnEnter(ScreenHost*, Machine& machine, const int&)
{
    s_shown = true;
    // Kept because Choose is called from a button, without a machine, and needs one to find the
    // store screen.
    m_machine = &machine;
    m_hud = TakeHud(machine);
    // The video is offered only when the display offers free gems itself.
    ZelkExt::UIComponent* freeGems = m_hud ? m_hud->GetButton(Ui::Hud::BUTTON_FREE_GEMS) : nullptr;
    // Has to be settled before BuildUi, which skips disabled options. Without a display the option
    // is off.
    s_optionEnabled[OPTION_EARN] = freeGems && freeGems->IsEnabled();
    if (m_hud) m_hud->SetMode(HUD_MENU_MODE, false);
    Hook(true);
    BuildUi();
}

void GameStateMoreGems::BuildUi()
{
    NewRoot();

    ZelkExt::UIImage* crystal = Picture("ui/game/hud/icon_cristal.png@linear");
    ZelkExt::UIList* titleRow = MakeList(ZelkExt::UIList::HORIZONTAL, crystal->GetWidth() / 4);
    ZelkExt::UILabel* title = new ZelkExt::UILabel(ZelkExt::UIPoint(0, 0), FontConstants::SUMMARY_REWARD_FONT,
                                                   Zelk::Color(255, 255, 255, 255));
    title->SetText(Text("IDS_MORE_GEMS"));
    Centre(title);
    titleRow->AddChild(crystal);
    titleRow->AddChild(title);
    titleRow->AddChild(Picture("ui/game/hud/icon_cristal.png@linear"));

    m_options = MakeList(ZelkExt::UIList::VERTICAL, 0);
    // The old entries point at buttons of an earlier widget tree.
    m_optionButtons.clear();
    for (int i = 0; i < OPTION_COUNT; ++i) {
        if (!s_optionEnabled[i]) continue;
        ZelkExt::UIXImageIconButton* button = new ZelkExt::UIXImageIconButton(ZelkExt::UIXImageButton::MODE_PUSH);
        button->SetImage("ui/buttons/button_blue_high.png@linear");
        button->SetStateImage(ZelkExt::UIXImageButton::STATE_PRESSED, "ui/buttons/button_blue_high_push.png@linear");
        button->SetIcon(OPTIONS[i].icon);
        Centre(button);
        // The option is stored with the button because positions shift when one is skipped:
        // without the earn option, the buy button sits at position 1 although its option is 2.
        m_optionButtons.push_back(std::make_pair(i, button));
        button->SetCallback(ZelkExt::UIComponent::EVENT_CLICK,
                            Zelk::SmartPtr<ZelkExt::UIFunctor>(new OptionCallback(this, i)));
        ZelkExt::UILabel* caption = new ZelkExt::UILabel(ZelkExt::UIPoint(0, 0), FontConstants::PAUSE_SMALL_FONT,
                                                         FontConstants::DEFAULT_FONT_COLOR);
        caption->SetText(Text(OPTIONS[i].caption));
        Centre(caption);
        ZelkExt::UIList* row = MakeList(ZelkExt::UIList::HORIZONTAL, caption->GetHeight() / 2);
        row->SetAlignment(ZelkExt::UIAlignment(2, 1), false);
        row->AddChild(button);
        row->AddChild(caption);
        m_options->AddChild(row);
        // Puts a separator below each row but the last. Testing the option number is enough
        // because the buy option stays enabled and comes last: without the earn option the list is
        // daily, separator, buy.
        if (i < OPTION_BUY) {
            ZelkExt::UIImage* separator = Picture("ui/game/menu/ornament_01.png@linear");
            separator->m_relativeMask = ZelkExt::UIComponent::RELATIVE_X | ZelkExt::UIComponent::RELATIVE_Y;
            separator->m_relativeX = 0.1f;
            separator->m_relativeY = 0.0f;
            m_options->AddChild(separator);
            // The negative spacing pulls the rows together over the ornament: a separator 40 high
            // gives -10. It replaces the 0 the list was made with.
            m_options->SetSpacing(ZelkExt::UIList::SPACING_FIXED, -(separator->GetHeight() / 4));
        }
    }

    m_back = MakeButton(UiFileConstants::BUTTON_RED, UiFileConstants::BUTTON_RED_PRESSED, Text("IDS_BUTTON_BACK"));
    Attach(m_back, Callback(this, &GameStateMoreGems::Close), true);
    // The back button's height is the unit for the gaps: at 80, the sections stand 20 apart and
    // the popup's content gets 80.
    const int b = m_back->GetHeight();
    ZelkExt::UIList* buttonRow = MakeList(ZelkExt::UIList::HORIZONTAL, b / 2);
    buttonRow->AddChild(m_back);

    ZelkExt::UIList* content = MakeList(ZelkExt::UIList::VERTICAL, b / 4);
    content->AddChild(titleRow);
    content->AddChild(m_options);
    content->AddChild(buttonRow);
    m_popup = new Ui::Popup(15);
    Centre(m_popup);
    m_popup->SetContent(content, b);
    m_root->AddToCell(1, m_popup, true);
    // The layout comes before the traces below, which report where the buttons lie.
    m_root->Layout();
    // Where scripted runs choose an option.
    const char* const names[OPTION_COUNT] = {"daily", "earn", "buy"};
    for (size_t i = 0; i < m_optionButtons.size(); ++i)
        TraceCentre(std::string("more-gems option ") + names[m_optionButtons[i].first], m_optionButtons[i].second);
}

// The pop is sent before the push, since a pop sent after it would be aimed at the newly opened
// screen instead of this popup. An unknown option just closes the popup.
void GameStateMoreGems::Choose(int option)
{
    Close();
    switch (option) {
    case OPTION_DAILY:
        Io::AnalyticsManager::LogEvent("more_gems_sceen", "button", "daily_quests");
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::PUSH_SCREEN, static_cast<float>(SCREEN_DAILY_QUESTS));
        break;
    case OPTION_EARN:
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::PUSH_SCREEN, static_cast<float>(SCREEN_VIDEO_AD));
        break;
    case OPTION_BUY:
        // The store opens on its cash page, with the shop's placements.
        if (GameStateStore* store =
                dynamic_cast<GameStateStore*>(m_machine ? m_machine->GetState(SCREEN_STORE) : nullptr)) {
            // Both settings are made before the push below, so the store has them when it opens.
            // If the store screen cannot be found they are skipped, and the push is still sent.
            store->SetStoreKind(GameStateStore::KIND_CASH);
            store->SetPlacementsEnabled(true);
        }
        Io::AnalyticsManager::LogEvent("more_gems_sceen", "button", "buy_gems");
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::PUSH_SCREEN, static_cast<float>(SCREEN_STORE));
        break;
    default:
        break;
    }
}

void GameStateMoreGems::Close() { SendPop(); }

// Reached from OnExit and again from the destructor, so it has to bear running twice. The pointers
// are cleared because the widgets belong to the tree and not to this class.
void GameStateMoreGems::Teardown()
{
    Release();
    m_back = nullptr;
    m_options = nullptr;
    m_optionButtons.clear();
    m_popup = nullptr;
}

void GameStateMoreGems::OnExit(ScreenHost*, Machine&, const int&) { Teardown(); }

} // namespace Skirmer
