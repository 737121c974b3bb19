/*
 * Sizes the whole block of cells first, shifts it inside the padding by the alignment, then places
 * each child by its row and column.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

int GridLayoutGroup::ColumnCount(int childCount) const {
    const int count = Mathf::Max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            return count;
        case Constraint::FixedRowCount:
            // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
            return Mathf::Max(1, (childCount + count - 1) / count);
        case Constraint::Flexible:
            break;
    }
    const float pitch = cellSize.x + spacing.x;
    if (pitch <= 0.0f) return Mathf::Max(1, childCount);
    // The last column has no gap after it, so one spacing is added to the width: 320 wide with
    // cells of 100 and spacing 10 gives 330 / 110 = 3. The small addend keeps rounding error from
    // losing a column that fits exactly.
    return Mathf::Max(1, int(std::floor((innerWidth() + spacing.x) / pitch + 1e-4f)));
}

void GridLayoutGroup::SetLayout() {
    const std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    const int n = int(children.size());
    // Unused columns would widen the block and throw off its alignment.
    const int columns = Mathf::Min(ColumnCount(n), n);
    const int rows = (n + columns - 1) / columns;
    const float blockW = float(columns) * cellSize.x + float(columns - 1) * spacing.x;
    const float blockH = float(rows) * cellSize.y + float(rows - 1) * spacing.y;
    const float x0 = padding.left + Mathf::Max(0.0f, innerWidth() - blockW) * TextAnchorX(childAlignment);
    const float y0 = padding.top + Mathf::Max(0.0f, innerHeight() - blockH) * (1.0f - TextAnchorY(childAlignment));
    for (int i = 0; i < n; ++i) {
        const int col = i % columns, row = i / columns;
        Place(*children[size_t(i)], x0 + float(col) * (cellSize.x + spacing.x), y0 + float(row) * (cellSize.y + spacing.y),
              cellSize.x, cellSize.y);
    }
}
