/*
 * Serves one level's text, id and board content on demand. The getters pull from the resource
 * text, and the id and the JSON content are parsed separately, each behind its own flag, so asking
 * for the id does not cost a content parse. The board getters all go through File(), which
 * triggers the content parse on first call.
 */
#include "game/levels/LevelData.h"

#include "engine/core/Log.h"

namespace lumo {

LevelData::LevelData(engine::TextAsset levelFile, std::string packId, int levelIndex)
    : levelFile_(std::move(levelFile)), packId_(std::move(packId)), levelIndex_(levelIndex) {}

const std::string& LevelData::LevelFileText() const {
    if (levelFileText_.empty() && levelFile_ && levelFile_->valid()) {
        // Once the text is read the handle is dropped, so even a file that turns out empty is read
        // only once.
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

const LevelFile& LevelData::File() const {
    if (!isFileParsed_) ParseLevelFile();
    return file_;
}

int LevelData::GridRows() const {
    return File().rows;
}

int LevelData::GridCols() const {
    return File().cols;
}

const std::vector<std::vector<int>>& LevelData::GridCells() const {
    return File().cells;
}

const std::vector<std::vector<CellPos>>& LevelData::LinePositions() const {
    return File().lines;
}

int LevelData::FillTotal() const {
    int total = 0;
    // The two end dots are not drawn cells: lines of 5 and 4 positions add 3 and 2, a total of 5.
    for (const auto& line : LinePositions()) total += static_cast<int>(line.size()) - 2;
    return total;
}

void LevelData::ParseLevelId() const {
    id_ = LevelFile::IdLine(LevelFileText());
    isIdParsed_ = true;
}

void LevelData::ParseLevelFile() const {
    // Set before parsing, so a broken file is parsed and logged once and then keeps the default 0
    // by 0 board.
    isFileParsed_ = true;
    const std::string& text = LevelFileText();
    const auto lineFeed = text.find('\n');
    if (lineFeed == std::string::npos) return;
    // Level files are our own content and are checked by the level tool; a broken one still
    // must not take the game down, so it reads as an empty board.
    std::string error;
    auto content = LevelFile::ReadContent(std::string_view(text).substr(lineFeed + 1), error);
    if (!content) {
        engine::log().error("level {} of pack {}: unreadable level content: {}", levelIndex_,
                            packId_, error);
        return;
    }
    file_ = std::move(*content);
    // ReadContent leaves the id empty, so it is filled in here; a missing id line becomes an empty
    // string.
    file_.id = LevelFile::IdLine(text).value_or("");
}

}  // namespace lumo
