/*
 * Builds a pack row and fills it with a pack's name, description, progress and background. Build
 * attaches a PackListItem and a LevelPackController to the same row, and Setup relies on finding
 * the controller there. The controller shows or hides the lock, button, progress column and need
 * line by the stored flag, while Setup chooses their texts by the pack's rule.
 */
#include "game/screens/PackListItem.h"

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/levels/PackInfo.h"
#include "game/screens/LevelPackController.h"
#include "game/screens/ScreenWidgets.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/Widgets.h"

namespace lumo {
namespace {

// Backgrounds the pack rows cycle through.
const std::vector<engine::Color> kBackgrounds = {
    engine::Color::hex(0x1F3350), engine::Color::hex(0x2A2F52), engine::Color::hex(0x1D3B3F)};
// The progress column, right of the name, and the width of its bar.
constexpr engine::Vec2 kProgressSize{280, 180};
// Used both for the bar and for the fill's full width, so that full progress exactly fills the
// bar.
constexpr float kProgressBarWidth = 220.0f;
// The three texts of the progress column take one place: one of them shows.
constexpr engine::Vec2 kProgressTextSize{280, 70};
constexpr engine::Vec2 kProgressTextAt{0, 25};

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->text = value;
}

}  // namespace

void PackListItem::Setup(const PackInfo& packInfo, int index) {
    pack_ = &packInfo;
    if (auto* lock = gameObject().getComponent<LevelPackController>()) lock->init(packInfo);
    // An empty palette would mean a division by zero below; the built colour then stays.
    if (!bgs.empty()) {
        const int n = static_cast<int>(bgs.size());
        // In C++ the remainder of a negative number is negative, so n is added before the second
        // remainder: with three colours, index 4 gives 1 and index -1 gives 2.
        bgIndex_ = ((index % n) + n) % n;
        if (engine::Image* image = bg.get()) image->color = bgs[static_cast<size_t>(bgIndex_)];
    }
    SetText(nameText, packInfo.packName);
    SetText(descriptionText, packInfo.packDescription);
    // A pooled row may have shown another pack: only this pack's texts stay.
    SetText(progressText, "");
    SetText(completeText, "");
    SetText(starAmountText, "");
    const GameManager* flow = GameManager::instance;
    SetText(needText, flow ? LevelPackController::NeedText(flow->progress, packInfo) : "");
    // The total comes from the pack's list of level files, so 3 completed levels out of 20 files
    // read "3 / 20". Without a GameManager the completed count is 0.
    const std::string progress =
        fmt::format("{0} / {1}", flow ? flow->progress.GetNumCompletedLevels(packInfo) : 0,
                    packInfo.levelFiles.size());
    // The fraction scales the full width directly: 0.25 of 220 makes the fill 55 wide.
    if (engine::GameObject* fill = progressFill.get())
        fill->rect().sizeDelta.x =
            progressFillWidth * (flow ? flow->progress.GetPackProgress(packInfo) : 0.0f);
    // This tests the rule, not the stored flag. The two cases below are therefore seen on a pack
    // whose flag is open, and whose progress column shows, while its rule still holds it.
    if (!flow || !flow->progress.IsPackLocked(packInfo)) {
        SetText(progressText, progress);
        return;
    }
    switch (packInfo.unlockType) {
        case PackUnlockType::Complete:
            SetText(completeText, progress);
            break;
        case PackUnlockType::Stars:
            SetText(starAmountText, FormatString(1084, packInfo.unlockStarsAmount));
            break;
        // For other unlock types the three texts stay empty, as cleared above.
        default:
            break;
    }
}

void PackListItem::Build(engine::GameObject& row) {
    namespace colors = ui::colors;
    namespace fonts = ui::fonts;
    row.rect().anchorMin = {0.0f, 1.0f};
    row.rect().anchorMax = {1.0f, 1.0f};
    row.rect().pivot = {0.5f, 1.0f};
    row.rect().sizeDelta = {-40.0f, 204.0f};
    auto* background =
        row.addComponent<engine::Image>(kBackgrounds[0], engine::Shape::RoundedRect, 40.0f);
    row.addComponent<engine::Button>()->pressedScale = 0.98f;
    auto* item = row.addComponent<PackListItem>();
    item->bg = background;
    // The item gets its own copy of the palette, so changing one row's colours leaves the others
    // alone.
    item->bgs = kBackgrounds;
    item->nameText =
        AlignLeft(ui::AddLabel(row, "Name", "", 56.0f, colors::kText, {600, 80}, {-150, 40}, true));
    item->descriptionText = AlignLeft(ui::AddLabel(row, "Description", "", fonts::kSmall,
                                                   colors::kMuted, {600, 60}, {-150, -35}));

    auto* lock = row.addComponent<LevelPackController>();
    engine::GameObject* progress = ui::AddObject(row, "Progress", kProgressSize, {320, 0});
    // The three texts and the bar are children of this object, so the controller hides them
    // together by switching it off.
    lock->progress = progress;
    item->progressText = ui::AddLabel(*progress, "ProgressText", "", 48.0f, colors::kText,
                                      kProgressTextSize, kProgressTextAt, true);
    item->completeText = ui::AddLabel(*progress, "CompleteText", "", fonts::kBody, colors::kMuted,
                                      kProgressTextSize, kProgressTextAt);
    item->starAmountText = ui::AddLabel(*progress, "StarAmountText", "", fonts::kBody,
                                        colors::kAccent, kProgressTextSize, kProgressTextAt);
    item->progressFill = AddProgressBar(*progress, {kProgressBarWidth, 14}, {0, -35});
    item->progressFillWidth = kProgressBarWidth;

    // What a shut pack's rule still asks for, under its unlock button.
    item->needText =
        ui::AddLabel(row, "Need", "", fonts::kSmall, colors::kAccent, {380, 50}, {300, -76});
    // The need line hangs on the row and not on the progress column, because it shows exactly when
    // that column is hidden.
    lock->need = &item->needText->gameObject();
    lock->iconLock = &AddLock(row, "LockIcon", 56.0f, {195, -5}, colors::kMuted)->gameObject();
    engine::Button* unlock = Localize(
        1015, ui::AddButton(row, "UnlockButton", "", {220, 100}, {345, 0}, colors::kGreen, 44.0f));
    lock->unlockBtn = &unlock->gameObject();
    // The click goes to the controller, which passes itself to the unlock popup, so the popup
    // knows which row asked.
    ui::OnClick(*unlock, *lock, &LevelPackController::UnlockBtnOnClick);
}

}  // namespace lumo
