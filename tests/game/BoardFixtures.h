#pragma once
// Small levels and a gesture script for the board tests.
//
// A script is a list of space-separated steps: "dR,C" presses at cell R,C, "mR,C" drags there,
// "d-" / "m-" press or drag off the board, "u" releases; "#N" after a step uses pointer N
// (default 1).

#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/Json.h"
#include "game/levels/CellPos.h"

namespace lumo::test {

/// A level text: the id line, then the JSON object.
inline std::string LevelText(int rows, int cols, const std::vector<std::vector<int>>& cells,
                             const std::vector<std::vector<int>>& lineCoords,
                             const std::string& id = "fixture") {
    engine::Json json = engine::Json::object();
    json["rows"] = rows;
    json["cols"] = cols;
    json["cells"] = cells;
    json["line_coords"] = lineCoords;
    return id + "\n" + json.dump();
}

/// An all-open board.
inline std::vector<std::vector<int>> Open(int rows, int cols) {
    return std::vector<std::vector<int>>(rows, std::vector<int>(cols, 0));
}

/// "0,0 1,0 1,1" -> positions.
inline std::vector<CellPos> Cells(const std::string& text) {
    std::vector<CellPos> out;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        const auto comma = token.find(',');
        out.emplace_back(std::stoi(token.substr(0, comma)), std::stoi(token.substr(comma + 1)));
    }
    return out;
}

struct Step {
    char kind = 'u';  // 'd', 'm' or 'u'
    bool offBoard = false;
    CellPos cell;
    int pointer = 1;
};

inline std::vector<Step> ParseScript(const std::string& script) {
    std::vector<Step> steps;
    std::istringstream in(script);
    std::string token;
    while (in >> token) {
        Step step;
        step.kind = token[0];
        std::string rest = token.substr(1);
        if (const auto hash = rest.find('#'); hash != std::string::npos) {
            step.pointer = std::stoi(rest.substr(hash + 1));
            rest = rest.substr(0, hash);
        }
        if (step.kind != 'u') {
            if (rest == "-")
                step.offBoard = true;
            else
                step.cell = Cells(rest).at(0);
        }
        steps.push_back(step);
    }
    return steps;
}

// A 3x3 board with one line from the top-left to the bottom-right corner.
inline std::string OneLine3x3() {
    return LevelText(3, 3, Open(3, 3), {{0, 0, 0, 1, 0, 2, 1, 2, 1, 1, 1, 0, 2, 0, 2, 1, 2, 2}});
}

// 4 x 8. Line 0 runs from (2,0) to (2,7) (its solution goes round through row 3), so drawn
// along row 2 it has eight elements. Lines 1 and 2 start at (1,2) and (1,5), just above row 2.
inline std::string Crossing4x8(bool line0Connectable = true) {
    std::vector<int> line0 = {2, 0};
    for (int c = 0; c <= 7; ++c) {
        line0.push_back(3);
        line0.push_back(c);
    }
    if (line0Connectable) {
        line0.push_back(2);
        line0.push_back(7);
    }
    return LevelText(4, 8, Open(4, 8), {line0, {1, 2, 1, 1, 1, 0, 0, 0}, {1, 5, 1, 6, 1, 7, 0, 7}});
}

// 3 x 3 with two lines: line 0 from (0,0) to (2,0) (solution through (0,1), (1,1), (1,0)),
// line 1 from (0,2) to (2,1) (solution (1,2), (2,2)). Both can connect while leaving cells empty.
inline std::string TwoLines3x3() {
    return LevelText(3, 3, Open(3, 3), {{0, 0, 0, 1, 1, 1, 1, 0, 2, 0}, {0, 2, 1, 2, 2, 2, 2, 1}});
}

}  // namespace lumo::test
