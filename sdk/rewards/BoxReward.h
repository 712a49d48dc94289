#pragma once
// The treasure-box popup. A regular box (every third level) opens by watching a video and grants
// that level's reward through the reward popup; the newbie box (after the guide level) opens
// without a video and grants the one-time newbie reward. Made from the template "BoxReward".
//
// Automation names: "BoxReward" (root), "main", "refuseBtn", "shortTip", "OnAccept" (the open
// button) with "videoIcon" and "textOpen".

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Scheduler.h"
#include "engine/scene/SoleInstance.h"
#include "game/ui/RewardWindow.h"
#include "sdk/base/RewardVideoRequest.h"

namespace engine {
class Text;
}

namespace lumo {

class BoxReward : public engine::SoleInstance<BoxReward, RewardWindow> {
  public:
    static inline const std::string kResourceName = "BoxReward";
    /// The channel of the video that opens a regular box.
    static inline const std::string kChannel = "box_reward";
    /// A regular box's close button appears this long after the window opens.
    static constexpr float kRefuseRevealSeconds = 3.0f;

    BoxReward() : SoleInstance(kResourceName) {}

    engine::ObjectRef refuseBtn;
    engine::Text* shortTip = nullptr;
    engine::ObjectRef videoIcon;
    engine::ObjectRef textOpen;
    /// The sound played when the window opens.
    std::string audioOpen;

    /// Shows the window; `isNewbGuide` gives the newbie box, otherwise a regular box paying
    /// playing level `level`'s reward (the level captured at the win).
    void OnShow(bool isNewbGuide, int level);
    /// The open button: grants the box (by video for a regular box, and for a newbie box once
    /// the newbie reward is settled); the window stays up, taking every tap, until the video
    /// failed or the server answered, then hides before the reward popup opens. Presses after
    /// the first of a showing do nothing.
    void OnAccept();
    /// The close button: hides the window, drops the pending box and reports status 2; nothing
    /// is granted.
    void OnRefuseBtn();
    /// Asks for the level reward of a box of playing level `level` opened by a video, and
    /// shows it; the pending box reward is settled by the answer, then `settled` runs.
    static void RequestLevelReward(int level, const std::function<void()>& settled = {});

    /// Adds the template and its gallery entry.
    static void Register(engine::TemplateRegistry& templates);

  private:
    // Each runs `settled` when the server's answer comes, before it shows the reward.
    static void GrantLevelReward(int level, const std::function<void()>& settled);
    static void GrantNewbieReward(const std::function<void()>& settled);
    // Hides the box once the opening of `showing` is over.
    void EndOpening(uint64_t showing);

    uint64_t showing_ = 0;
    bool newbie_ = false;
    int level_ = 0;
    bool accepted_ = false;
    bool paying_ = false;  // the reward was asked of the server: no longer refused
    engine::TaskId revealTask_ = 0;
    // The video of the box being opened: withdrawn when it is refused or shown again.
    RewardVideoRequest video_;
};

}  // namespace lumo
