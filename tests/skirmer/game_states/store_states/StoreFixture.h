/*
 * Builds the complete world a purchase test needs before the test body starts, and takes it down
 * again afterwards. The constructor configures the headless platform first, then writes XML files
 * into the test storage, loads or registers them, fills the registry and locale, and fetches the
 * store manager last. Most of this state is global or a singleton, so values changed for the test
 * are saved and put back, and the instances are deleted in the destructor. Tests steer it through
 * the static helpers, which set money and script the next payment answer, and through the player
 * level, which a hook reads from a global.
 */
#pragma once
// The purchase screens' world: the popup fixture plus a small catalogue
// (weapons, a helmet, two potions, four cash packs), a locale with the
// popups' texts, the store manager over a fake player with money in the
// registry, the platform's scripted payment service, and flat images for
// every picture the store's cells and popups open.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../io/GameStorage.h"
#include "../../logic/LogicFakes.h"
#include "PopupFixture.h"
#include "platform/PaymentService.h"
#include "platform/Platform.h"
#include "skirmer/common/DataConstants.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/PotionDb.h"
#include "skirmer/logic/StoreManager.h"
#include "skirmer/server/ServerSync.h"
#include "skirmer/ui/store/StoreFileConstants.h"
#include "zelk/application/ApplicationName.h"
#include "zelk/base/Registry.h"
#include "zelk/base/TextDict.h"
#include "zelk_ext/monetization/DoruvoriInAppStore.h"
#include "zelk_ext/monetization/Playhaven.h"

namespace StoreTest {

inline std::string Price(int coins, int gems)
{
    // Both currencies are written even when the amount is 0, so a free item has explicit zero
    // prices.
    return "<soft_currency><exact_value val='" + std::to_string(coins) + "'/></soft_currency>"
           "<hard_currency><exact_value val='" + std::to_string(gems) + "'/></hard_currency>";
}

inline std::string Weapon(const char* id, int coins, int gems, int level)
{
    // The name, description and icon path all derive from the id: W_Cheap gives W_Cheap_NAME,
    // W_Cheap_DESC and icon/W_Cheap.png, which must match the locale strings and image names in
    // the constructor. Strength is 10 for every weapon.
    return std::string("<weapon id='") + id + "'><name>" + id + "_NAME</name><description>" + id +
           "_DESC</description>" + Price(coins, gems) + "<level><exact_value val='" + std::to_string(level) +
           "'/></level><strength><exact_value val='10'/></strength><storeIconPath>icon/" + id +
           ".png</storeIconPath></weapon>";
}

// The level hook is a plain function pointer that can carry no state, so the level lives in a
// global. The constructor resets it to 3, and a test may change it at any time afterwards.
inline float g_playerLevel = 3.0f;
inline float PlayerLevel() { return g_playerLevel; }

class StoreFixture : public PopupFixture {
protected:
    // store: the platform's payment answers, failing by default as the
    // program does without --store sandbox.
    explicit StoreFixture(Platform::StoreChoice store = Platform::STORE_UNAVAILABLE)
    {
        Platform::Options options;
        options.backend = Platform::BACKEND_HEADLESS;
        options.traceToMemory = true;
        options.store = store;
        std::string error;
        // EXPECT is used because gtest's ASSERT macros return from the function, which a
        // constructor does not allow. A failure is recorded and the setup goes on.
        EXPECT_TRUE(Platform::Configure(options, error)) << error;
        Platform::Initialize();
        m_savedName = Zelk::g_applicationName;
        Zelk::g_applicationName = "Tarnwick";
        ZelkExt::PurchaseSettings settings;
        settings.eventWaitMs = 10;
        settings.answerWaitMs = 30;
        // The settings are static and outlast the fixture, so the old ones are kept for the
        // destructor. The short waits are in place before the store object is created.
        m_savedSettings = ZelkExt::DoruvoriInAppStore::GetSettings();
        ZelkExt::DoruvoriInAppStore::SetSettings(settings);
        m_inApp = ZelkExt::InAppStore::Create();

        g_playerLevel = 3.0f;
        m_hooks.level = &PlayerLevel;
        new Skirmer::Io::SaveManager();
        // Cash_Mixed and Cash_Twin cost the same, 500 coins and 10 gems, and differ only in id,
        // billing id and name, so a mix-up between them can be told by those alone.
        m_storage.WriteData(Skirmer::DataConstants::STORE_CASH_DATA_XML,
                            "<store><cash id='Cash_Coins' billing_id='com.t.coins'><name>PACK_COINS</name>" + Price(1000, 0) +
                                "</cash><cash id='Cash_Mixed' billing_id='com.t.mixed'><name>PACK_MIXED</name>" +
                                Price(500, 10) + "</cash><cash id='Cash_Twin' billing_id='com.t.twin'><name>PACK_TWIN</name>" +
                                Price(500, 10) + "</cash><cash id='Cash_Gems' billing_id='com.t.gems'><name>PACK_GEMS</name>" +
                                Price(0, 100) + "</cash></store>");
        m_storage.WriteData(Skirmer::DataConstants::STORE_POTION_DATA_XML,
                            "<potions><map-potion id='Potion_Map'><name>POTION_MAP</name><description>POTION_MAP_DESC</description>" +
                                Price(15, 0) +
                                "<duration><exact_value val='1'/></duration><storeIconPath>icon/map.png</storeIconPath>"
                                "</map-potion></potions>");
        ::ServerSync* sync = ::ServerSync::Instance();
        // Each task names the same constant the XML was written under above, so the two must
        // change together.
        sync->AddTask(Skirmer::DataConstants::STORE_CASH_DATA_SYNC_TASK, "save/cash.dat", "/cash.dat",
                      Skirmer::DataConstants::STORE_CASH_DATA_XML);
        sync->AddTask(Skirmer::DataConstants::STORE_POTION_DATA_SYNC_TASK, "save/potion.dat", "/potion.dat",
                      Skirmer::DataConstants::STORE_POTION_DATA_XML);
        // Against level 3, 100 coins and 0 gems each weapon is a different case: W_Held is owned
        // and equipped, W_Cheap is affordable with 20 coins left, W_Dear is 4900 coins short,
        // W_High is affordable but needs level 9, and W_Gems has its coins covered but lacks 40
        // gems.
        m_storage.WriteData("w.xml", "<weapons>" + Weapon("W_Held", 0, 0, 0) + Weapon("W_Cheap", 80, 0, 0) +
                                         Weapon("W_Dear", 5000, 0, 0) + Weapon("W_High", 50, 0, 9) +
                                         Weapon("W_Gems", 10, 40, 0) + "</weapons>");
        m_storage.WriteData("a.xml", "<armors><armor id='H_1' type='helmet'><name>H_1_NAME</name>" + Price(30, 0) +
                                         "<storeIconPath>icon/h.png</storeIconPath></armor></armors>");
        // Reads the files written just above, so the writes have to come first.
        EXPECT_TRUE(Skirmer::Logic::CharacterDatabase::Instance()->LoadWeapons("Player", "w.xml"));
        EXPECT_TRUE(Skirmer::Logic::CharacterDatabase::Instance()->LoadArmors("Player", "a.xml"));
        m_hooks.customer.owned[0] = {"W_Held"};
        m_hooks.customer.equipped[0] = "W_Held";
        SetMoney(100, 0);

        // Only some names have a text here; PACK_COINS, PACK_TWIN and H_1_NAME, for instance, have
        // no entry.
        m_storage.WriteData("locale.xml",
                            "<strings>"
                            "<string id='IDS_POPUP_CONGRAT_TEXT_CASH'>You got $(NAME)!</string>"
                            "<string id='IDS_POPUP_TAPJOY_TEXT_GEMS'>The wall gave you $(COINS) gems</string>"
                            "<string id='PACK_MIXED'>Mixed bag</string>"
                            "<string id='W_Cheap_NAME'>Cheap sword</string>"
                            "<string id='W_Cheap_DESC'>Cuts a little</string>"
                            "<string id='POTION_MAP'>Map potion</string>"
                            "<string id='POTION_MAP_DESC'>Shows the way</string>"
                            "</strings>");
        Zelk::g_textDict = new Zelk::TextDict(0);
        Zelk::g_textDict->Load("locale.xml");

        namespace SF = Skirmer::Ui::StoreFileConstants;
        // Of the weapons only W_Cheap gets an icon image. A test that opens another item's picture
        // has to add it to m_assets itself.
        const char* images[] = {
            SF::PATH_ICON_HEART, SF::PATH_ICON_SHIELD, SF::PATH_ICON_SWORD, SF::PATH_ICON_COIN, SF::PATH_ICON_CRISTAL,
            SF::PATH_ICON_OWNED, SF::PATH_ICON_LEVEL, SF::PATH_ICON_SKULL, SF::PATH_ICON_COMBO,
            SF::PATH_BORDER_MIDDLE_UP, SF::PATH_BORDER_MIDDLE_DOWN, SF::PATH_CELL_BAR_DOWN, SF::PATH_CELL_BAR_UP_NA,
            SF::PATH_CELL_BAR_UP_AVAILABLE, SF::PATH_CELL_BAR_UP_OWNED, SF::PATH_CELL_BAR_UP_EQUIPED,
            SF::PATH_CELL_BG_UP_NA, SF::PATH_CELL_BG_UP_AVAILABLE, SF::PATH_CELL_BG_UP_OWNED,
            SF::PATH_CELL_BG_UP_EQUIPED, SF::PATH_CELL_BG_DOWN_NA, SF::PATH_CELL_BG_DOWN_NORMAL,
            SF::PATH_BUTTON_BUY_PRESSED, SF::PATH_BUTTON_CONFIRM, SF::PATH_BUTTON_CONFIRM_PRESSED,
            SF::PATH_BUTTON_EQUIP, SF::PATH_BUTTON_EQUIP_PRESSED, SF::PATH_INDICATOR_IDLE, SF::PATH_INDICATOR_SELECTED,
            SF::PATH_BUTTON_CATEGORY, SF::PATH_BUTTON_CATEGORY_PRESSED, SF::PATH_PANEL_USER_BAR,
            SF::PATH_BUTTON_BACK_PRESSED, SF::PATH_BUTTON_YAY_PRESSED,
            "ui/game/store/cash_icon.png@linear", "icon/W_Cheap.png", "icon/map.png",
        };
        for (const char* name : images) m_assets.Image(name, 20, 20);
        // These have sizes of their own instead of 20 by 20, so layout results that depend on them
        // change with these numbers.
        m_assets.Image(SF::PATH_BORDER_CORNER, 50, 50);
        m_assets.Image(SF::PATH_BUTTON_BUY, 125, 40);
        m_assets.Image(SF::PATH_BUTTON_BACK, 90, 30);
        m_assets.Image(SF::PATH_BUTTON_YAY, 90, 30);
        m_assets.Image(SF::PATH_PANEL_USER_BACKGROUND, 300, 400);
        // Fetched last, once the files, tasks, database, money and texts are all in place.
        m_store = Skirmer::Logic::StoreManager::Instance();
    }
    ~StoreFixture() override
    {
        // This body runs before the members and PopupFixture are destroyed, so m_storage and
        // m_hooks still exist during the whole teardown. The store manager goes before the
        // databases and the save manager, and the platform, which was started first, is shut down
        // last.
        UnregisterAll();
        Skirmer::Logic::StoreManager::DeleteInstance();
        ZelkExt::Playhaven::Release();
        Skirmer::Logic::PotionDb::DeleteInstance();
        Skirmer::Logic::CharacterDatabase::DeleteInstance();
        ::ServerSync::DeleteInstance();
        Skirmer::Io::SaveManager::DeleteInstance();
        Zelk::g_textDict = nullptr;
        ZelkExt::InAppStore::Release(m_inApp);
        ZelkExt::DoruvoriInAppStore::SetSettings(m_savedSettings);
        Zelk::g_applicationName = m_savedName;
        Platform::Shutdown();
    }

    static void SetMoney(float coins, float gems)
    {
        // Key 2 holds the coins and key 3 the gems. Coins() reads the same key 2 back from the
        // registry, so it shows what the tested code left there.
        Zelk::g_registry->SetFloat("/progress/inventory/collectible/2", coins);
        Zelk::g_registry->SetFloat("/progress/inventory/collectible/3", gems);
    }
    static float Coins() { return Zelk::g_registry->GetFloatValue("/progress/inventory/collectible/2"); }
    static void AnswerPayments(bool paid)
    {
        // Only the kind is set; the other fields of the answer keep their defaults.
        Platform::PaymentService::ScriptedAnswer answer;
        answer.kind = paid ? Platform::PaymentService::ScriptedAnswer::SUCCESS
                           : Platform::PaymentService::ScriptedAnswer::FAILURE;
        Platform::PaymentService::ScriptAnswer(answer);
    }
    // Copies into a std::string, so the result does not depend on the temporary narrow string.
    static std::string Narrow(const Zelk::WideString& text) { return std::string(Zelk::NarrowString(text)); }

    SkirmerTest::GameStorage m_storage;
    LogicTest::LogicHookScope m_hooks;
    // Handed back through InAppStore::Release in the destructor, not deleted directly.
    ZelkExt::InAppStore* m_inApp = nullptr;
    Zelk::NarrowString m_savedName;
    ZelkExt::PurchaseSettings m_savedSettings;
    // A shortcut to the singleton, which DeleteInstance destroys; it must not be deleted through
    // this pointer.
    Skirmer::Logic::StoreManager* m_store = nullptr;
};

} // namespace StoreTest
