/*
 * Holds the one definition of each asset name the store's widgets ask for. The pointers are set to
 * string literals at compile time, so static objects in other units can already read them while
 * they are being constructed. Including the header is essential: a const at namespace scope is
 * local to its unit unless an extern declaration came first, and without it the other units would
 * not link.
 */
#include "skirmer/ui/store/StoreFileConstants.h"

namespace Skirmer {
namespace Ui {
namespace StoreFileConstants {

// Names are relative paths followed by "@linear"; a new entry keeps both parts, since all the
// strings here have that form.
const char* const PATH_ICON_HEART = "ui/game/store/ico_heard.png@linear";
const char* const PATH_ICON_SHIELD = "ui/game/store/ico_shield.png@linear";
const char* const PATH_ICON_SWORD = "ui/game/store/ico_sword.png@linear";
const char* const PATH_ICON_COIN = "ui/game/store/ico_coin.png@linear";
const char* const PATH_ICON_CRISTAL = "ui/game/store/ico_cristal.png@linear";
// Taken from the menu folder, as is PATH_ICON_OWNED, so changes to the menu's images also show up
// in the store.
const char* const PATH_ICON_SKULL = "ui/game/menu/small_skull.png@linear";
const char* const PATH_ICON_COMBO = "ui/game/store/ico_combo.png@linear";
const char* const PATH_ICON_OWNED = "ui/game/menu/bird_green_ok.png@linear";
const char* const PATH_ICON_LEVEL = "ui/game/store/weapon_level.png@linear";
const char* const PATH_BORDER_CORNER = "ui/game/store/corner.png@linear";
const char* const PATH_BORDER_MIDDLE_UP = "ui/game/store/corner_middle_up.png@linear";
const char* const PATH_BORDER_MIDDLE_DOWN = "ui/game/store/corner_middle_down.png@linear";
const char* const PATH_CELL_BAR_DOWN = "ui/game/store/weapon_down_bar.png@linear";
// The upper bar has one image for each of four states, and the upper backgrounds below use the
// same four endings; a further state needs an entry in both groups.
const char* const PATH_CELL_BAR_UP_NA = "ui/game/store/weapon_up_bar_na.png@linear";
const char* const PATH_CELL_BAR_UP_AVAILABLE = "ui/game/store/weapon_up_bar_available.png@linear";
const char* const PATH_CELL_BAR_UP_OWNED = "ui/game/store/weapon_up_bar_owned.png@linear";
const char* const PATH_CELL_BAR_UP_EQUIPED = "ui/game/store/weapon_up_bar_equipped.png@linear";
const char* const PATH_CELL_BG_UP_NA = "ui/game/store/weapon_up_bg_na.png@linear";
const char* const PATH_CELL_BG_UP_AVAILABLE = "ui/game/store/weapon_up_bg_available.png@linear";
const char* const PATH_CELL_BG_UP_OWNED = "ui/game/store/weapon_up_bg_owned.png@linear";
const char* const PATH_CELL_BG_UP_EQUIPED = "ui/game/store/weapon_up_bg_equipped.png@linear";
// The lower background has two variants only, so the states other than NA have to share the normal
// one.
const char* const PATH_CELL_BG_DOWN_NA = "ui/game/store/weapon_down_bg_na.png@linear";
const char* const PATH_CELL_BG_DOWN_NORMAL = "ui/game/store/weapon_down_bg_normal.png@linear";
const char* const PATH_INDICATOR_SELECTED = "ui/game/store/scroll_ring_active.png@linear";
const char* const PATH_INDICATOR_IDLE = "ui/game/store/scroll_ring.png@linear";
const char* const PATH_BUTTON_INFO = "ui/game/store/question_mark.png@linear";
const char* const PATH_BUTTON_INFO_PRESSED = "ui/game/store/question_mark_push.png@linear";
const char* const PATH_BUTTON_CATEGORY = "ui/game/store/paper_button_01.png@linear";
const char* const PATH_BUTTON_CATEGORY_PRESSED = "ui/game/store/paper_button_01_push.png@linear";
const char* const PATH_PANEL_USER_BACKGROUND = "ui/game/store/papirus.png@linear";
const char* const PATH_PANEL_USER_BAR = "ui/game/store/papirus_bar.png@linear";
// Literal copies of the game's button names: constants initialised in this
// unit cannot depend on another unit's initialisation order.
const char* const PATH_BUTTON_BUY = "ui/buttons/button_green.png@linear";
const char* const PATH_BUTTON_BUY_PRESSED = "ui/buttons/button_green_push.png@linear";
const char* const PATH_BUTTON_CONFIRM = "ui/buttons/button_blue.png@linear";
const char* const PATH_BUTTON_CONFIRM_PRESSED = "ui/buttons/button_blue_push.png@linear";
const char* const PATH_BUTTON_EQUIP = "ui/buttons/button_yellow.png@linear";
const char* const PATH_BUTTON_EQUIP_PRESSED = "ui/buttons/button_yellow_push.png@linear";
// Same image as PATH_BUTTON_EQUIP_PRESSED, under its own name so that either can change alone.
const char* const PATH_BUTTON_EQUIPED = "ui/buttons/button_yellow_push.png@linear";
const char* const PATH_BUTTON_BACK = "ui/buttons/button_red.png@linear";
const char* const PATH_BUTTON_BACK_PRESSED = "ui/buttons/button_red_push.png@linear";
// Yay and get repeat the text of the buy button. Compare such names by content, not by pointer:
// whether equal literals share an address is up to the compiler.
const char* const PATH_BUTTON_YAY = "ui/buttons/button_green.png@linear";
const char* const PATH_BUTTON_YAY_PRESSED = "ui/buttons/button_green_push.png@linear";
const char* const PATH_BUTTON_GET = "ui/buttons/button_green.png@linear";
const char* const PATH_BUTTON_GET_PRESSED = "ui/buttons/button_green_push.png@linear";

} // namespace StoreFileConstants
} // namespace Ui
} // namespace Skirmer
