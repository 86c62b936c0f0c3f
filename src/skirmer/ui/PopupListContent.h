#pragma once
// The inside of a popup box divided into a row or a column of compartments
// with the box's border drawn through the seams: joint pieces sit at both
// ends of every seam. Every compartment shares the cross size of the largest
// item; each is as long as its own item plus its spacing.
#include <vector>

#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"

namespace Skirmer {

class PopupListContent : public ZelkExt::UIList {
public:
    // orientation 0 stacks the rows top to bottom, 1 left to right.
    PopupListContent(int orientation, int rowCount);
    ~PopupListContent() override;

    void Reserved() override {}
    void Layout() override;

    // Puts item (owned from now on) centred into the row, with spacing
    // pixels added to its size; the row's previous item comes out
    // undeleted and belongs to the caller again. A row outside the list
    // takes nothing.
    void SetItem(int row, ZelkExt::UIComponent* item, int spacing);
    // The row's item; null when the row does not exist or holds none.
    ZelkExt::UIComponent* GetItem(int row) const;

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    ZelkExt::UIPanel* GetRow(int row) const;

private:
    void BuildRows();
    void AddJoint(ZelkExt::UIPanel* row, const char* image, int vertical, int horizontal, uint16_t flip, int sign);

    std::vector<ZelkExt::UIPanel*> m_rows;
    std::vector<int> m_spacings;
};

} // namespace Skirmer
