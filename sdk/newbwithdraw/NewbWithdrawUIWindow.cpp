/*
 * Builds the withdraw window's object tree in code and then keeps it in step with the stored task
 * state. RegisterTemplates hands the registry one builder per language folder; the builder makes
 * the tree, fills the window's public pointers and ends with Create, which binds buttons and
 * captions. OnShow finds the programme day and passes it to SetContent, the common refresh of
 * progress, tabs and rows, which makes missing tabs and rows and reuses the others. Progress and
 * task states are read through the rules class on each refresh, so SetContent can be run again
 * after a claim.
 */
#include "sdk/newbwithdraw/NewbWithdrawUIWindow.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/ui/Widgets.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/ToastController.h"
#include "sdk/newbwithdraw/DayElement.h"
#include "sdk/newbwithdraw/NewbWithdraw.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsConstants.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsManager.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalization.h"
#include "sdk/newbwithdraw/NewbWithdrawStyle.h"
#include "sdk/newbwithdraw/NewbWithdrawTaskRules.h"
#include "sdk/newbwithdraw/TaskElement.h"
#include "sdk/newbwithdraw/Timing.h"
#include "sdk/rewards/IconCash.h"

namespace lumo {
namespace {

using Tables = NewbWithdrawLocalization;
using Rules = NewbWithdrawTaskRules;
namespace style = newbwithdraw_style;

constexpr float kTabWidth = 150.0f;
constexpr float kTabHeight = 176.0f;
constexpr float kTabSpacing = 16.0f;
// LayoutDayStrip spaces the tabs by their unscaled width. At this scale a tab is drawn about 129
// wide on a step of 166, so the visible gap is about 37, not 16.
constexpr float kTabScale = 0.86f;
constexpr float kRowHeight = 178.0f;
constexpr float kRowSpacing = 18.0f;
// Rows step down by 178 + 18 = 196, which gives centres at 294, 98, -98 and -294. Four rows are
// thus centred in the 780-high list and reach 383 from its middle either way.
constexpr float kFirstRowY = 294.0f;  // the first row's centre in the task list

// A day tab as designed: a rounded tab with its label and, on the label, the red dot.
engine::GameObject* BuildDayTab(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* tab = ui::AddObject(parent, name, {kTabWidth, kTabHeight});
    // Anchored to the left edge at mid-height, so the x that LayoutDayStrip sets counts from the
    // start of the scroll content.
    tab->rect().anchorMin = tab->rect().anchorMax = {0.0f, 0.5f};
    tab->rect().scale = {kTabScale, kTabScale};
    tab->addComponent<engine::Image>(style::kTab, engine::Shape::RoundedRect, 30.0f);
    tab->addComponent<engine::Button>();
    ui::AddPicture(*tab, "Envelope", "NewbieDay", {80, 80}, {0, 30});
    engine::Text* label = ui::AddLabel(*tab, "Text", "", 34.0f, DayElement::kReachedColor,
                                       {kTabWidth, 56}, {0, -44}, true);
    // The dot is a child of the label, whose centre lies 44 below the tab's, so the 92 here puts
    // it 48 above the tab's centre.
    ui::AddBox(label->gameObject(), "Point", {30, 30}, {62, 92}, style::kRedDot,
               engine::Shape::Circle);
    return tab;
}

// A task row as designed: description and points on the left, the three state objects and the
// status caption on the right.
engine::GameObject* BuildTaskRow(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* row = ui::AddObject(parent, name, {900, kRowHeight});
    row->addComponent<engine::Image>(style::kRow, engine::Shape::RoundedRect, 32.0f);
    ui::AddPicture(*row, "Icon", "NewbieTask0", {112, 112}, {-372, 0});
    engine::Text* description =
        ui::AddLabel(*row, "TaskDesTxt", "", 40.0f, style::kRowText, {500, 64}, {-60, 32}, true);
    description->align = engine::TextAlign::Left;
    engine::Text* points =
        ui::AddLabel(*row, "ProgressBuffTxt", "", 36.0f, style::kPoints, {500, 52}, {-60, -36});
    points->align = engine::TextAlign::Left;
    // The three state objects and the caption share one size and place, because
    // TaskElement::SetContent activates the one object that matches the task's status.
    const engine::Vec2 buttonSize{210, 92};
    const engine::Vec2 buttonAt{318, 0};
    ui::AddButton(*row, "GoButton", "", buttonSize, buttonAt, style::kGo);
    ui::AddButton(*row, "GetButton", "", buttonSize, buttonAt, style::kClaim);
    ui::AddBox(*row, "DoneButton", buttonSize, buttonAt, style::kDone, engine::Shape::RoundedRect,
               28.0f);
    ui::AddLabel(*row, "StatusTxt", "", 40.0f, style::kButtonText, buttonSize, buttonAt, true);
    return row;
}

// Makes the whole tree below `panel`, then adds the window component to `root` and wires it up.
// The child names matter: they are looked up again here, and by Create and TaskElement::Init, so a
// renamed child has to be renamed there too.
void BuildWindow(const std::string& resourceName, engine::GameObject& root,
                 engine::GameObject& panel) {
    // The root is addressed by its plain name; the folder only picks the language.
    root.setName(NewbWithdrawUIWindow::kTemplateName);
    panel.setName("Root");
    engine::GameObject* panelRoot = &panel;
    engine::GameObject& r = *panelRoot;
    ui::AddBox(r, "Panel", {980, 1600}, {0, -50}, style::kPanel, engine::Shape::RoundedRect, 56,
               true);
    ui::AddBox(r, "PanelTop", {980, 330}, {0, 585}, style::kPanelTop, engine::Shape::RoundedRect,
               56);
    ui::AddPicture(r, "hongbaoImg", "NewbieEnvelope", {200, 240}, {-350, 640});
    ui::AddLabel(r, "TitleText", "", 50.0f, style::kGold, {620, 86}, {70, 660}, true);
    engine::Text* rules =
        ui::AddLabel(r, "RuleText", "", 34.0f, style::kCream, {620, 130}, {70, 545});
    rules->wrap = true;
    style::AddCloseButton(r, {440, 700});

    engine::GameObject* strip = ui::AddObject(r, "HScrollRectView", {920, 200}, {0, 318});
    auto* scroll = strip->addComponent<engine::ScrollView>(engine::ScrollView::Axis::Horizontal);
    // The hidden first tab, like the hidden row below, marks the parent in which MakeDayElement
    // and MakeTaskElement put the real ones.
    BuildDayTab(*scroll->content, "HElement")->setActive(false);

    engine::GameObject* list = ui::AddObject(r, "TaskList", {900, 780}, {0, -200});
    BuildTaskRow(*list, "VElement")->setActive(false);

    ui::AddLabel(r, "ProgressLabel", "", 40.0f, style::kCream, {420, 60}, {-230, -600}, true)
        ->align = engine::TextAlign::Left;
    ui::AddLabel(r, "ProgressRateText", "", 44.0f, style::kGold, {300, 60}, {290, -600}, true)
        ->align = engine::TextAlign::Right;
    engine::Image* bar = ui::AddBox(r, "SliderBack", {860, 44}, {0, -664}, style::kBarBack,
                                    engine::Shape::RoundedRect, 22);
    engine::Image* fill = ui::AddBox(bar->gameObject(), "SliderBar", {0, 0}, {0, 0}, style::kGold,
                                     engine::Shape::RoundedRect, 22);
    // The fill has no size of its own; its width comes from the span between its anchors, pinned
    // at the left. SetContent moves anchorMax.x, so a fill of 0.45 covers 387 of the bar's 860.
    fill->gameObject().rect().anchorMin = {0, 0};
    fill->gameObject().rect().anchorMax = {0, 1};
    fill->gameObject().rect().pivot = {0, 0.5f};

    engine::Button* withdraw =
        ui::AddButton(r, "WithDrawButton", "", {540, 124}, {0, -770}, style::kWithdraw);
    ui::AddPicture(withdraw->gameObject(), "Image", "NewbieCash", {92, 92}, {-196, 0});
    if (engine::Text* caption = ui::ButtonLabel(*withdraw)) caption->color = style::kRowText;

    // The button is built and bound in every environment, but it is active only when the
    // environment is "debug".
    ui::AddButton(r, "TaskPanelDevButton", "DEV", {120, 70}, {-410, -770}, style::kClose, 32.0f)
        ->gameObject()
        .setActive(LumoAppEnvironment::environment == "debug");

    auto* window = root.addComponent<NewbWithdrawUIWindow>(resourceName);
    window->Root = panelRoot;
    window->HScrollRectView = scroll;
    window->HElement = scroll->content->findChild("HElement");
    window->VElement = list->findChild("VElement");
    window->ProgressRateText = r.findChild("ProgressRateText")->getComponent<engine::Text>();
    window->SliderBar = fill;
    window->CloseButton = r.findChild("CloseButton")->getComponent<engine::Button>();
    window->WithDrawButton = withdraw;
    // The order is the slot order of the caption table: Create gives entry i of the table to
    // element i here.
    window->textList = {r.findChild("TitleText")->getComponent<engine::Text>(), rules,
                        r.findChild("ProgressLabel")->getComponent<engine::Text>(),
                        ui::ButtonLabel(*withdraw)};
    if (auto* dev = r.findChild("TaskPanelDevButton"))
        ui::SetOnClick(*dev->getComponent<engine::Button>(),
                       [] { NewbWithdraw::OnLoadTaskPanelDev(); });
    // Create has to come last: it binds the buttons and writes the captions through the pointers
    // set above, and skips those that are still null.
    window->Create();
}

}  // namespace

// The result has to match a name given to RegisterTemplates, so a new language folder needs an
// entry in the list there as well.
std::string NewbWithdrawUIWindow::ResourceName() {
    return NewbWithdrawLocalization::LanguageFolder() + "/" + kTemplateName;
}

void NewbWithdrawUIWindow::RegisterTemplates(engine::TemplateRegistry& templates) {
    for (const char* folder : {"en", "cn"}) {
        const std::string name = std::string(folder) + "/" + kTemplateName;
        RewardWindow::RegisterTemplate(templates, name, {100.0f, 100.0f},
                                       [name](engine::GameObject& root, engine::GameObject& main) {
                                           BuildWindow(name, root, main);
                                       });
    }
}

// Runs once per built window, from the end of BuildWindow. The pointers are checked one by one, so
// a tree without some of the parts still gets the rest set up.
void NewbWithdrawUIWindow::Create() {
    if (CloseButton) ui::OnClick(*CloseButton, *this, &NewbWithdrawUIWindow::Close);
    if (WithDrawButton)
        ui::OnClick(*WithDrawButton, *this, &NewbWithdrawUIWindow::WithDrawClickButton);
    Tables::ReadDesInfo();
    for (size_t i = 0; i < textList.size(); ++i)
        if (textList[i])
            textList[i]->text =
                Tables::Entry(Tables::NewbWithdrawUIWindowTextList, static_cast<int>(i));
    if (Root) {
        engine::RectTransform& rect = Root->rect();
        rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
        rect.setSize({100.0f, 100.0f});
        // The resting place: OnShow slides the panel to this point, and Close slides it away from
        // here.
        rect.position = {0.0f, 0.0f};
    }
    // The withdraw button's note is in the country's currency: the dollar note for "us", the
    // country's cash picture elsewhere (the yuan for "cn" and any other country, as the
    // currency symbol goes), and the India image below for "in" overseas.
    if (LumoAppEnvironment::country != "us" && WithDrawButton)
        if (engine::GameObject* note = WithDrawButton->gameObject().findChild("Image"))
            if (auto* image = note->getComponent<engine::Image>())
                image->sprite =
                    IconCash::SpriteFor(LumoAppEnvironment::country == "in" ? "in" : "cn");
    // This runs after the country's note was chosen, so an overseas "in" build replaces that
    // picture. When the lookup gives an empty sprite name, the picture set before stays.
    if (LumoAppEnvironment::isOversea && LumoAppEnvironment::country == "in") {
        auto setPicture = [](engine::GameObject* owner, const char* child, const char* path) {
            engine::GameObject* object = owner ? owner->findChild(child) : nullptr;
            auto* image = object ? object->getComponent<engine::Image>() : nullptr;
            const std::string sprite = NewbWithdrawLocalPrefsManager::GetResourcesSprite(path);
            if (image && !sprite.empty()) image->sprite = sprite;
        };
        setPicture(WithDrawButton ? &WithDrawButton->gameObject() : nullptr, "Image", "paytm");
        setPicture(Root, "hongbaoImg", "hongbaoimg_in");
    }
    // The callback captures nothing, so it does not depend on this window staying alive. Its
    // argument is false once the withdrawal was made, and MakeWithdrawal checks again, so the
    // toast shows for the one successful withdrawal.
    NewbWithdraw::SetNewbWithdrawClickGetCashButtonCallback([](bool isGetCash) {
        if (!isGetCash) return;
        // The flag is set before the toast so that a second press in the same frame finds it.
        if (Rules::MakeWithdrawal())
            ToastController::OnShow(Tables::Entry(Tables::NewbWithdrawToastTipList, 1));
    });
    gameObject().setActive(false);
}

// Gives 0 to 6, the index used for both the tabs and the task tables.
int NewbWithdrawUIWindow::CurrentDay() {
    if (Timing::Instance) return Timing::Instance->GetCurrentDayIndex();
    // Without a running countdown (a window opened on its own, the gallery), the stored start
    // tells the day the same way.
    using K = NewbWithdrawLocalPrefsConstants;
    const long long start = NewbWithdrawLocalPrefsManager::GetIntData(K::FIRST_LOGIN_TIME, 0);
    // A start of 0 means that none is stored, which counts as the first day.
    if (start == 0) return 0;
    const long long left = start + Timing::FULL_TIME - NewbWithdrawLocalPrefsManager::GetNowTime();
    // Whole days left are counted back from 6: six and a half days left gives 6 - 6 = 0, half a
    // day left gives 6 - 0 = 6. The clamp covers the ends: exactly seven days left would give -1,
    // and long after the end the result would pass 6.
    return static_cast<int>(std::clamp<long long>(6 - left / Timing::ONE_DAY, 0, 6));
}

void NewbWithdrawUIWindow::OnShow() {
    ShowWindow(false);
    if (Root) {
        engine::TweenManager& tweens = engine().tweens();
        // A slide still running from an earlier Close is stopped first, so that two tweens do not
        // move the panel at once.
        tweens.kill(*Root);
        Root->rect().position = {0.0f, kSlideDistance};
        tweens.move(*Root, {0.0f, 0.0f}, kSlideSeconds)->setEase(engine::Ease::OutCubic);
    }
    const int day = CurrentDay();
    currentSelectDay_ = day;
    SetContent(day);
    if (HScrollRectView) {
        // Days 0 and 1 show the left end of the strip, days 2 to 4 its middle, and days 5 and 6
        // its right end. This has to follow SetContent, whose LayoutDayStrip call sets the content
        // length that the largest offset depends on.
        const float toRight = day >= 5 ? 1.0f : day <= 1 ? 0.0f : 0.5f;
        HScrollRectView->setOffset(toRight * HScrollRectView->maxOffset());
    }
}

// Safe to repeat for the same day or another one: the lists decide whether an element is made or
// reused. Showing a day can also change the store, since each row's Evaluate turns a reached
// target from status 0 into 1.
void NewbWithdrawUIWindow::SetContent(int SelectDay) {
    currentSelectDay_ = SelectDay;
    const int progress = Rules::ReadProgress();
    // The text shows the stored points unclamped while the bar stops at full, so 120 points read
    // "120/100" over a full bar.
    if (ProgressRateText) ProgressRateText->text = std::to_string(progress) + "/100";
    if (SliderBar) SliderBar->gameObject().rect().anchorMax.x = SliderFill();

    for (int i = 0; i < Tables::DayCount(); ++i) {
        // Elements are made in rising index order, which keeps an element's place in the list
        // equal to its index.
        DayElement* tab =
            static_cast<size_t>(i) < DayElementList.size() ? DayElementList[i] : MakeDayElement(i);
        if (tab) tab->SetContent(SelectDay);
    }
    const int tasks = Tables::TaskCount();
    NewbWithdrawLocalPrefsConstants::NewbWithdraw_Task_Type_List(tasks);
    NewbWithdrawLocalPrefsManager::ConsoleOutPutPrefs(tasks);
    for (int i = 0; i < tasks; ++i) {
        TaskElement* row = static_cast<size_t>(i) < TaskElementList.size() ? TaskElementList[i]
                                                                           : MakeTaskElement(i);
        if (row) row->SetContent(SelectDay);
    }
    LayoutDayStrip();
}

// Points are divided by 100 and clamped, so 45 gives 0.45 and 130 gives 1.
float NewbWithdrawUIWindow::SliderFill() const {
    return std::clamp(static_cast<float>(Rules::ReadProgress()) / 100.0f, 0.0f, 1.0f);
}

// Builds a new tab beside the hidden template, which serves here only to find the parent. Returns
// null, and adds nothing to the list, when the template or its parent is missing. Init gets the
// index before SetContent first runs on the element.
DayElement* NewbWithdrawUIWindow::MakeDayElement(int index) {
    if (!HElement || !HElement->parent()) return nullptr;
    engine::GameObject* tab =
        BuildDayTab(*HElement->parent(), "DayElement" + std::to_string(index));
    tab->setActive(true);
    auto* element = tab->addComponent<DayElement>();
    element->Init(index);
    DayElementList.push_back(element);
    return element;
}

// Works as MakeDayElement does, but a row gets its fixed place here, while tabs are placed
// together by LayoutDayStrip.
TaskElement* NewbWithdrawUIWindow::MakeTaskElement(int index) {
    if (!VElement || !VElement->parent()) return nullptr;
    engine::GameObject* row =
        BuildTaskRow(*VElement->parent(), "TaskElement" + std::to_string(index));
    row->rect().position = {0.0f, kFirstRowY - index * (kRowHeight + kRowSpacing)};
    row->setActive(true);
    auto* element = row->addComponent<TaskElement>();
    element->Init(index);
    TaskElementList.push_back(element);
    return element;
}

// Puts tab centres at 91, 257, 423 and so on, each 166 further. The length adds one more gap
// before the first tab: seven tabs need 16 + 7 * 166 = 1178, more than the 920 of the strip, so it
// scrolls.
void NewbWithdrawUIWindow::LayoutDayStrip() {
    if (!HScrollRectView) return;
    const size_t count = DayElementList.size();
    for (size_t i = 0; i < count; ++i)
        DayElementList[i]->gameObject().rect().position = {
            kTabWidth / 2 + kTabSpacing + static_cast<float>(i) * (kTabWidth + kTabSpacing), 0.0f};
    HScrollRectView->setContentLength(kTabSpacing +
                                      static_cast<float>(count) * (kTabWidth + kTabSpacing));
}

// The window stays shown until the slide ends, and is hidden at once when there is no panel to
// slide.
void NewbWithdrawUIWindow::Close() {
    if (!Root) {
        HideWindow();
        return;
    }
    engine::TweenManager& tweens = engine().tweens();
    tweens.kill(*Root);
    // The tween may outlive the window, so the completion holds a reference that it checks instead
    // of a bare `this`.
    engine::Ref<NewbWithdrawUIWindow> self(this);
    tweens.move(*Root, {0.0f, -kSlideDistance}, kSlideSeconds)
        ->setEase(engine::Ease::InCubic)
        .onComplete([self] {
            if (NewbWithdrawUIWindow* window = self.get()) window->HideWindow();
        });
}

// Below 100 points a press does nothing. From 100 on, the callback gets true until the withdrawal
// is stored and false after that, which the callback from Create ignores.
void NewbWithdrawUIWindow::WithDrawClickButton() {
    if (!Rules::ProgressFull()) return;
    NewbWithdraw::newbWithdrawClickGetCashButtonCallback(!Rules::IsWithdrawn());
}

}  // namespace lumo
