/*
 * Divides a length among cells and places them one after the other. The setters only record a
 * mode, a size or a minimum in a cell; Layout turns these into pixels in two passes, first finding
 * the equal share left by the fixed cells, then sizing and placing each child. Cells are ordinary
 * entries of m_children, so indices count widgets added with AddChild too, and GetCell gives null
 * for those. Lengths are summed in 64 bits and saturated before they reach a widget.
 */
#include "zelk_ext/ui/UIGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ZelkExt {

namespace {

// Truncates toward zero, saturating at the int32 limits (NaN gives 0):
// extreme sizes and weights must not make the conversion undefined.
int64_t Truncate(float value)
{
    if (std::isnan(value)) return 0;
    // As a float this literal rounds up to 2147483648, so a value that passes both tests fits an
    // int32.
    if (value >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int64_t>(value);
}

int32_t Saturate(int64_t value)
{
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(value, std::numeric_limits<int32_t>::min()),
                                                  std::numeric_limits<int32_t>::max()));
}

} // namespace

UIGrid::UICell::UICell() : m_sizeValue(1.0f), m_minSize(0), m_mode(MODE_WEIGHT) {}

// Layout places a cell through SetAbsoluteOrigin and SetAlignmentOffset instead, so ignoring this
// call keeps others from moving it.
void UIGrid::UICell::SetPosition(const UIPoint&) {}

void UIGrid::UICell::SetFixedSize(int32_t size)
{
    m_mode = MODE_FIXED;
    // The field is shared with the weight, so switching modes loses the earlier value. A float
    // holds whole numbers exactly up to 16777216; beyond that the size may be rounded.
    m_sizeValue = static_cast<float>(size);
}

int32_t UIGrid::UICell::GetFixedSize() const
{
    return m_mode == MODE_FIXED ? static_cast<int32_t>(Truncate(m_sizeValue)) : 0;
}

void UIGrid::UICell::SetWeight(float weight)
{
    m_mode = MODE_WEIGHT;
    m_sizeValue = weight;
}

float UIGrid::UICell::GetWeight() const { return m_mode == MODE_WEIGHT ? m_sizeValue : 0.0f; }

void UIGrid::UICell::SetMinSize(int32_t size) { m_minSize = size; }

int32_t UIGrid::UICell::GetMinSize() const { return m_minSize; }

UIGrid::UIGrid(int orientation) : m_orientation(orientation) {}

// During construction virtual calls stay at this class, so an override of SetCellCount, AddChild
// or Layout in a derived class is not used for these cells.
UIGrid::UIGrid(int orientation, int cellCount) : m_orientation(orientation) { SetCellCount(cellCount); }

void UIGrid::SetCellCount(int count)
{
    count = std::max(count, 0);
    int current = GetCellCount();
    if (count == current) return;
    if (count > current) {
        // AddChild lays out the cells present so far, so the final sizes come from the Layout at
        // the end.
        for (int i = current; i < count; ++i) AddChild(new UICell());
    } else {
        // Detach the surplus first so no destructor sees a half-trimmed list.
        std::vector<UIComponent*> surplus(m_children.begin() + count, m_children.end());
        m_children.resize(static_cast<std::size_t>(count));
        for (UIComponent* cell : surplus) delete cell;
    }
    Layout();
}

int UIGrid::GetCellCount() const { return static_cast<int>(m_children.size()); }

UIGrid::UICell* UIGrid::GetCell(int index) const
{
    if (index < 0 || index >= GetCellCount()) return nullptr;
    // A widget added with AddChild rather than through the cell count is no cell.
    return dynamic_cast<UICell*>(m_children[static_cast<std::size_t>(index)]);
}

void UIGrid::AddToCell(int index, UIComponent* widget, bool layoutNow)
{
    UICell* cell = GetCell(index);
    if (!cell) return;
    cell->AddChild(widget);
    if (layoutNow) Layout();
}

void UIGrid::SetCellFixedSize(int index, int32_t size, bool layoutNow)
{
    UICell* cell = GetCell(index);
    if (!cell) return;
    cell->SetFixedSize(size);
    // Passing false lets a caller change several cells and lay out once with the last change.
    if (layoutNow) Layout();
}

int32_t UIGrid::GetCellFixedSize(int index) const
{
    UICell* cell = GetCell(index);
    return cell ? cell->GetFixedSize() : 0;
}

void UIGrid::SetCellWeight(int index, float weight, bool layoutNow)
{
    UICell* cell = GetCell(index);
    if (!cell) return;
    cell->SetWeight(weight);
    if (layoutNow) Layout();
}

float UIGrid::GetCellWeight(int index) const
{
    UICell* cell = GetCell(index);
    return cell ? cell->GetWeight() : 0.0f;
}

void UIGrid::SetCellMinSize(int index, int32_t size)
{
    if (UICell* cell = GetCell(index)) cell->SetMinSize(size);
}

int32_t UIGrid::GetCellMinSize(int index) const
{
    UICell* cell = GetCell(index);
    return cell ? cell->GetMinSize() : 0;
}

void UIGrid::SetOrientation(int orientation, bool layoutNow)
{
    if (orientation == m_orientation) return;
    m_orientation = orientation;
    if (layoutNow) Layout();
}

void UIGrid::Layout()
{
    const bool horizontal = m_orientation == HORIZONTAL;
    const int32_t length = horizontal ? m_width : m_height;
    const int count = GetCellCount();

    // What the fixed cells leave, shared equally among the weighted ones. A
    // child that is no cell counts as a weighted cell of weight 1.
    float rest = static_cast<float>(length);
    // Starts from all entries and drops the fixed ones. In a length of 100, one fixed cell of 20
    // and two weighted ones leave 80, a share of 40 each.
    int weighted = count;
    for (int i = 0; i < count; ++i) {
        UICell* cell = GetCell(i);
        if (cell && cell->GetMode() == UICell::MODE_FIXED) {
            rest -= static_cast<float>(cell->GetFixedSize());
            --weighted;
        }
    }
    float share = 0.0f;
    // Adding 0.5 before truncating rounds a positive share to the nearest pixel: 80 over three
    // cells is 26.67, so 27. The test avoids dividing by zero when all cells are fixed.
    if (weighted > 0) share = static_cast<float>(Truncate(rest / static_cast<float>(weighted) + 0.5f));

    const UIPoint origin = GetScreenOrigin();
    int64_t offset = 0;
    for (int i = 0; i < count; ++i) {
        UIComponent* child = m_children[static_cast<std::size_t>(i)];
        if (!child) continue;
        UICell* cell = GetCell(i);
        int64_t remaining = static_cast<int64_t>(length) - offset;
        int64_t wanted;
        // The clamp below leaves this value as it is, so the last cell's own size, weight and
        // minimum have no effect. It also absorbs rounding: 80 in three shares of 27 gives 27, 27
        // and 26.
        if (i == count - 1) wanted = remaining;  // the last cell ends at the end
        else if (cell && cell->GetMode() == UICell::MODE_FIXED) wanted = cell->GetFixedSize();
        else wanted = Truncate((cell ? cell->GetWeight() : 1.0f) * share);
        int64_t minimum = cell ? cell->GetMinSize() : 0;
        // Clamps the wanted length between the minimum and the remaining length, whichever is
        // smaller being the lower bound. With 60 remaining and a minimum of 30, 10 becomes 30 and
        // 80 becomes 60. With 20 remaining and the same minimum, 10 becomes 20 and 40 becomes 30.
        int32_t cellLength =
            Saturate(std::min(std::max(wanted, std::min(minimum, remaining)), std::max(minimum, remaining)));

        child->SetSize(horizontal ? UISize(cellLength, m_height) : UISize(m_width, cellLength));
        child->SetAbsoluteOrigin(origin);
        int32_t at = Saturate(offset);
        child->SetAlignmentOffset(horizontal ? UIPoint(at, 0) : UIPoint(0, at));
        offset += cellLength;
    }
    // Runs last, so that the children lay out their own contents with their new sizes already set.
    UIContainer::Layout();
}

} // namespace ZelkExt
