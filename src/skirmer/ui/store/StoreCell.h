#pragma once
// The card of one store list entry: the item's picture over a background
// coloured by the entry's state, the prices and one action button below
// (Buy, Confirm, Equip or Equipped), and a border that sticks out of the
// card. The buttons fire the callbacks the store put into the entry; the
// cell itself never talks to the store. Cells outside the render target's
// clip rectangle draw nothing, so a long scrolled strip costs only what
// shows.
#include <cstdint>

#include "skirmer/logic/StoreData.h"
#include "zelk/base/RefCounter.h"
#include "zelk/graphics/Color.h"
#include "zelk_ext/ui/UIPanel.h"

namespace ZelkExt {
class UIGrid;
class UIImage;
class UIXImageButton;
class UIXImageLabelButton;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {

class InventoryStatus;

class StoreCell : public ZelkExt::UIPanel {
public:
    enum Button { BUTTON_BUY = 0, BUTTON_CONFIRM = 1, BUTTON_EQUIP = 2, BUTTON_EQUIPPED = 3, BUTTON_COUNT = 4 };
    enum ImageIndex { IMAGE_NOT_AVAILABLE = 0, IMAGE_AVAILABLE = 1, IMAGE_EQUIPPED = 2, IMAGE_OWNED = 3 };

    ~StoreCell() override;

    void Render(Zelk::Surface* target) override;
    // Enabling the card enables only the action button its state shows: the
    // hidden ones stay off, so a tap on the shown one reaches no other.
    void SetEnabled(bool enabled) override;

    // Binds the entry and builds the cell; called once, right after construction.
    virtual void SetData(const Zelk::SmartPtr<Logic::StoreData>& data);
    virtual void SetState(int state);
    virtual void SetSoftPrice(int coins);
    virtual void SetHardPrice(int gems);
    virtual void SetPrices(int coins, int gems);
    virtual void Build();
    virtual const char* GetUpperBackgroundImage(int index) const;
    virtual const char* GetUpperBarImage(int index) const;

    void SetPicture(const char* name);
    const Zelk::Color& GetTextColor() const;
    int GetImageIndex() const;

    int GetState() const { return m_state; }
    int GetBorderInsetX() const { return m_insetX; }
    int GetBorderInsetY() const { return m_insetY; }
    const Zelk::SmartPtr<Logic::StoreData>& GetData() const { return m_data; }
    ZelkExt::UIXImageLabelButton* GetButton(int button) const { return m_buttons[button]; }

    static const char* LowerBackgroundImage(int index);
    // A store text from the dictionary, or its id without one.
    static Zelk::WideString Text(const char* id);

protected:
    StoreCell();

    // Frees a price widget the kind does not show.
    void DiscardSoftPrice();
    void DiscardHardPrice();
    // Places one price centred, or both apart by the given share of the width
    // (soft left, hard right).
    static void PlacePrices(InventoryStatus* soft, InventoryStatus* hard, bool softShown, bool hardShown, float share);

    // The parts Build puts together, each making its own widgets: the upper
    // half (background, picture, owned bar), the lower half (background and
    // its three rows), the four action buttons in the last row, the info
    // button, the two price widgets, and the border around the card.
    void BuildUpperHalf(int index);
    void BuildLowerHalf(int index);
    void BuildButtons();
    void BuildInfoButton();
    void BuildPrices(const Zelk::Color& colour);
    void BuildBorder();

    InventoryStatus* m_softPrice;
    InventoryStatus* m_hardPrice;
    ZelkExt::UIImage* m_picture;
    ZelkExt::UIXImageLabelButton* m_buttons[BUTTON_COUNT];
    ZelkExt::UIXImageButton* m_infoButton;
    ZelkExt::UIGrid* m_mainGrid;
    ZelkExt::UIGrid* m_lowerGrid;
    ZelkExt::UIImage* m_ownedMark;
    ZelkExt::UIPanel* m_barPanel;
    ZelkExt::UIImage* m_lowerBar;
    ZelkExt::UIImage* m_upperBackground;
    ZelkExt::UIImage* m_lowerBackground;
    ZelkExt::UIImage* m_upperBar;
    Zelk::SmartPtr<Logic::StoreData> m_data;
    int m_state;
    int m_insetX;
    int m_insetY;
};

} // namespace Ui
} // namespace Skirmer
