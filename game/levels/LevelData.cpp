#include "game/levels/LevelData.h"

#include <cstdint>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/formats/Json.h"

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
    auto json = engine::parseJsonObject(text.substr(lineFeed + 1), &error);
    if (!json) {
        engine::log().error("level {} of pack {}: unreadable level content: {}", levelIndex_,
                            packId_, error);
        return;
    }
    // The JSON library converts any number to int with a plain cast, which is undefined for a
    // float out of range: only integers that fit are accepted.
    auto toInt = [](const engine::Json& value) {
        if (!value.is_number_integer()) throw std::runtime_error("expected an integer");
        const auto wide = value.get<int64_t>();
        if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX))
            throw std::runtime_error("integer out of range");
        if (wide < INT32_MIN || wide > INT32_MAX) throw std::runtime_error("integer out of range");
        return static_cast<int>(wide);
    };
    auto toInts = [&](const engine::Json& array) {
        if (!array.is_array()) throw std::runtime_error("expected an array");
        std::vector<int> out;
        out.reserve(array.size());
        for (const auto& v : array) out.push_back(toInt(v));
        return out;
    };
    try {
        const int rows = toInt(json->at("rows"));
        const int cols = toInt(json->at("cols"));
        std::vector<std::vector<int>> cells;
        for (const auto& row : json->at("cells")) cells.push_back(toInts(row));
        std::vector<std::vector<CellPos>> lines;
        for (const auto& coords : json->at("line_coords")) {
            const auto flat = toInts(coords);
            std::vector<CellPos> line;
            for (std::size_t k = 0; k < flat.size(); k += 2)
                line.emplace_back(flat[k], flat.at(k + 1));
            lines.push_back(std::move(line));
        }
        gridRows_ = rows;
        gridCols_ = cols;
        gridCells_ = std::move(cells);
        linePositions_ = std::move(lines);
    } catch (const std::exception& e) {
        engine::log().error("level {} of pack {}: unreadable level content: {}", levelIndex_,
                            packId_, e.what());
    }
}

}  // namespace lumo
