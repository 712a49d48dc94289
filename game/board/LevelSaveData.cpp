/*
 * Converts a level's saved progress to JSON and back. Save flattens the cells of a line into one
 * number list, and Load pairs the numbers up again. Load is tolerant: it notes what is wrong,
 * skips the bad part and returns a record with whatever could be read.
 */
#include "game/board/LevelSaveData.h"

#include "engine/formats/JsonFields.h"

namespace lumo {

engine::Json LevelSaveData::Save() const {
    engine::Json lines = engine::Json::array();
    if (placedLineSegments) {
        for (const auto& line : *placedLineSegments) {
            // Row comes before column: the cells (0,1) and (0,2) become [0,1,0,2].
            engine::Json flat = engine::Json::array();
            for (const auto& pos : line) {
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

LevelSaveData LevelSaveData::Load(const engine::Json& json, std::vector<std::string>* problems,
                                  const std::string& where) {
    std::vector<std::string> unused;
    // Gives the code below a list to write to even when the caller passes null; the notes are then
    // dropped.
    std::vector<std::string>& notes = problems ? *problems : unused;
    engine::JsonFields fields(json, notes, where);
    LevelSaveData record;
    if (!fields.isObject()) {
        fields.note("not an object");
        return record;
    }
    constexpr auto kInt = engine::json::IntRules::Exact();
    if (const engine::Json* placed = fields.array("placed_line_segments")) {
        std::vector<std::vector<CellPos>> lines;
        for (std::size_t i = 0; i < placed->size(); ++i) {
            const engine::Json& flat = (*placed)[i];
            // Added before the entry is checked, so a malformed one leaves an empty line and later
            // lines keep their index.
            std::vector<CellPos>& line = lines.emplace_back();
            const std::string at = fields.path("placed_line_segments", i);
            if (!flat.is_array()) {
                notes.push_back(at + ": not an array");
                continue;
            }
            if (flat.size() % 2 != 0) notes.push_back(at + ": odd number of coordinates");
            // k + 1 < size stops before an unpaired last number: [1,2,3] yields the cell (1,2) and
            // drops the 3.
            for (std::size_t k = 0; k + 1 < flat.size(); k += 2) {
                const auto row = engine::json::toInt32(flat[k], kInt);
                const auto col = engine::json::toInt32(flat[k + 1], kInt);
                if (!row || !col) {
                    notes.push_back(at + ": not an array of integers");
                    // Cells read before the bad pair stay in the line.
                    break;
                }
                line.emplace_back(*row, *col);
            }
        }
        // Save writes an absent list as []; no level has zero lines, so [] reads back as absent.
        if (!lines.empty()) record.placedLineSegments = std::move(lines);
    }
    record.numMoves = fields.integer("num_moves").value_or(0);
    if (const engine::Json* hints = fields.array("hints")) {
        for (const auto& hint : *hints) {
            // A bad hint is noted and skipped, and the ones after it are still read.
            if (const auto index = engine::json::toInt32(hint, kInt))
                record.hintLineIndices.push_back(*index);
            else
                notes.push_back(fields.path("hints") + ": not an array of integers");
        }
    }
    return record;
}

}  // namespace lumo
