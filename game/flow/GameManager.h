#pragma once
// The level flow: owns the content (the bundles), the player's progress (a Progress value) and
// the save file's "game" section. It starts levels on the board, reacts to the board's
// completion event, shows the level complete page one second later, decides which level comes
// next and takes hints, asking for a rewarded video when none are left. The selection screens
// and the automation state read `progress`.
//
// Sections: configuration; progress; level start and completion; hints; queries; saving.
//
// The "game" section of the save file:
//   {"num_stars_earned":[{"pack_id":"b1p01","num_stars_earned":0},...],
//    "last_completed":[{"pack_id":"b1p01","last_completed_level":4},...],
//    "level_statuses":[{"pack_id":"b1p01","level_statuses":"0_1_1_0_2_1"},...],
//    "level_save_datas":[{"placed_line_segments":[[...]],"num_moves":2,"hints":[],"id":"..."}],
//    "star_amount":12,"hint_amount":1,"num_levels_till_ad":0}
// A level status is 0 (completed) or 1 (completed with a star); "level_statuses" lists
// index "_" status pairs joined by "_".

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/formats/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"
#include "game/board/LevelSaveData.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/Progress.h"
#include "game/flow/ScreenHooks.h"
#include "game/levels/BundleInfo.h"
#include "game/levels/PackInfo.h"
#include "game/ui/SaveManager.h"

namespace engine {
class Text;
}

namespace lumo {

class GameGrid;

class GameManager : public engine::SoleInstance<GameManager>, public ISaver {
  public:
    /// Set while a completed level waits for its complete page; cleared when a level starts.
    static inline bool isComplete = false;
    static constexpr const char* kSaveId = "game";
    /// Seconds between the completion of a level and its complete page.
    static constexpr float kCompletePageDelay = 1.0f;

    // --- configuration (set with the scene) --------------------------------------------------
    std::vector<BundleInfo> bundleInfos;
    /// The hint count when there is no save.
    int startingHints = 1;
    /// Refill value of NumLevelsTillAd.
    int numLevelsBetweenAds = 0;
    engine::Ref<GameGrid> gameGrid;
    /// The text on the hint button.
    engine::Ref<engine::Text> hintAmountText;
    /// Taking a hint never asks for a video.
    bool freeHints = false;
    /// The flow's calls out to the world (filled by the program that assembles the game) and
    /// to its screens (filled by the scene).
    FlowHooks hooks;
    ScreenHooks screenHooks;
    /// The live flow's hooks, or do-nothing ones when there is no flow.
    static const FlowHooks& Hooks();
    static const ScreenHooks& Screens();
    /// When above 0, the star count is set to it at every start, after loading.
    int startingStars = 0;

    // --- progress ----------------------------------------------------------------------------
    /// Stars, hints, completed levels and board records, over `bundleInfos`; the developer
    /// switches `progress.unlockAllPacks` and `progress.unlockAllLevels` are set with the scene.
    Progress progress{&bundleInfos};
    /// The pack and level being played (null before the first start).
    PackInfo* ActivePackInfo = nullptr;
    LevelData* ActiveLevelData = nullptr;

    void awake() override;
    /// Registers for the completion event and as saver, loads the "game" section and
    /// initialises the board.
    void start() override;
    void onDestroy() override;

    // --- level start and completion ----------------------------------------------------------
    /// Starts `level` of `pack` on the board with an empty record and shows the screen "game".
    void StartLevel(PackInfo& pack, LevelData& level);
    /// Starts a level played apart from the packs (the daily puzzle): on the board like any
    /// level, but its record stays out of the save file, its completion changes no progress,
    /// star or ad count, the reward layer's level hooks are not told, and one second after
    /// completion `onSideLevelCompleted` runs instead of the complete page.
    void StartSideLevel(PackInfo& pack, LevelData& level);
    /// Whether the level on the board is a side level.
    bool IsSideLevel() const { return sideLevel_; }
    /// Whether the guide is being played: the playing level number is 0.
    bool IsPlayingGuide() const { return hooks.levelPlaying() == 0; }
    /// Whether the level on the board is the guide level (outside the bundles, no side level).
    bool IsGuideLevel() const { return ActiveLevelData && !sideLevel_ && GetCurrentLevel() == 0; }
    /// The side level's complete page, with the move count.
    std::function<void(int moves)> onSideLevelCompleted = [](int) {};
    /// The record of the level being played (null before the first start).
    const LevelSaveData* ActiveRecord() const { return activeRecord_.get(); }
    /// Starts the next / previous level of the active pack, when there is one.
    void NextLevel();
    void LastLevel();
    /// The board reports the active level complete after `moves` moves.
    void OnActiveLevelComplete(int moves);
    /// The level complete popup, shown one second after completion, and the win step of
    /// `playingLevel`, the playing level captured when the board was completed.
    void ShowCompletePage(int playingLevel);
    /// An action of the level complete popup: data[0] is "next_level", "replay",
    /// "back_to_level_list" or "back_to_bundle_list"; anything else does nothing.
    void OnLevelCompletePopupClosed(bool cancelled, const std::vector<std::string>& data);
    /// How to play: the guide level on the board again, as practice. Nothing of it is recorded
    /// (no progress, star, counter, win hook or host report). Its completion, or leaving the
    /// board, puts back the level that was on the board with its lines, and a completion goes
    /// back to the screen the replay started from.
    void ReplayGuide(PackInfo& guidePack, LevelData& level);
    bool IsReplayingGuide() const { return replay_.active; }
    /// Adds `amt` stars and sends "StarsIncreased".
    void IncreaseStarAmount(int amt);
    /// Whether the last completion earned a star, and its move and line counts.
    bool LastStarEarned() const { return lastStarEarned_; }
    int LastMoves() const { return lastMoves_; }
    int LastLines() const { return lastLines_; }

    // --- hints -------------------------------------------------------------------------------
    /// The hint button: shows a hint, or asks for a video that grants two when none are left.
    void ShowHint();
    /// Adds hints and refreshes the hint text.
    void GiveHints(int amount);
    /// The hint text: "+" when none are left, else the number.
    void UpdateHintAmountText();
    static std::string HintText(int hintAmount) {
        return hintAmount < 1 ? "+" : std::to_string(hintAmount);
    }

    // --- queries -----------------------------------------------------------------------------
    /// The global level number of the active level: 1 for the first level of the first pack of
    /// the first bundle, 0 for a level outside the bundles (the guide level).
    int GetCurrentLevel() const;
    /// The pack after `pack` in its own bundle, or null (its last pack, or outside the bundles).
    PackInfo* NextPackOf(const PackInfo& pack);
    /// The configured pack at this address (in a bundle or the guide pack), for callers that
    /// hold it through a read-only event; null when it is not one of ours.
    PackInfo* FindPack(const PackInfo* pack);

    // --- saving ------------------------------------------------------------------------------
    std::string SaveId() const override { return kSaveId; }
    /// The "game" section.
    engine::Json Save() override;
    /// Reads a "game" section; null (no section) gives the defaults. Values of the wrong type
    /// are skipped, so a damaged section loads what it can; each one skipped is added to
    /// `problems` (when given).
    void LoadSection(const engine::Json* section, std::vector<std::string>* problems = nullptr);
    /// Progress of packs that no longer have that many levels is cut to what the pack holds
    /// (logged).
    void DropStaleProgress();
    /// Star count 0, hint count 1, NumLevelsTillAd 3 and the three progress maps emptied.
    void DeleteGameArchive();

    /// The pack that `level` belongs to (by its pack id), or null.
    const PackInfo* PackOfLevel(const LevelData& level) const;

  private:
    LevelData* LevelAt(PackInfo& pack, int index);
    void Begin(PackInfo& pack, LevelData& level, bool side);
    void CompleteSideLevel(LevelData& level, int moves);
    /// Ends a guide replay; `goBack` returns to the screen it started from.
    void EndGuideReplay(bool goBack);

    struct GuideReplay {
        bool active = false;
        bool fromOtherScreen = false;
        PackInfo* pack = nullptr;
        LevelData* level = nullptr;
        std::shared_ptr<LevelSaveData> record;
        bool wasComplete = false;
        LevelSaveData practice;
    };
    GuideReplay replay_;

    SaveManager* registeredWith_ = nullptr;
    std::shared_ptr<LevelSaveData> activeRecord_;
    bool lastStarEarned_ = false;
    int lastMoves_ = 0;
    int lastLines_ = 0;
    bool sideLevel_ = false;
    // The hint video of the level in play; a new level withdraws it.
    PendingVideo hintVideo_;
};

}  // namespace lumo
