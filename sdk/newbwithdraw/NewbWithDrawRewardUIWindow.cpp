/*
 * Builds the claim popup once per language folder, fills its texts and runs its closing sequence.
 * A registered template calls BuildPopup, which makes the child objects, adds the window
 * component, hands it pointers to those children and ends with Create. OnShow then reads the
 * stored progress, so a claim has to be stored before the popup opens. Both buttons lead to Close,
 * which shrinks the panel and at the end runs the completion kept in
 * TaskElement::updateRewardCallback.
 */
#include "sdk/newbwithdraw/NewbWithDrawRewardUIWindow.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Widgets.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalization.h"
#include "sdk/newbwithdraw/NewbWithdrawStyle.h"
#include "sdk/newbwithdraw/NewbWithdrawTaskRules.h"
#include "sdk/newbwithdraw/TaskElement.h"
#include "sdk/rewards/LumoController.h"

namespace lumo {
namespace {

using Tables = NewbWithdrawLocalization;
namespace style = newbwithdraw_style;

// The child names are part of the contract: the lookups at the end of this function and in Create
// find the objects by these exact strings, and the results of findChild are used here without a
// null check.
void BuildPopup(const std::string& resourceName, engine::GameObject& window,
                engine::GameObject& panel) {
    window.setName(NewbWithDrawRewardUIWindow::kTemplateName);
    panel.setName("root");
    panel.rect().position = {0, 60};
    engine::GameObject* root = &panel;
    root->addComponent<engine::Image>(style::kPanel, engine::Shape::RoundedRect, 56.0f);
    ui::AddBox(*root, "Glow", {360, 360}, {0, 270}, style::kPanelTop, engine::Shape::Circle);
    ui::AddPicture(*root, "Icon", "NewbiePoints", {280, 280}, {0, 270});
    ui::AddLabel(*root, "Title", "", 62.0f, style::kGold, {740, 90}, {0, 40}, true);
    ui::AddLabel(*root, "ProgressBuff", "", 84.0f, style::kCream, {740, 110}, {0, -70}, true);
    ui::AddLabel(*root, "Miaoshu", "", 40.0f, style::kCream, {740, 70}, {0, -170});
    engine::Button* obtain =
        ui::AddButton(*root, "ObtainButton", "", {480, 124}, {0, -320}, style::kWithdraw);
    // The button's own label is renamed so that the lookup of "ObtainText" under the button finds
    // it further down.
    if (engine::Text* caption = ui::ButtonLabel(*obtain)) {
        caption->gameObject().setName("ObtainText");
        caption->color = style::kRowText;
    }
    style::AddCloseButton(*root, {360, 400});

    // The component is added after the whole tree exists, and Create runs last because it binds
    // and fills just the fields that are already set.
    auto* popup = window.addComponent<NewbWithDrawRewardUIWindow>(resourceName);
    popup->Title = root->findChild("Title")->getComponent<engine::Text>();
    popup->ProgressBuff = root->findChild("ProgressBuff")->getComponent<engine::Text>();
    popup->Miaoshu = root->findChild("Miaoshu")->getComponent<engine::Text>();
    popup->ObtainText = obtain->gameObject().findChild("ObtainText")->getComponent<engine::Text>();
    popup->ObtainButton = obtain;
    popup->CloseButton = root->findChild("CloseButton")->getComponent<engine::Button>();
    popup->Create();
}

}  // namespace

std::string NewbWithDrawRewardUIWindow::ResourceName() {
    return NewbWithdrawLocalization::LanguageFolder() + "/" + kTemplateName;
}

void NewbWithDrawRewardUIWindow::RegisterTemplates(engine::TemplateRegistry& templates) {
    for (const char* folder : {"en", "cn"}) {
        // The builder captures the name by value, so it stays valid after this loop step has
        // ended.
        const std::string name = std::string(folder) + "/" + kTemplateName;
        RewardWindow::RegisterTemplate(templates, name, {820.0f, 900.0f},
                                       [name](engine::GameObject& root, engine::GameObject& main) {
                                           BuildPopup(name, root, main);
                                       });
    }
}

void NewbWithDrawRewardUIWindow::Create() {
    if (CloseButton) ui::OnClick(*CloseButton, *this, &NewbWithDrawRewardUIWindow::Close);
    if (ObtainButton) ui::OnClick(*ObtainButton, *this, &NewbWithDrawRewardUIWindow::Obtain);
    if (Title) Title->text = Tables::Entry(Tables::NewbWithdrawRewardUIWindowTextList, 0);
    if (ObtainText) ObtainText->text = Tables::Entry(Tables::NewbWithdrawRewardUIWindowTextList, 3);
    Root = gameObject().findChild("root");
}

void NewbWithDrawRewardUIWindow::OnShow(int rewardProgress) {
    closing_ = false;
    // The panel pops in: scaled from 0 to 1 in 0.35 s with an overshooting ease.
    ShowWindow(true);
    // Missing points are counted from the stored total, not from the points just gained: with 38
    // stored and 4 gained, the popup shows 4 gained and 100 - 38 = 62 missing.
    const int progress = NewbWithdrawTaskRules::ReadProgress();
    const auto& texts = Tables::NewbWithdrawRewardUIWindowTextList;
    if (ProgressBuff) ProgressBuff->text = Tables::Format(Tables::Entry(texts, 1), rewardProgress);
    if (Miaoshu)
        Miaoshu->text = Tables::Format(Tables::Entry(texts, 2),
                                       NewbWithdrawTaskRules::FULL_PROGRESS - progress);
    LumoController::GameToggleMrec(1, kMrecChannel);
}

void NewbWithDrawRewardUIWindow::Obtain() {
    Close();
}

void NewbWithDrawRewardUIWindow::Close() {
    // A second press during the shrink, or a call on a hidden popup, stops here, so the ad is
    // switched off and the completion is run once per showing.
    if (closing_ || !gameObject().activeSelf()) return;
    closing_ = true;
    LumoController::GameToggleMrec(0, kMrecChannel);
    // The closure keeps a Ref instead of the bare pointer and asks it for the popup when the tween
    // ends. If the popup is gone by then, its fields are left alone and the completion still runs.
    engine::Ref<NewbWithDrawRewardUIWindow> self(this);
    auto finish = [self] {
        // The completion runs once: a later claim installs its own.
        UpdateRewardCallback complete = TaskElement::updateRewardCallback;
        // The callback was copied first because this call replaces the shared slot.
        TaskElement::SetUpdateRewardCallback(nullptr);
        if (NewbWithDrawRewardUIWindow* popup = self.get()) {
            popup->closing_ = false;
            popup->HideWindow();
        }
        // Runs last, with the slot already reset and the popup hidden, so a callback that the
        // completion installs is not wiped by this closing.
        complete();
    };
    // Without a panel there is nothing to animate, so the closing ends at once instead of waiting
    // for a tween.
    if (!Root) {
        finish();
        return;
    }
    engine::TweenManager& tweens = engine().tweens();
    // Stops a pop-in that is still running, which would otherwise change the same scale as the
    // shrink.
    tweens.kill(*Root);
    tweens.scale(*Root, 0.0f, kScaleSeconds)->setEase(engine::Ease::InBack).onComplete(finish);
}

}  // namespace lumo
