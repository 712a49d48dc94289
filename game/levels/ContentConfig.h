#pragma once
// The puzzle content: bundles of packs of level files, plus the guide pack, read from the content
// file (assets/levels/content.json):
//
//   {"bundles": [{"bundleName": "...", "listItemTemplate": "PackListItem",
//                 "packs": [{"packId": "b1p01", "packName": "...", "packDescription": "...",
//                            "unlockType": 0, "unlockStarsAmount": 0,
//                            "levelFiles": ["levels/bundle1/pack01/level001.txt", ...],
//                            "levelGrades": [1, ...]}]}],   (optional)
//    "guidePack": {same keys as a pack}}
//
// Level files are resource paths relative to the assets folder.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "game/levels/BundleInfo.h"
#include "game/levels/PackInfo.h"

namespace lumo {

struct ContentConfig {
    std::vector<BundleInfo> bundles;
    PackInfo guidePack;

    /// Where the game's content file lives among the resources.
    static constexpr const char* RESOURCE_PATH = "levels/content.json";

    /// Parses the content file `text`; level files refer to `resources`, where each must exist.
    /// Checks the structure (every key present with its type, unlock type 0 to 3, at least one
    /// bundle, at least one level per pack, pack ids unique); on failure returns nullopt and
    /// sets `error` to a message naming the offending entry. Level files are not read.
    static std::optional<ContentConfig> Parse(const std::string& text,
                                              std::shared_ptr<const engine::Resources> resources,
                                              std::string& error);
};

}  // namespace lumo
