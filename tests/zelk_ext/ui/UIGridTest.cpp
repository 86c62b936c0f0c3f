// Grids: the cells' lengths and places from fixed sizes, weights, minimum
// sizes and the remainder; cell count changes and the index checks.
#include <gtest/gtest.h>

#include "UITestWidgets.h"
#include "zelk_ext/ui/UIGrid.h"

namespace {

using namespace UITest;
using ZelkExt::UIComponent;
using ZelkExt::UIGrid;
using ZelkExt::UIPanel;
using ZelkExt::UIPoint;
using ZelkExt::UISize;

// One cell of a case: fixed (a length) or weighted, with a minimum size.
struct CellSetup {
    // Decides how value is read: as a length in pixels when true, as a multiplier of the share
    // when false.
    bool fixed;
    float value;
    int minSize;
};
const CellSetup W1 = {false, 1.0f, 0};

CellSetup Fixed(int size, int minSize = 0) { return CellSetup{true, static_cast<float>(size), minSize}; }
CellSetup Weight(float weight, int minSize = 0) { return CellSetup{false, weight, minSize}; }

// The grid's children are its cells in index order, so entry i belongs to cell i.
std::vector<int> Lengths(const UIGrid& grid)
{
    std::vector<int> lengths;
    for (const UIComponent* cell : grid.GetChildren())
        lengths.push_back(grid.GetOrientation() == UIGrid::HORIZONTAL ? cell->GetWidth() : cell->GetHeight());
    return lengths;
}

// Reads the alignment offset, not the position: the grid places a cell through the offset, and the
// cell's position stays 0, 0.
std::vector<int> Offsets(const UIGrid& grid)
{
    std::vector<int> offsets;
    for (const UIComponent* cell : grid.GetChildren())
        offsets.push_back(grid.GetOrientation() == UIGrid::HORIZONTAL ? cell->GetAlignmentOffset().x
                                                                       : cell->GetAlignmentOffset().y);
    return offsets;
}

// The share is the length left after the fixed sizes, divided by the number of weighted cells and
// not by the sum of their weights: weights 1 and 2 over 100 have a share of 50. A weighted cell
// wants share times weight. The last cell takes whatever is left, even when it is fixed, so
// Fixed(10) alone in 70 becomes 70.
TEST(UIGrid, CellLengthsFromFixedSizesWeightsAndMinimums)
{
    struct Case {
        const char* name;
        int orientation;
        int length;
        std::vector<CellSetup> cells;
        std::vector<int> lengths;
    };
    // In the two cases with a minimum beyond the rest, Fixed(70) leaves 30. Fixed(50, 40) wants
    // more than its minimum and gets 40, which pushes the last cell to -10; Fixed(20, 40) wants
    // less than the rest and gets just the 30.
    const Case cases[] = {
        {"equal thirds", UIGrid::VERTICAL, 300, {W1, W1, W1}, {100, 100, 100}},
        {"the last takes the rounding rest", UIGrid::VERTICAL, 100, {W1, W1, W1}, {33, 33, 34}},
        {"fixed then weighted", UIGrid::HORIZONTAL, 200, {Fixed(50), W1, W1}, {50, 75, 75}},
        {"weights multiply the share", UIGrid::VERTICAL, 100, {Weight(1), Weight(2)}, {50, 50}},
        {"weight 2 before the last", UIGrid::VERTICAL, 100, {Weight(2), W1, W1}, {66, 33, 1}},  // share 33
        {"a minimum that fits raises", UIGrid::VERTICAL, 120, {Weight(1, 40), W1, W1, W1}, {40, 30, 30, 20}},
        {"a minimum beyond the rest: wanted above it", UIGrid::VERTICAL, 100, {Fixed(70), Fixed(50, 40), W1},
         {70, 40, -10}},  // the last cell ends at the end, even behind its start
        {"a minimum beyond the rest: wanted below the rest", UIGrid::VERTICAL, 100,
         {Fixed(70), Fixed(20, 40), W1}, {70, 30, 0}},
        {"fixed cells longer than the grid", UIGrid::HORIZONTAL, 100, {Fixed(80), Fixed(80), W1}, {80, 20, 0}},
        {"a single cell spans the axis", UIGrid::VERTICAL, 70, {Fixed(10)}, {70}},
        {"no weighted cell", UIGrid::HORIZONTAL, 100, {Fixed(30), Fixed(30)}, {30, 70}},
        {"zero weight", UIGrid::HORIZONTAL, 100, {Weight(0), W1}, {0, 100}},
    };
    for (const Case& c : cases) {
        UIGrid grid(c.orientation, static_cast<int>(c.cells.size()));
        grid.SetSize(c.orientation == UIGrid::HORIZONTAL ? UISize(c.length, 9) : UISize(9, c.length));
        for (int i = 0; i < static_cast<int>(c.cells.size()); ++i) {
            // Passing false stores the value without a layout; the explicit Layout below runs once
            // all cells are set.
            if (c.cells[i].fixed) grid.SetCellFixedSize(i, static_cast<int>(c.cells[i].value), false);
            else grid.SetCellWeight(i, c.cells[i].value, false);
            grid.SetCellMinSize(i, c.cells[i].minSize);
        }
        grid.Layout();
        EXPECT_EQ(Lengths(grid), c.lengths) << c.name;
        std::vector<int> offsets;
        // Cells follow each other without gaps, so each start is the sum of the lengths before it.
        // With 70, 40 and -10 the last cell starts at 110 and ends at 100.
        int at = 0;
        for (int length : c.lengths) {
            offsets.push_back(at);
            at += length;
        }
        EXPECT_EQ(Offsets(grid), offsets) << c.name;
        for (const UIComponent* cell : grid.GetChildren())
            EXPECT_EQ(c.orientation == UIGrid::HORIZONTAL ? cell->GetHeight() : cell->GetWidth(), 9)
                << c.name << ": the cells span the grid across the axis";
    }
}

// The two cells split 100 into 50 and 50, so cell 1 starts at x 5 + 10 + 50 = 65 and y 7 + 20 =
// 27. The box at 2, 3 inside it has its top left corner at 67, 30, the point that is hit.
TEST(UIGrid, CellsAndTheirWidgetsSitOnTheGridAndFollowIt)
{
    UIPanel root(UIPoint(5, 7));
    UIGrid* grid = new UIGrid(UIGrid::HORIZONTAL, 2);
    grid->SetPosition(UIPoint(10, 20));
    grid->SetSize(UISize(100, 30));
    root.AddChild(grid);
    Box* box = new Box("b", nullptr, UIPoint(2, 3), UISize(4, 4));
    grid->AddToCell(1, box, true);
    EXPECT_EQ(box->GetParent(), grid->GetCell(1));
    EXPECT_EQ(grid->GetCell(1)->GetScreenOrigin(), UIPoint(65, 27));
    EXPECT_TRUE(box->HitTest(UIPoint(67, 30)));

    root.SetPosition(UIPoint(0, 0));
    EXPECT_EQ(grid->GetCell(1)->GetScreenOrigin(), UIPoint(60, 20)) << "cells follow a moved parent";
    // The absolute origin is the cell's and leaves out the box's own 2, 3.
    EXPECT_EQ(box->GetAbsoluteOrigin(), UIPoint(60, 20));

    grid->GetCell(1)->SetPosition(UIPoint(50, 50));
    EXPECT_EQ(grid->GetCell(1)->GetPosition(), UIPoint(0, 0)) << "only the grid places a cell";

    // A cell grows around a widget larger than its share.
    grid->AddToCell(0, new Box("big", nullptr, UIPoint(), UISize(80, 40)), true);
    EXPECT_EQ(grid->GetCell(0)->GetSize(), UISize(80, 40));
}

// The steps share one grid and build on each other: a size set early decides lengths expected
// later, so moving a block changes the numbers after it.
TEST(UIGrid, CellCountAndIndexChecks)
{
    int deaths = 0;
    UIGrid grid(UIGrid::VERTICAL, 3);
    grid.SetSize(UISize(10, 90));
    grid.Layout();
    grid.AddToCell(2, new Box("c", nullptr, UIPoint(), UISize(), &deaths), false);
    grid.AddToCell(1, new Box("c", nullptr, UIPoint(), UISize(), &deaths), false);

    // The same count does nothing, not even a layout.
    grid.SetCellFixedSize(0, 60, false);
    grid.SetCellCount(3);
    // Cell 0 is already set to 60, so a layout would have given 60, 15, 15.
    EXPECT_EQ(Lengths(grid), (std::vector<int>{30, 30, 30}));
    grid.SetOrientation(UIGrid::VERTICAL, true);
    EXPECT_EQ(Lengths(grid), (std::vector<int>{30, 30, 30})) << "an unchanged orientation does not lay out";

    grid.SetCellCount(1);
    EXPECT_EQ(deaths, 2) << "the cells beyond the count die with their widgets";
    // A single cell spans the axis, but its fixed 60 is kept and counts again with four cells: 90
    // - 60 leaves 30 for the three weighted ones.
    EXPECT_EQ(Lengths(grid), (std::vector<int>{90}));
    grid.SetCellCount(4);
    EXPECT_EQ(Lengths(grid), (std::vector<int>{60, 10, 10, 10}));
    // A negative count acts as 0. The cell fixed at 60 goes too, so the two cells made next start
    // out weighted.
    grid.SetCellCount(-1);
    EXPECT_EQ(grid.GetCellCount(), 0);
    grid.SetCellCount(2);

    EXPECT_EQ(grid.GetCell(-1), nullptr);
    EXPECT_EQ(grid.GetCell(2), nullptr);
    grid.SetCellFixedSize(0, 25, false);
    EXPECT_EQ(grid.GetCellFixedSize(0), 25);
    EXPECT_FLOAT_EQ(grid.GetCellWeight(0), 0.0f) << "a fixed cell has no weight";
    EXPECT_EQ(grid.GetCellFixedSize(1), 0) << "a weighted cell has no fixed size";
    EXPECT_FLOAT_EQ(grid.GetCellWeight(1), 1.0f);
    // These indices lie just outside the two cells. The lengths at the end of the test also show
    // that the ignored calls did not change a valid cell.
    for (int index : {-1, 2}) {
        grid.SetCellFixedSize(index, 5, true);
        grid.SetCellWeight(index, 5.0f, true);
        grid.SetCellMinSize(index, 5);
        EXPECT_EQ(grid.GetCellFixedSize(index), 0);
        EXPECT_FLOAT_EQ(grid.GetCellWeight(index), 0.0f);
        EXPECT_EQ(grid.GetCellMinSize(index), 0);
    }

    // A widget offered to a missing cell stays the caller's.
    Box* stray = new Box("stray", nullptr, UIPoint(), UISize(), &deaths);
    grid.AddToCell(2, stray, true);
    EXPECT_EQ(stray->GetParent(), nullptr);
    // Had the grid taken the box, this would delete it a second time.
    delete stray;

    // Turning the grid lays the cells along the other axis.
    grid.SetSize(UISize(40, 90));
    grid.SetOrientation(UIGrid::HORIZONTAL, true);
    // Cell 0 still has the fixed 25 that was set without a layout, and the last cell takes 40 - 25
    // = 15.
    EXPECT_EQ(Lengths(grid), (std::vector<int>{25, 15}));
}

} // namespace
