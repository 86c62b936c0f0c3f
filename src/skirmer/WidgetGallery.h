#pragma once
// A small widget tree that the gallery screen shows and drives with
// its input, so scripted runs exercise the widget kit in the real program.
// Every event a gallery widget fires writes a trace line
// "ui <widget name> <event name>".
//
// The root is a panel near the top of the screen,
// at (256, 16), holding a vertical list of two swatches ("swatch-red" above
// "swatch-green", each 64 x 32, 8 pixels apart); 80 pixels to the right, a
// "scroller" 96 x 72 whose content is a list of five panels "row-0" to
// "row-4", 80 x 24 each and 8 apart, so it scrolls 80 pixels up; and 88
// pixels below the root's top, a card: a frame of 160 x 96 with a title
// label and a text button ("button-press", 72 x 20 at (44, 64) in the card).
// The card's font is made by the build and compiled into the program; it
// loads through the file system under "gallery/".
//
// Right of the scroller, at (184, 0) in the root, an image button
// ("image-button", 56 x 20) and 28 pixels below it a radio group of three
// 16 x 16 buttons 4 apart ("radio-0" to "radio-2", the first selected).
// Under the scroller, at (112, 76), a page indicator of three 8 x 8 dots
// follows the scroller's offset; each change of its page writes a trace
// line "ui pages page-<n>". Their pictures are painted when the gallery is
// made; it holds them, and the asset dictionary indexes them under
// "gallery/".
//
// Without an asset dictionary the gallery creates one.
#include <memory>
#include <vector>

#include "skirmer/game_states/GalleryScreen.h"
#include "zelk/base/RefCounter.h"
#include "zelk_ext/ui/UIPanel.h"

namespace Zelk {
class Surface;
}

namespace ZelkExt {
class UIXPageIndicator;
}

namespace Skirmer {

class WidgetGallery : public GalleryView {
public:
    WidgetGallery();
    // Defined where the pictures' type is complete.
    ~WidgetGallery() override;
    WidgetGallery(const WidgetGallery&) = delete;
    WidgetGallery& operator=(const WidgetGallery&) = delete;
    // A new gallery, as the gallery screen's view (a GalleryViewMaker).
    static std::unique_ptr<GalleryView> MakeView();

    void Update(float seconds) override;
    void Render(Zelk::Surface& target) override;
    void TouchDown(int x, int y, int id) override;
    void TouchUp(int x, int y, int id) override;
    void TouchMove(int x, int y, int id) override;

    ZelkExt::UIPanel& Root() { return *m_root; }

    // The font the gallery's text uses.
    static const char* const FONT;

    // Registers a tracing callback named name for every event of widget.
    static void Trace(ZelkExt::UIComponent& widget, const char* name);

private:
    std::vector<Zelk::SmartPtr<Zelk::Surface>> m_pictures;
    std::unique_ptr<ZelkExt::UIPanel> m_root;
    // Owned by the root.
    ZelkExt::UIXPageIndicator* m_pages;
    // The page last traced.
    int m_shownPage;
};

} // namespace Skirmer
