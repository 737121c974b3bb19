#pragma once
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

// Children in cells of cellSize, filled row by row from the upper left. The number of columns
// comes from the width (Flexible) or from constraintCount.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize = {100.0f, 100.0f};
    Vector2 spacing = {0.0f, 0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // Columns used for `childCount` children.
    int ColumnCount(int childCount) const;
    void SetLayout() override;
};
