#pragma once
// One level: its text resource, read and parsed lazily (the format is LevelFile), plus the
// board's one-step undo snapshot.

#include <optional>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "game/levels/CellPos.h"
#include "game/levels/LevelFile.h"

namespace lumo {

/// Cell kinds of `GridCells`.
inline constexpr int CELL_OPEN = 0;   // lines may pass; must be covered
inline constexpr int CELL_BLOCK = 1;  // on the board, no line may enter
inline constexpr int CELL_BLANK = 2;  // not part of the board

class LevelData {
  public:
    /// A level read from `levelFile`, owned by pack `packId` at `levelIndex`; reads nothing yet.
    LevelData(engine::TextAsset levelFile, std::string packId, int levelIndex);

    // The board's undo snapshot (memory only, never saved): the placed lines, the move count and
    // the last changed line index as they were before the last change. Absent lines: no undo.
    std::optional<std::vector<std::vector<CellPos>>> undoPlacedLineSegments;
    int undoNumMoves = 0;
    int undoLastChangedLineIndex = -1;

    /// The level's text, read from the resource on first use and cached; the resource is then
    /// dropped.
    const std::string& LevelFileText() const;

    /// The level id (the text before the first line feed); empty when the file has none.
    const std::string& Id() const;
    /// True when the file carries an id (parses it on first use).
    bool HasId() const;

    /// Board size and content; each parses the level content on first use.
    int GridRows() const;
    int GridCols() const;
    /// Cell kinds indexed [row][col] (CELL_OPEN, CELL_BLOCK, CELL_BLANK).
    const std::vector<std::vector<int>>& GridCells() const;
    /// Per line (in line-index order) its solution path from one dot to the other.
    const std::vector<std::vector<CellPos>>& LinePositions() const;

    /// The parsed content (the id as LevelFileText's first line; shapes unchecked, see
    /// LevelRules); an unreadable file reads as an empty board.
    const LevelFile& File() const;

    /// Number of cells the solution lines cover between their dots: the fill percentage's base.
    int FillTotal() const;

    /// `packId` of the owning pack.
    const std::string& PackId() const { return packId_; }
    void SetPackId(std::string packId) { packId_ = std::move(packId); }
    /// The level's 0-based position in its pack.
    int LevelIndex() const { return levelIndex_; }
    /// The level's grade from the content file (1 to kMaxLevelGrade), 0 when it has none.
    int Grade() const { return grade_; }
    void SetGrade(int grade) { grade_ = grade; }
    void SetLevelIndex(int levelIndex) { levelIndex_ = levelIndex; }

    /// Whether the id / the content has been parsed yet (each happens at most once).
    bool IsIdParsed() const { return isIdParsed_; }
    bool IsFileParsed() const { return isFileParsed_; }

  private:
    void ParseLevelId() const;
    void ParseLevelFile() const;

    // Lazily filled caches: reading a level is logically const.
    mutable std::optional<engine::TextAsset> levelFile_;
    mutable std::string levelFileText_;
    mutable bool isIdParsed_ = false;
    mutable bool isFileParsed_ = false;
    mutable std::optional<std::string> id_;
    mutable LevelFile file_;
    std::string packId_;
    int levelIndex_ = 0;
    int grade_ = 0;
};

}  // namespace lumo
