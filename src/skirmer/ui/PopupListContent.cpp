/*
 * Builds a strip of row panels with border joints at the seams and keeps their sizes in step with
 * the items placed in them. The constructor fixes the number of rows and creates the panels with
 * their joints; SetItem then swaps an item in and runs Layout. A row's child list is the record of
 * its item: the joints come first, in an even number, and the item last, and both GetItem and
 * SetItem depend on that order. The spacings sit in a second vector under the same index as the
 * rows.
 */
#include "skirmer/ui/PopupListContent.h"

#include <algorithm>

#include "skirmer/common/UiFileConstants.h"
#include "skirmer/ui/Popup.h"
#include "zelk_ext/ui/UIImage.h"

namespace Skirmer {

using ZelkExt::ALIGN_CENTER;
using ZelkExt::ALIGN_END;
using ZelkExt::ALIGN_START;
using ZelkExt::UIPoint;
using ZelkExt::UISize;

namespace {

// A row holds its joint pieces and, last, at most one item: an odd child
// count means the last child is the item.
bool HasItem(const ZelkExt::UIPanel* row) { return row && row->GetChildren().size() % 2 == 1; }

} // namespace

// A negative rowCount is taken as 0 and gives an empty list.
PopupListContent::PopupListContent(int orientation, int rowCount)
    : m_rows(static_cast<size_t>(std::max(rowCount, 0)), nullptr),
      m_spacings(static_cast<size_t>(std::max(rowCount, 0)), 0)
{
    // The orientation has to be set before BuildRows, which reads it to choose the joint images
    // and their edges; AddJoint reads it for the direction in which they stick out.
    SetOrientation(orientation);
    BuildRows();
    m_reverseRender = 1;
}

PopupListContent::~PopupListContent() = default;

void PopupListContent::AddJoint(ZelkExt::UIPanel* row, const char* image, int vertical, int horizontal,
                                uint16_t flip, int sign)
{
    ZelkExt::UIImage* piece = new ZelkExt::UIImage(UIPoint(0, 0));
    // The image is set before the position because the offset comes from the piece's size: in a
    // column, a piece 60 pixels wide with sign -1 moves to x = -8 (0.14 * 60 = 8.4, truncated).
    piece->SetImage(image);
    piece->m_flip = flip;
    piece->SetAlignment(ZelkExt::UIAlignment(vertical, horizontal), false);
    // A column's seams are horizontal: the pieces stick out sideways; a
    // row's are vertical: they stick out up and down.
    if (GetOrientation() == VERTICAL) piece->SetPosition(UIPoint(sign * Ui::Popup::Overhang(piece->GetWidth()), 0));
    else piece->SetPosition(UIPoint(0, sign * Ui::Popup::Overhang(piece->GetHeight())));
    row->AddChild(piece);
}

// Each seam gets four joints, two from the row before it and two from the row after it. Three rows
// therefore hold 2, 4 and 2 joints, and a lone row holds none. A single extra joint would make the
// count odd and pass for an item in HasItem.
void PopupListContent::BuildRows()
{
    const bool column = GetOrientation() == VERTICAL;
    const size_t count = m_rows.size();
    for (size_t i = 0; i < count; ++i) {
        ZelkExt::UIPanel* row = new ZelkExt::UIPanel(UIPoint(0, 0));
        row->SetAlignment(ZelkExt::UIAlignment(ALIGN_CENTER, ALIGN_CENTER), false);
        m_rows[i] = row;
        AddChild(row);
        if (i > 0) {
            if (column) {
                AddJoint(row, UiFileConstants::BORDER_MIDDLE_DOWN, ALIGN_START, ALIGN_START, 0, -1);
                AddJoint(row, UiFileConstants::BORDER_MIDDLE_DOWN, ALIGN_START, ALIGN_END, 2, +1);
            } else {
                AddJoint(row, UiFileConstants::BORDER_MIDDLE_RIGHT, ALIGN_START, ALIGN_START, 1, -1);
                AddJoint(row, UiFileConstants::BORDER_MIDDLE_RIGHT, ALIGN_END, ALIGN_START, 0, +1);
            }
        }
        if (i + 1 < count) {
            if (column) {
                AddJoint(row, UiFileConstants::BORDER_MIDDLE_UP, ALIGN_END, ALIGN_START, 0, -1);
                AddJoint(row, UiFileConstants::BORDER_MIDDLE_UP, ALIGN_END, ALIGN_END, 2, +1);
            } else {
                AddJoint(row, UiFileConstants::BORDER_MIDDLE_LEFT, ALIGN_START, ALIGN_END, 1, -1);
                AddJoint(row, UiFileConstants::BORDER_MIDDLE_LEFT, ALIGN_END, ALIGN_END, 0, +1);
            }
        }
    }
}

ZelkExt::UIPanel* PopupListContent::GetRow(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return nullptr;
    return m_rows[static_cast<size_t>(row)];
}

void PopupListContent::SetItem(int row, ZelkExt::UIComponent* item, int spacing)
{
    ZelkExt::UIPanel* panel = GetRow(row);
    // A null item is refused, so an item can be replaced but not taken out without a successor.
    if (!panel || !item) return;
    if (HasItem(panel)) {
        // The old item is unhooked but not returned, so a caller who wants it back must already
        // hold its pointer, for instance from GetItem.
        ZelkExt::UIComponent* previous = panel->GetChildren().back();
        panel->GetChildren().pop_back();
        previous->SetParent(nullptr);
    }
    item->SetAlignment(ZelkExt::UIAlignment(ALIGN_CENTER, ALIGN_CENTER), false);
    m_spacings[static_cast<size_t>(row)] = spacing;
    panel->AddChild(item);
    Layout();
}

ZelkExt::UIComponent* PopupListContent::GetItem(int row) const
{
    ZelkExt::UIPanel* panel = GetRow(row);
    return HasItem(panel) ? panel->GetChildren().back() : nullptr;
}

// Works in two passes, since no row can be sized before the largest cross size is known. In a
// column with items of 100 by 40 (spacing 10) and 160 by 20 (spacing 20), cross is max(110, 180) =
// 180 and the rows become 180 by 50 and 180 by 40.
void PopupListContent::Layout()
{
    const bool column = GetOrientation() == VERTICAL;
    int cross = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const ZelkExt::UIComponent* item = GetItem(static_cast<int>(i));
        if (!item) continue;
        cross = std::max(cross, m_spacings[i] + (column ? item->GetWidth() : item->GetHeight()));
    }
    StoreSize(0, 0);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const ZelkExt::UIComponent* item = GetItem(static_cast<int>(i));
        // An empty row adds nothing to the cross size and is not resized.
        if (!item) continue;
        const int spacing = m_spacings[i];
        m_rows[i]->SetSize(column ? UISize(cross, spacing + item->GetHeight())
                                  : UISize(spacing + item->GetWidth(), cross));
        m_rows[i]->Layout();
    }
    ZelkExt::UIList::Layout();
}

} // namespace Skirmer
