#pragma once
// A row or a column of cells, each a panel the caller fills with widgets. A
// cell is fixed (a length in pixels) or weighted (a multiple of an equal
// share of the length the fixed cells leave); the last cell always takes
// whatever length remains, so the cells end exactly at the grid's end.
//
// Weights multiply the share; they are not fractions of the total weight:
// weights 1 and 2 in a 100-pixel column give a share of 50, so 50 and the
// remaining 50.
#include "zelk_ext/ui/UIPanel.h"

namespace ZelkExt {

class UIGrid : public UIContainer {
public:
    enum Orientation { VERTICAL = 0, HORIZONTAL = 1 };

    class UICell : public UIPanel {
    public:
        enum Mode { MODE_FIXED = 0, MODE_WEIGHT = 1 };

        // Weighted, weight 1, no minimum, at (0, 0) and 0 by 0.
        UICell();

        // A cell is placed by its grid only.
        void SetPosition(const UIPoint& position) override;

        virtual void SetFixedSize(int32_t size);
        // 0 unless the cell is fixed.
        virtual int32_t GetFixedSize() const;
        virtual void SetWeight(float weight);
        // 0 unless the cell is weighted.
        virtual float GetWeight() const;
        // The layout raises the cell's length to this while room remains.
        virtual void SetMinSize(int32_t size);
        virtual int32_t GetMinSize() const;

        int32_t GetMode() const { return m_mode; }

    private:
        float m_sizeValue;  // the weight, or the fixed length
        int32_t m_minSize;
        int32_t m_mode;
    };

    // orientation HORIZONTAL lays the cells out left to right along the
    // width; any other value top to bottom along the height.
    explicit UIGrid(int orientation);
    UIGrid(int orientation, int cellCount);

    void Reserved() override {}
    // Gives every cell its length along the axis and the grid's extent
    // across it, places them one after the other, then lays each cell out.
    void Layout() override;

    // Adds default cells or deletes the last ones (and what they hold); lays
    // out unless the count is unchanged. A negative count counts as 0.
    virtual void SetCellCount(int count);
    virtual int GetCellCount() const;
    // Null outside 0 .. count - 1.
    virtual UICell* GetCell(int index) const;
    // The cell takes ownership; without such a cell the widget stays the
    // caller's.
    virtual void AddToCell(int index, UIComponent* widget, bool layoutNow);
    virtual void SetCellFixedSize(int index, int32_t size, bool layoutNow);
    virtual int32_t GetCellFixedSize(int index) const;
    virtual void SetCellWeight(int index, float weight, bool layoutNow);
    virtual float GetCellWeight(int index) const;
    // Never lays out.
    virtual void SetCellMinSize(int index, int32_t size);
    virtual int32_t GetCellMinSize(int index) const;
    // An unchanged orientation does nothing, layoutNow or not.
    virtual void SetOrientation(int orientation, bool layoutNow);

    int32_t GetOrientation() const { return m_orientation; }

private:
    int32_t m_orientation;
};

} // namespace ZelkExt
