/*
 * Builds one prize card, keeps its texts current and turns a watched video into a ticket. Create
 * lays the card out and Initialize fills it with a prize. A press on the button runs IncrTicket,
 * which asks for a video; the answer adds the ticket to the archive, saves it and refreshes the
 * card. Apart from that, a timer that rearms itself rewrites the countdown and the participant
 * line every second.
 */
#include "sdk/luckydraw/LumoAppLuckyDrawActivityItem.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/ui/Widgets.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/LumoSystem.h"
#include "sdk/base/ToastController.h"
#include "sdk/luckydraw/LuckyDrawLook.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityArchive.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityAudio.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityController.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityLocalization.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityUtility.h"
#include "sdk/rewards/LumoAppCurrency.h"
#include "sdk/rewards/PlayerActivity.h"

namespace lumo {
namespace {

using Texts = LumoAppLuckyDrawActivityLocalization;
using Utility = LumoAppLuckyDrawActivityUtility;

void SetText(const engine::Ref<engine::Text>& ref, const std::string& value) {
    if (engine::Text* text = ref.get()) text->text = value;
}

}  // namespace

// The returned card has its slot but no prize yet, so the caller has to follow with Initialize.
// The children are kept as Refs and looked up at each use.
LumoAppLuckyDrawActivityItem* LumoAppLuckyDrawActivityItem::Create(engine::GameObject& parent,
                                                                   int slot,
                                                                   engine::Vec2 position) {
    using namespace luckydraw;
    const engine::Vec2 size{960, 600};
    engine::GameObject* root = ui::AddObject(parent, "item" + std::to_string(slot), size, position);
    engine::GameObject& card = AddCard(*root, "card", size, {0, 0})->gameObject();

    auto* item = root->addComponent<LumoAppLuckyDrawActivityItem>();
    item->id = slot;
    item->imagePrize = engine::Ref<engine::Image>(AddPrizeImage(card, {300, 300}, {-300, 95}));
    item->textPrizeName = engine::Ref<engine::Text>(
        AddText(card, "textPrizeName", 50, kInk, {580, 120}, {170, 205}, true));
    item->textPrizeName->wrap = true;
    item->textCurrentPrize = engine::Ref<engine::Text>(
        AddText(card, "textCurrentPrize", 84, kRed, {260, 100}, {20, 95}, true));
    item->textOriginPrize = engine::Ref<engine::Text>(
        AddText(card, "textOriginPrize", 40, kInkMuted, {300, 60}, {300, 85}));
    // The list price is struck through: today it costs nothing.
    ui::AddBox(card, "strike", {220, 4}, {300, 85}, kInkMuted);
    engine::Image* chip =
        ui::AddBox(card, "limitChip", {300, 64}, {170, 0}, kGold, engine::Shape::RoundedRect, 32);
    item->textLimit = engine::Ref<engine::Text>(
        AddText(chip->gameObject(), "textLimit", 36, kInk, {300, 64}, {0, 0}, true));

    ui::AddBox(card, "divider", {880, 3}, {0, -55}, engine::Color{0.23f, 0.14f, 0.32f, 0.12f});
    item->textCountDown = engine::Ref<engine::Text>(
        AddText(card, "textCountDown", 46, kInk, {880, 60}, {0, -92}, true));
    item->textParticipation = engine::Ref<engine::Text>(
        AddText(card, "textParticipation", 34, kInkMuted, {880, 44}, {0, -140}));
    item->textTicketCount = engine::Ref<engine::Text>(
        AddText(card, "textTicketCount", 40, kInk, {380, 60}, {-250, -228}, true));

    engine::Ref<LumoAppLuckyDrawActivityItem> self(item);
    // Made without a caption key, as RefreshTickets chooses the caption from the ticket count.
    engine::Button* draw =
        AddKeyButton(card, "IncrTicket", "", {440, 100}, {215, -228}, kRed, [self] {
            if (LumoAppLuckyDrawActivityItem* live = self.get()) live->IncrTicket(1);
        });
    engine::Image* video = ui::AddBox(draw->gameObject(), "videoIcon", {60, 60}, {-180, 0}, kWhite);
    video->sprite = "VideoMark";
    // The icon lies on top of the button, so presses have to pass through it.
    video->blocksPointer = false;
    item->textButton = engine::Ref<engine::Text>(ui::ButtonLabel(*draw));
    if (engine::Text* caption = item->textButton.get()) {
        caption->fontSize = 40;
        // Moves the caption right to make room for the icon, which is 60 wide around x -180 and so
        // reaches from -210 to -150 on a button whose left edge is at -220.
        caption->gameObject().rect().position = {36, 0};
    }
    return item;
}

// Keeps the prize in `item`, which the event, the participant line and the timer need later. The
// closing IncrTicket(0) adds nothing and only brings the ticket line and the button caption up to
// date.
void LumoAppLuckyDrawActivityItem::Initialize(const engine::Json& prize) {
    item = prize;
    if (engine::Image* image = imagePrize.get())
        luckydraw::SetPrizeSprite(*image, Utility::PrizeId(prize));
    SetText(textCurrentPrize, LumoAppCurrency::GetSymbol() + "0");
    SetText(textPrizeName, Utility::PrizeName(prize));
    SetText(textOriginPrize, Utility::PrizePrice(prize));
    SetText(textLimit, Texts::Format("activity-prize-limit", Utility::PrizeLimit(prize)));
    IncrTicket(0);
}

void LumoAppLuckyDrawActivityItem::RefreshTickets(int count) {
    SetText(textTicketCount, Texts::Format("activity-prize-ticket", count));
    SetText(textButton,
            Texts::T(count <= 0 ? "activity-prize-button-free" : "activity-prize-button-add-rate"));
}

// An increment of 0 stops after the refresh. A positive one doesn't add the tickets here: it
// requests a video, and only the answer credits them.
void LumoAppLuckyDrawActivityItem::IncrTicket(int incrBy) {
    LumoAppLuckyDrawActivityAudio::Click();
    const int count = LumoAppLuckyDrawActivityArchive::TicketCount(id);
    RefreshTickets(count);
    if (incrBy <= 0) return;

    // `count` is taken before this press pays out, so `is_more_times` is false for the day's first
    // ticket and true from the second on.
    const engine::Json params{{"prize_id", Utility::PrizeId(item)}, {"is_more_times", count > 0}};
    // Logged ahead of the checks below, so a press is reported even when no video is started.
    LumoAppInteraction::GameLogEvent("activity_freeprize_button_click",
                                     engine::toCompactJson(params));
    LumoSystem* system = LumoSystem::instance;
    if (!system) return;
    if (video_.IsOpen()) return;  // this slot's video still plays
    engine::Ref<LumoAppLuckyDrawActivityItem> self(this);
    // The slot number is copied so that the answer can credit the ticket without touching the
    // card.
    const int slot = id;
    video_ = system->GameShowRewardVideoAd(
        "activity_freeprize_draw", [self, slot, incrBy](int isSuccess, const std::string&) {
            // Any result other than 1 leaves the tickets as they were.
            if (isSuccess != 1) return;
            // Answered while the activity is open (closing it withdraws the request); the
            // item may still be gone by now.
            const int now = LumoAppLuckyDrawActivityArchive::AddTickets(slot, incrBy);
            // Kept at once: a ticket paid for with a video survives a quit before the close.
            LumoAppLuckyDrawActivityArchive::SaveArchive();
            if (LumoAppLuckyDrawActivityItem* live = self.get()) {
                live->RefreshTickets(now);
                SetText(live->textButton, Texts::T("activity-prize-button-add-rate"));
            }
            // `now` is the total after adding: going from 0 to 1 shows the first-ticket toast,
            // from 1 to 2 the one for further tickets.
            ToastController::OnShow(
                Texts::T(now == 1 ? "activity-prize-got-ticket" : "activity-prize-more-ticket"));
            LumoAppLuckyDrawActivityController::balanceUpdatedCallback();
            PlayerActivity::RewardVideoWatched();
        });
}

void LumoAppLuckyDrawActivityItem::OnInterval() {
    // Both lines are worked out from one reading of the clock, so they can't fall on different
    // seconds.
    const engine::LocalDateTime now = Utility::LocalNow();
    const auto fields = Utility::CountdownFields(now.hour, now.minute, now.second);
    SetText(textCountDown,
            Texts::Format("activity-prize-count-down", fields[0], fields[1], fields[2]));
    SetText(textParticipation,
            Texts::Format("activity-prize-people-participation",
                          Utility::ParticipantCount(Utility::PrizeId(item), now.hour, now.minute,
                                                    now.second)));
}

// A request still open when the card is disabled is withdrawn, so its answer can't pay out behind
// a closed window.
void LumoAppLuckyDrawActivityItem::onDisable() {
    video_.Cancel();
}

// Fills the lines once right away; the timer's first run comes a second later.
void LumoAppLuckyDrawActivityItem::start() {
    OnInterval();
    ArmTimer();
}

// Each call schedules a single run, and that run schedules the next, so calling it again from
// elsewhere would start a second chain. A card without a prize doesn't start one. Late runs add up
// to no error, because OnInterval reads the clock instead of counting down.
void LumoAppLuckyDrawActivityItem::ArmTimer() {
    if (item.is_null()) return;
    engine::Ref<LumoAppLuckyDrawActivityItem> self(this);
    engine().schedule(1.0f, &gameObject(), [self] {
        if (LumoAppLuckyDrawActivityItem* live = self.get()) {
            live->OnInterval();
            live->ArmTimer();
        }
    });
}

}  // namespace lumo
