#pragma once
// One level cell of the level list: its number and one of four looks (earned star, completed,
// locked, playable).

#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace lumo {

class LevelData;

class LevelListItem : public engine::Component {
  public:
    /// A cell's side, and the distance between the centres of two cells of a row.
    static constexpr float kCellSize = 170.0f;
    static constexpr float kCellPitch = 196.0f;

    /// Builds cell `column` of a row of the level list into `row`; returns its item.
    static LevelListItem* Build(engine::GameObject& row, int column);

    enum class State { None, EarnedStar, Completed, Locked, Playable };

    engine::Ref<engine::Text> levelNumberText;
    engine::Ref<engine::Image> lockedIcon;
    /// The cell's background and its pictures.
    engine::Ref<engine::Image> bgk;
    engine::Color pass = engine::Color::hex(0x2E7D4F);
    engine::Color current = engine::Color::hex(0x3A86FF);
    engine::Color locked = engine::Color::hex(0x2A3342);
    /// The passed mark, and the star of a level completed with a star.
    engine::ObjectRef passed;
    engine::ObjectRef starMark;
    /// A completed level's personal best ("12 · 0:41"), shown in the passed mark's place.
    engine::Ref<engine::Text> bestText;

    /// The level's grade: one to three marks and their word in the player's language.
    engine::Ref<engine::Text> gradeText;

    /// The marks a grade shows: 1 for grades 1 and 2 (one rule at a time), 2 for 3 and 4
    /// (regions, looking ahead), 3 for a level that needs a guess; 0 for no grade.
    static int GradeMarks(int grade);
    /// The tile's grade text: the marks and the grade's word from the text tables.
    static std::string GradeTileText(int grade);

    /// The tile's short form of a best: moves and time.
    static std::string BestTileText(int moves, int seconds);

    /// Sets the cell up for `levelData` (null: an empty place after the last level).
    void Setup(const LevelData* levelData);
    /// The cell's level (null when empty).
    const LevelData* Level() const { return level_; }
    State CurrentState() const { return state_; }

    void SetEarnedStar();
    void SetCompleted();
    void SetLocked();
    void SetPlayable();
    void HideAllIcons();

  private:
    void ShowBest(const LevelData& levelData);
    void ShowGrade(const LevelData& levelData);

    // Distance of the corner marks from the cell's centre line.
    static constexpr float kCornerOffset = 54.0f;

    const LevelData* level_ = nullptr;
    std::optional<engine::Vec2> passedHome_;
    State state_ = State::None;
};

}  // namespace lumo
