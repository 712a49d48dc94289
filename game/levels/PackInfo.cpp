/*
 * Builds a pack's level objects on first access and keeps them, so changes made through the
 * mutable overload last until CreateLevelDatas runs again.
 */
#include "game/levels/PackInfo.h"

namespace lumo {

std::vector<LevelData>& PackInfo::LevelDatas() {
    if (!levelDatas_) CreateLevelDatas();
    return *levelDatas_;
}

const std::vector<LevelData>& PackInfo::LevelDatas() const {
    if (!levelDatas_) CreateLevelDatas();
    return *levelDatas_;
}

void PackInfo::CreateLevelDatas() const {
    std::vector<LevelData> levels;
    levels.reserve(levelFiles.size());
    for (std::size_t i = 0; i < levelFiles.size(); ++i) {
        levels.emplace_back(levelFiles[i], packId, static_cast<int>(i));
        if (i < levelGrades.size()) levels.back().SetGrade(levelGrades[i]);
    }
    // Replaces any earlier objects; references into the old list end here.
    levelDatas_ = std::move(levels);
}

}  // namespace lumo
