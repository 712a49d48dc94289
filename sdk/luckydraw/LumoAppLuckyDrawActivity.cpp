/*
 * Builds the full-screen draw window in code and runs its ticker, buttons and slide-in.
 * RegisterTemplates stores one builder per language; when a template is instantiated,
 * BuildMainWindow lays out the panel, adds the component and ends in Create, which makes the side
 * windows and the two prize cards. Initialize then hands out the day's prizes, and the ticker
 * keeps itself going as the end of a pass starts the next. Button and tween callbacks hold a Ref
 * to the window and check it when they run, so a late one does nothing.
 */
#include "sdk/luckydraw/LumoAppLuckyDrawActivity.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "game/ui/Widgets.h"
#include "game/ui/WindowGallery.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/ToastController.h"
#include "sdk/luckydraw/LuckyDrawLook.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityArchive.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityAudio.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityConstant.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityController.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityDialogExit.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityItem.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityList.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityLocalization.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityResult.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityRule.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityUtility.h"

namespace lumo {
namespace {

using Utility = LumoAppLuckyDrawActivityUtility;
using Texts = LumoAppLuckyDrawActivityLocalization;

constexpr engine::Vec2 kCanvas{1080, 1920};

// Create has to come last: it reads `items` and `textNotice`, which are filled in just above it.
// Without `items` it would make no cards, and without `textNotice` NoticePass would return and the
// ticker would never start.
void BuildMainWindow(engine::GameObject& root, engine::GameObject& main,
                     const std::string& resourceName) {
    using namespace luckydraw;
    // The root is addressed by its plain name; the folder only picks the language.
    root.setName("LumoAppLuckyDrawActivity");
    // Full screen: the panel is the canvas, painted edge to edge. On a tall display the canvas
    // is taller than 1920 units: the panel and its background take its whole height, and what
    // stands on it stays centred.
    main.rect().anchorMin.y = 0.0f;
    main.rect().anchorMax.y = 1.0f;
    main.rect().sizeDelta.y = 0.0f;
    engine::Image* background =
        ui::AddBox(main, "background", kCanvas, {0, 0}, kNight, engine::Shape::Rect, 0, true);
    background->gameObject().rect().stretchToParent();
    background->sprite = "LuckyDrawBackground";

    auto* activity = root.addComponent<LumoAppLuckyDrawActivity>(resourceName);
    engine::Ref<LumoAppLuckyDrawActivity> self(activity);

    AddKeyLabel(main, "title", "activity-title", 84, kGold, {820, 110}, {0, 830}, true);
    ui::AddCloseDisc(main, "closeBtn", 110.0f, {-455, 830}, kGold)->onClick = [self] {
        if (auto* live = self.get()) live->OnShowDialogExit();
    };
    AddKeyButton(main, "OnShowRule", "activity-button-rule", {300, 96}, {-250, 710}, kPlum, [self] {
        if (auto* live = self.get()) live->OnShowRule();
    });
    AddKeyButton(main, "OnShowResult", "activity-button-result", {300, 96}, {250, 710}, kPlum,
                 [self] {
                     if (auto* live = self.get()) live->OnShowResult();
                 });

    engine::Image* strip = ui::AddBox(main, "noticeStrip", {960, 84}, {0, 605}, kStrip,
                                      engine::Shape::RoundedRect, 42);
    // The ticker's text box is 1400 units wide and travels across a strip of 960, so what lies
    // outside the strip has to be cut off.
    strip->gameObject().addComponent<engine::ClipRect>();
    engine::Text* notice =
        AddText(strip->gameObject(), "textNotice", 40, kWhite, {1400, 84}, {900, 0});
    notice->align = engine::TextAlign::Left;
    activity->textNotice = engine::Ref<engine::Text>(notice);

    activity->items = engine::ObjectRef(ui::AddObject(main, "items", {960, 1240}, {0, -70}));
    AddKeyLabel(main, "subtitle", "activity-subtitle", 40, kWhite, {900, 110}, {0, -850});
    activity->Create();
}

}  // namespace

// RegisterTemplates and the controller's Show both build the name here, so the name asked for
// matches a registered one. Templates exist for "en" and "cn" only.
std::string LumoAppLuckyDrawActivity::ResourceName(const std::string& language) {
    return language + "/LumoAppLuckyDrawActivity";
}

// The side windows become children of the root, and their templates must be registered by then.
// The cards are 600 high and sit 640 apart at y 320 and -320, which leaves a gap of 40 and fills
// the container's 1240 exactly. They have to exist before Initialize, which only walks `listItem`.
void LumoAppLuckyDrawActivity::Create() {
    engine::GameObject& root = gameObject();
    engine::TemplateRegistry& templates = engine().templates();
    for (const std::string* name :
         {&templateDialogExit, &templateResult, &templateList, &templateRule})
        templates.instantiate(*name, root);
    if (engine::GameObject* container = items.get())
        for (int slot = 1; slot <= 2; ++slot)
            listItem.emplace_back(LumoAppLuckyDrawActivityItem::Create(
                *container, slot, {0, slot == 1 ? 320.0f : -320.0f}));
    Initialize();
    StartNotice();
}

// The two cards take neighbouring entries of the prize table: with `first` at 2, slot 1 shows
// entry 2 and slot 2 shows entry 3. With four prizes `first` must therefore be between 0 and 2, or
// the second card would read past the end.
void LumoAppLuckyDrawActivity::Initialize() {
    const int first = Utility::CreatePrizeMinIndexByDay(Utility::DayOfYear(Utility::LocalNow()));
    for (size_t i = 0; i < listItem.size(); ++i)
        if (LumoAppLuckyDrawActivityItem* item = listItem[i].get())
            item->Initialize(
                LumoAppLuckyDrawActivityConstant::PRIZE_CONFIG[first + static_cast<int>(i)]);
}

void LumoAppLuckyDrawActivity::OnShow() {
    ToastController::OnShow(Texts::T("activity-prize-toast-open"));
    ShowWindow(false);
    LumoAppInteraction::GameLogEvent("activity_freeprize_page", "");
    if (engine::GameObject* panel = main.get()) {
        // A slide still running from an earlier opening is stopped before the panel is put one
        // canvas width (1080 units) to the right; otherwise two tweens would move the same panel.
        engine().tweens().kill(*panel, false);
        panel->rect().position = {kCanvas.x, 0};
        engine().tweens().move(*panel, {0, 0}, kSlideSeconds)->setEase(engine::Ease::OutCubic);
    }
}

// Remembers where the ticker starts, 900 from the layout, before the first pass moves it. Call it
// once: later on it would take the x of that moment as the start and begin a second chain of
// passes.
void LumoAppLuckyDrawActivity::StartNotice() {
    if (engine::Text* notice = textNotice.get())
        noticeStartX_ = notice->gameObject().rect().position.x;
    NoticePass();
}

// Puts the line back at its start, writes new text and moves it at an even speed: from 900 to -400
// is 1300 units in 8 seconds, about 162 a second. The completion callback starts the next pass, so
// the chain ends by itself once the window or the text is gone.
void LumoAppLuckyDrawActivity::NoticePass() {
    engine::Text* notice = textNotice.get();
    if (!notice) return;
    engine::GameObject& object = notice->gameObject();
    object.rect().position.x = noticeStartX_;
    SetTextNotice();
    // The strip sits at the panel's centre line, so at rest its x is the world x; moving in the
    // strip's space keeps the ticker on its path while the panel slides in.
    const engine::Vec2 local = object.rect().position;
    engine::Ref<LumoAppLuckyDrawActivity> self(this);
    engine()
        .tweens()
        .move(object, {kNoticeEndX, local.y}, kNoticeSeconds)
        ->setEase(engine::Ease::Linear)
        .onComplete([self] {
            if (auto* live = self.get()) {
                live->SetTextNotice();
                live->NoticePass();
            }
        });
}

// The announced winner is made up on the spot from a generated name and a random prize; no draw
// result is read. The index has to stay within the four prizes, 0 to 3.
void LumoAppLuckyDrawActivity::SetTextNotice() {
    engine::Text* notice = textNotice.get();
    if (!notice) return;
    engine::Random& random = Utility::GameRandom();
    const std::string name = Utility::CreateUsername(random);
    const engine::Json& prize = LumoAppLuckyDrawActivityConstant::PRIZE_CONFIG[random.range(0, 4)];
    notice->text = Texts::Format("activity-prize-notice", name, Utility::PrizeName(prize));
}

// Saves before deciding, so the archive is written whether the window closes or the dialog holds
// the player. TicketCount applies the daily reset, so yesterday's tickets don't count: one ticket
// today in either slot closes the window, none in both brings up the dialog.
void LumoAppLuckyDrawActivity::OnShowDialogExit() {
    LumoAppLuckyDrawActivityAudio::Click();
    LumoAppLuckyDrawActivityArchive::SaveArchive();
    const bool anyTicket = LumoAppLuckyDrawActivityArchive::TicketCount(1) > 0 ||
                           LumoAppLuckyDrawActivityArchive::TicketCount(2) > 0;
    if (anyTicket) {
        HideWindow();
        return;
    }
    if (LumoAppLuckyDrawActivityDialogExit* dialog = LumoAppLuckyDrawActivityDialogExit::instance) {
        // The side windows share the root as parent, so the one being opened is moved behind its
        // siblings in order, to be drawn over them.
        dialog->gameObject().setAsLastSibling();
        dialog->OnShow();
    }
}

void LumoAppLuckyDrawActivity::OnShowResult() {
    LumoAppLuckyDrawActivityAudio::Click();
    if (LumoAppLuckyDrawActivityResult* result = LumoAppLuckyDrawActivityResult::instance) {
        result->gameObject().setAsLastSibling();
        result->OnShow();
    }
}

void LumoAppLuckyDrawActivity::OnShowRule() {
    LumoAppLuckyDrawActivityAudio::Click();
    if (LumoAppLuckyDrawActivityRule* rule = LumoAppLuckyDrawActivityRule::instance) {
        rule->gameObject().setAsLastSibling();
        rule->OnShow();
    }
}

// Searches by the card's own id and not by position, so slot 2 is still found when the card of
// slot 1 is gone. Other slot numbers give null.
LumoAppLuckyDrawActivityItem* LumoAppLuckyDrawActivity::ItemOfSlot(int slot) const {
    for (const auto& ref : listItem)
        if (LumoAppLuckyDrawActivityItem* item = ref.get(); item && item->id == slot) return item;
    return nullptr;
}

// The main window is registered once per language, the side windows once each under the names
// Create uses. The builder captures `resource` by value because it runs later, when the loop's
// string no longer exists.
void LumoAppLuckyDrawActivity::RegisterTemplates(engine::TemplateRegistry& templates) {
    for (const char* language : {"en", "cn"}) {
        const std::string resource = ResourceName(language);
        RewardWindow::RegisterTemplate(
            templates, resource, kCanvas,
            [resource](engine::GameObject& root, engine::GameObject& main) {
                BuildMainWindow(root, main, resource);
            },
            false);
    }
    LumoAppLuckyDrawActivityDialogExit::RegisterTemplate(templates);
    LumoAppLuckyDrawActivityResult::RegisterTemplate(templates);
    LumoAppLuckyDrawActivityList::RegisterTemplate(templates);
    // Set up with the windows, for every run that can pay a consolation.
    LumoAppLuckyDrawActivityList::InstallPendingCredit();
    LumoAppLuckyDrawActivityRule::RegisterTemplate(templates);
}

}  // namespace lumo
