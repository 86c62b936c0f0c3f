/*
 * Declares the store's asset names as constant pointers whose values live in the matching source
 * file, so changing a path recompiles that one unit and not every widget that includes this
 * header.
 */
#pragma once
// Asset names of the store's widgets.
namespace Skirmer {
namespace Ui {
namespace StoreFileConstants {

// A new name needs a line here and a definition in the source file; with the declaration alone its
// users compile but fail to link. The second const stops code from pointing a name at another
// string.
extern const char* const PATH_ICON_HEART;
extern const char* const PATH_ICON_SHIELD;
extern const char* const PATH_ICON_SWORD;
extern const char* const PATH_ICON_COIN;
extern const char* const PATH_ICON_CRISTAL;
extern const char* const PATH_ICON_SKULL;
extern const char* const PATH_ICON_COMBO;
extern const char* const PATH_ICON_OWNED;
extern const char* const PATH_ICON_LEVEL;
extern const char* const PATH_BORDER_CORNER;
extern const char* const PATH_BORDER_MIDDLE_UP;
extern const char* const PATH_BORDER_MIDDLE_DOWN;
extern const char* const PATH_CELL_BAR_DOWN;
// The endings NA, AVAILABLE, OWNED and EQUIPED are shared with the upper backgrounds below, so a
// card's bar and background can be picked by the same state.
extern const char* const PATH_CELL_BAR_UP_NA;
extern const char* const PATH_CELL_BAR_UP_AVAILABLE;
extern const char* const PATH_CELL_BAR_UP_OWNED;
extern const char* const PATH_CELL_BAR_UP_EQUIPED;
extern const char* const PATH_CELL_BG_UP_NA;
extern const char* const PATH_CELL_BG_UP_AVAILABLE;
extern const char* const PATH_CELL_BG_UP_OWNED;
extern const char* const PATH_CELL_BG_UP_EQUIPED;
// Only two lower backgrounds exist, against four upper ones.
extern const char* const PATH_CELL_BG_DOWN_NA;
extern const char* const PATH_CELL_BG_DOWN_NORMAL;
extern const char* const PATH_INDICATOR_SELECTED;
extern const char* const PATH_INDICATOR_IDLE;
extern const char* const PATH_BUTTON_INFO;
extern const char* const PATH_BUTTON_INFO_PRESSED;
extern const char* const PATH_BUTTON_CATEGORY;
extern const char* const PATH_BUTTON_CATEGORY_PRESSED;
extern const char* const PATH_PANEL_USER_BACKGROUND;
extern const char* const PATH_PANEL_USER_BAR;
// The action buttons share the game's coloured button images.
extern const char* const PATH_BUTTON_BUY;
extern const char* const PATH_BUTTON_BUY_PRESSED;
extern const char* const PATH_BUTTON_CONFIRM;
extern const char* const PATH_BUTTON_CONFIRM_PRESSED;
extern const char* const PATH_BUTTON_EQUIP;
extern const char* const PATH_BUTTON_EQUIP_PRESSED;
// Has no pressed partner, unlike the other action buttons.
extern const char* const PATH_BUTTON_EQUIPED;
// The popups' buttons: back (red), yay and get (green).
extern const char* const PATH_BUTTON_BACK;
extern const char* const PATH_BUTTON_BACK_PRESSED;
extern const char* const PATH_BUTTON_YAY;
extern const char* const PATH_BUTTON_YAY_PRESSED;
extern const char* const PATH_BUTTON_GET;
extern const char* const PATH_BUTTON_GET_PRESSED;

} // namespace StoreFileConstants
} // namespace Ui
} // namespace Skirmer
