#pragma once
// The full-screen message of the states before the game (a newer version
// exists, the display is too small): four corner ornaments, a centred text
// three quarters of the screen wide, and a row of buttons a quarter of the
// screen height below the centre. The dialog owns its widget tree and takes
// touches while it exists.
#include <memory>

#include "zelk/base/RefCounter.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIFunctor.h"

namespace ZelkExt {
class UIList;
class UIXImageLabelButton;
}

namespace Skirmer {

class StartupDialog {
public:
    enum ButtonColor { BUTTON_GREEN, BUTTON_RED };

    static const char* const CORNER;      // "ui/game/store/corner.png@linear"
    static const char* const TEXT_FONT;   // "fonts/font_big.xml@linear"
    static const char* const BUTTON_FONT; // "fonts/rgba/font_outline.xml@linear"
    static const char* const CLICK_SOUND; // "SFX_COMMON_CLICK"

    // The frame and the localised text textId, for a display of that size.
    StartupDialog(int width, int height, const char* textId);

    // A long button with the localised caption captionId calling action on a
    // click; buttons are added to the row left to right.
    ZelkExt::UIXImageLabelButton* AddButton(ButtonColor color, const char* captionId,
                                            const Zelk::SmartPtr<ZelkExt::UIFunctor>& action);
    // Lays the row and the frame out once every button is in.
    void Finish();
    // The frame at a new display size.
    void Resize(int width, int height);

    void Render(Zelk::Surface& target);
    // type 0 down, 1 up, 2 move; false for any other type.
    bool Touch(int type, int x, int y, int pointer);

    ZelkExt::UIPanel& GetRoot() { return *m_root; }
    ZelkExt::UIList& GetButtons() { return *m_buttons; }

    // Plays the click sound, when the sound manager exists.
    static void PlayClick();

private:
    std::unique_ptr<ZelkExt::UIPanel> m_root;
    ZelkExt::UIList* m_buttons; // owned by the root
};

} // namespace Skirmer
