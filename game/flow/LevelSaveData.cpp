/*
 * Turns a board record into JSON and back. Writing flattens each line's cells into one list of
 * numbers, and reading pairs them up again, leaving defaults where a value is absent or of the
 * wrong type, so a damaged record still loads in part.
 */
#include "game/flow/LevelSaveData.h"

namespace lumo {

engine::Json LevelSaveData::Save() const {
    engine::Json lines = engine::Json::array();
    if (placedLineSegments) {
        for (const auto& line : *placedLineSegments) {
            engine::Json flat = engine::Json::array();
            for (const auto& pos : line) {
                // Row before column, as Load expects: cells (0,1) and (0,2) become [0,1,0,2].
                flat.push_back(pos.row);
                flat.push_back(pos.col);
            }
            lines.push_back(std::move(flat));
        }
    }
    engine::Json out = engine::Json::object();
    out["placed_line_segments"] = std::move(lines);
    out["num_moves"] = numMoves;
    out["hints"] = hintLineIndices;
    return out;
}

LevelSaveData LevelSaveData::Load(const engine::Json& json) {
    LevelSaveData record;
    if (!json.is_object()) return record;
    if (auto it = json.find("placed_line_segments"); it != json.end() && it->is_array()) {
        std::vector<std::vector<CellPos>> lines;
        for (const auto& flat : *it) {
            std::vector<CellPos> line;
            if (flat.is_array()) {
                // Needs a full pair, so [0,1,2] gives only the cell (0,1); a value that is no
                // integer ends the line but keeps the cells before it.
                for (std::size_t k = 0; k + 1 < flat.size(); k += 2) {
                    if (!flat[k].is_number_integer() || !flat[k + 1].is_number_integer()) break;
                    line.emplace_back(flat[k].get<int>(), flat[k + 1].get<int>());
                }
            }
            // An unreadable entry is still added, as an empty line, so the lines after it keep
            // their index.
            lines.push_back(std::move(line));
        }
        // Save writes an absent list as []; no level has zero lines, so [] reads back as absent.
        if (!lines.empty()) record.placedLineSegments = std::move(lines);
    }
    if (auto it = json.find("num_moves"); it != json.end() && it->is_number_integer())
        record.numMoves = it->get<int>();
    if (auto it = json.find("hints"); it != json.end() && it->is_array()) {
        for (const auto& hint : *it)
            if (hint.is_number_integer()) record.hintLineIndices.push_back(hint.get<int>());
    }
    return record;
}

}  // namespace lumo
