#pragma once
// A pack: an ordered list of level files with its name, description and unlock rule.

#include <optional>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "game/levels/LevelData.h"
#include "game/levels/PackUnlockType.h"

namespace lumo {

/// The grade of a level that needs a guess: the highest there is.
inline constexpr int kMaxLevelGrade = 5;

class PackInfo {
  public:
    /// Unique; the key of the pack's progress and of its stored unlock flag.
    std::string packId;
    std::string packName;
    std::string packDescription;
    /// Numbered texts of the name and description in the player's language (0: none, the
    /// content's own words stay).
    int packNameText = 0;
    int packDescriptionText = 0;
    PackUnlockType unlockType = PackUnlockType::None;
    /// Stars needed when `unlockType` is Stars.
    int unlockStarsAmount = 0;
    std::vector<engine::TextAsset> levelFiles;
    /// Per level file its grade: the depth of the deepest deduction rule it needs, from 1 to
    /// kMaxLevelGrade (a guess); empty when the content file gives none.
    std::vector<int> levelGrades;
    /// The pack's 0-based position in its bundle's pack list.
    int packIndex = 0;

    /// The level objects, one per level file, created on first use.
    std::vector<LevelData>& LevelDatas();
    const std::vector<LevelData>& LevelDatas() const;
    /// Whether the level objects exist yet.
    bool HasLevelDats() const { return levelDatas_.has_value(); }
    /// Creates the level objects afresh: level i of file i, this pack's id and index i.
    void CreateLevelDatas() const;

  private:
    // Created lazily by readers too; the level objects live as long as the pack.
    mutable std::optional<std::vector<LevelData>> levelDatas_;
};

}  // namespace lumo
