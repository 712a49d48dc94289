/*
 * Drives one reused popup through successive showings. Each opening raises a showing number and
 * resets the state of the one before; delayed tasks and answers carry the number they started
 * under and leave the window alone once it no longer matches. A plain reward goes from the button
 * to the cash flight and a delayed close. A doubled one goes from the button to a video, from its
 * answer to a second credit on the server, and only then to the flight and the close. Closing
 * raises the number again and ends by running the controller's callback.
 */
#include "sdk/rewards/CommonReward.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/formats/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/SoundManager.h"
#include "game/ui/SoundNames.h"
#include "game/ui/Widgets.h"
#include "game/ui/WindowGallery.h"
#include "sdk/api/LumoAppApi.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/LumoSystem.h"
#include "sdk/rewards/CashIncreaseFlyController.h"
#include "sdk/rewards/CommonRewardController.h"
#include "sdk/rewards/CommonRewardLocalization.h"
#include "sdk/rewards/IconCash.h"
#include "sdk/rewards/LumoAppCurrency.h"
#include "sdk/rewards/PlayerActivity.h"

namespace lumo {
namespace {

constexpr engine::Vec2 kPanelSize{900.0f, 1180.0f};
constexpr engine::Vec2 kObtainTextPosition{-24.0f, 6.0f};
// The caption stands 50 to the right to leave room for the video icon on its left; a showing
// without the icon puts it back to 0.
constexpr engine::Vec2 kButtonTextDoubled{50.0f, 0.0f};
constexpr engine::Color kGold = engine::Color::hex(0xFFD166);
constexpr engine::Color kShadow = engine::Color::hex(0x1A0B40, 0.85f);

std::string MoneyWithSymbol(int zed) {
    return fmt::format("{0}{1}", LumoAppCurrency::GetSymbol(),
                       LumoAppCurrency::MoneyTextOfZED(zed));
}

// A text with a soft drop shadow: the shadow is a sibling drawn first, kept in step by the
// window through its own name ("<name>Shadow").
engine::Text* AddShadowedText(engine::GameObject& parent, const std::string& name, float fontSize,
                              engine::Color color, engine::Vec2 size, engine::Vec2 position) {
    // Added before the text so that it is drawn beneath it. The drop grows with the font: size 124
    // puts the shadow about 7.4 units lower.
    ui::AddLabel(parent, name + "Shadow", "", fontSize, kShadow, size,
                 {position.x, position.y - fontSize * 0.06f}, true);
    return ui::AddLabel(parent, name, "", fontSize, color, size, position, true);
}

// Both texts have to change together, or the shadow would keep showing the previous value. A null
// text or a missing shadow is simply passed over.
void SetShadowed(engine::Text* text, const std::string& value) {
    if (!text) return;
    text->text = value;
    engine::GameObject& object = text->gameObject();
    if (engine::GameObject* parent = object.parent())
        if (engine::GameObject* shadow = parent->findChild(object.name() + "Shadow"))
            if (auto* t = shadow->getComponent<engine::Text>()) t->text = value;
}

}  // namespace

std::string CommonReward::WithdrawTip(int balanceZED, int rewardZED, int limitZED) {
    // Computed in 64 bits so that extreme inputs cannot overflow. The reward counts towards the
    // limit: with limit 10000, balance 9800 and reward 300, 200 is missing and 200 - 300 is below
    // zero, so there is no tip. With balance 2000 and reward 500 the tip names 8000, the gap
    // before the reward is added.
    const int64_t missing = int64_t{limitZED} - balanceZED;
    if (rewardZED >= limitZED || missing - rewardZED <= 0) return {};
    const std::string format = CommonRewardLocalization::T("withdraw-tips");
    // The format is only known at run time, so a wrong placeholder in the text table shows up as
    // an exception. It is caught here and costs the tip, not the popup.
    try {
        return fmt::format(fmt::runtime(format), MoneyWithSymbol(limitZED),
                           MoneyWithSymbol(static_cast<int>(missing)));
    } catch (const fmt::format_error& e) {
        engine::log().error("CommonReward: withdraw-tips is not a usable format: {}", e.what());
        return {};
    }
}

// Shared start of both kinds of showing. It has to run before anything is scheduled or requested,
// because that work captures the number raised here. The window may still be open with an earlier
// reward, so that reward's flags, video and reveal task are cleared too.
void CommonReward::BeginShowing() {
    ++showing_;
    obtaining_ = false;
    doubled_ = false;
    videoPending_ = false;
    video_.Cancel();  // an answer for the showing before is void
    engine().scheduler().cancel(revealTask_);
    revealTask_ = 0;
    if (engine::GameObject* close = closeBtn.get()) close->setActive(false);
}

void CommonReward::OnShow(int amountZED, bool doubleByVideo) {
    BeginShowing();
    cashAmountZED_ = amountZED;
    isDouble_ = doubleByVideo;
    const bool dbl = doubleByVideo;
    const int amount = amountZED;
    // Switched on for each showing; OnClose and onDestroy hold the matching call with 0.
    LumoAppInteraction::ToggleMrec(1, kChannel);
    ShowWindow(true);
    if (SoundManager* sounds = SoundManager::instance; sounds && !audioOpen.empty())
        sounds->Play(audioOpen);

    if (engine::GameObject* icon = videoIcon.get()) icon->setActive(dbl);
    // A doubled reward uses the position remembered from the template, which is slightly left of
    // the middle. Without the icon the group is centred by x = 0 and keeps its height. Both cases
    // are set each time, as the window may last have shown the other kind.
    if (engine::GameObject* group = ObtainText.get())
        group->rect().position = dbl ? vector3 : engine::Vec2{0.0f, group->rect().position.y};
    if (buttonText)
        buttonText->gameObject().rect().position = dbl ? kButtonTextDoubled : engine::Vec2{0, 0};
    if (dbl) {
        // The window may be gone or show another reward when the task runs, so the reference is
        // resolved then and the number compared. Without the comparison an old task could reveal
        // the close button of a newer showing too early.
        engine::Ref<CommonReward> self(this);
        const uint64_t showing = showing_;
        revealTask_ = engine().schedule(kCloseRevealSeconds, &gameObject(), [self, showing] {
            CommonReward* w = self.get();
            if (!w || w->showing_ != showing) return;
            if (engine::GameObject* close = w->closeBtn.get()) close->setActive(true);
        });
    }

    SetShadowed(cashAmount, MoneyWithSymbol(amount));
    if (buttonText)
        buttonText->text = CommonRewardLocalization::T(dbl ? "obtain-double" : "obtain");
    // Emptied before the request, since the reused window still holds the previous tip and a
    // refused balance would otherwise leave it standing.
    if (shortTip) shortTip->text.clear();
    RequestBalanceTip(showing_, amount);
}

// Fills in the tip once the balance is known; the popup does not wait for it. A refused answer, a
// missing balance or a negative one is logged and leaves the tip empty.
void CommonReward::RequestBalanceTip(uint64_t showing, int rewardZED) {
    engine::Ref<CommonReward> self(this);
    LumoAppApi::GetCashBalance([self, showing, rewardZED](const ApiResponse& response) {
        CommonReward* w = self.get();
        // A later reward took the window over: this answer is about the earlier one.
        if (!w || w->showing_ != showing) return;
        std::string why;
        auto body = response.Success(&why);
        if (!body) {
            engine::log().warn("CommonReward: no withdraw tip, the balance was refused: {}", why);
            return;
        }
        auto balance = ApiResponse::RequiredInt32(*body, "balance");
        if (!balance || *balance < 0) {
            engine::log().error("CommonReward: balance answer without a usable \"balance\"");
            return;
        }
        if (w->shortTip)
            w->shortTip->text =
                WithdrawTip(*balance, rewardZED, CommonRewardController::CreateWithdrawLimitZED());
    });
}

void CommonReward::OnContentShow(const std::string& content) {
    BeginShowing();
    // An amount of 0 makes OnObtain close the window at once, without a flight or a video.
    cashAmountZED_ = 0;
    isDouble_ = false;
    LumoAppInteraction::ToggleMrec(1, kChannel);
    ShowWindow(true);
    if (engine::GameObject* icon = videoIcon.get()) icon->setActive(false);
    if (engine::GameObject* group = ObtainText.get())
        group->rect().position = {0.0f, group->rect().position.y};
    if (buttonText) buttonText->gameObject().rect().position = {0, 0};
    if (shortTip) shortTip->text.clear();
    if (buttonText) buttonText->text = CommonRewardLocalization::T("obtain");
    SetShadowed(cashAmount, content);
}

// Takes one of three ways: no amount closes at once, a plain amount flies and closes after a
// delay, and a doubled amount asks for a video and leaves the rest to OnVideoResult.
void CommonReward::OnObtain() {
    // Once the button has done its work for this reward, further presses do nothing, however
    // fast they come: the amount flies and is credited once.
    if (!IsShown() || obtaining_ || videoPending_) return;
    const int amount = cashAmountZED_;
    if (amount <= 0) {
        OnClose();
        return;
    }
    if (!isDouble_) {
        // Set before the flight, so that presses during the two seconds until the close are
        // ignored. This branch only plays the animation and requests no credit.
        obtaining_ = true;
        CashIncreaseFlyController::OnShow(amount);
        CloseLater(showing_);
        return;
    }
    if (!LumoSystem::instance) {
        engine::log().error("CommonReward: no LumoSystem to ask for a video");
        return;
    }
    // Set before the request because the answer may arrive inside the call, before video_ has been
    // assigned. While it is set, another press cannot ask for a second video.
    videoPending_ = true;
    engine::Ref<CommonReward> self(this);
    const uint64_t showing = showing_;
    video_ = LumoSystem::instance->GameShowRewardVideoAd(
        kChannel, [self, showing](int isSuccess, const std::string&) {
            if (CommonReward* w = self.get()) w->OnVideoResult(showing, isSuccess);
        });
    // Answered at once (development mode) or refused: nothing waits any more.
    if (!video_.IsOpen()) videoPending_ = false;
}

void CommonReward::OnVideoResult(uint64_t showing, int isSuccess) {
    // The answer belongs to the showing that asked; a repeated answer or one for a replaced
    // reward grants nothing.
    if (showing != showing_ || !IsShown()) return;
    videoPending_ = false;
    // After an unsuccessful video obtaining_ is still false and videoPending_ is cleared, so the
    // button works again and can ask for another video. A repeated success stops at doubled_.
    if (isSuccess != 1 || doubled_) return;
    doubled_ = true;
    obtaining_ = true;
    const int amount = cashAmountZED_;
    PlayerActivity::RewardVideoWatched();
    // The second half flies once the server credited it: the fly shows only what was paid.
    engine::Ref<CommonReward> self(this);
    // Asks for one more amount, not for twice the amount: the first half is not part of this
    // request.
    LumoAppApi::obtainCashReward(amount, [self, showing, amount](const ApiResponse& response) {
        std::string why;
        // Starts from the single amount and becomes twice that only on success: 50 flies as 100,
        // or as 50 after a refusal. The product is formed in 64 bits and capped, so the cast back
        // to int keeps its value.
        int64_t credited = amount;
        if (response.Success(&why)) {
            credited = std::min<int64_t>(int64_t{amount} * 2, std::numeric_limits<int>::max());
        } else {
            engine::log().warn("CommonReward: the doubling of {} ZED was refused: {}", amount, why);
        }
        // Flies even if the window has been closed or reused meanwhile, as the credit does not
        // depend on it. Only the delayed close is tied to the showing.
        CashIncreaseFlyController::OnShow(static_cast<int>(credited));
        if (CommonReward* w = self.get(); w && w->showing_ == showing) w->CloseLater(showing);
    });
}

// The user may close the window during the delay. OnClose then raises the number, so this task
// neither runs the callback a second time nor closes a reward opened since.
void CommonReward::CloseLater(uint64_t showing) {
    engine::Ref<CommonReward> self(this);
    engine().schedule(kCloseAfterObtainSeconds, &gameObject(), [self, showing] {
        if (CommonReward* w = self.get(); w && w->showing_ == showing) w->OnClose();
    });
}

void CommonReward::OnClose() {
    if (!IsShown()) return;
    ++showing_;  // pending reveals, closes and answers of this showing are void now
    engine().scheduler().cancel(revealTask_);
    revealTask_ = 0;
    videoPending_ = false;
    video_.Cancel();
    HideWindow();
    LumoAppInteraction::ToggleMrec(0, kChannel);
    // Comes last, so that a callback which opens the next reward does not have its window hidden
    // or its number raised by the rest of this method.
    CommonRewardController::balanceUpdatedCallback();
}

void CommonReward::onDestroy() {
    RewardWindow::onDestroy();
    // The window can be destroyed while it is open, without OnClose, and the rectangle must not
    // outlive it.
    LumoAppInteraction::ToggleMrec(0, kChannel);
}

void CommonReward::Register(engine::TemplateRegistry& templates) {
    RewardWindow::RegisterTemplate(
        templates, kResourceName, kPanelSize,
        [](engine::GameObject& root, engine::GameObject& main) {
            auto* panel = main.addComponent<engine::Image>(engine::Color::white(),
                                                           engine::Shape::RoundedRect, 64.0f);
            panel->sprite = "PanelReward";

            ui::AddPicture(main, "shine", "Shine", {680.0f, 680.0f}, {0.0f, 190.0f});
            engine::Image* cash = ui::AddPicture(main, "cashIcon", IconCash::SpriteFor("us"),
                                                 {390.0f, 260.0f}, {0.0f, 190.0f});
            cash->gameObject().addComponent<IconCash>();

            engine::Image* ribbon =
                ui::AddPicture(main, "ribbon", "Ribbon", {700.0f, 184.0f}, {0.0f, 575.0f});
            engine::Text* title =
                ui::AddLabel(ribbon->gameObject(), "title", "", 66.0f, engine::Color::white(),
                             {520.0f, 110.0f}, {0.0f, 10.0f}, true);
            // Title and subtitle take fixed texts from the table through this component. The
            // amount, the tip and the button caption start empty and are written by each showing.
            title->gameObject().addComponent<CommonRewardLocalization>("title");
            engine::Text* subtitle =
                ui::AddLabel(main, "subtitle", "", 46.0f, engine::Color::hex(0xE6DCFF),
                             {760.0f, 80.0f}, {0.0f, 420.0f});
            subtitle->gameObject().addComponent<CommonRewardLocalization>("subtitle");

            engine::Text* amount =
                AddShadowedText(main, "cashAmount", 124.0f, kGold, {820.0f, 160.0f}, {0, -60});
            engine::Text* tip =
                ui::AddLabel(main, "shortTip", "", 40.0f, engine::Color::hex(0xF1EAFF),
                             {760.0f, 110.0f}, {0.0f, -180.0f});
            tip->wrap = true;

            engine::GameObject* obtain =
                ui::AddObject(main, "OnObtain", {640.0f, 180.0f}, {0.0f, -375.0f});
            auto* face = obtain->addComponent<engine::Image>(engine::Color::white(),
                                                             engine::Shape::RoundedRect, 80.0f);
            face->sprite = "ButtonGreen";
            auto* obtainButton = obtain->addComponent<engine::Button>();
            // Holds the icon and the caption, so that a showing can shift both by moving this one
            // object.
            engine::GameObject* group =
                ui::AddObject(*obtain, "ObtainText", {560.0f, 130.0f}, kObtainTextPosition);
            engine::Image* video =
                ui::AddPicture(*group, "videoIcon", "VideoMark", {104.0f, 73.0f}, {-170.0f, 0.0f});
            engine::Text* caption =
                ui::AddLabel(*group, "buttonText", "", 66.0f, engine::Color::white(),
                             {420.0f, 120.0f}, kButtonTextDoubled, true);

            engine::Button* closeButton =
                ui::AddCloseDisc(main, "closeBtn", 104.0f, {418.0f, 560.0f});
            engine::GameObject* close = &closeButton->gameObject();

            auto* window = root.addComponent<CommonReward>();
            window->closeBtn = engine::ObjectRef(close);
            window->cashAmount = amount;
            window->buttonText = caption;
            window->shortTip = tip;
            window->audioOpen = sounds::kCash;
            window->videoIcon = engine::ObjectRef(&video->gameObject());
            window->ObtainText = engine::ObjectRef(group);
            // Remembered because a plain reward overwrites the x of the group, and a later doubled
            // one needs it back.
            window->vector3 = group->rect().position;
            ui::OnClick(*obtainButton, *window, &CommonReward::OnObtain);
            ui::OnClick(*closeButton, *window, &CommonReward::OnClose);
            // Only a doubled showing reveals it; a plain one is left through the obtain button.
            close->setActive(false);
        });

    GalleryEntry entry;
    entry.name = kResourceName;
    entry.open = [](const std::string& country) {
        // A level reward of 0.50 in the country's money, offered for doubling.
        const int zed = LumoAppCurrency::convertCashAmountToZEDAmount(country == "in" ? 250 : 50);
        // Without obtain no credit is requested and the popup opens within the call, so its tip
        // can be set right below.
        CommonRewardController::OnShow(zed, true, false);
        if (CommonReward* w = instance) {
            // The tip as a balance of a fifth of the limit would word it.
            const int limit = CommonRewardController::CreateWithdrawLimitZED();
            if (w->shortTip) w->shortTip->text = WithdrawTip(limit / 5, zed, limit);
            if (engine::GameObject* close = w->closeBtn.get()) close->setActive(true);
        }
    };
    entry.close = [] {
        if (CommonReward* w = instance) w->OnClose();
    };
    entry.settleSeconds = 0.6f;
    WindowGallery::Add(std::move(entry));
    // The table stays loaded once read, so a switch of country has to drop it before the texts are
    // looked up again.
    WindowGallery::AddCountrySwitch(CommonRewardLocalization::Reset);
}

}  // namespace lumo
