/*
 * Offers to refill the hero's energy for gems, or to wait for it. BuildUi makes two hidden panels
 * and ShowPanel keeps one visible, tracked in m_current: the main one with the pay and wait
 * buttons, or the full-energy one with its close button. Paying goes from OnPayButton through the
 * price and the check to PayEnergyRefill, which changes the inventory values in the registry and
 * saves them. While the screen is up, Update rewrites the wait button's caption, either as a
 * countdown or as a plain close caption.
 */
#include "skirmer/game_states/store_states/GameStateLocked.h"

#include <climits>
#include <string>

#include "skirmer/common/FontConstants.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/store_states/StoreScreenChoices.h"
#include "skirmer/game_states/store_states/StoreScreenSupport.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/world/objects/active_entities/Humanoid.h"
#include "zelk/application/GameClock.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace Skirmer {

using namespace StoreScreen;

namespace {

const char* const GEMS_KEY = "/progress/inventory/collectible/3";
const char* const ENERGY_KEY = "/progress/inventory/collectible/1";
const Zelk::Color TEXT_COLOR(248, 236, 198, 255);

// A missing key counts as 0.
float Stored(const char* path) { return RegistryFloat(path, 0.0f); }

float EnergyMax()
{
    Io::ProgressManager* progress = Io::ProgressManager::Instance();
    return progress ? progress->GetEnergyMax() : 5.0f;
}

} // namespace

GameStateLocked::~GameStateLocked() { Teardown(); }

// Returns -1 when the stat cannot be read, which CanRefillEnergy takes as a refusal. Otherwise the
// cost is cut to a whole number and held at 0 or above: 4.9 gives 4, -2 gives 0.
int GameStateLocked::RefillPrice()
{
    float cost = 0.0f;
    if (!PlayerStat(World::Humanoid::CA_RESTORE_ENERGY_COST, cost)) return -1;
    const int price = static_cast<int>(cost);
    return price > 0 ? price : 0;
}

bool GameStateLocked::CanRefillEnergy(int price) const
{
    if (price < 0) return false; // nobody to ask the price of
    return StoreChoices::CanRefillEnergy(price, Stored(GEMS_KEY), Stored(ENERGY_KEY), EnergyMax());
}

// Does not check the price itself; the caller must have asked CanRefillEnergy first. With 12 gems
// and a price of 5 it stores 7, sets the energy to its maximum and saves after both writes. A
// price of 0 leaves the gems alone.
void GameStateLocked::PayEnergyRefill(int price)
{
    if (!Zelk::g_registry) return;
    if (price > 0) Zelk::g_registry->SetFloat(GEMS_KEY, Stored(GEMS_KEY) - static_cast<float>(price));
    Zelk::g_registry->SetFloat(ENERGY_KEY, EnergyMax());
    if (Io::SaveManager* saves = Io::SaveManager::Instance()) saves->SaveProgress();
}

void GameStateLocked::OnPayButton()
{
    // Price and stock are read afresh, because the answer from the time the panel was built may no
    // longer hold. If the refill is now refused, the full-energy panel takes over.
    const int price = RefillPrice();
    if (CanRefillEnergy(price)) {
        PayEnergyRefill(price);
        Close();
    } else {
        ShowPanel(m_fullPanel);
    }
}

void GameStateLocked::Close() { SendPop(); }

// Hiding comes first, so passing the current panel again leaves it shown. Null hides the current
// panel and shows none.
void GameStateLocked::ShowPanel(Ui::Popup* panel)
{
    if (m_current) {
        m_current->SetEnabled(false);
        m_current->m_visible = 0;
    }
    if (panel) {
        panel->SetEnabled(true);
        panel->m_visible = 1;
    }
    m_current = panel;
}

void GameStateLocked::OnEnter(ScreenHost*, Machine& machine, const int& previous)
{
    // Stored before BuildUi, since BuildMainPanel picks its title by the screen the player came
    // from.
    m_previous = previous;
    TakeMenuDisplay(machine);
    Hook(true);
    BuildUi();
    // Asked with a price of 0, so the choice of panel does not depend on the hero's price. Whether
    // that price can be met is settled for the pay button alone, in BuildMainPanel.
    ShowPanel(CanRefillEnergy(0) ? m_mainPanel : m_fullPanel);
    // Where scripted runs refill the energy, or close the screen.
    if (m_current == m_mainPanel) {
        TraceCentre("locked button pay", m_payButton);
        TraceCentre("locked button wait", m_waitButton);
    }
}

void GameStateLocked::BuildUi()
{
    DropRoot();
    // The old panels belong to the old root, and ShowPanel would otherwise write to one of them.
    m_current = nullptr;
    SetRoot(new ZelkExt::UIPanel());
    m_root->m_relativeMask = ZelkExt::UIComponent::RELATIVE_WIDTH | ZelkExt::UIComponent::RELATIVE_HEIGHT;
    m_root->m_relativeWidth = 1.0f;
    m_root->m_relativeHeight = 1.0f;
    // Laid out while still empty, so the root has its size before the panels are built, and again
    // below once they are in it.
    LayOutRoot();
    BuildFullEnergyPanel();
    BuildMainPanel();
    LayOutRoot();
}

Ui::Popup* GameStateLocked::BuildPanel(const char* title, const char* message,
                                       std::initializer_list<ZelkExt::UIComponent*> parts)
{
    Ui::Popup* panel = new Ui::Popup(15);
    Centre(panel);
    ZelkExt::UILabel* label = new ZelkExt::UILabel(ZelkExt::UIPoint(0, 0), FontConstants::STORE_FONT_TITLE, TEXT_COLOR);
    label->SetText(Text(title));
    Centre(label);
    const int titleHeight = label->GetHeight();
    ZelkExt::UIList* content = MakeList(ZelkExt::UIList::VERTICAL, titleHeight / 2);
    content->AddChild(label);
    int width = 0, height = 0;
    ZelkExt::UIComponent::ScreenSize(width, height);
    ZelkExt::UIXTextArea* text = new ZelkExt::UIXTextArea(FontConstants::STORE_FONT_DEFAULT, TEXT_COLOR);
    Centre(text);
    text->SetTextAlignment(2);
    // Half the screen's width, 480 on a screen 960 wide, set before the text goes in.
    text->SetSize(ZelkExt::UISize(width / 2, 0));
    text->SetText(Text(message));
    content->AddChild(text);
    for (ZelkExt::UIComponent* part : parts) content->AddChild(part);
    panel->SetContent(content, titleHeight);
    m_root->AddChild(panel);
    // Each panel starts hidden and disabled; ShowPanel is what turns one on.
    panel->SetEnabled(false);
    panel->m_visible = 0;
    return panel;
}

void GameStateLocked::BuildFullEnergyPanel()
{
    ZelkExt::UIXImageLabelButton* close = MakeButton(UiFileConstants::BUTTON_RED, UiFileConstants::BUTTON_RED_PRESSED,
                                                     Text("IDS_ENERGY_RESTORE_CLOSE_BUTTON"));
    Attach(close, Callback(this, &GameStateLocked::Close), true);
    m_fullPanel =
        BuildPanel("IDS_ENERGY_RESTORE_FULL_ENERGY_TITLE", "IDS_ENERGY_RESTORE_FULL_ENERGY_MESSAGE", {close});
}

void GameStateLocked::BuildMainPanel()
{
    const int price = RefillPrice();
    Zelk::WideString caption = Text("IDS_ENERGY_RESTORE_PAY_BUTTON");
    // An unknown price of -1 is written as 0, while payable is false for it and the button stays
    // without an action.
    SubstituteText(caption, "gems", std::to_string(price > 0 ? price : 0));
    const bool payable = CanRefillEnergy(price);
    // Without the gems the button shows pressed and does nothing.
    m_payButton = MakeButton(payable ? UiFileConstants::BUTTON_YELLOW_LONG : UiFileConstants::BUTTON_YELLOW_LONG_PRESSED,
                             payable ? UiFileConstants::BUTTON_YELLOW_LONG_PRESSED : nullptr, caption);
    m_payButton->SetAlignment(ZelkExt::UIAlignment(2, 3), false);
    if (payable) Attach(m_payButton, Callback(this, &GameStateLocked::OnPayButton), true);
    ZelkExt::UIList* row = MakeList(ZelkExt::UIList::HORIZONTAL, 0);
    row->AddChild(m_payButton);

    // The caption is left empty here because Update writes it.
    m_waitButton = MakeButton(UiFileConstants::BUTTON_RED_LONG, UiFileConstants::BUTTON_RED_LONG_PRESSED,
                              Zelk::WideString());
    m_waitButton->SetAlignment(ZelkExt::UIAlignment(3, 2), false);
    Attach(m_waitButton, Callback(this, &GameStateLocked::Close), true);

    m_mainPanel = BuildPanel(m_previous == SCREEN_MAP ? "IDS_ENERGY_RESTORE_NOT_ENOUGH_ENERGY_TITLE"
                                                      : "IDS_ENERGY_RESTORE_GET_MORE_ENERGY_TITLE",
                             "IDS_ENERGY_RESTORE_GET_MORE_ENERGY_MESSAGE", {row, m_waitButton});
}

void GameStateLocked::Update(ScreenHost*, Machine&, int dtMs)
{
    // A root means BuildUi has run, so m_waitButton is used below without a check of its own.
    if (!m_root) return;
    m_root->Update(static_cast<float>(dtMs) * 0.001f);
    Io::ProgressManager* progress = Io::ProgressManager::Instance();
    const int64_t restore = progress ? progress->GetEnergyRestoreTime() : INT_MAX;
    const int interval = progress ? progress->GetEnergyRestoreInterval() : 600;
    int minutes = 0, seconds = 0;
    // The button closes the screen under either caption; only the text changes.
    if (!StoreChoices::EnergyCountdown(restore, Zelk::GameClock::Now(), interval, minutes, seconds)) {
        m_waitButton->SetText(Text("IDS_ENERGY_RESTORE_CLOSE_BUTTON"));
        return;
    }
    // Fetched anew each time, because SubstituteText fills the placeholders in the caption itself.
    // Three minutes and seven seconds give 3 and 07.
    Zelk::WideString caption = Text("IDS_ENERGY_RESTORE_WAIT_BUTTON");
    SubstituteText(caption, "minutes", std::to_string(minutes));
    char twoDigits[16];
    std::snprintf(twoDigits, sizeof(twoDigits), "%02d", seconds);
    SubstituteText(caption, "seconds", twoDigits);
    m_waitButton->SetText(caption);
}

void GameStateLocked::Teardown()
{
    Release();
    m_hud = nullptr;
    m_fullPanel = m_mainPanel = m_current = nullptr;
    m_waitButton = m_payButton = nullptr;
}

void GameStateLocked::OnExit(ScreenHost*, Machine&, const int&) { Teardown(); }

void GameStateLocked::OnBackKey() { Close(); }

} // namespace Skirmer
