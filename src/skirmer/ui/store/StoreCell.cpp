/*
 * Builds and drives the card that the store kinds share. SetData stores the entry, calls Build to
 * make the widget tree, then applies state, prices and picture, so the later steps can count on
 * the widgets. The setters and image getters are virtual, which lets a kind add its own widgets
 * and art. m_state picks which of the four stacked buttons shows, and together with the entry's
 * locked flag it picks the images.
 */
#include "skirmer/ui/store/StoreCell.h"

#include <algorithm>

#include "skirmer/common/FontConstants.h"
#include "skirmer/ui/store/InventoryStatus.h"
#include "skirmer/ui/store/StoreFileConstants.h"
#include "zelk/base/TextDict.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/uix/UIXImageButton.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

using ZelkExt::UIAlignment;
using ZelkExt::UIComponent;
using ZelkExt::UIPoint;
using ZelkExt::UISize;

namespace Skirmer {
namespace Ui {

namespace SF = StoreFileConstants;

namespace {

// Indexed by StoreCell::ImageIndex, so this table and the next must keep that order: not
// available, available, equipped, owned.
const char* const UPPER_BACKGROUNDS[4] = { SF::PATH_CELL_BG_UP_NA, SF::PATH_CELL_BG_UP_AVAILABLE,
                                           SF::PATH_CELL_BG_UP_EQUIPED, SF::PATH_CELL_BG_UP_OWNED };
const char* const UPPER_BARS[4] = { SF::PATH_CELL_BAR_UP_NA, SF::PATH_CELL_BAR_UP_AVAILABLE,
                                    SF::PATH_CELL_BAR_UP_EQUIPED, SF::PATH_CELL_BAR_UP_OWNED };

const Zelk::Color WHITE(255, 255, 255, 255);

void FillParent(UIComponent* widget)
{
    widget->m_relativeMask |= UIComponent::RELATIVE_WIDTH | UIComponent::RELATIVE_HEIGHT;
    widget->m_relativeWidth = 1.0f;
    widget->m_relativeHeight = 1.0f;
}

// The upper index, from the locked flag and a state.
int ImageIndexOf(bool locked, int state)
{
    // The lock wins over the state, so a locked entry that is OWNED still gets the not-available
    // art. A state other than IN_USE and OWNED, the initial -1 included, counts as available.
    if (locked) return StoreCell::IMAGE_NOT_AVAILABLE;
    if (state == Logic::StoreData::IN_USE) return StoreCell::IMAGE_EQUIPPED;
    if (state == Logic::StoreData::OWNED) return StoreCell::IMAGE_OWNED;
    return StoreCell::IMAGE_AVAILABLE;
}

// One image of the border: the grid row that holds it, its alignment there, how it is mirrored and
// in which direction it is pushed out. In the corner rows below, flip 1 mirrors top to bottom, 2
// left to right, and 3 does both.
struct BorderPiece {
    const char* const* image;
    int row;
    int vertical;
    int horizontal;
    uint16_t flip;
    int dx; // -1, 0, +1 times the inset
    int dy;
};

// The corner image is the bottom-left corner; flips mirror it elsewhere.
const BorderPiece BORDER[8] = {
    { &SF::PATH_BORDER_CORNER, 0, ZelkExt::ALIGN_START, ZelkExt::ALIGN_START, 1, -1, -1 },
    { &SF::PATH_BORDER_CORNER, 0, ZelkExt::ALIGN_START, ZelkExt::ALIGN_END, 3, 1, -1 },
    { &SF::PATH_BORDER_MIDDLE_UP, 0, ZelkExt::ALIGN_END, ZelkExt::ALIGN_START, 0, -1, 0 },
    { &SF::PATH_BORDER_MIDDLE_UP, 0, ZelkExt::ALIGN_END, ZelkExt::ALIGN_END, 2, 1, 0 },
    { &SF::PATH_BORDER_CORNER, 1, ZelkExt::ALIGN_END, ZelkExt::ALIGN_START, 0, -1, 1 },
    { &SF::PATH_BORDER_CORNER, 1, ZelkExt::ALIGN_END, ZelkExt::ALIGN_END, 2, 1, 1 },
    { &SF::PATH_BORDER_MIDDLE_DOWN, 1, ZelkExt::ALIGN_START, ZelkExt::ALIGN_START, 0, -1, 0 },
    { &SF::PATH_BORDER_MIDDLE_DOWN, 1, ZelkExt::ALIGN_START, ZelkExt::ALIGN_END, 2, 1, 0 },
};

} // namespace

Zelk::WideString StoreCell::Text(const char* id)
{
    return Zelk::g_textDict ? Zelk::g_textDict->Get(id) : Zelk::WideString(id);
}

const char* StoreCell::LowerBackgroundImage(int index)
{
    return index == IMAGE_NOT_AVAILABLE ? SF::PATH_CELL_BG_DOWN_NA : SF::PATH_CELL_BG_DOWN_NORMAL;
}

// Makes no widgets: Build calls virtual methods, and from a base constructor those would not reach
// the derived class. The state starts at -1, which matches no button, so SetState does not take
// the entry's first state for a repeat.
StoreCell::StoreCell()
    : ZelkExt::UIPanel(UIPoint(0, 0)), m_softPrice(nullptr), m_hardPrice(nullptr), m_picture(nullptr), m_buttons{},
      m_infoButton(nullptr), m_mainGrid(nullptr), m_lowerGrid(nullptr), m_ownedMark(nullptr), m_barPanel(nullptr),
      m_lowerBar(nullptr), m_upperBackground(nullptr), m_lowerBackground(nullptr), m_upperBar(nullptr), m_state(-1),
      m_insetX(0), m_insetY(0)
{
}

StoreCell::~StoreCell()
{
    // Price widgets the kind never placed are not in the tree.
    if (m_softPrice && !m_softPrice->GetParent()) delete m_softPrice;
    if (m_hardPrice && !m_hardPrice->GetParent()) delete m_hardPrice;
}

void StoreCell::DiscardSoftPrice()
{
    // Only an unplaced widget is deleted; one with a parent stays in its tree. The pointer is
    // cleared either way, and the null checks in the price setters then pass over it.
    if (m_softPrice && !m_softPrice->GetParent()) delete m_softPrice;
    m_softPrice = nullptr;
}

void StoreCell::DiscardHardPrice()
{
    if (m_hardPrice && !m_hardPrice->GetParent()) delete m_hardPrice;
    m_hardPrice = nullptr;
}

const Zelk::Color& StoreCell::GetTextColor() const
{
    // Locked and unlocked prices read alike.
    static const Zelk::Color unlocked = FontConstants::DEFAULT_FONT_COLOR;
    static const Zelk::Color locked = FontConstants::DEFAULT_FONT_COLOR;
    return m_data && m_data->locked ? locked : unlocked;
}

int StoreCell::GetImageIndex() const { return ImageIndexOf(m_data && m_data->locked, m_state); }

// There is no range check, so the index must be 0 to 3; ImageIndexOf returns nothing else.
const char* StoreCell::GetUpperBackgroundImage(int index) const { return UPPER_BACKGROUNDS[index]; }

const char* StoreCell::GetUpperBarImage(int index) const { return UPPER_BARS[index]; }

void StoreCell::SetData(const Zelk::SmartPtr<Logic::StoreData>& data)
{
    // The entry must not be null. It is stored first because Build reads its lock, callbacks and
    // description. The state has to follow Build, which leaves all the buttons hidden.
    m_data = data;
    Build();
    SetState(m_data->state);
    const int soft = static_cast<int>(m_data->softPrice);
    const int hard = static_cast<int>(m_data->hardPrice);
    // A price of 0 means none in that currency. With both at 0 no setter runs, and the widgets
    // stay hidden as BuildPrices made them.
    if (soft != 0 && hard != 0)
        SetPrices(soft, hard);
    else if (soft != 0)
        SetSoftPrice(soft);
    else if (hard != 0)
        SetHardPrice(hard);
    SetPicture(m_data->icon.c_str());
}

void StoreCell::SetPicture(const char* name)
{
    if (!m_picture) return;
    m_picture->SetImage(name);
    Layout();
}

void StoreCell::SetSoftPrice(int)
{
    // The base price setters only switch visibility and ignore the amount; an override such as
    // PotionCell's writes the value and places the widget. The null checks cover a price that was
    // discarded.
    if (m_softPrice) m_softPrice->m_visible = 1;
    if (m_hardPrice) m_hardPrice->m_visible = 0;
}

void StoreCell::SetHardPrice(int)
{
    if (m_hardPrice) m_hardPrice->m_visible = 1;
    if (m_softPrice) m_softPrice->m_visible = 0;
}

void StoreCell::SetPrices(int, int)
{
    if (m_softPrice) m_softPrice->m_visible = 1;
    if (m_hardPrice) m_hardPrice->m_visible = 1;
}

void StoreCell::SetState(int state)
{
    if (state == m_state) return;
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        if (!m_buttons[i]) continue;
        // State values double as button indices, and a state outside 0 to 3 hides all four
        // buttons. Hidden ones are disabled too, because they lie in the same grid row as the
        // shown one.
        const bool shown = i == state;
        m_buttons[i]->m_visible = shown ? 1 : 0;
        m_buttons[i]->SetEnabled(shown);
    }
    m_state = state;
    const bool locked = m_data && m_data->locked;
    const int index = ImageIndexOf(locked, state);
    // The lock affects only the art and the owned bar and mark; the button above was chosen by the
    // state alone.
    const bool owned = !locked && (state == Logic::StoreData::OWNED || state == Logic::StoreData::IN_USE);
    if (m_upperBackground) m_upperBackground->SetImage(GetUpperBackgroundImage(index));
    if (m_lowerBackground) m_lowerBackground->SetImage(LowerBackgroundImage(index));
    if (m_upperBar) m_upperBar->SetImage(GetUpperBarImage(index));
    if (m_ownedMark) m_ownedMark->m_visible = owned ? 1 : 0;
    if (m_barPanel) m_barPanel->m_visible = owned ? 1 : 0;
    Layout();
}

void StoreCell::SetEnabled(bool enabled)
{
    // The base call has to come first, since the loop then turns off each button except the one
    // for m_state. In state -1 that means all four.
    ZelkExt::UIPanel::SetEnabled(enabled);
    for (int i = 0; i < BUTTON_COUNT; ++i)
        if (m_buttons[i] && i != m_state) m_buttons[i]->SetEnabled(false);
}

void StoreCell::Build()
{
    // The steps build on each other: the buttons go into m_lowerGrid, and the info button may set
    // a callback on m_upperBackground. When SetData calls this for a new cell, m_state is still
    // -1, so the index is either not available or available.
    const int index = GetImageIndex();
    BuildUpperHalf(index);
    BuildLowerHalf(index);
    BuildButtons();
    BuildInfoButton();
    BuildPrices(GetTextColor());

    m_mainGrid = new ZelkExt::UIGrid(ZelkExt::UIGrid::VERTICAL, 2);
    m_mainGrid->SetCellWeight(0, 1.0f, false);
    m_mainGrid->SetCellWeight(1, 1.0f, false);
    FillParent(m_mainGrid);
    // Later additions lie on top, so the background goes in before the bar, the picture and the
    // info button.
    m_mainGrid->AddToCell(0, m_upperBackground, false);
    m_mainGrid->AddToCell(0, m_barPanel, false);
    m_mainGrid->AddToCell(0, m_picture, false);
    if (m_infoButton) m_mainGrid->AddToCell(0, m_infoButton, false);
    m_mainGrid->AddToCell(1, m_lowerBackground, false);
    m_mainGrid->AddToCell(1, m_lowerGrid, false);
    BuildBorder();

    AddChild(m_mainGrid);
    Layout();
}

void StoreCell::BuildUpperHalf(int index)
{
    m_upperBackground = new ZelkExt::UIImage(UIPoint(0, 0));
    m_upperBackground->SetImage(GetUpperBackgroundImage(index));
    FillParent(m_upperBackground);

    m_picture = new ZelkExt::UIImage(UIPoint(0, 0));
    m_picture->SetAlignment(UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER), true);

    // The bar along the bottom of the upper half, with the owned mark at its
    // right end; shown only for owned and equipped entries.
    m_barPanel = new ZelkExt::UIPanel(UIPoint(0, 0));
    m_barPanel->SetAlignment(UIAlignment(ZelkExt::ALIGN_END, ZelkExt::ALIGN_CENTER), true);
    m_barPanel->m_relativeMask |= RELATIVE_WIDTH;
    m_barPanel->m_relativeWidth = 1.0f;
    m_barPanel->m_visible = 0;
    m_upperBar = new ZelkExt::UIImage(UIPoint(0, 0));
    m_upperBar->SetImage(GetUpperBarImage(index));
    m_upperBar->m_relativeMask |= RELATIVE_WIDTH;
    m_upperBar->m_relativeWidth = 1.0f;
    m_barPanel->AddChild(m_upperBar);
    m_ownedMark = new ZelkExt::UIImage(UIPoint(0, 0));
    m_ownedMark->SetImage(SF::PATH_ICON_OWNED);
    m_ownedMark->SetAlignment(UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_END), true);
    // The minus applies before the shift: a height of 40 gives -40 >> 2 = -10, which moves the
    // mark left from the right edge.
    m_ownedMark->SetPosition(UIPoint(-m_ownedMark->GetHeight() >> 2, 0));
    m_barPanel->AddChild(m_ownedMark);
}

void StoreCell::BuildLowerHalf(int index)
{
    m_lowerBackground = new ZelkExt::UIImage(UIPoint(0, 0));
    m_lowerBackground->SetImage(LowerBackgroundImage(index));
    FillParent(m_lowerBackground);

    // Rows: the kind's line (name, stat or amount), the prices on the dark
    // bar, the action button.
    m_lowerGrid = new ZelkExt::UIGrid(ZelkExt::UIGrid::VERTICAL, 3);
    // The weights add up to 3, so in proportion 300 pixels split into 85, 85 and 130.
    m_lowerGrid->SetCellWeight(0, 0.85f, false);
    m_lowerGrid->SetCellWeight(1, 0.85f, false);
    m_lowerGrid->SetCellWeight(2, 1.3f, false);
    FillParent(m_lowerGrid);
    m_lowerBar = new ZelkExt::UIImage(UIPoint(0, 0));
    m_lowerBar->SetImage(SF::PATH_CELL_BAR_DOWN);
    FillParent(m_lowerBar);
    // Goes into the middle row before a kind adds its prices, so that they lie over the bar.
    m_lowerGrid->AddToCell(1, m_lowerBar, false);
}

void StoreCell::BuildButtons()
{
    struct ButtonSpec {
        const char* image;
        const char* pressed;
        const char* caption;
    };
    static const ButtonSpec SPECS[BUTTON_COUNT] = {
        { SF::PATH_BUTTON_BUY, SF::PATH_BUTTON_BUY_PRESSED, "IDS_BUTTON_BUY" },
        { SF::PATH_BUTTON_CONFIRM, SF::PATH_BUTTON_CONFIRM_PRESSED, "IDS_BUTTON_CONFIRM" },
        { SF::PATH_BUTTON_EQUIP, SF::PATH_BUTTON_EQUIP_PRESSED, "IDS_BUTTON_EQUIP" },
        { SF::PATH_BUTTON_EQUIPED, nullptr, "IDS_BUTTON_EQUIPED" },
    };
    const Zelk::SmartPtr<ZelkExt::UIFunctor> none;
    // In the order of the Button enum. Buy does not purchase yet: it fires selectCallback, and
    // Confirm fires buyCallback. Equip fires useCallback, and Equipped has no action.
    const Zelk::SmartPtr<ZelkExt::UIFunctor> callbacks[BUTTON_COUNT] = {
        m_data ? m_data->selectCallback : none,
        m_data ? m_data->buyCallback : none,
        m_data ? m_data->useCallback : none,
        none,
    };
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        ZelkExt::UIXImageLabelButton* button = new ZelkExt::UIXImageLabelButton(
            FontConstants::BUTTON_LABEL_FONT, ZelkExt::UIXImageButton::MODE_PUSH, WHITE);
        button->SetImage(SPECS[i].image);
        if (SPECS[i].pressed) button->SetStateImage(ZelkExt::UIXImageButton::STATE_PRESSED, SPECS[i].pressed);
        button->SetText(Text(SPECS[i].caption));
        if (callbacks[i]) button->SetCallback(EVENT_CLICK, callbacks[i]);
        button->SetAlignment(UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER), true);
        // All four buttons share one cell, so they stay hidden and disabled until SetState picks
        // one.
        button->m_visible = 0;
        button->SetEnabled(false);
        m_buttons[i] = button;
        m_lowerGrid->AddToCell(2, button, false);
    }
}

void StoreCell::BuildInfoButton()
{
    m_infoButton = nullptr;
    // An entry without a description gets no info button, and its background gets no callback
    // either.
    if (!m_data || m_data->description.empty()) return;
    m_infoButton = new ZelkExt::UIXImageButton(ZelkExt::UIXImageButton::MODE_PUSH);
    m_infoButton->SetImage(SF::PATH_BUTTON_INFO);
    m_infoButton->SetStateImage(ZelkExt::UIXImageButton::STATE_PRESSED, SF::PATH_BUTTON_INFO_PRESSED);
    m_infoButton->SetAlignment(UIAlignment(ZelkExt::ALIGN_START, ZelkExt::ALIGN_END), true);
    // A button of 40 by 40 is shifted by -10 and 10, a quarter of its size in from the top right
    // corner.
    m_infoButton->SetPosition(UIPoint(-m_infoButton->GetWidth() >> 2, m_infoButton->GetHeight() >> 2));
    // Containers hand every touch to all children, so a tap on the button
    // also reaches the background below, which carries the action.
    if (m_data->infoCallback) m_upperBackground->SetCallback(EVENT_CLICK, m_data->infoCallback);
}

void StoreCell::BuildPrices(const Zelk::Color& colour)
{
    // Made hidden and unplaced: each kind puts them where it shows them.
    const struct {
        InventoryStatus** status;
        const char* icon;
    } prices[2] = { { &m_softPrice, SF::PATH_ICON_COIN }, { &m_hardPrice, SF::PATH_ICON_CRISTAL } };
    for (const auto& price : prices) {
        InventoryStatus* status = new InventoryStatus(false);
        status->SetIcon(price.icon);
        status->SetAlignment(UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER), true);
        status->m_visible = 0;
        status->SetValueColor(colour);
        *price.status = status;
    }
}

void StoreCell::BuildBorder()
{
    ZelkExt::UIImage* corner = new ZelkExt::UIImage(UIPoint(0, 0));
    corner->SetImage(SF::PATH_BORDER_CORNER);
    // The inset is 14 percent of the corner image's source size, rounded down: 60 pixels give 8.4
    // and so 8. StoreContent spaces the cards by the same insets.
    m_insetX = static_cast<int>(0.14f * static_cast<float>(corner->GetSourceWidth()));
    m_insetY = static_cast<int>(0.14f * static_cast<float>(corner->GetSourceHeight()));
    delete corner;
    // Added after the rows' contents, so the pieces draw on top and stick
    // out of the card by the insets.
    for (const BorderPiece& piece : BORDER) {
        ZelkExt::UIImage* image = new ZelkExt::UIImage(UIPoint(0, 0));
        image->SetImage(*piece.image);
        image->m_flip = piece.flip;
        image->SetAlignment(UIAlignment(piece.vertical, piece.horizontal), true);
        image->SetPosition(UIPoint(piece.dx * m_insetX, piece.dy * m_insetY));
        m_mainGrid->AddToCell(piece.row, image, false);
    }
}

void StoreCell::PlacePrices(InventoryStatus* soft, InventoryStatus* hard, bool softShown, bool hardShown, float share)
{
    // Both widgets must exist in this case. With a share of 0.1 the soft price is moved a tenth of
    // the width in from the left edge and the hard price a tenth in from the right.
    if (softShown && hardShown) {
        hard->SetHorizontalAlignment(ZelkExt::ALIGN_END, true);
        hard->m_relativeMask |= UIComponent::RELATIVE_X | UIComponent::RELATIVE_Y;
        hard->m_relativeX = -share;
        hard->m_relativeY = 0.0f;
        soft->SetHorizontalAlignment(ZelkExt::ALIGN_START, true);
        soft->m_relativeMask |= UIComponent::RELATIVE_X | UIComponent::RELATIVE_Y;
        soft->m_relativeX = share;
        soft->m_relativeY = 0.0f;
        return;
    }
    InventoryStatus* one = softShown ? soft : hard;
    if (!one) return;
    one->SetHorizontalAlignment(ZelkExt::ALIGN_CENTER, true);
    // Without this, offsets left from an earlier placement of two prices would still push the
    // centred one aside.
    one->m_relativeMask &= ~(UIComponent::RELATIVE_X | UIComponent::RELATIVE_Y);
}

void StoreCell::Render(Zelk::Surface* target)
{
    if (!m_visible || !target) return;
    // Only cells that overlap the clip rectangle draw; touching edges do not count.
    const int64_t left = static_cast<int64_t>(m_absX) + m_x + m_alignOffsetX;
    const int64_t top = static_cast<int64_t>(m_absY) + m_y + m_alignOffsetY;
    const Zelk::Rect& clip = target->m_clipRect;
    if (left + m_width <= clip.x || left >= static_cast<int64_t>(clip.x) + clip.width) return;
    if (top + m_height <= clip.y || top >= static_cast<int64_t>(clip.y) + clip.height) return;
    ZelkExt::UIPanel::Render(target);
}

} // namespace Ui
} // namespace Skirmer
