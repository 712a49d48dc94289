#pragma once
// The player's progress as a plain value: completed levels with or without a star, the highest
// completed level of each pack, the per-level board records, the star and hint counts, and the
// rules read from them (which levels and packs are open, the global level number). No scene:
// the level flow owns one and saves it, the selection screens and the automation state read it.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/board/LevelSaveData.h"
#include "game/levels/BundleInfo.h"
#include "game/levels/PackInfo.h"

namespace lumo {

class Progress {
  public:
    /// Level statuses.
    static constexpr int STATUS_COMPLETED = 0;
    static constexpr int STATUS_STAR = 1;
    /// NumLevelsTillAd after Reset.
    static constexpr int kLevelsTillAdAfterReset = 3;

    /// Progress over `bundles`, the content the lock rules and the numbering read (not owned;
    /// null reads as no bundles).
    explicit Progress(const std::vector<BundleInfo>* bundles = nullptr) : bundles_(bundles) {}
    void SetBundles(const std::vector<BundleInfo>* bundles) { bundles_ = bundles; }

    /// Carried through the save file unchanged.
    std::map<std::string, int> packNumStarsEarned;
    /// The highest completed level index of each pack.
    std::map<std::string, int> packLastCompletedLevel;
    /// Per pack: level index -> status (STATUS_COMPLETED or STATUS_STAR); absent: not completed.
    std::map<std::string, std::map<int, int>> packLevelStatuses;
    /// Board records by level id. Shared so that the board's record outlives its removal from
    /// the table when its level is completed.
    std::map<std::string, std::shared_ptr<LevelSaveData>> levelSaveDatas;
    int StarAmount = 0;
    int HintAmount = 0;
    int NumLevelsTillAd = 0;
    /// Developer switches, honoured only while the environment is "debug".
    bool unlockAllPacks = false;
    bool unlockAllLevels = false;
    /// Whether the environment is "debug" now (the level flow asks its hooks).
    std::function<bool()> isDebugEnvironment = [] { return false; };

    /// Marks `level` completed with `status`: the pack's last completed index only grows and a
    /// level's status never drops.
    void SetLevelComplete(const LevelData& level, int status);
    /// Progress of packs that no longer have that many levels is cut to what the pack holds.
    /// Returns the packs cut, with their level counts.
    std::vector<std::pair<std::string, int>> DropStaleProgress();
    /// Counts read from the save file are brought within what the content allows: stars from 0
    /// to one a level of the bundles (each pack's own from 0 to its level count), hints from 0.
    /// With no bundles, stars are only kept from going negative. Returns a line for each count
    /// changed.
    std::vector<std::string> ClampCounts();
    /// Star count 0, hint count 1, NumLevelsTillAd 3 and the three progress maps emptied (the
    /// board records stay).
    void Reset();

    bool IsLevelCompleted(const LevelData& level) const;
    bool HasEarnedStar(const LevelData& level) const;
    /// Levels open one by one: the first always, then each after the one before it.
    bool IsLevelLocked(const LevelData& level) const;
    /// Whether `level` is the next level to play of its pack.
    bool IsMaxLevel(const LevelData& level) const;
    /// The unlock rule of the pack's kind (the stored pack flag is the screens' part).
    bool IsPackLocked(const PackInfo& pack) const;
    int GetNumCompletedLevels(const PackInfo& pack) const;
    float GetPackProgress(const PackInfo& pack) const;
    /// Whether the developer switches apply (set, and the environment is "debug").
    bool UnlockAllPacksApplies() const;
    bool UnlockAllLevelsApplies() const;

    /// The global number of level `levelIndex` of `pack`: 1 for the first level of the first
    /// pack of the first bundle, counting every level of the packs before it; 0 for a pack
    /// outside the bundles (the guide pack).
    int GlobalLevelNumber(const PackInfo& pack, int levelIndex) const;
    /// The first bundle whose packs include `pack` (by address), or null.
    const BundleInfo* getCurrentBundleInfo(const PackInfo& pack) const;
    /// The position of `bundle` in the bundles, or -1.
    int BundleIndexOf(const BundleInfo* bundle) const;
    /// The pack whose completion a `Complete` pack waits for: the one before it in its bundle,
    /// or the last pack of the bundle before for a first pack; null when there is none.
    const PackInfo* PreviousPackOf(const PackInfo& pack) const;
    /// Whether every level of `pack` is completed.
    bool IsPackFinished(const PackInfo& pack) const;
    /// The bundled pack with this id, or null.
    const PackInfo* FindPackById(const std::string& packId) const;

  private:
    const std::vector<BundleInfo>& Bundles() const;

    const std::vector<BundleInfo>* bundles_ = nullptr;
};

}  // namespace lumo
