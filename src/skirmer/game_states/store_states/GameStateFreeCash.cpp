/*
 * Pays the player coins for opening a web page, once for each page, with a settings key as the
 * memory of the payment. OnEnter builds one row per offer, and BuildRow reads the offer's key to
 * choose between a live button and an inert one. A tap goes through its handler to Take, which
 * reads the key again, pays, makes the button inert, stores and saves the key, and opens the page
 * last. The two button pointers are set by BuildUi and cleared by Teardown.
 */
#include "skirmer/game_states/store_states/GameStateFreeCash.h"

#include "platform/Platform.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/PlayFlow.h"
#include "skirmer/game_states/store_states/StoreScreenSupport.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/game/Hud.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/monetization/Playhaven.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace Skirmer {

using namespace StoreScreen;

// False under either key means the offer has been taken, and a missing key means it is open.
// Renaming a path would therefore offer the reward again to players who already had it.
const char* const GameStateFreeCash::FACEBOOK_KEY = "/settings/free-cash/facebook-enabled";
const char* const GameStateFreeCash::TWITTER_KEY = "/settings/free-cash/twitter-enabled";
const char* const GameStateFreeCash::FACEBOOK_PAGE = "https://www.facebook.com/tarnwick";
const char* const GameStateFreeCash::TWITTER_PAGE = "https://twitter.com/tarnwick";

namespace {

// An index into the collectibles, not an amount: Take pays into it and reads it back for the HUD
// counter. The amount is REWARD_COINS.
const int COINS = 2;

// A missing key leaves the offer open.
bool OfferOpen(const char* key)
{
    // Without a registry the offer counts as open too, so only a stored false closes it.
    bool open = true;
    if (!Zelk::g_registry || !Zelk::g_registry->GetBool(key, &open)) return true;
    return open;
}

ZelkExt::UILabel* NoteLabel(const char* font, const Zelk::WideString& text)
{
    ZelkExt::UILabel* label = new ZelkExt::UILabel(ZelkExt::UIPoint(0, 0), font, FontConstants::DEFAULT_FONT_COLOR);
    label->SetText(text);
    label->SetAlignment(ZelkExt::UIAlignment(2, 1), false);
    return label;
}

} // namespace

GameStateFreeCash::~GameStateFreeCash() { Teardown(); }

void GameStateFreeCash::OnEnter(ScreenHost*, Machine& machine, const int&)
{
    TakeMenuDisplay(machine);
    Hook(true);
    BuildUi();
    // Where scripted runs press.
    TraceCentre("freecash button facebook", m_facebook);
    TraceCentre("freecash button twitter", m_twitter);
    if (Io::MonetizationManager* money = Io::MonetizationManager::Instance())
        if (ZelkExt::Playhaven* content = money->GetContentUnits()) content->ShowContent("troll");
}

ZelkExt::UIList* GameStateFreeCash::BuildRow(const char* caption, const char* note, const char* key,
                                             const char* image, const char* pressed,
                                             void (GameStateFreeCash::*action)(),
                                             ZelkExt::UIXImageLabelButton*& button)
{
    // An open offer gets its normal picture, a pressed one and the action. A taken one shows the
    // pressed picture at rest, has no action and is disabled.
    const bool open = OfferOpen(key);
    button = MakeButton(open ? image : pressed, open ? pressed : nullptr, Text(caption));
    button->SetAlignment(ZelkExt::UIAlignment(3, 2), false);
    if (open) Attach(button, Callback(this, action), false);
    else button->SetEnabled(false);

    ZelkExt::UIList* noteRow = MakeList(ZelkExt::UIList::HORIZONTAL, 0);
    noteRow->SetAlignment(ZelkExt::UIAlignment(2, 1), false);
    noteRow->AddChild(NoteLabel("fonts/font_normal.xml@linear", Text(note)));
    // A label has one font, so this character, drawn in the button font, needs a label of its own
    // beside the note.
    noteRow->AddChild(NoteLabel(FontConstants::BUTTON_LABEL_FONT, Zelk::WideString(1, U'\u0086')));

    ZelkExt::UIList* row = MakeList(ZelkExt::UIList::HORIZONTAL, button->GetHeight() / 4);
    row->SetAlignment(ZelkExt::UIAlignment(2, 1), false);
    row->AddChild(button);
    row->AddChild(noteRow);
    return row;
}

void GameStateFreeCash::BuildUi()
{
    NewRoot();
    ZelkExt::UIList* facebook =
        BuildRow("IDS_FREE_CASH_FACEBOOK_BUTTON", "IDS_FREE_CASH_FACEBOOK_BUTTON_DESC", FACEBOOK_KEY,
                 UiFileConstants::BUTTON_BLUE_LONG, UiFileConstants::BUTTON_BLUE_LONG_PRESSED,
                 &GameStateFreeCash::OnFacebookButton, m_facebook);
    ZelkExt::UIList* twitter =
        BuildRow("IDS_FREE_CASH_TWITTER_BUTTON", "IDS_FREE_CASH_TWITTER_BUTTON_DESC", TWITTER_KEY,
                 UiFileConstants::BUTTON_CYAN_LONG, UiFileConstants::BUTTON_CYAN_LONG_PRESSED,
                 &GameStateFreeCash::OnTwitterButton, m_twitter);
    ZelkExt::UIXImageLabelButton* back =
        MakeButton(UiFileConstants::BUTTON_RED, UiFileConstants::BUTTON_RED_PRESSED, Text("Back"));
    back->SetAlignment(ZelkExt::UIAlignment(3, 2), false);
    Attach(back, Callback(this, &GameStateFreeCash::Close), true);

    // Back's size sets the measures here, so it is made before the column: at 150 by 60 the rows
    // stand 20 apart and SetContent is given 50.
    ZelkExt::UIList* column = MakeList(ZelkExt::UIList::VERTICAL, back->GetHeight() / 3);
    column->AddChild(facebook);
    column->AddChild(twitter);
    column->AddChild(back);
    Ui::Popup* popup = new Ui::Popup(15);
    Centre(popup);
    popup->SetContent(column, back->GetWidth() / 3);
    m_root->AddToCell(1, popup, true);
}

void GameStateFreeCash::Take(const Offer& offer, ZelkExt::UIXImageLabelButton* button)
{
    // A second tap, or a tap on a button already taken, finds the key false.
    if (!OfferOpen(offer.key)) return;
    Io::AnalyticsManager::LogEvent("free_cash", "button", offer.analytics);
    // Through the hero, whose collection it is: in the village it sounds as money.
    PlayFlow::AddToHero(COINS, REWARD_COINS);
    if (m_hud)
        m_hud->SetCounter(Ui::Hud::COUNTER_CASH, PlayFlow::Collectible(COINS), true, false);
    // Brings the button at once to the state BuildRow would give it on the next visit; the empty
    // functor takes its action away.
    if (button) {
        button->SetImage(offer.pressed);
        button->SetEnabled(false);
        button->SetCallback(ZelkExt::UIComponent::EVENT_CLICK, Zelk::SmartPtr<ZelkExt::UIFunctor>());
    }
    // The key is cleared and saved before the page opens, so quitting
    // during the visit keeps the offer taken.
    if (Zelk::g_registry) Zelk::g_registry->SetBool(offer.key, false);
    if (Io::SaveManager* saves = Io::SaveManager::Instance()) saves->SaveSettings();
    Platform::OpenWebPage(offer.page);
}

void GameStateFreeCash::OnFacebookButton()
{
    // Offer is filled by position and its four fields share one type, so the compiler would not
    // notice two swapped strings. The order is key, analytics name, pressed picture, page.
    Take({FACEBOOK_KEY, "facebook", UiFileConstants::BUTTON_BLUE_LONG_PRESSED, FACEBOOK_PAGE}, m_facebook);
}

void GameStateFreeCash::OnTwitterButton()
{
    Take({TWITTER_KEY, "twitter", UiFileConstants::BUTTON_CYAN_LONG_PRESSED, TWITTER_PAGE}, m_twitter);
}

void GameStateFreeCash::Close() { SendPop(); }

// Called from OnExit and again from the destructor. The pointers are cleared along with Release so
// that none outlives the widgets of this screen.
void GameStateFreeCash::Teardown()
{
    Release();
    m_hud = nullptr;
    m_facebook = m_twitter = nullptr;
}

void GameStateFreeCash::OnExit(ScreenHost*, Machine&, const int&) { Teardown(); }

} // namespace Skirmer
