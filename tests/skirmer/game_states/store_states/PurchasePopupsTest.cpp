// The purchase result popups, the wait and item information popups, the
// offer-wall popup and the restored-purchases sequence, over the small
// catalogue of the store fixture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopupTree.h"
#include "StoreFixture.h"
#include "skirmer/app_states/AppStateGame.h"
#include "skirmer/game_states/store_states/GameStateBuyError.h"
#include "skirmer/game_states/store_states/GameStateBuyOk.h"
#include "skirmer/game_states/store_states/GameStateIapRestored.h"
#include "skirmer/game_states/store_states/GameStateItemInfo.h"
#include "skirmer/game_states/store_states/GameStateNoCash.h"
#include "skirmer/game_states/store_states/GameStateTapjoy.h"
#include "skirmer/game_states/store_states/GameStateWait.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/logic/PotionDb.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace {

using namespace Skirmer;
using Logic::StoreManager;

// Records the results the store manager reports.
struct Results : StoreManager::StoreManagerObserver {
    // Each entry reads "id=result", so one comparison checks the order of the reports as well as
    // their codes, for example "Cash_Gems=-1".
    std::vector<std::string> seen;
    // Each entry reads "category id". The id is the callback's last argument, the item that comes
    // into use, so closing a popup over a sword gives "0 W_Cheap".
    std::vector<std::string> equipped;
    void OnItemPurchased(int, const std::string&) override {}
    void OnItemEquipped(int category, const std::string&, const std::string& id) override
    {
        equipped.push_back(std::to_string(category) + " " + id);
    }
    void OnPurchaseResult(int, const std::string& id, int result) override
    {
        seen.push_back(id + "=" + std::to_string(result));
    }
    void OnItemSelected(int, const std::string&) override {}
    void OnItemInfo(int, const std::string&) override {}
};

// A screen the popups are pushed over.
class Below : public GameState {
public:
    // The bodies stay empty because the tests ask only which id is current or how deep the stack
    // is, and nothing of this screen's own behaviour.
    void OnEnter(ScreenHost*, Machine&, const int&) override {}
    void Update(ScreenHost*, Machine&, int) override {}
    void Render(Zelk::Surface&) override {}
    void OnResize(int, int) override {}
};

// Pops the top screen on the pop event, as the game state does.
class Switchboard : public Io::GameEventHandler {
public:
    explicit Switchboard(GameStateMachine& machine) : GameEventHandler(true), m_machine(&machine) {}
    bool OnEvent(const Io::GameEvent& event) override
    {
        // Other events are answered with false, so they count neither as handled here nor in pops.
        if (event.type != Io::GameEvent::POP_SCREEN) return false;
        ++pops;
        // The pop is requested by the id on top at the time of the event and is served by a later
        // machine update, not inside this handler.
        m_machine->RequestPop(m_machine->GetCurrentId());
        return true;
    }
    int pops = 0;

private:
    GameStateMachine* m_machine;
};

// Popups are built and registered one by one in each test, so a test holds just the screens it
// names. Title and Message read the text back from the widget tree, which shows what the player
// would see rather than what a setter was given.
class PurchasePopupsTest : public StoreTest::StoreFixture {
protected:
    // The raw pointer goes to the machine under the id and also back to the test, which drives the
    // popup through it and never deletes it.
    template <class T>
    T* Add(int id)
    {
        T* screen = new T();
        m_machine.Register(id, screen);
        return screen;
    }
    // The request alone shows nothing; the frame after it lets the machine serve it, so the popup
    // is up when Push returns.
    void Push(int id)
    {
        m_machine.RequestPush(id);
        Frame();
    }
    std::string Title(GameStatePopup* p) { return Narrow(StoreTest::PopupTitle(*p)->GetText()); }
    std::string Message(GameStatePopup* p) { return Narrow(StoreTest::PopupMessage(*p)->GetText()); }
};

// One popup stays open through the table, so its text has to follow the setters while it is shown.
// The code matters for type 5 alone: -2 and -1 give two different texts there, while type 0 with
// -2 still gets its plain weapon text.
TEST_F(PurchasePopupsTest, TheFailedMessageFollowsTheTypeAndForCashPacksTheCode)
{
    GameStateBuyError* popup = Add<GameStateBuyError>(32);
    Push(32);
    struct Case {
        int type, code;
        const char* message;
    } cases[] = {
        {5, -2, "IDS_POPUP_ERROR_TEXT_CASH_NOT_SUPPORTED"},
        {5, -1, "IDS_POPUP_ERROR_TEXT_CASH"},
        {0, -2, "IDS_POPUP_ERROR_TEXT_WEAPON"},
        {2, -1, "IDS_POPUP_ERROR_TEXT_BRESTPLATE"},
        {4, -1, "IDS_POPUP_ERROR_TEXT_POTION"},
    };
    for (const Case& c : cases) {
        // The message is read after all three setters have run, because it depends on the code and
        // the type together.
        popup->SetErrorCode(c.code);
        popup->SetItemId("x");
        popup->SetItemType(c.type);
        EXPECT_EQ(Message(popup), c.message) << c.type << " " << c.code;
    }
    EXPECT_EQ(Title(popup), "IDS_POPUP_ERROR_TITLE");
}

// The button caption tells what closing will do: equip for a weapon, use for a potion, nothing
// further for a cash pack. The back key takes the same path as the button's promise, so closing by
// it must equip or use the item too.
TEST_F(PurchasePopupsTest, ClosingTheSucceededPopupUsesOrEquipsWhatWasBought)
{
    GameStateBuyOk* popup = Add<GameStateBuyOk>(27);
    Results results;
    m_store->AddObserver(&results);
    // Ownership is written straight into the customer's data, so the sword can be equipped without
    // being paid for in this test.
    m_hooks.customer.owned[0].insert("W_Cheap");
    ASSERT_EQ(m_store->Purchase(4, "Potion_Map"), StoreManager::DONE) << "a bought potion runs";
    struct Case {
        int type;
        const char* id;
        const char* caption;
        const char* message;
    } cases[] = {
        {0, "W_Cheap", "IDS_BUTTON_EQUIP", "IDS_POPUP_CONGRAT_TEXT_WEAPON"},
        {4, "Potion_Map", "IDS_BUTTON_USE", "IDS_POPUP_CONGRAT_TEXT_POTION"},
        {5, "Cash_Mixed", "IDS_BUTTON_YAY", "You got Mixed bag!"},
        {5, "Cash_Unknown", "IDS_BUTTON_YAY", "You got !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        popup->SetItemId(c.id);
        popup->SetItemType(c.type);
        Push(27);
        EXPECT_EQ(Message(popup), c.message);
        EXPECT_EQ(StoreTest::PopupCaptions(*popup), (std::vector<std::string>{c.caption}));
        // Closing is given two frames, one for the popup to ask for it and one for the machine to
        // serve the pop. The stack must be empty before the next case pushes the same popup again.
        popup->OnBackKey();
        Frame();
        Frame();
        EXPECT_EQ(m_machine.GetTop(), nullptr);
    }
    // Index 0 is the weapon category. The potion's entry stands after the sword's in the list
    // below, so it comes from closing its popup and not from the purchase made at the start.
    EXPECT_EQ(m_hooks.customer.equipped[0], "W_Cheap") << "the sword was equipped on closing";
    EXPECT_EQ(results.equipped, (std::vector<std::string>{"0 W_Cheap", "4 Potion_Map"})) << "packs need nothing";
    // The observer is a local of this test, so it has to leave the store before it goes out of
    // scope; otherwise the store would keep a pointer to a dead object.
    m_store->RemoveObserver(&results);
}

// The purse holds 20 coins and 5 gems, and the shortfall is price less purse: 40 gems leave 35
// missing, 5000 coins leave 4980. An item with nothing missing, or an unknown one, gives two zeros
// and an empty title.
TEST_F(PurchasePopupsTest, TheNoCashTitleNamesWhatIsShortForTheLatestItem)
{
    GameStateNoCash* popup = Add<GameStateNoCash>(28);
    SetMoney(20, 5);
    struct Case {
        const char* id;
        float coins, gems;
        const char* title;
    } cases[] = {
        {"W_Gems", 0, 35, "IDS_POPUP_NOCASH_NO_GEMS_TITLE"},
        {"W_Dear", 4980, 0, "IDS_POPUP_NOCASH_NO_COINS_TITLE"},
        {"W_Held", 0, 0, ""},
        {"W_Missing", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The shortfalls are worked out by SetItem itself, since they are read before the popup is
        // pushed; the title is checked once it is shown.
        popup->SetItem(0, c.id);
        EXPECT_FLOAT_EQ(popup->GetMissingCoins(), c.coins);
        EXPECT_FLOAT_EQ(popup->GetMissingGems(), c.gems);
        Push(28);
        EXPECT_EQ(Title(popup), c.title);
        popup->OnBackKey();
        Frame();
        Frame();
    }
    // With an empty purse neither of the two single-currency titles fits this item, and the
    // general one has to appear.
    SetMoney(0, 0);
    popup->SetItem(0, "W_Gems");
    Push(28);
    EXPECT_EQ(Title(popup), "IDS_POPUP_NOCASH_TITLE");
}

// The choice is made from the two shortfalls alone, with no popup or machine involved. A pack must
// cover both in full to be considered, and an empty id is the answer when none does.
TEST_F(PurchasePopupsTest, TheCashPackChosenCoversBothShortfallsWithTheLeastToSpare)
{
    struct Case {
        float coins, gems;
        const char* pack;
    } cases[] = {
        {400, 5, "Cash_Twin"},   // two packs tie: the later one
        {400, 0, "Cash_Coins"},  // the mixed packs would spare gems the coin pack does not
        {600, 0, "Cash_Coins"},  // the mixed packs fall short of the coins
        {0, 50, "Cash_Gems"},    // only the gem pack covers the gems
        {600, 50, ""},           // no pack covers both
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameStateNoCash::ChooseCashPack(c.coins, c.gems), c.pack) << c.coins << " " << c.gems;
}

// The same popup and item are used over screen 7, the level-up, and over screen 1. The purchases
// can differ only because of the screen underneath.
TEST_F(PurchasePopupsTest, GetFromALevelUpBuysThePackAndFromElsewhereOnlyCloses)
{
    Results results;
    m_store->AddObserver(&results);
    GameStateNoCash* popup = Add<GameStateNoCash>(28);
    m_machine.Register(7, new Below());
    m_machine.Register(1, new Below());
    SetMoney(10, 0);
    for (int below : {7, 1}) {
        popup->SetItem(0, "W_Gems");
        Push(below);
        Push(28);
        popup->OnButton(GameStateNoCash::BUTTON_GET);
        Frame(); // the purchase, and the close request
        Frame(); // the pop request
        Frame();
        EXPECT_EQ(m_machine.GetCurrentId(), below) << "the popup closed";
        // The lower screen is taken away too, so the second round starts from an empty stack and
        // the popup sees just the one screen beneath it.
        m_machine.RequestPop(below);
        Frame();
    }
    // Only the level-up buys: the gem pack, the one that covers the 40
    // gems. Without a store the payment fails within the purchase call,
    // before the call reports the payment as started.
    EXPECT_EQ(results.seen, (std::vector<std::string>{"Cash_Gems=-1", "Cash_Gems=5"}));
    m_store->RemoveObserver(&results);
}

// The back key is followed by the same two frames that close the other popups, so a wait popup
// still on top has really ignored it.
TEST_F(PurchasePopupsTest, TheWaitPopupCannotBeDismissed)
{
    GameStateWait* wait = Add<GameStateWait>(31);
    Push(31);
    wait->OnBackKey();
    Frame();
    Frame();
    EXPECT_EQ(m_machine.GetTop(), wait);
    EXPECT_TRUE(UiTest::FindAll<ZelkExt::UIXImageLabelButton>(wait->GetRoot()).empty()) << "no button";
    EXPECT_EQ(Message(wait), "IDS_POPUP_WAIT_TEXT");
}

TEST_F(PurchasePopupsTest, ItemInformationShowsTheLatestItemsNamePictureAndDescription)
{
    GameStateItemInfo* info = Add<GameStateItemInfo>(25);
    const struct {
        int type;
        const char* id;
        const char* name;
        const char* description;
    } cases[] = {{0, "W_Cheap", "Cheap sword", "Cuts a little"}, {4, "Potion_Map", "Map potion", "Shows the way"}};
    for (const auto& c : cases) {
        info->SetItem(c.type, c.id);
        Push(25);
        EXPECT_EQ(Title(info), c.name);
        EXPECT_EQ(Message(info), c.description);
        const ZelkExt::UIImage* picture = StoreTest::PopupPicture(*info);
        ASSERT_NE(picture, nullptr) << "the picture follows the title";
        // The sword and the potion come out at the same 20 by 20 size.
        EXPECT_EQ(picture->GetSize(), ZelkExt::UISize(20, 20));
        info->OnBackKey();
        Frame();
        Frame();
    }
    // The last item shown was the potion, so an empty title proves that an unknown id clears the
    // old name instead of leaving "Map potion" in place.
    info->SetItem(0, "W_Missing");
    Push(25);
    EXPECT_EQ(Title(info), "");
    EXPECT_EQ(StoreTest::PopupRows(*info).size(), 3u) << "no picture";
}

// The popup is used twice on purpose: the second amount has to replace the first in the message,
// which would fail if 250 were written into a text already filled with 1.
TEST_F(PurchasePopupsTest, TheOfferWallAmountIsWrittenIntoTheMessage)
{
    GameStateTapjoy* wall = Add<GameStateTapjoy>(30);
    for (int amount : {1, 250}) {
        wall->SetAmount(amount);
        Push(30);
        EXPECT_EQ(Message(wall), "The wall gave you " + std::to_string(amount) + " gems");
        wall->OnBackKey();
        Frame();
        Frame();
    }
}

// The notice queues the product ids and shows the success popup for each in turn, then leaves by
// itself. The popups close through the machine, as in the tests without a Switchboard, so the
// single counted pop event belongs to the end of the sequence.
TEST_F(PurchasePopupsTest, RestoredPurchasesAreAnnouncedOneAfterAnother)
{
    Switchboard board(m_machine);
    GameStateBuyOk* ok = Add<GameStateBuyOk>(27);
    GameStateIapRestored* notice = Add<GameStateIapRestored>(34);
    for (const char* id : {"Cash_Coins", "Cash_Mixed", "Cash_Gems"}) notice->AddItem(id);
    // The notice counts as active as soon as products are queued, before it is pushed.
    EXPECT_TRUE(notice->IsActive());
    Push(34);
    std::vector<std::string> shown;
    // The limit of 20 frames turns a sequence that gets stuck into a failed expectation instead of
    // an endless loop.
    for (int frame = 0; frame < 20 && m_machine.GetTop(); ++frame) {
        Frame();
        // One popup object serves all three products and may stay on top for more than one frame.
        // Comparing its item with the last one recorded keeps a popup that is still closing from
        // being counted twice.
        if (m_machine.GetTop() == ok && (shown.empty() || shown.back() != ok->GetItemId())) {
            shown.push_back(ok->GetItemId());
            EXPECT_EQ(StoreTest::PopupCaptions(*ok), (std::vector<std::string>{"IDS_BUTTON_YAY"}));
            notice->OnBackKey(); // the notice itself ignores the back key
            ok->OnBackKey();
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Cash_Coins", "Cash_Mixed", "Cash_Gems"}));
    EXPECT_EQ(board.pops, 1);
    EXPECT_EQ(m_machine.GetTop(), nullptr);
    EXPECT_FALSE(notice->IsActive());
    EXPECT_EQ(m_hooks.customer.equipped[0], "W_Held") << "announcing packs equips nothing";
}

// The game's own machine and event handling are used here, so no Switchboard is needed. The first
// product requests the change to the notice, and the second joins its queue without a further
// request.
TEST_F(PurchasePopupsTest, ARestoreOverThePauseScreenReplacesItAndListsEveryProduct)
{
    AppStateGame game;
    GameStateMachine& screens = game.GetMachine();
    screens.Register(2, new Below());
    GameStateIapRestored* notice = new GameStateIapRestored();
    screens.Register(34, notice);
    GameStateBuyOk* ok = new GameStateBuyOk();
    screens.Register(27, ok);
    screens.RequestChange(2);
    screens.Update(&game, 25);
    for (const char* id : {"Cash_Coins", "Cash_Gems"})
        game.OnGameEvent(Io::GameEvent{Io::GameEvent::PURCHASE_RESTORED, 0.0f, id});
    EXPECT_EQ(screens.GetRequests().size(), 1u) << "one change, however many products";
    // Pausing is already refused while the change is still waiting, one update before the notice
    // appears.
    EXPECT_FALSE(game.IsPauseAllowed());
    screens.Update(&game, 25);
    EXPECT_EQ(screens.GetCurrentId(), 34);
    // A push would have left the pause screen below and given a stack of two.
    EXPECT_EQ(screens.GetStack().size(), 1u) << "the pause screen made way";
    // Each product is announced in turn.
    std::vector<std::string> shown;
    for (int frame = 0; frame < 20 && !screens.GetStack().empty(); ++frame) {
        screens.Update(&game, 25);
        if (screens.GetTop() == ok && (shown.empty() || shown.back() != ok->GetItemId())) {
            shown.push_back(ok->GetItemId());
            ok->OnBackKey();
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Cash_Coins", "Cash_Gems"}));
    for (int id : {2, 27, 34}) screens.Unregister(id);
}

} // namespace
