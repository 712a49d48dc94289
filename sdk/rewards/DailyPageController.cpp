/*
 * Builds the check-in calendar in its overseas and domestic looks, keeps it in step with the
 * stored cycle and starts a collection. Register hands the engine one template per look;
 * BuildCalendar and BuildCell then create the objects and put references to them into the page and
 * its cells. SetContent reads the store afresh and redraws from it, so it has to run after a
 * change of the cycle: Show calls it before the window appears, and a cell calls it after
 * collecting. OnNormalClick passes the oldest pending day to its cell, which collects it. The
 * gallery samples overwrite the stored cycle and open the window on it.
 */
#include "sdk/rewards/DailyPageController.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/Widgets.h"
#include "game/ui/WindowGallery.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/LumoArchiveController.h"
#include "sdk/base/PageShowAni.h"
#include "sdk/common/LanguageController.h"
#include "sdk/rewards/DailyCheckIn.h"
#include "sdk/rewards/DailyItemController.h"
#include "sdk/rewards/DailySystem.h"
#include "sdk/rewards/LumoAppCurrency.h"
#include "sdk/rewards/LumoUtils.h"

namespace lumo {

void DailyPageController::start() {
    for (auto& item : dailyItems)
        if (DailyItemController* cell = item.get()) cell->SetStatus();
}

void DailyPageController::Show() {
    // Content first, so the window does not appear with the state of an earlier opening.
    SetContent();
    ShowWindow();
    if (engine::GameObject* panel = main.get())
        if (auto* fade = panel->getComponent<PageShowAni>()) fade->OnShow();
}

void DailyPageController::Hide() {
    HideWindow();
}

void DailyPageController::SetContent() {
    for (auto& item : dailyItems)
        if (DailyItemController* cell = item.get()) cell->SetStatus();
    // With 3 reached and 1 collected, leftNum is 2: the button shows text 27 with the video mark,
    // its caption moved 40 to the right. After day 2 is taken leftNum is 1, and the button shows
    // text 23 without the mark.
    const RewardStatus status = DailySystem::GetRewardAvailable();
    const bool pending = status.leftNum != 0;
    if (engine::GameObject* normal = btnNormal.get()) normal->setActive(pending);
    if (engine::GameObject* gray = btnGray.get()) gray->setActive(!pending);
    if (engine::Text* caption = textNormalBtn.get())
        caption->text = status.leftNum == 1 ? LanguageController::GetString(23)
                                            : LanguageController::GetString(27);
    if (engine::GameObject* mark = videoIcon.get()) mark->setActive(status.leftNum > 1);
    // With the video mark the caption makes room for it.
    if (engine::Text* caption = textNormalBtn.get())
        caption->gameObject().rect().position = {status.leftNum > 1 ? 40.0f : 0.0f, 0.0f};
    engine::Text* tomorrow = cashTomorrow.get();
    if (!tomorrow) return;
    tomorrow->gameObject().setActive(!pending);
    if (pending) return;
    const int reached = LumoArchiveController::GetLoginTimes();
    // Past day 7 the next reward is that of day 1. With 4 reached, next is 5, which the default
    // table puts at 600 hundredths before the multiplier.
    const int next = reached < DailySystem::kDays ? reached + 1 : 1;
    const std::string amount = LumoAppCurrency::MoneyText(
        LumoUtils::GetRealCashAmount(DailySystem::RewardCashAmount(next)));
    // A text that is no valid format is logged, and the label keeps the text it had.
    try {
        tomorrow->text = fmt::format(fmt::runtime(LanguageController::GetString(18)),
                                     LanguageController::GetString(26) + amount);
    } catch (const fmt::format_error& e) {
        engine::log().error("daily check-in: text 18 is no format: {}", e.what());
    }
}

void DailyPageController::OnNormalClick() {
    // The event is sent before the cycle is looked at, so it counts clicks and not collections.
    LumoAppInteraction::GameLogEvent("custom_daily_check_in_obtain", "");
    const RewardStatus status = DailySystem::GetRewardAvailable();
    if (status.nextReward < 1 || status.nextReward > static_cast<int>(dailyItems.size())) return;
    DailyItemController* cell = dailyItems[static_cast<size_t>(status.nextReward - 1)].get();
    // A single pending day is the one reached now and is collected at once; with more, the oldest
    // is a missed day and costs a video.
    if (cell) cell->GetReward(status.leftNum == 1);
}

// --- the window ------------------------------------------------------------------------------

namespace {

using engine::Color;
using engine::GameObject;
using engine::Shape;
using engine::Vec2;
namespace colors = ui::colors;

constexpr Vec2 kPanelSize{960.0f, 1500.0f};

// The two looks: the overseas calendar in the game's blues and gold, the domestic one in red
// and gold.
struct Palette {
    // PaletteFor fills these by position, so a colour added or moved here has to move in both of
    // its lists too.
    Color panel, band, title, cell, cellCurrent, text, muted, button, gray;
};

Palette PaletteFor(bool oversea) {
    if (oversea)
        return {colors::kPanel,       Color::hex(0x2A3D5C), colors::kAccent,
                Color::hex(0x2A3D5C), Color::hex(0x2F6FD6), colors::kText,
                colors::kMuted,       colors::kGreen,       Color::hex(0x4A5872)};
    return {Color::hex(0x8F1D21), Color::hex(0xB3262B), Color::hex(0xFFE08A),
            Color::hex(0xB3262B), Color::hex(0xD9480F), Color::hex(0xFFF4DC),
            Color::hex(0xF5C6A5), Color::hex(0xF08C00), Color::hex(0x9C5A5A)};
}

// Builds one day's cell and binds its widgets to a DailyItemController. Positions count from the
// cell's centre with y upward, so top is half the height: 150 for a cell 300 high, which puts the
// day label at 108. The day and amount labels stay empty until the controller's SetContent fills
// them.
DailyItemController* BuildCell(GameObject& grid, int day, Vec2 size, Vec2 position,
                               const Palette& look) {
    const bool wide = day == DailySystem::kDays;
    GameObject* cell = ui::AddObject(grid, "day" + std::to_string(day), size, position);
    auto* bg = cell->addComponent<engine::Image>(look.cell, Shape::RoundedRect, 34.0f);
    auto* button = cell->addComponent<engine::Button>();
    button->pressedScale = 0.97f;
    auto* item = cell->addComponent<DailyItemController>();
    item->dayNumber = day;
    item->dayNumberBg = bg;
    item->dayBgOther = look.cell;
    item->dayBgCurrnet = look.cellCurrent;
    const float top = size.y / 2.0f;
    item->dayNum =
        ui::AddLabel(*cell, "dayNum", "", 40.0f, look.text, {size.x - 20, 60}, {0, top - 42}, true);
    if (wide) {
        ui::AddPicture(*cell, "picture", "Gift", {170, 170}, {-200, -22});
        item->cashNum =
            ui::AddLabel(*cell, "cashNum", "", 52.0f, look.title, {480, 90}, {120, -22}, true);
    } else {
        ui::AddPicture(*cell, "picture", "Coin", {120, 120}, {0, 2});
        item->cashNum = ui::AddLabel(*cell, "cashNum", "", 44.0f, look.title, {size.x - 20, 64},
                                     {0, -top + 44}, true);
    }
    GameObject* mask = ui::AddObject(*cell, "maskBlack", size);
    // The mask covers the whole cell; letting the pointer through keeps the button usable, so a
    // collected cell still answers a tap with its toast.
    mask->addComponent<engine::Image>(Color{0, 0, 0, 0.45f}, Shape::RoundedRect, 34.0f)
        ->blocksPointer = false;
    mask->setActive(false);
    item->maskBlack = mask;
    item->gotSymbol =
        &ui::AddPicture(*cell, "gotSymbol", "Check", {130, 130}, wide ? Vec2{330, -22} : Vec2{0, 2})
             ->gameObject();
    item->gotSymbol->setActive(false);
    ui::OnClick(*button, *item, &DailyItemController::OnClick);
    return item;
}

void BuildCalendar(GameObject& root, GameObject& panel, const std::string& resource, bool oversea) {
    const Palette look = PaletteFor(oversea);
    auto* page = root.addComponent<DailyPageController>(resource);
    panel.addComponent<engine::Image>(look.panel, Shape::RoundedRect, 56.0f);
    panel.addComponent<PageShowAni>();

    ui::AddBox(panel, "band", {960, 190}, {0, 655}, look.band, Shape::RoundedRect, 56.0f);
    ui::AddPicture(panel, "titleIcon", "Calendar", {110, 110}, {-330, 660});
    ui::AddTableText(panel, "title", TextNumber(11), 70.0f, look.title, {560, 110}, {20, 662},
                     true);
    engine::Button* close = ui::AddCloseButton(panel, "Hide", 96.0f, {410, 665});
    ui::OnClick(*close, *page, &DailyPageController::Hide);
    ui::AddTableText(panel, "explain", TextNumber(12), 38.0f, look.muted, {880, 70}, {0, 525});

    // Days 1 to 6 in two rows of three, day 7 across the bottom.
    GameObject* grid = ui::AddObject(panel, "days", {900, 1000}, {0, 0});
    const Vec2 cellSize{280, 300};
    // Cells stand 300 apart across and 320 down, which leaves gaps of 20. Day 5 gives column 1,
    // row 1 and so the position {0, 10}.
    for (int day = 1; day < DailySystem::kDays; ++day) {
        const int column = (day - 1) % 3;
        const int row = (day - 1) / 3;
        // Added in day order, because OnNormalClick finds a cell at its day less one.
        page->dailyItems.emplace_back(
            BuildCell(*grid, day, cellSize, {(column - 1) * 300.0f, 330.0f - row * 320.0f}, look));
    }
    page->dailyItems.emplace_back(
        BuildCell(*grid, DailySystem::kDays, {880, 260}, {0, -330.0f}, look));

    page->cashTomorrow =
        ui::AddLabel(panel, "cashTomorrow", "", 44.0f, look.title, {880, 70}, {0, -535}, true);
    engine::Button* normal =
        ui::AddButton(panel, "btnNormal", "", {820, 150}, {0, -645}, look.button, 48.0f);
    page->btnNormal = &normal->gameObject();
    page->textNormalBtn = ui::ButtonLabel(*normal);
    page->videoIcon =
        &ui::AddPicture(normal->gameObject(), "videoIcon", "VideoMark", {80, 56}, {-350, 0})
             ->gameObject();
    ui::OnClick(*normal, *page, &DailyPageController::OnNormalClick);
    // Same size and place as btnNormal: SetContent shows one of the two at a time.
    GameObject* gray = ui::AddObject(panel, "btnGray", {820, 150}, {0, -645});
    gray->addComponent<engine::Image>(look.gray, Shape::RoundedRect, 45.0f);
    ui::AddTableText(*gray, "Label", TextNumber(17), 52.0f, look.text.withAlpha(0.8f), {700, 140},
                     {0, 0}, true);
    page->btnGray = gray;
}

// Sample cycles of the gallery: {reached, collected}.
void SampleCycle(int reached, int collected) {
    // Changes the real stored cycle, since the window draws its state from there; the old values
    // are not put back.
    LumoArchiveController::SetLoginTimes(reached);
    LumoArchiveController::SetDailyRewardGetTimes(collected);
}

void OpenSample(int reached, int collected) {
    // Each sample is drawn by a window made for the country's deployment.
    if (DailyPageController* page = DailyPageController::instance) page->gameObject().destroy();
    SampleCycle(reached, collected);
    engine::Engine* e = engine::Engine::current();
    if (!e) return;
    e->step();  // the old window goes at the end of this frame
    DailyCheckIn::OnShow();
}

void CloseSample() {
    if (DailyPageController* page = DailyPageController::instance) page->Hide();
}

}  // namespace

void DailyPageController::Register(engine::TemplateRegistry& templates) {
    for (bool oversea : {true, false}) {
        const std::string& resource =
            oversea ? DailyCheckIn::kResourceOversea : DailyCheckIn::kResourceDomestic;
        // Both values are captured by copy, since the builder may run after this loop has ended.
        RewardWindow::RegisterTemplate(templates, resource, kPanelSize,
                                       [resource, oversea](GameObject& root, GameObject& panel) {
                                           BuildCalendar(root, panel, resource, oversea);
                                       });
    }
    // The first sample shows the video offer for day 2, the second the grey button and day 5's
    // reward, the third day 7 to be collected without a video.
    const struct {
        const char* name;
        int reached, collected;
    } samples[] = {
        {"DailyCanvas-pending", 3, 1},    // day 2 missed, day 3 today
        {"DailyCanvas-collected", 4, 4},  // today collected: tomorrow's reward shows
        {"DailyCanvas-day7", 7, 6},       // the last day of the cycle
    };
    for (const auto& sample : samples) {
        GalleryEntry entry;
        entry.name = sample.name;
        // The samples array is local to this function, so the numbers are copied into the callback
        // that outlives it.
        entry.open = [reached = sample.reached, collected = sample.collected](const std::string&) {
            OpenSample(reached, collected);
        };
        entry.close = CloseSample;
        entry.settleSeconds = 0.8f;
        WindowGallery::Add(std::move(entry));
    }
}

}  // namespace lumo
