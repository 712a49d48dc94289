/*
 * Builds the header strip below the top bar, with the cash balance on the left and the row of
 * entries on the right, and handles its clicks. Build creates the objects first, then adds the
 * controller, fills its fields, adds the entries and the hooks' entries, and finally applies fake
 * mode. While the header exists, the balance slot of LumoGameUtils redraws its text. The slot and
 * most click handlers look up `instance` when they run instead of keeping a pointer to the header.
 */
#include "sdk/rewards/LumoHeaderController.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/DisplayInfo.h"
#include "game/ui/SoundManager.h"
#include "game/ui/Widgets.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/RemoteConfigController.h"
#include "sdk/rewards/ButtonContainer.h"
#include "sdk/rewards/DailyEntryController.h"
#include "sdk/rewards/FakeController.h"
#include "sdk/rewards/LumoGameUtils.h"
#include "sdk/rewards/LumoPoints.h"
#include "sdk/rewards/Wallet.h"

namespace lumo {

void LumoHeaderController::awake() {
    UpdateCashBalance();
    // Captures nothing, so a call that comes when there is no header does nothing.
    LumoGameUtils::redrawHeaderBalance = [](int) {
        if (LumoHeaderController* header = instance) header->UpdateCashBalance();
    };
}

void LumoHeaderController::start() {
    // Until the answer comes the text shows the balance copy; the answer then redraws it through
    // the slot set in awake.
    LumoGameUtils::UpdateCashBalanceFromServer();
}

void LumoHeaderController::onDestroy() {
    // Only the current header empties the slot. An older one destroyed after its successor has
    // taken over must not cut off the new header's redraws.
    if (instance == this) LumoGameUtils::redrawHeaderBalance = [](int) {};
}

// Gives no position when there is no header, no balance object, or the balance is hidden, as in
// fake mode, where UpdateFake switches off the strip above it. Callers need a fallback for that
// case.
std::optional<engine::Vec2> LumoHeaderController::BalancePosition() {
    const LumoHeaderController* header = instance;
    const engine::GameObject* balance = header ? header->cashBalance.get() : nullptr;
    if (!balance || !balance->activeInHierarchy()) return std::nullopt;
    return balance->worldPosition();
}

void LumoHeaderController::UpdateCashBalance() {
    if (engine::Text* text = topCashBalance.get()) LumoGameUtils::SetCashBalance(*text, false);
}

void LumoHeaderController::UpdateFake() {
    // Switches the whole strip, so the balance and all entries go with it, whatever their own
    // state.
    gameObject().setActive(!LumoAppEnvironment::isFake);
}

// In a level only the entries disappear; the balance is switched on here as well as in exitGame,
// so both calls leave it active.
void LumoHeaderController::startGame() {
    if (engine::GameObject* balance = cashBalance.get()) balance->setActive(true);
    if (engine::GameObject* entries = other.get()) entries->setActive(false);
}

void LumoHeaderController::exitGame() {
    if (engine::GameObject* balance = cashBalance.get()) balance->setActive(true);
    if (engine::GameObject* entries = other.get()) entries->setActive(true);
}

void LumoHeaderController::OnCashObjectClick() {
    SoundManager* sounds = SoundManager::instance;
    // Without a sound manager the wallet is told that both are on.
    const bool musicOn = sounds ? sounds->IsMusicOn() : true;
    const bool soundOn = sounds ? sounds->IsSoundEffectsOn() : true;
    // The game's own switches: the save file's sound section keeps the choice.
    Wallet::OnShow(
        RemoteConfigController::remote_speed_up_withdrawal.load() == 1, musicOn, soundOn,
        [](bool on) {
            // The manager is looked up at each toggle, because the wallet can stay open after this
            // function has returned.
            if (SoundManager* s = SoundManager::instance) s->SetMusicOn(on);
        },
        [](bool on) {
            if (SoundManager* s = SoundManager::instance) s->SetSoundEffectsOn(on);
        });
}

void LumoHeaderController::OnSlotClick() {
    LumoAppInteraction::OpenAppPage(APP_PAGE_TYPE::LUCKY_SLOT);
    LumoAppInteraction::GameLogEvent(ToString(LumoPoints::custom_slot_click), "");
}

void LumoHeaderController::OnCardClick() {
    LumoAppInteraction::OpenAppPage(APP_PAGE_TYPE::SCRATCH_CARD);
    LumoAppInteraction::GameLogEvent(ToString(LumoPoints::custom_stratch_card_click), "");
}

void LumoHeaderController::OnLotteryClick() {
    // Called through a copy, so the hook may replace its own slot while it runs; an emptied slot
    // does nothing.
    auto show = hooks.showLottery;
    if (show) show();
}

// --- the strip ------------------------------------------------------------------------------

namespace {

using engine::Color;
using engine::GameObject;
using engine::Shape;
namespace colors = ui::colors;

constexpr float kTopBarHeight = 210.0f;
// About 1.787, just above the 1.778 of a 1920 x 1080 screen, so that shape does not count as tall.
constexpr float kTallRatio = 1930.0f / 1080.0f;
constexpr float kTallOffset = 120.0f;

}  // namespace

// Makes a round button with a picture and returns its object, so the caller can add the component
// that decides on or drives the entry.
GameObject* LumoHeaderController::AddEntry(GameObject& row, const std::string& name,
                                           const std::string& sprite, float x,
                                           std::function<void()> click) {
    GameObject* entry = ui::AddObject(row, name, {104, 104}, {x, 0});
    entry->addComponent<engine::Image>(colors::kCard, Shape::Circle);
    ui::SetOnClick(*entry->addComponent<engine::Button>(), std::move(click));
    ui::AddPicture(*entry, "icon", sprite, {78, 78});
    return entry;
}

LumoHeaderController* LumoHeaderController::Build(GameObject& root) {
    GameObject* strip = root.addChild("Header");
    // Right above the top bar in drawing order, so every popup of the scene covers it.
    if (GameObject* bar = root.findChild("TopBar")) strip->setSiblingIndex(bar->siblingIndex() + 1);
    auto& r = strip->rect();
    // Stretches the strip across the parent's top edge: with both anchors apart in x, a width of 0
    // in sizeDelta means the parent's full width. The pivot at the top makes position.y the
    // distance of the strip's upper edge from the parent's.
    r.anchorMin = {0.0f, 1.0f};
    r.anchorMax = {1.0f, 1.0f};
    r.pivot = {0.5f, 1.0f};
    r.sizeDelta = {0.0f, kHeight};
    const float tall = DisplayInfo::AspectRatio() > kTallRatio ? kTallOffset : 0.0f;
    // The upper edge lies 210 below the parent's top, or 330 when the aspect ratio is above the
    // tall limit.
    r.position = {0.0f, -kTopBarHeight - tall};
    auto* stripLook = strip->addComponent<engine::Image>(Color::hex(0x121A27));
    stripLook->blocksPointer = true;
    stripLook->bleeds = true;  // spans windows wider than the canvas
    ui::AddBox(*strip, "line", {1080, 3}, {0, -kHeight / 2 + 1}, colors::kCardHigh)->bleeds = true;

    // The balance on the left, the entries from the right edge: the two groups keep clear of
    // each other with every entry shown and the countdown pill at its widest.
    GameObject* balance = ui::AddObject(*strip, "cashBalance", {370, 112}, {-330, 0});
    balance->addComponent<engine::Image>(colors::kCard, Shape::RoundedRect, 56.0f);
    // The same name IconCash::SpriteFor gives, put together once when the strip is built.
    ui::AddPicture(*balance, "icon", "IconCash_" + LumoAppEnvironment::country, {128, 82},
                   {-110, 0});
    // The "0" is a placeholder that the UpdateCashBalance call further down replaces.
    engine::Text* amount = ui::AddLabel(*balance, "topCashBalance", "0", 56.0f, colors::kAccent,
                                        {200, 90}, {76, 0}, true);
    amount->align = engine::TextAlign::Left;

    GameObject* entries = ui::AddObject(*strip, "other", {700, 130}, {180, 0});
    auto* row = entries->addComponent<ButtonContainer>();
    row->rightX = 290.0f;
    row->pitch = 130.0f;

    // Added once the label, the balance and the row exist, so that its fields can be filled
    // straight away.
    auto* header = strip->addComponent<LumoHeaderController>();
    header->topCashBalance = amount;
    header->cashBalance = balance;
    header->other = entries;
    // Drawn again here because the label is assigned only after addComponent has returned; an
    // awake that ran inside that call would have found no label to write to.
    header->UpdateCashBalance();
    ui::SetOnClick(*balance->addComponent<engine::Button>(), [] {
        if (LumoHeaderController* h = instance) h->OnCashObjectClick();
    });

    // Starts with an empty click, because the real handler belongs to DailyEntryController, which
    // can be added only once the entry exists; it is bound below.
    GameObject* daily = AddEntry(*entries, "DailyEntry", "Calendar", 290, [] {});
    auto* dailyEntry = daily->addComponent<DailyEntryController>();
    GameObject* dot =
        &ui::AddBox(*daily, "redPoint", {34, 34}, {42, 42}, Color::hex(0xFA3E3E), Shape::Circle)
             ->gameObject();
    dailyEntry->redPoint = dot;
    ui::OnClick(*daily->getComponent<engine::Button>(), *dailyEntry,
                &DailyEntryController::OnClick);

    // The entry is built in every case; its FakeController decides at start whether it shows, here
    // by the Slot rule and for the card below by the None rule.
    AddEntry(*entries, "SlotEntry", "Slot", 155, [] {
        if (LumoHeaderController* h = instance) h->OnSlotClick();
    })->addComponent<FakeController>(FakeType::Slot);
    AddEntry(*entries, "CardEntry", "ScratchCard", 20, [] {
        if (LumoHeaderController* h = instance) h->OnCardClick();
    })->addComponent<FakeController>(FakeType::None);
    // The programmes built on the cash path add theirs.
    if (auto add = hooks.addLotteryEntry) add(*entries);
    // Runs after the lucky draw's hook to keep the row's order. Each hook is called through a
    // copy, and an empty one is skipped.
    if (auto add = hooks.addNewbieEntry) add(*entries);

    // The strip is built in full even in fake mode, so a later UpdateFake can show it without
    // building anything.
    header->UpdateFake();
    return header;
}

}  // namespace lumo
