#include "game/levels/LevelData.h"

#include "engine/core/Log.h"
#include "engine/formats/Json.h"
#include "engine/formats/JsonFields.h"

namespace lumo {

LevelData::LevelData(engine::TextAsset levelFile, std::string packId, int levelIndex)
    : levelFile_(std::move(levelFile)), packId_(std::move(packId)), levelIndex_(levelIndex) {}

const std::string& LevelData::LevelFileText() const {
    if (levelFileText_.empty() && levelFile_ && levelFile_->valid()) {
        levelFileText_ = levelFile_->read();
        levelFile_.reset();
    }
    return levelFileText_;
}

const std::string& LevelData::Id() const {
    static const std::string kNone;
    if (!isIdParsed_) ParseLevelId();
    return id_ ? *id_ : kNone;
}

bool LevelData::HasId() const {
    if (!isIdParsed_) ParseLevelId();
    return id_.has_value();
}

int LevelData::GridRows() const {
    if (!isFileParsed_) ParseLevelFile();
    return gridRows_;
}

int LevelData::GridCols() const {
    if (!isFileParsed_) ParseLevelFile();
    return gridCols_;
}

const std::vector<std::vector<int>>& LevelData::GridCells() const {
    if (!isFileParsed_) ParseLevelFile();
    return gridCells_;
}

const std::vector<std::vector<CellPos>>& LevelData::LinePositions() const {
    if (!isFileParsed_) ParseLevelFile();
    return linePositions_;
}

int LevelData::FillTotal() const {
    int total = 0;
    for (const auto& line : LinePositions()) total += static_cast<int>(line.size()) - 2;
    return total;
}

void LevelData::ParseLevelId() const {
    const std::string& text = LevelFileText();
    const auto lineFeed = text.find('\n');
    if (lineFeed != std::string::npos && lineFeed > 0) id_ = text.substr(0, lineFeed);
    isIdParsed_ = true;
}

void LevelData::ParseLevelFile() const {
    isFileParsed_ = true;
    const std::string& text = LevelFileText();
    const auto lineFeed = text.find('\n');
    if (lineFeed == std::string::npos) return;

    // Level files are our own content and are checked by the level tool; a broken one still
    // must not take the game down, so it reads as an empty board.
    std::string error;
    auto json = engine::parseJsonObject(std::string_view(text).substr(lineFeed + 1), &error);
    if (!json) {
        engine::log().error("level {} of pack {}: unreadable level content: {}", levelIndex_,
                            packId_, error);
        return;
    }
    // Only integers that fit are taken: the library's own conversion of a float out of range
    // is undefined.
    std::vector<std::string> problems;
    engine::JsonFields fields(*json, problems);
    const auto rows = fields.requireInteger("rows");
    const auto cols = fields.requireInteger("cols");
    const engine::Json* cellRows = fields.requireArray("cells");
    const engine::Json* coordLists = fields.requireArray("line_coords");
    auto ints = [&](const engine::Json& array, const std::string& where, std::vector<int>& out) {
        if (!array.is_array()) {
            problems.push_back(where + ": must be an array");
            return;
        }
        out.reserve(array.size());
        for (const auto& value : array) {
            const auto number = engine::json::toInt32(value, engine::json::IntRules::Exact());
            if (!number) {
                problems.push_back(where + ": must hold integers");
                return;
            }
            out.push_back(*number);
        }
    };
    std::vector<std::vector<int>> cells;
    std::vector<std::vector<CellPos>> lines;
    if (cellRows)
        for (std::size_t r = 0; r < cellRows->size() && problems.empty(); ++r)
            ints((*cellRows)[r], "cells[" + std::to_string(r) + "]", cells.emplace_back());
    if (coordLists)
        for (std::size_t i = 0; i < coordLists->size() && problems.empty(); ++i) {
            std::vector<int> flat;
            const std::string where = "line_coords[" + std::to_string(i) + "]";
            ints((*coordLists)[i], where, flat);
            if (flat.size() % 2 != 0) problems.push_back(where + ": odd number of coordinates");
            std::vector<CellPos>& line = lines.emplace_back();
            for (std::size_t k = 0; k + 1 < flat.size(); k += 2)
                line.emplace_back(flat[k], flat[k + 1]);
        }
    if (!problems.empty()) {
        engine::log().error("level {} of pack {}: unreadable level content: {}", levelIndex_,
                            packId_, problems.front());
        return;
    }
    gridRows_ = *rows;
    gridCols_ = *cols;
    gridCells_ = std::move(cells);
    linePositions_ = std::move(lines);
}

}  // namespace lumo
