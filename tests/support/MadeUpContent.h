#pragma once
// Small made-up content for the level flow's tests:
//
//   bundle "Alpha": p0 (None, 6 levels), p1 (Complete, 3), p2 (None, 2), p3 (Stars 5, 2)
//   bundle "Beta":  q0 (Complete, 2)
//   guide pack "guide" with one level
//
// Every level is the same 2 x 3 board with two lines (ids "<pack>l<index>").

#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "game/levels/ContentConfig.h"
#include "game/levels/PackInfo.h"

namespace lumo::test {

/// Two lines on a 2 x 3 board: (0,0)-(0,2) along the top row, (1,0)-(1,2) along the bottom.
inline std::string TwoLineLevel(const std::string& id) {
    return id + "\n" +
           R"({"rows":2,"cols":3,"cells":[[0,0,0],[0,0,0]],"line_coords":[[0,0,0,1,0,2],[1,0,1,1,1,2]]})";
}

inline PackInfo MakePack(const std::string& id, PackUnlockType type, int stars, int levels,
                         int index) {
    PackInfo pack;
    pack.packId = id;
    pack.packName = "Pack " + id;
    pack.packDescription = "About " + id;
    pack.unlockType = type;
    pack.unlockStarsAmount = stars;
    pack.packIndex = index;
    for (int i = 0; i < levels; ++i)
        pack.levelFiles.push_back(
            engine::TextAsset::fromText(TwoLineLevel(id + "l" + std::to_string(i))));
    return pack;
}

inline ContentConfig MakeContent() {
    ContentConfig content;
    content.bundles.emplace_back(
        "Alpha", "PackListItem",
        std::vector<PackInfo>{MakePack("p0", PackUnlockType::None, 0, 6, 0),
                              MakePack("p1", PackUnlockType::Complete, 0, 3, 1),
                              MakePack("p2", PackUnlockType::None, 0, 2, 2),
                              MakePack("p3", PackUnlockType::Stars, 5, 2, 3)});
    content.bundles.emplace_back(
        "Beta", "PackListItem",
        std::vector<PackInfo>{MakePack("q0", PackUnlockType::Complete, 0, 2, 0)});
    content.guidePack = MakePack("guide", PackUnlockType::None, 0, 1, 0);
    return content;
}

}  // namespace lumo::test
