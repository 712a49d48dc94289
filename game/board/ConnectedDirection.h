#pragma once
// The side of a cell towards an orthogonally adjacent cell, as the line pieces name them.

#include <cstdlib>

#include "game/levels/CellPos.h"

namespace lumo {

enum class ConnectedDirection : int {
    None = 0,
    Top = 1,
    Right = 2,
    Bottom = 3,
    Left = 4,
};

/// Direction from `p` to `q`: Bottom for the next row, Top for the previous row (same column),
/// Right for the next column, Left for the previous column (same row); None otherwise.
inline ConnectedDirection DirectionBetween(const CellPos& p, const CellPos& q) {
    if (q.col == p.col) {
        if (q.row == p.row + 1) return ConnectedDirection::Bottom;
        if (q.row == p.row - 1) return ConnectedDirection::Top;
    } else if (q.row == p.row) {
        if (q.col == p.col + 1) return ConnectedDirection::Right;
        if (q.col == p.col - 1) return ConnectedDirection::Left;
    }
    return ConnectedDirection::None;
}

/// True when `p` and `q` share a side.
inline bool AreAdjacent(const CellPos& p, const CellPos& q) {
    return std::abs(p.row - q.row) + std::abs(p.col - q.col) == 1;
}

}  // namespace lumo
