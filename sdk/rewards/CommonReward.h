#pragma once
// The reward popup window: the amount as money, the obtain button (doubling by video when the
// popup offers it), the withdraw-limit tip and, for a doubled reward, a close button revealed
// after 3 s. Made from the template "CommonReward" on first use and reused for every reward.
//
// Automation names: "CommonReward" (root), "main", "closeBtn", "cashAmount", "shortTip",
// "OnObtain" (the obtain button) with "ObtainText" holding "videoIcon" and "buttonText".

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/SoleInstance.h"
#include "game/ui/RewardWindow.h"
#include "sdk/base/RewardVideoRequest.h"

namespace engine {
class Text;
}

namespace lumo {

class CommonReward : public engine::SoleInstance<CommonReward, RewardWindow> {
  public:
    static inline const std::string kResourceName = "CommonReward";
    /// The host's medium rectangle and the video of this window use this channel.
    static inline const std::string kChannel = "common-reward";
    /// The close button of a doubled reward appears this long after the window opens.
    static constexpr float kCloseRevealSeconds = 3.0f;
    /// After obtaining, the window closes this long after the cash starts to fly.
    static constexpr float kCloseAfterObtainSeconds = 2.0f;

    CommonReward() : SoleInstance(kResourceName) {}

    engine::ObjectRef closeBtn;
    engine::Text* cashAmount = nullptr;
    engine::Text* buttonText = nullptr;
    engine::Text* shortTip = nullptr;
    /// The sound played when the window opens.
    std::string audioOpen;
    engine::ObjectRef videoIcon;
    engine::ObjectRef ObtainText;
    /// ObtainText's local position when the window was made.
    engine::Vec2 vector3;

    /// Shows the window for `cashAmountZED` (ZED), offering to double it by video when
    /// `isDouble`; both hold for this showing.
    void OnShow(int cashAmountZED, bool isDouble);
    /// Shows the window with a free text instead of an amount; its button only closes it.
    void OnContentShow(const std::string& content);
    /// The obtain button.
    void OnObtain();
    /// The close button: hides the window, hides the medium rectangle, runs the controller's
    /// balanceUpdatedCallback. Does nothing while the window is hidden.
    void OnClose();

    /// The tip for a balance `balanceZED`, a reward `rewardZED` and the limit `limitZED`: the
    /// "withdraw-tips" format with the limit and what the balance lacks, or empty when the
    /// reward reaches the limit or the balance is at or above it.
    static std::string WithdrawTip(int balanceZED, int rewardZED, int limitZED);

    /// Which showing of the window this is; work started for an earlier one leaves it alone.
    uint64_t Showing() const { return showing_; }
    /// Whether the doubling of this showing was credited.
    bool Doubled() const { return doubled_; }
    /// The amount of this showing in ZED (0 for a free text).
    int CashAmountZED() const { return cashAmountZED_; }
    /// Whether this showing offers to double its amount by video.
    bool IsDouble() const { return isDouble_; }

    void onDestroy() override;

    /// Adds the template and its gallery entry.
    static void Register(engine::TemplateRegistry& templates);

  private:
    void BeginShowing();
    void RequestBalanceTip(uint64_t showing, int rewardZED);
    void OnVideoResult(uint64_t showing, int isSuccess);
    void CloseLater(uint64_t showing);

    uint64_t showing_ = 0;
    int cashAmountZED_ = 0;      // the amount of this showing
    bool isDouble_ = false;      // this showing offers the doubling
    bool obtaining_ = false;     // the obtain button did its work for this showing
    bool doubled_ = false;       // the doubling of this showing was credited
    bool videoPending_ = false;  // a video was asked for and has not answered
    RewardVideoRequest video_;   // the doubling's video, withdrawn when the showing ends
    engine::TaskId revealTask_ = 0;
};

}  // namespace lumo
