#pragma once
// The popup shown after a level is completed, the reward moment: the level's name, the star
// popping in when earned (or a plain "no star" line with the moves to beat), the pack's progress,
// a ribbon when the level finished its pack, and one clear way on: the next level (played with
// one hint, or with three after a rewarded video), or, when no next level is offered, the
// last-level view.

#include <string>
#include "game/flow/DailyPuzzle.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"
#include "game/flow/FlowHooks.h"

namespace engine {
class Text;
}

namespace lumo {

class LevelData;
class PackInfo;

class LevelCompleteController : public engine::SoleInstance<LevelCompleteController> {
  public:
    /// Builds the popup ("LevelComplete") into `root`: the pack-complete ribbon, the level's
    /// name, the star, the result, the pack's progress, and the two views (Normal, LastOne) with
    /// their buttons, bests and "Show solution".
    static LevelCompleteController* Build(engine::GameObject& root);

    /// The last-level view's internal title and message, which callers pass and automation reads.
    static constexpr const char* kBundleCompleteTitle = "Bundle complete!";
    static constexpr const char* kBundleCompleteMessage =
        "You have finished every pack of this bundle. Well done!";
    static constexpr const char* kPackCompleteTitle = "Pack complete!";
    /// The player reads texts 1059 to 1063 in their place (the heading and body of the page of
    /// packs when the title is kBundleCompleteTitle).
    /// How long the star takes to pop in, seconds.
    static constexpr float kStarSeconds = 0.45f;

    /// The view shown after the last level of a bundle.
    engine::ObjectRef LastOne;
    /// The view with a next level.
    engine::ObjectRef Normal;
    /// The last-level view's title and message.
    engine::Ref<engine::Text> lastOneTitle;
    engine::Ref<engine::Text> lastOneMessage;
    /// The last-level view's title and message in the player's words, shown in their place
    /// when those carry the internal ones (kBundleComplete...).
    engine::Ref<engine::Text> lastOneHeading;
    engine::Ref<engine::Text> lastOneBody;
    /// The normal view's title.
    engine::Ref<engine::Text> normalTitle;
    /// The line under the star: how the level went.
    engine::Ref<engine::Text> resultText;
    /// Without a star: the moves taken and the moves to beat.
    engine::Ref<engine::Text> movesText;
    /// "First Steps · Level 4".
    engine::Ref<engine::Text> levelNameText;
    /// The earned star, its shine, and the empty star.
    engine::ObjectRef star;
    engine::ObjectRef starShine;
    engine::ObjectRef noStar;
    /// The pack's progress: the row, the pack's name, "4 / 75" and the bar's fill.
    engine::ObjectRef packProgress;
    engine::Ref<engine::Text> packNameText;
    engine::Ref<engine::Text> packProgressText;
    engine::ObjectRef packProgressFill;
    float packProgressWidth = 0.0f;
    /// The ribbon shown when the level finished its pack.
    engine::ObjectRef packComplete;
    /// The level's personal best after this completion ("best: 12 moves, 0:41"), in each view.
    engine::Ref<engine::Text> bestText;
    engine::Ref<engine::Text> lastOneBestText;
    /// The daily puzzle's week: seven days up to today, each a disc (a check on a solved day, a
    /// ring around today) over the day's short name.
    engine::ObjectRef week;
    /// "Show solution", in each view.
    engine::ObjectRef solutionButton;
    engine::ObjectRef lastOneSolutionButton;
    /// Set by a successful video: the next level starts with three hints.
    bool hintDouble = false;
    PackInfo* _packInfo = nullptr;
    /// The level the popup will start.
    LevelData* _levelData = nullptr;

    /// Hides the popup until it is shown. It is a framework popup (the component Popup on the
    /// same object, made by Build) that closes whenever the screen changes under it.
    void awake() override;

    /// Shows the normal view offering `levelData` of `pack`.
    void Show(PackInfo& pack, LevelData& levelData);
    /// Shows the last-level view: the bundle is complete.
    void Show();
    /// Shows the last-level view with another title and message (no next level is offered),
    /// and with `week` the picture of the week's solved days (the daily puzzle).
    void Show(const std::string& title, const std::string& message,
              const DailyPuzzle::Week* week = nullptr);
    /// Hides the popup, starts the remembered level and asks for an interstitial.
    void Play();
    /// Asks for a video; its success starts the remembered level with three hints.
    void GetTip();
    /// Back to the level list.
    void Back();
    /// Hides the popup and draws the won level's solution on the board.
    void ShowSolution();
    /// Shows the popup again as it was last shown (after a look at the solution).
    void Reopen() { Open(); }
    /// Hides the popup.
    void Hide();
    bool IsShown() const;

  private:
    void onDisable() override;

    PendingVideo tipVideo_;  // withdrawn when the popup hides
    void Open();
    void ShowOutcome();
    void ShowWeek(const DailyPuzzle::Week* days);
};

}  // namespace lumo
