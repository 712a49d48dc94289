#pragma once
// A board position: row 0 is the top row, column 0 the left column.

#include <cstddef>
#include <functional>
#include <string>

namespace lumo {

struct CellPos {
    int row = 0;
    int col = 0;

    CellPos() = default;
    /// The position at (`r`, `c`).
    CellPos(int r, int c) : row(r), col(c) {}

    /// Equal exactly when both row and column are equal.
    bool operator==(const CellPos& other) const = default;

    /// Text form "row_col" (row 3, column 5 gives "3_5").
    std::string ToString() const { return std::to_string(row) + "_" + std::to_string(col); }

    /// Hash of the text form, so that (1, 12) and (11, 2) hash apart.
    std::size_t Hash() const { return std::hash<std::string>{}(ToString()); }
};

}  // namespace lumo

template <>
struct std::hash<lumo::CellPos> {
    std::size_t operator()(const lumo::CellPos& pos) const { return pos.Hash(); }
};
