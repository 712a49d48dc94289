/*
 * Answers which levels and packs are open, and how they are numbered, from a few maps keyed by
 * pack id and the bundle list held by pointer. SetLevelComplete feeds two maps: the highest index
 * drives the locks and the completed counts, while the status map answers for single levels and
 * their stars. DropStaleProgress and ClampCounts fit stored values to the content, and the pack
 * rules rely on that fit. The maps match a pack by id but the neighbour and numbering lookups
 * match it by address, so a copied PackInfo finds its counts and not its bundle.
 */
#include "game/flow/Progress.h"

#include <algorithm>
#include <limits>

namespace lumo {

// The empty list is static so that a reference can be returned when no bundles are set; callers
// loop over it without a null test.
const std::vector<BundleInfo>& Progress::Bundles() const {
    static const std::vector<BundleInfo> none;
    return bundles_ ? *bundles_ : none;
}

// Completing index 4 when the highest was 2 makes it 4, which also opens the levels between, since
// the lock reads only the highest index. Replaying a starred level without a star keeps
// STATUS_STAR, because 1 is not below 0.
void Progress::SetLevelComplete(const LevelData& level, int status) {
    const std::string& packId = level.PackId();
    const int index = level.LevelIndex();
    auto last = packLastCompletedLevel.find(packId);
    if (last == packLastCompletedLevel.end())
        packLastCompletedLevel[packId] = index;
    else if (index > last->second)
        last->second = index;
    auto& statuses = packLevelStatuses[packId];
    auto it = statuses.find(index);
    if (it == statuses.end())
        statuses[index] = status;
    else if (it->second < status)
        it->second = status;
}

// With 10 levels left in a pack, a stored highest index of 12 becomes 9 and the statuses from 10
// up go. Packs are found through the bundles, so entries under ids no bundle holds are left alone.
std::vector<std::pair<std::string, int>> Progress::DropStaleProgress() {
    std::vector<std::pair<std::string, int>> cut;
    for (const auto& bundle : Bundles())
        for (const auto& pack : bundle.PackInfos()) {
            const int count = static_cast<int>(pack.levelFiles.size());
            if (auto last = packLastCompletedLevel.find(pack.packId);
                last != packLastCompletedLevel.end() && last->second >= count) {
                cut.emplace_back(pack.packId, count);
                // An empty pack has no last index to fall back to, so its entry is removed; absent
                // means nothing completed.
                if (count > 0)
                    last->second = count - 1;
                else
                    packLastCompletedLevel.erase(last);
            }
            // Trimmed apart from the highest index, as statuses can reach past the end even when
            // that index fits. Such a trim alone is not reported in the result.
            if (auto statuses = packLevelStatuses.find(pack.packId);
                statuses != packLevelStatuses.end())
                std::erase_if(statuses->second,
                              [count](const auto& entry) { return entry.first >= count; });
        }
    return cut;
}

std::vector<std::string> Progress::ClampCounts() {
    std::vector<std::string> changed;
    auto clamp = [&changed](int& count, int low, int high, const std::string& what) {
        const int was = count;
        // std::clamp is undefined when the low bound exceeds the high one, hence the max.
        count = std::clamp(count, low, std::max(low, high));
        if (count != was)
            changed.push_back(what + " " + std::to_string(was) + " is out of range; " +
                              std::to_string(count) + " is used");
    };
    int levels = 0;
    for (const auto& bundle : Bundles())
        for (const auto& pack : bundle.PackInfos()) {
            const int count = static_cast<int>(pack.levelFiles.size());
            levels += count;
            if (auto earned = packNumStarsEarned.find(pack.packId);
                earned != packNumStarsEarned.end())
                clamp(earned->second, 0, count, "pack " + pack.packId + " stars");
        }
    // Must follow the loop, which adds up the levels. Without bundles that sum is 0 and would wipe
    // the player's stars, so the upper bound is lifted.
    clamp(StarAmount, 0, Bundles().empty() ? std::numeric_limits<int>::max() : levels,
          "\"star_amount\"");
    clamp(HintAmount, 0, std::numeric_limits<int>::max(), "\"hint_amount\"");
    return changed;
}

void Progress::Reset() {
    StarAmount = 0;
    HintAmount = 1;
    NumLevelsTillAd = kLevelsTillAdAfterReset;
    packNumStarsEarned.clear();
    packLastCompletedLevel.clear();
    packLevelStatuses.clear();
}

// Presence of the entry is the test, not its value: STATUS_COMPLETED is 0 and would read as false.
bool Progress::IsLevelCompleted(const LevelData& level) const {
    const auto it = packLevelStatuses.find(level.PackId());
    return it != packLevelStatuses.end() && it->second.count(level.LevelIndex()) != 0;
}

bool Progress::HasEarnedStar(const LevelData& level) const {
    const auto it = packLevelStatuses.find(level.PackId());
    if (it == packLevelStatuses.end()) return false;
    const auto status = it->second.find(level.LevelIndex());
    return status != it->second.end() && status->second == STATUS_STAR;
}

// With a highest completed index of 2, indices up to 3 are open and 4 is locked. A pack without an
// entry has just index 0 open.
bool Progress::IsLevelLocked(const LevelData& level) const {
    if (UnlockAllLevelsApplies()) return false;
    if (level.LevelIndex() == 0) return false;
    const auto last = packLastCompletedLevel.find(level.PackId());
    if (last == packLastCompletedLevel.end()) return true;
    return level.LevelIndex() > last->second + 1;
}

bool Progress::IsMaxLevel(const LevelData& level) const {
    const auto last = packLastCompletedLevel.find(level.PackId());
    return last != packLastCompletedLevel.end() && level.LevelIndex() == last->second + 1;
}

// Indices start at 0, so a highest index of 4 counts as 5 levels, whether or not each lower one
// has a status.
int Progress::GetNumCompletedLevels(const PackInfo& pack) const {
    const auto last = packLastCompletedLevel.find(pack.packId);
    return last == packLastCompletedLevel.end() ? 0 : last->second + 1;
}

float Progress::GetPackProgress(const PackInfo& pack) const {
    // Avoids dividing by zero for a pack without levels.
    if (pack.levelFiles.empty()) return 0.0f;
    return static_cast<float>(GetNumCompletedLevels(pack)) /
           static_cast<float>(pack.levelFiles.size());
}

bool Progress::IsPackLocked(const PackInfo& pack) const {
    if (UnlockAllPacksApplies()) return false;
    // The match is exact: a stale index of 12 in a pack of 10 gives 13, not 10, and would keep the
    // next pack locked. DropStaleProgress has to cut such entries first. An empty pack counts as
    // completed, 0 of 0.
    auto allCompleted = [this](const PackInfo& p) {
        return GetNumCompletedLevels(p) == static_cast<int>(p.levelFiles.size());
    };
    switch (pack.unlockType) {
        case PackUnlockType::Stars:
            // Compares the player's overall star count, not the stars earned in one pack.
            return StarAmount < pack.unlockStarsAmount;
        case PackUnlockType::Complete: {
            const BundleInfo* bundle = getCurrentBundleInfo(pack);
            // A null bundle matches no element and gives -1, so the lookup may come before the
            // null test.
            const int b = BundleIndexOf(bundle);
            if (!bundle || b < 0) return false;
            if (pack.packIndex == 0) {
                if (b == 0) return false;
                const auto& before = Bundles()[static_cast<size_t>(b - 1)].PackInfos();
                return before.empty() || !allCompleted(before.back());
            }
            const auto& packs = bundle->PackInfos();
            const int previous = pack.packIndex - 1;
            // packIndex is a stored number, not a position found by searching, so it is checked
            // against the list before it is used as a subscript.
            if (previous < 0 || previous >= static_cast<int>(packs.size())) return false;
            return !allCompleted(packs[static_cast<size_t>(previous)]);
        }
        default:
            return false;
    }
}

// Picks the neighbour by the same steps as the Complete case of IsPackLocked; change the two
// together. The pointer leads into the bundles' own lists and lasts only as long as they are not
// rebuilt.
const PackInfo* Progress::PreviousPackOf(const PackInfo& pack) const {
    const BundleInfo* bundle = getCurrentBundleInfo(pack);
    const int b = BundleIndexOf(bundle);
    if (!bundle || b < 0) return nullptr;
    if (pack.packIndex == 0) {
        if (b == 0) return nullptr;
        const auto& before = Bundles()[static_cast<size_t>(b - 1)].PackInfos();
        return before.empty() ? nullptr : &before.back();
    }
    const auto& packs = bundle->PackInfos();
    const int previous = pack.packIndex - 1;
    if (previous < 0 || previous >= static_cast<int>(packs.size())) return nullptr;
    return &packs[static_cast<size_t>(previous)];
}

bool Progress::IsPackFinished(const PackInfo& pack) const {
    return GetNumCompletedLevels(pack) == static_cast<int>(pack.levelFiles.size());
}

// The environment is asked on each call, and only when the switch is set, so leaving "debug"
// restores the locks at once.
bool Progress::UnlockAllPacksApplies() const {
    return unlockAllPacks && isDebugEnvironment();
}

bool Progress::UnlockAllLevelsApplies() const {
    return unlockAllLevels && isDebugEnvironment();
}

// With packs of 10 and 5 levels in the first bundle, index 2 of the second bundle's first pack is
// 10 + 5 + 2 + 1 = 18.
int Progress::GlobalLevelNumber(const PackInfo& pack, int levelIndex) const {
    const auto& bundles = Bundles();
    int last = -1;
    for (int b = 0; b < static_cast<int>(bundles.size()); ++b)
        for (const auto& p : bundles[static_cast<size_t>(b)].PackInfos())
            if (&p == &pack) last = b;
    if (last < 0) return 0;
    int number = 0;
    for (int b = 0; b < last; ++b)
        for (const auto& p : bundles[static_cast<size_t>(b)].PackInfos())
            number += static_cast<int>(p.levelFiles.size());
    for (const auto& p : bundles[static_cast<size_t>(last)].PackInfos()) {
        if (&p == &pack) break;
        number += static_cast<int>(p.levelFiles.size());
    }
    return number + levelIndex + 1;
}

const BundleInfo* Progress::getCurrentBundleInfo(const PackInfo& pack) const {
    for (const auto& bundle : Bundles())
        for (const auto& p : bundle.PackInfos())
            if (&p == &pack) return &bundle;
    return nullptr;
}

int Progress::BundleIndexOf(const BundleInfo* bundle) const {
    const auto& bundles = Bundles();
    for (size_t b = 0; b < bundles.size(); ++b)
        if (&bundles[b] == bundle) return static_cast<int>(b);
    return -1;
}

// Should two packs share an id, the first in bundle order is returned.
const PackInfo* Progress::FindPackById(const std::string& packId) const {
    for (const auto& bundle : Bundles())
        for (const auto& pack : bundle.PackInfos())
            if (pack.packId == packId) return &pack;
    return nullptr;
}

}  // namespace lumo
