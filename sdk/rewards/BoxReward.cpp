#include "sdk/rewards/BoxReward.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/formats/Json.h"
#include "engine/formats/JsonReaders.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/SoundManager.h"
#include "game/ui/SoundNames.h"
#include "game/ui/Widgets.h"
#include "game/ui/WindowGallery.h"
#include "sdk/api/LumoAppApi.h"
#include "sdk/base/LumoGameArchive.h"
#include "sdk/base/LumoSystem.h"
#include "sdk/common/LanguageController.h"
#include "sdk/rewards/BoxRewardController.h"
#include "sdk/rewards/CommonRewardController.h"
#include "sdk/rewards/LumoGameUtils.h"
#include "sdk/rewards/PendingReward.h"
#include "sdk/rewards/PlayerActivity.h"

namespace lumo {
namespace {

constexpr engine::Vec2 kPanelSize{900.0f, 1180.0f};
constexpr engine::Vec2 kTextOpenNewbie{0.0f, 4.0f};
// The caption moves 50 units right to leave room for the video icon at x -170; without the icon it
// is centred.
constexpr engine::Vec2 kTextOpenVideo{50.0f, 4.0f};

// The reward answers' members: "reward_amount" (ZED) and "cash_balance" (ZED), read leniently.
// A balance that is absent or not a whole number from 0 up is not shown.
struct RewardAnswer {
    int rewardAmount = 0;
    std::optional<int> cashBalance;
};

// The answer of a credit, or nullopt when it failed (logged with what was refused and why).
std::optional<RewardAnswer> ReadRewardAnswer(const ApiResponse& response, const char* what) {
    std::string why;
    auto object = response.Success(&why);
    if (!object) {
        engine::log().warn("BoxReward: {} refused: {}", what, why);
        return std::nullopt;
    }
    RewardAnswer answer;
    if (auto amount = engine::json::lenientInt32(*object, "reward_amount"))
        answer.rewardAmount = *amount;
    else
        engine::log().error("BoxReward: {} answer with an unusable reward_amount", what);
    if (auto balance = ApiResponse::RequiredInt32(*object, "cash_balance");
        balance && *balance >= 0)
        answer.cashBalance = *balance;
    else
        engine::log().error("BoxReward: {} answer with an unusable cash_balance", what);
    return answer;
}

}  // namespace

void BoxReward::OnShow(bool isNewbGuide, int level) {
    ++showing_;
    accepted_ = false;
    paying_ = false;
    video_.Cancel();  // the box shown before is over; a late answer for it is void
    newbie_ = isNewbGuide;
    level_ = level;
    ShowWindow(true);
    if (engine::GameObject* refuse = refuseBtn.get()) refuse->setActive(false);
    if (engine::GameObject* video = videoIcon.get()) video->setActive(!isNewbGuide);
    if (engine::GameObject* caption = textOpen.get())
        caption->rect().position = isNewbGuide ? kTextOpenNewbie : kTextOpenVideo;
    engine().scheduler().cancel(revealTask_);
    revealTask_ = 0;
    if (!isNewbGuide) {
        engine::Ref<BoxReward> self(this);
        const uint64_t showing = showing_;
        revealTask_ = engine().schedule(kRefuseRevealSeconds, &gameObject(), [self, showing] {
            BoxReward* w = self.get();
            if (!w || w->showing_ != showing) return;
            if (engine::GameObject* refuse = w->refuseBtn.get()) refuse->setActive(true);
        });
    }
    if (shortTip) shortTip->text = LumoGameUtils::GetShortTip();
    if (SoundManager* sounds = SoundManager::instance; sounds && !audioOpen.empty())
        sounds->Play(audioOpen);
}

void BoxReward::OnRefuseBtn() {
    // Once the box's reward was asked of the server it is no longer refused.
    if (!IsShown() || paying_) return;
    video_.Cancel();
    engine().scheduler().cancel(revealTask_);
    HideWindow();
    if (!newbie_) PendingReward::Clear(PendingReward::Kind::Box, level_);
    BoxRewardController::balanceUpdatedCallback(2);
}

void BoxReward::EndOpening(uint64_t showing) {
    if (showing != showing_ || !IsShown()) return;
    engine().scheduler().cancel(revealTask_);
    HideWindow();
}

void BoxReward::OnAccept() {
    if (!IsShown() || accepted_) return;
    accepted_ = true;
    // The box stays up, taking every tap, until its reward is settled: the second tap of a
    // double tap, or any tap while the video and the server answer are awaited, must not reach
    // the window below. A regular box's close button still comes, to give up a video that is
    // never answered.
    engine::Ref<BoxReward> self(this);
    const uint64_t showing = showing_;
    auto settled = [self, showing] {
        if (BoxReward* w = self.get()) w->EndOpening(showing);
    };
    // What is granted was fixed when the box was shown: the newbie reward while it is still
    // due, otherwise the reward of the level that earned the box.
    const int level = level_;
    if (!newbie_ || !LumoGameArchive::GetIsNewbie()) {
        if (!LumoSystem::instance) {
            engine::log().error("BoxReward: no LumoSystem to ask for a video");
            settled();
            return;
        }
        video_ = LumoSystem::instance->GameShowRewardVideoAd(
            kChannel, [self, showing, settled, level](int isSuccess, const std::string&) {
                if (isSuccess != 1) {
                    PendingReward::Clear(PendingReward::Kind::Box, level);
                    settled();
                    return;
                }
                if (BoxReward* w = self.get(); w && w->showing_ == showing) w->paying_ = true;
                GrantLevelReward(level, settled);
            });
        return;
    }
    paying_ = true;
    GrantNewbieReward(settled);
}

void BoxReward::GrantLevelReward(int level, const std::function<void()>& settled) {
    // The video counts as watched as the box becomes a reward to be credited.
    PendingReward::Update({{PendingReward::Kind::Box, level}},
                          {{PendingReward::Kind::BoxReward, level}},
                          [] { PlayerActivity::RewardVideoWatched(); });
    RequestLevelReward(level, settled);
}

void BoxReward::RequestLevelReward(int level, const std::function<void()>& settled) {
    LumoAppApi::obtainLevelReward(level - 1, [level, settled](const ApiResponse& response) {
        if (settled) settled();  // the box gives way to the reward popup (or to nothing)
        PendingReward::Settle(PendingReward::Kind::BoxReward, level, response);
        if (auto answer = ReadRewardAnswer(response, "level reward")) {
            CommonRewardController::OnShow(answer->rewardAmount, true, false);
            if (answer->cashBalance) LumoGameUtils::CashBalance(*answer->cashBalance);
        }
    });
}

void BoxReward::GrantNewbieReward(const std::function<void()>& settled) {
    LumoAppApi::obtainNewbReward([settled](const ApiResponse& response) {
        settled();
        // Offered until the server has settled it: credited or refused, the newbie box is
        // over; without an answer it is offered again at the next launch.
        if (!PendingReward::Settle(PendingReward::Kind::NewbieBox, 0, response,
                                   [] { LumoGameArchive::SetIsNewbie(false); }))
            return;
        auto answer = ReadRewardAnswer(response, "newbie reward");
        if (!answer) return;
        CommonRewardController::OnShow(answer->rewardAmount, false, false);
        if (answer->cashBalance) LumoGameUtils::CashBalance(*answer->cashBalance);
    });
}

void BoxReward::Register(engine::TemplateRegistry& templates) {
    RewardWindow::RegisterTemplate(
        templates, kResourceName, kPanelSize,
        [](engine::GameObject& root, engine::GameObject& main) {
            auto* panel = main.addComponent<engine::Image>(engine::Color::white(),
                                                           engine::Shape::RoundedRect, 64.0f);
            panel->sprite = "PanelReward";

            ui::AddPicture(main, "shine", "Shine", {720.0f, 720.0f}, {0.0f, 150.0f});
            ui::AddPicture(main, "box", "Box", {470.0f, 411.0f}, {0.0f, 140.0f});
            engine::Image* ribbon =
                ui::AddPicture(main, "ribbon", "Ribbon", {700.0f, 184.0f}, {0.0f, 575.0f});
            ui::AddTableText(ribbon->gameObject(), "title", TextNumber(60), 62.0f,
                             engine::Color::white(), {540.0f, 110.0f}, {0.0f, 10.0f}, true);
            ui::AddTableText(main, "subtitle", TextNumber(62), 46.0f, engine::Color::hex(0xE6DCFF),
                             {780.0f, 80.0f}, {0.0f, 420.0f}, false);

            engine::Text* tip =
                ui::AddLabel(main, "shortTip", "", 42.0f, engine::Color::hex(0xFFE08A),
                             {780.0f, 110.0f}, {0.0f, -160.0f}, true);
            tip->wrap = true;

            engine::GameObject* accept =
                ui::AddObject(main, "OnAccept", {640.0f, 180.0f}, {0.0f, -375.0f});
            auto* face = accept->addComponent<engine::Image>(engine::Color::white(),
                                                             engine::Shape::RoundedRect, 80.0f);
            face->sprite = "ButtonOrange";
            auto* acceptButton = accept->addComponent<engine::Button>();
            engine::Image* video =
                ui::AddPicture(*accept, "videoIcon", "VideoMark", {104.0f, 73.0f}, {-170.0f, 4.0f});
            engine::Text* caption =
                ui::AddTableText(*accept, "textOpen", TextNumber(61), 66.0f, engine::Color::white(),
                                 {420.0f, 120.0f}, kTextOpenVideo, true);

            engine::Button* refuseButton =
                ui::AddCloseDisc(main, "refuseBtn", 104.0f, {418.0f, 560.0f});
            engine::GameObject* refuse = &refuseButton->gameObject();

            auto* window = root.addComponent<BoxReward>();
            window->refuseBtn = engine::ObjectRef(refuse);
            window->shortTip = tip;
            window->videoIcon = engine::ObjectRef(&video->gameObject());
            window->textOpen = engine::ObjectRef(&caption->gameObject());
            window->audioOpen = sounds::kBoxReward;
            ui::OnClick(*acceptButton, *window, &BoxReward::OnAccept);
            ui::OnClick(*refuseButton, *window, &BoxReward::OnRefuseBtn);
            refuse->setActive(false);
        });

    GalleryEntry regular;
    regular.name = kResourceName;
    regular.open = [](const std::string&) {
        BoxRewardController::OnShow(false);
        if (BoxReward* w = instance)
            if (engine::GameObject* refuse = w->refuseBtn.get()) refuse->setActive(true);
    };
    regular.close = [] {
        if (BoxReward* w = instance) w->OnRefuseBtn();
    };
    regular.settleSeconds = 0.6f;
    WindowGallery::Add(std::move(regular));

    GalleryEntry newbie;
    newbie.name = kResourceName + "-newbie";
    newbie.open = [](const std::string&) { BoxRewardController::OnShow(true); };
    newbie.close = [] {
        if (BoxReward* w = instance) w->HideWindow();
    };
    newbie.settleSeconds = 0.6f;
    WindowGallery::Add(std::move(newbie));
    WindowGallery::AddCountrySwitch(LanguageController::Unload);
}

}  // namespace lumo
