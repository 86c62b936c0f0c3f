/*
 * Shows an offer popup whose items, message and discount depend on the kind given at construction.
 * OnEnter settles the discount, hands it to the store manager and picks the items; BuildUi then
 * lays out a narrator column and, if there are items, a second column with their store cells.
 * HasOfferItems runs the candidate search into a list of its own, so it can be asked before the
 * screen is entered. The discount sits in the shared store manager, which is why OnExit sets it
 * back to zero.
 */
#include "skirmer/game_states/store_states/GameStateNewOffer.h"

#include <cstdio>

#include "skirmer/common/ConfigurationKeys.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/common/RegistryConstants.h"
#include "skirmer/common/Services.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/store_states/StoreScreenSupport.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/logic/DbItem.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/PopupListContent.h"
#include "skirmer/ui/game/Hud.h"
#include "zelk/base/RNG.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace Skirmer {

using namespace StoreScreen;


namespace {

const int LEVEL = 4;
const int KIND_COUNT = 3;

// Indexed by m_kind, so the rows have to stay in the order of the offer kinds.
const struct {
    const char* analytics;
    const char* title;
} KINDS[KIND_COUNT] = {
    {"standard", "IDS_OFFER_WINDOW_TITLE_STNADARD"},
    {"limited", "IDS_OFFER_WINDOW_TITLE_LIMITED"},
    {"defeat", "IDS_OFFER_WINDOW_TITLE_DEFEAT"},
};

// The ownership test handed to StoreChoices as a function pointer. With no customer linked,
// nothing counts as owned.
bool Owns(int type, const std::string& id)
{
    Logic::StoreCustomer* customer = Services::LogicLinks().Customer();
    return customer && customer->Owns(type, id);
}

// Makes both message areas, so that they share font, alignment and width and differ only in
// colour.
ZelkExt::UIXTextArea* Message(const Zelk::Color& color, int width)
{
    ZelkExt::UIXTextArea* text = new ZelkExt::UIXTextArea(FontConstants::STORE_FONT_DEFAULT, color);
    text->SetSize(ZelkExt::UISize(width, 0));
    text->SetTextAlignment(2);
    Centre(text);
    return text;
}

} // namespace

GameStateNewOffer::GameStateNewOffer(int kind) : m_kind(kind)
{
}

GameStateNewOffer::~GameStateNewOffer()
{
    Teardown();
}

// Uses the same kind, level and ownership test as the choice in OnEnter. The two have to stay in
// step, or a caller could be told there are items and then open an offer without them.
bool GameStateNewOffer::HasOfferItems() const
{
    StoreChoices::ItemList candidates;
    StoreChoices::CollectOfferCandidates(m_kind, Collectible(LEVEL), &Owns, candidates);
    return !candidates.empty();
}

bool GameStateNewOffer::HasOfferItems(const Machine& machine, int screenId)
{
    // The cast gives null both for a missing screen and for one of another type, so both answer
    // false.
    const GameStateNewOffer* offer = dynamic_cast<const GameStateNewOffer*>(machine.GetState(screenId));
    return offer && offer->HasOfferItems();
}

const char* GameStateNewOffer::AnalyticsName() const
{
    // A kind outside the table is logged as an empty string, whereas the title in BuildUi falls
    // back to the first row.
    return m_kind >= 0 && m_kind < KIND_COUNT ? KINDS[m_kind].analytics : "";
}

void GameStateNewOffer::OnEnter(ScreenHost* host, Machine& machine, const int& previous)
{
    EnterMenu(host, machine, previous);
    Io::AnalyticsManager::LogEvent("offer_show", "offer_type", AnalyticsName());
    Hook(true);
    // Reset on each entry, as only the limited kind sets it below.
    m_discount = 0.0f;
    if (m_kind == StoreChoices::OFFER_LIMITED) {
        float discount = 0.0f; // a missing key: no discount
        ConfigurationKeys::ReadFloat(Zelk::g_registry.Get(), RegistryConstants::KEY_OFFER_DISCOUNT, discount);
        m_discount = StoreChoices::UsableDiscount(discount);
    }
    // Handed over before BuildUi makes the cells. The other kinds pass 0 here, which also clears
    // any discount still set.
    Logic::StoreManager::Instance()->SetDiscount(m_discount);
    StoreChoices::ChooseOfferItems(m_kind, Collectible(LEVEL), &Owns, m_items);
    BuildUi();
    // Where the popup came to lie, and where scripted runs tap.
    TraceFrame(std::string("offer frame ") + AnalyticsName(), m_frame);
    TraceCentre("offer button back", m_back);
}

void GameStateNewOffer::BuildUi()
{
    NewRoot();
    const bool anyItem = !m_items.empty();
    // The second slot exists only when there are items; the SetItem calls further down depend on
    // the same condition.
    PopupListContent* content = new PopupListContent(1, anyItem ? 2 : 1);
    Centre(content);

    ZelkExt::UIImage* narrator = new ZelkExt::UIImage(ZelkExt::UIPoint(0, 0));
    narrator->SetImage(UiFileConstants::IMAGE_TUTORIAL_LECTOR);
    Centre(narrator);
    // The text runs a little wider than the picture: a narrator 200 wide gives 260.
    const int textWidth = static_cast<int>(1.3f * static_cast<float>(narrator->GetWidth()));
    m_firstMessage = Message(FontConstants::DEFAULT_FONT_COLOR, textWidth);
    m_secondMessage = Message(FontConstants::YELLOW_FONT_COLOR, textWidth);
    if (m_kind == StoreChoices::OFFER_DEFEAT) {
        m_firstMessage->SetText(Text("IDS_OFFER_MESSAGE_DEFEAT_1"));
        m_secondMessage->SetText(Text("IDS_OFFER_MESSAGE_DEFEAT_2"));
    } else if (m_kind == StoreChoices::OFFER_LIMITED) {
        m_firstMessage->SetText(Text("IDS_OFFER_MESSAGE_LIMITED_1"));
        // The first item decides the wording. The empty list is tested first because front() must
        // not be called on it; it gets the weapon text.
        const bool weapon = !anyItem || m_items.front().second == Logic::StoreManager::WEAPON;
        m_secondMessage->SetText(
            Text(weapon ? "IDS_OFFER_MESSAGE_LIMITED_2_WEAPON" : "IDS_OFFER_MESSAGE_LIMITED_2_ARMOR"));
    } else {
        Zelk::RNG random;
        char id[32];
        // The remainder plus one picks a message from 01 to 09: a draw of 22 leaves 4 and gives
        // IDS_OFFER_MESSAGE_05.
        std::snprintf(id, sizeof(id), "IDS_OFFER_MESSAGE_%02u", random.GetInt() % 9 + 1);
        m_firstMessage->SetText(Text(id));
        // This kind has a single message. The second area is still created, since it is added to
        // the column below in any case, but it is hidden and disabled.
        m_secondMessage->SetEnabled(false);
        m_secondMessage->m_visible = 0;
    }

    ZelkExt::UIXImageLabelButton* back =
        MakeButton(UiFileConstants::BUTTON_RED, UiFileConstants::BUTTON_RED_PRESSED, Text("IDS_BUTTON_BACK"));
    Attach(back, Callback(this, &GameStateNewOffer::Close), true);
    m_back = back;
    const int b = back->GetHeight();
    ZelkExt::UIList* buttonRow = MakeList(ZelkExt::UIList::HORIZONTAL, b / 2);
    buttonRow->AddChild(back);

    ZelkExt::UIList* column = MakeList(ZelkExt::UIList::VERTICAL, b / 2);
    column->AddChild(narrator);
    column->AddChild(m_firstMessage);
    column->AddChild(m_secondMessage);
    column->AddChild(buttonRow);
    ZelkExt::UIPanel* narratorPanel = new ZelkExt::UIPanel();
    Centre(narratorPanel);
    narratorPanel->AddChild(column);

    if (anyItem) {
        // Next to items, the column takes its height from the panel and spreads its parts over it.
        // Without items this must not be set, because there the panel takes its size from the
        // column.
        column->m_relativeMask = ZelkExt::UIComponent::RELATIVE_HEIGHT;
        column->m_relativeWidth = 1.0f;
        column->m_relativeHeight = 1.0f;
        column->SetSpacing(ZelkExt::UIList::SPACING_SPREAD, 0);

        ZelkExt::UILabel* title = new ZelkExt::UILabel(ZelkExt::UIPoint(0, 0), FontConstants::STORE_FONT_TITLE,
                                                       FontConstants::YELLOW_FONT_COLOR);
        title->SetText(Text(KINDS[m_kind < 0 || m_kind >= KIND_COUNT ? 0 : m_kind].title));
        Centre(title);
        m_discountLabel = new ZelkExt::UILabel(ZelkExt::UIPoint(0, 0), FontConstants::STORE_FONT_DEFAULT,
                                               FontConstants::DEFAULT_FONT_COLOR);
        Centre(m_discountLabel);
        if (m_discount > 0.0f) {
            Zelk::WideString text = Text("IDS_STORE_DISCOUNT");
            // The fraction becomes a whole percentage, cut off and not rounded: 0.25 shows 25%,
            // 0.299 shows 29%.
            text += Zelk::WideString(Zelk::NarrowString(" " + std::to_string(static_cast<int>(100.0f * m_discount)) + "%"));
            m_discountLabel->SetText(text);
        } else {
            m_discountLabel->SetEnabled(false);
            m_discountLabel->m_visible = 0;
        }
        // Each card 1.2 times the back button's width, and twice that tall.
        const int w = back->GetWidth();
        ZelkExt::UIList* cellRow = MakeList(ZelkExt::UIList::HORIZONTAL, b);
        // The cards go into the row before itemPanel copies the column's size below, which has to
        // include them.
        m_cells.Build(m_items, static_cast<int>(1.2f * static_cast<float>(w)),
                      static_cast<int>(1.2f * 2.0f * static_cast<float>(w)), cellRow);
        ZelkExt::UIList* itemColumn = MakeList(ZelkExt::UIList::VERTICAL, b / 2);
        itemColumn->AddChild(title);
        itemColumn->AddChild(cellRow);
        itemColumn->AddChild(m_discountLabel);
        ZelkExt::UIPanel* itemPanel = new ZelkExt::UIPanel();
        Centre(itemPanel);
        itemPanel->AddChild(itemColumn);
        itemPanel->SetSize(itemColumn->GetSize());
        // The narrator's side keeps its own width but takes the height of the item side, so both
        // are equally tall. The item panel therefore has to be sized first.
        narratorPanel->SetSize(ZelkExt::UISize(column->GetWidth(), itemPanel->GetHeight()));
        content->SetItem(0, narratorPanel, b);
        content->SetItem(1, itemPanel, b);
    } else {
        narratorPanel->SetSize(column->GetSize());
        content->SetItem(0, narratorPanel, b);
    }

    Ui::Popup* popup = new Ui::Popup(15);
    Centre(popup);
    // The spacing was already passed with each item, so the popup is given 0.
    popup->SetContent(content, 0);
    m_root->AddToCell(1, popup, true);
    m_frame = popup;
}

void GameStateNewOffer::Close() { SendPop(); }

void GameStateNewOffer::OnItemPurchased(int category, const std::string& id)
{
    // The base class goes first so that the cells follow the purchase. Cash packs are then logged
    // under an event name of their own, with the same offer type.
    CellPurchaseScreen::OnItemPurchased(category, id);
    Io::AnalyticsManager::LogEvent(category == Logic::StoreManager::CASH ? "offer_iap_bought" : "offer_item_bought",
                                   "offer_type", AnalyticsName());
}

void GameStateNewOffer::Update(ScreenHost* host, Machine& machine, int dtMs)
{
    GameStateTransaction::Update(host, machine, dtMs);
    // Milliseconds become seconds: 16 gives 0.016. The root is checked because the widget tree
    // does not exist for the whole life of the screen.
    if (m_root) m_root->Update(static_cast<float>(dtMs) * 0.001f);
}

void GameStateNewOffer::Teardown()
{
    Release();
    m_firstMessage = m_secondMessage = nullptr;
    m_discountLabel = nullptr;
    m_back = nullptr;
    m_frame = nullptr;
}

// The base class leaves first, while the widgets still exist. Without the reset at the end, a
// limited offer's discount would stay in the shared store manager after the popup has gone.
void GameStateNewOffer::OnExit(ScreenHost* host, Machine& machine, const int& next)
{
    GameStateTransaction::OnExit(host, machine, next);
    Teardown();
    if (Logic::StoreManager* store = Logic::StoreManager::Instance()) store->SetDiscount(0.0f);
}

} // namespace Skirmer
