/*
 * Builds the wallet window and keeps its drawn balance in step with the reward server. BuildWallet
 * creates the objects and fills the dialog's references, after which Show draws the stored state
 * and asks for a fresh balance. New balances, from a refresh, a credited speed-up or the reward
 * layer's redraw hook, go through SetCurrentCashBalance, which also raises a version number so
 * that a slower refresh cannot overwrite them. A speed-up runs from SpeedWithdraw through the
 * video to SpeedSuccess, and is counted when the server's credit arrives.
 */
#include "sdk/rewards/WalletDialog.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/formats/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/Widgets.h"
#include "game/ui/WindowGallery.h"
#include "sdk/api/LumoAppApi.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/LumoArchiveController.h"
#include "sdk/base/LumoSystem.h"
#include "sdk/base/PageShowAni.h"
#include "sdk/base/ToastController.h"
#include "sdk/common/LanguageController.h"
#include "sdk/rewards/LumoAppCurrency.h"
#include "sdk/rewards/LumoGameUtils.h"
#include "sdk/rewards/LumoUtils.h"
#include "sdk/rewards/PlayerActivity.h"
#include "sdk/rewards/SwitchMusic.h"
#include "sdk/rewards/SwitchSound.h"
#include "sdk/rewards/Wallet.h"

namespace lumo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Shape;
namespace colors = ui::colors;

// One seed per window from the engine's generator, so a seeded run draws the same amounts.
uint64_t SeedFromEngine() {
    // Without a running engine the seed comes from the clock, so the drawn amounts are not
    // repeatable.
    if (engine::Engine* e = engine::Engine::current()) return e->random().next();
    return engine::Random::fromClock().next();
}

}  // namespace

// The limit is a const member computed from the country's rates at this moment; a later change of
// country needs a new window. The seed is taken once, and later draws advance `random_` alone.
WalletDialog::WalletDialog()
    : SoleInstance(kResourceName),
      withdrawLimitZED(LumoUtils::GetRealCashAmount(10000) * LumoAppCurrency::CreateExchangeRate()),
      random_(SeedFromEngine()) {}

// The starting `shortAmount` matches a balance copy of 0. The hook looks up `instance` at each
// call instead of capturing this window, so a call made when no wallet exists does nothing.
void WalletDialog::awake() {
    RewardWindow::awake();
    shortAmount = withdrawLimitZED;
    LumoGameUtils::redrawWalletBalance = [](int balanceZED) {
        if (WalletDialog* wallet = instance) wallet->SetCurrentCashBalance(balanceZED);
    };
}

void WalletDialog::onDestroy() {
    RewardWindow::onDestroy();
    // The check keeps the end of another copy from cutting off the window that is still the
    // instance. The hook is replaced by a function that does nothing, so it stays callable.
    if (instance == this) LumoGameUtils::redrawWalletBalance = [](int) {};
}

void WalletDialog::Show(bool showSpeedBtn, bool musicStatus, bool soundStatus) {
    LumoAppInteraction::GameLogEvent("custom_wallet_show", "");
    // RemoteRefresh skips the redraw when the server's balance equals the copy. A wallet at 0 that
    // is answered with 0 would therefore never have its balance line and tip drawn without this
    // call. A non-zero copy was already drawn by SetCurrentCashBalance.
    if (currentCashBalance_ == 0) SetBalance();
    if (engine::GameObject* speed = speedBtn.get()) speed->setActive(showSpeedBtn);
    if (SwitchMusic* music = switchMusic.get()) music->SetIsOn(musicStatus);
    if (SwitchSound* sound = switchSound.get()) sound->SetIsOn(soundStatus);
    if (engine::Image* icon = cashIcon.get())
        icon->sprite = "IconCash_" + LumoAppEnvironment::country;
    // The answer arrives later, so the window opens with the balance it already has and changes
    // when the server replies.
    RemoteRefresh();
    SetSpeedTimes();
    ShowWindow();
    if (GameObject* panel = main.get())
        if (auto* fade = panel->getComponent<PageShowAni>()) fade->OnShow();
}

void WalletDialog::Hide() {
    HideWindow();
}

// Closing cancels the request for a video, but not a credit already sent to the server: its answer
// still counts the speed-up and reaches the listener in SpeedSuccess.
void WalletDialog::onDisable() {
    RewardWindow::onDisable();
    speedVideo_.Cancel();
}

// Asks the server for the balance and takes it over if nothing newer was set meanwhile. The window
// may be gone when the answer comes, so the continuation holds a reference it checks first. A
// refused or malformed answer leaves the copy as it was.
void WalletDialog::RemoteRefresh() {
    engine::Ref<WalletDialog> self(this);
    // A credit answered while the refresh was on its way is newer than the refresh's balance.
    const unsigned sentAt = balanceVersion_;
    LumoAppApi::GetCashBalance([self, sentAt](const ApiResponse& response) {
        WalletDialog* dialog = self.get();
        if (!dialog) return;
        std::string why;
        const auto body = response.Success(&why);
        if (!body) {
            engine::log().warn("wallet: balance refresh refused, the wallet keeps its copy: {}",
                               why);
            return;
        }
        const auto balance = ApiResponse::RequiredInt32(*body, "balance");
        if (!balance || *balance < 0) {
            engine::log().warn("wallet: balance refresh: \"balance\" is no whole amount");
            return;
        }
        // Example: the refresh leaves at version 3, a speed-up credit then sets a balance and
        // makes it 4, and the refresh's older balance is dropped. The test is for inequality, so a
        // wrap of the unsigned counter does no harm.
        if (dialog->balanceVersion_ != sentAt) {
            engine::log().info("wallet: balance refresh overtaken by a newer balance; ignored");
            return;
        }
        // An unchanged balance neither raises the version nor calls the listener.
        if (*balance != dialog->currentCashBalance_) dialog->SetCurrentCashBalance(*balance);
    });
}

// Updates all state before drawing and telling the listener, so both see the new balance. With a
// limit of 2,000,000 and a balance of 1,250,000 `shortAmount` becomes 750,000; past the limit it
// is negative. The version rises even for an equal balance, which also outdates refreshes on their
// way.
void WalletDialog::SetCurrentCashBalance(int balanceZED) {
    ++balanceVersion_;
    shortAmount = withdrawLimitZED - balanceZED;
    currentCashBalance_ = balanceZED;
    SetBalance();
    // Calling a copy lets the listener replace Wallet::walletOnBalanceUpdated while it runs
    // without destroying the function being executed.
    Wallet::OnBalanceUpdated listener = Wallet::walletOnBalanceUpdated;
    listener(balanceZED);
}

// Draws from the stored copy and tells no listener, so it can be called for a plain redraw.
// Withdraw later reuses the tip written here as its toast.
void WalletDialog::SetBalance() {
    if (engine::Text* balance = textCashBalance.get())
        balance->text = LanguageController::GetString(26) +
                        LumoAppCurrency::MoneyTextOfZED(currentCashBalance_);
    if (engine::Text* tip = textShortTip.get())
        LumoUtils::SetCashShortTip(currentCashBalance_, withdrawLimitZED, *tip);
}

void WalletDialog::SetSpeedTimes() {
    engine::Text* text = textSpeedTimes.get();
    if (!text) return;
    // With 12 used the text shows 38; from 50 on it shows 0.
    const int used = LumoArchiveController::GetSpeedTimes();
    const std::string left = used <= Wallet::kSpeedTimesOffered
                                 ? std::to_string(Wallet::kSpeedTimesOffered - used)
                                 : std::string("0");
    // The format comes from the language table at run time, so it cannot be checked when
    // compiling. A broken placeholder throws, and the label then keeps its previous text.
    try {
        text->text = fmt::format(fmt::runtime(LanguageController::GetString(7)), left);
    } catch (const fmt::format_error& e) {
        engine::log().error("wallet: text 7 is no format: {}", e.what());
    }
}

int WalletDialog::GetSpeedCashAmount() {
    // Draws from `random_`: within the generous range repeated calls can differ, and each moves
    // the sequence that SpeedSuccess also uses.
    return Wallet::SpeedCashAmount(LumoArchiveController::GetSpeedTimes(), random_);
}

void WalletDialog::Withdraw() {
    LumoAppInteraction::GameLogEvent("custom_wallet_withdraw_click", "");
    // A balance exactly at the limit gives 0 and passes. Outside the overseas mode no limit is
    // checked here, and the cash page opens at any balance.
    if (LumoAppEnvironment::isOversea && shortAmount > 0) {
        ToastController::OnShow(textShortTip ? textShortTip->text : std::string());
        return;
    }
    LumoAppInteraction::OpenAppPage(APP_PAGE_TYPE::BONUS_CASH);
}

void WalletDialog::SpeedWithdraw() {
    LumoAppInteraction::GameLogEvent("custom_wallet_speed_click", "");
    LumoSystem* system = LumoSystem::instance;
    if (!system) {
        engine::log().warn("wallet: no LumoSystem object; no video for the speed-up");
        return;
    }
    // A second press while the video plays is refused by LumoSystem and keeps this request.
    if (speedVideo_.IsOpen()) return;
    engine::Ref<WalletDialog> self(this);
    // The callback belongs to a video that may end after the window is gone. A result other than 1
    // grants nothing; on success the speed-up needs the window, while PlayerActivity is told
    // either way.
    speedVideo_ = system->GameShowRewardVideoAd("video_speed_withdraw",
                                                [self](int isSuccess, const std::string&) {
                                                    if (isSuccess != 1) return;
                                                    if (WalletDialog* dialog = self.get())
                                                        dialog->SpeedSuccess();
                                                    PlayerActivity::RewardVideoWatched();
                                                });
}

void WalletDialog::SpeedSuccess() {
    // The speed-up is counted once the server credited it: a failed credit uses none. Its
    // amount follows the number it will have.
    const int count = LumoArchiveController::GetSpeedTimes() + 1;
    const int cash = Wallet::SpeedCashAmount(count, random_);
    const int rewardZED =
        LumoUtils::GetRealCashAmount(cash) * LumoAppCurrency::CreateExchangeRate();
    engine::Ref<WalletDialog> self(this);
    // The amount is captured because the listener is told it along with the server's balance.
    // Nothing in this continuation runs when the credit fails.
    Wallet::RequestSpeedCredit(count, rewardZED, [self, rewardZED](int balance) {
        // Counting comes before SetSpeedTimes, which reads the stored count, and outside the
        // window check: a credited speed-up is used up even if the wallet was destroyed while
        // waiting.
        Wallet::CountSpeedUp();
        if (WalletDialog* dialog = self.get()) {
            dialog->SetSpeedTimes();
            dialog->SetCurrentCashBalance(balance);
        }
        // The listener comes last, when the count and the window's balance are up to date. It is
        // copied so that it may replace itself while running.
        Wallet::OnSpeedSuccess listener = Wallet::onSpeedSuccess;
        listener(rewardZED, balance);
    });
}

// --- the window ------------------------------------------------------------------------------

namespace {

// Positions inside are measured from the panel's centre, so its edges lie at 470 and 690. The
// band, 170 high and centred at 605, ends exactly at the top: 605 + 85 = 690. Changing this size
// means moving the parts below too.
constexpr engine::Vec2 kPanelSize{940.0f, 1380.0f};

// The look of a switch: a pill with the knob at the right (on) or the left (off).
GameObject* AddSwitchLook(GameObject& toggle, const std::string& name, bool on) {
    GameObject* look = ui::AddObject(toggle, name, {150, 84});
    look->addComponent<engine::Image>(on ? colors::kGreen : Color::hex(0x4A5872),
                                      Shape::RoundedRect, 42.0f)
        ->blocksPointer = false;
    ui::AddBox(*look, "knob", {68, 68}, {on ? 33.0f : -33.0f, 0}, colors::kText, Shape::Circle);
    return look;
}

// Builds one card for either switch type, which must offer `on`, `off`, SetIsOn and OnClick.
template <class Switch>
Switch* AddSwitchCard(GameObject& parent, const std::string& fieldName, const std::string& icon,
                      int labelNumber, float x) {
    GameObject* card = ui::AddObject(parent, fieldName + "Card", {420, 170}, {x, 0});
    card->addComponent<engine::Image>(colors::kCard, Shape::RoundedRect, 36.0f)->blocksPointer =
        false;
    // Icon, label and switch stand apart with 20 units between them.
    GameObject* picture = ui::AddObject(*card, "icon", {70, 70}, {-160, 0});
    auto* image = picture->addComponent<engine::Image>(colors::kAccent);
    image->sprite = icon;
    image->blocksPointer = false;
    engine::Text* label = ui::AddTableText(*card, "label", labelNumber, 40.0f, colors::kText,
                                           {140, 80}, {-35, 0}, true);
    label->align = engine::TextAlign::Left;
    GameObject* toggle = ui::AddObject(*card, fieldName, {150, 84}, {120, 0});
    auto* button = toggle->addComponent<engine::Button>();
    auto* component = toggle->addComponent<Switch>();
    // Both looks must be set before SetIsOn, which shows one of them. The starting state is
    // provisional: Show sets the real one at each opening.
    component->on = AddSwitchLook(*toggle, "on", true);
    component->off = AddSwitchLook(*toggle, "off", false);
    component->SetIsOn(true);
    ui::OnClick(*button, *component, &Switch::OnClick);
    return component;
}

// The dialog is added first because the buttons bind their clicks to it and the parts below are
// stored in its references. Those references are how Show and the setters find what to draw. The
// sections are stacked from top to bottom without overlap; the balance card, for instance, ends at
// 210 and the tip begins at 205.
void BuildWallet(GameObject& root, GameObject& panel) {
    auto* dialog = root.addComponent<WalletDialog>();
    panel.addComponent<engine::Image>(colors::kPanel, Shape::RoundedRect, 56.0f);
    panel.addComponent<PageShowAni>();

    ui::AddBox(panel, "band", {940, 170}, {0, 605}, Color::hex(0x2A3D5C), Shape::RoundedRect,
               56.0f);
    ui::AddTableText(panel, "title", TextNumber(1), 72.0f, colors::kAccent, {640, 110}, {0, 610},
                     true);
    engine::Button* close = ui::AddCloseButton(panel, "Hide", 96.0f, {400, 612});
    ui::OnClick(*close, *dialog, &WalletDialog::Hide);

    // The balance card.
    GameObject* card = ui::AddObject(panel, "BalanceCard", {840, 300}, {0, 360});
    card->addComponent<engine::Image>(Color::hex(0x1D7A55), Shape::RoundedRect, 44.0f)
        ->blocksPointer = false;
    ui::AddBox(*card, "shine", {840, 120}, {0, 90}, Color::white().withAlpha(0.06f),
               Shape::RoundedRect, 44.0f);
    GameObject* iconObject = ui::AddObject(*card, "cashIcon", {230, 150}, {-265, 0});
    auto* icon = iconObject->addComponent<engine::Image>();
    // Stands in until Show picks the picture of the current country.
    icon->sprite = "IconCash_us";
    icon->blocksPointer = false;
    dialog->cashIcon = icon;
    ui::AddTableText(*card, "caption", TextNumber(4), 40.0f, Color::hex(0xC9F2DE), {520, 60},
                     {120, 80})
        ->align = engine::TextAlign::Left;
    engine::Text* balance = ui::AddLabel(*card, "textCashBalance", "", 104.0f, colors::kText,
                                         {520, 140}, {120, -20}, true);
    balance->align = engine::TextAlign::Left;
    dialog->textCashBalance = balance;

    engine::Text* tip =
        ui::AddLabel(panel, "textShortTip", "", 42.0f, colors::kAccent, {840, 110}, {0, 150});
    tip->wrap = true;
    dialog->textShortTip = tip;

    engine::Button* withdraw =
        ui::AddButton(panel, "Withdraw", "", {720, 150}, {0, 10}, colors::kGreen, 58.0f);
    Localize(3, withdraw);
    ui::OnClick(*withdraw, *dialog, &WalletDialog::Withdraw);

    // The speed-up: its button with the video mark, the count left and what it does.
    GameObject* speed = ui::AddObject(panel, "speedBtn", {840, 330}, {0, -245});
    // The reference is to the whole group, so Show hides the button, the count and the explanation
    // together.
    dialog->speedBtn = speed;
    engine::Button* speedButton =
        ui::AddButton(*speed, "SpeedWithdraw", "", {720, 150}, {0, 75}, colors::kBlue, 58.0f);
    Localize(5, speedButton);
    // The caption moves 45 to the right to make room for the video mark, which spans -236 to -144.
    if (engine::Text* caption = ui::ButtonLabel(*speedButton))
        caption->gameObject().rect().position = {45, 0};
    GameObject* mark = ui::AddObject(speedButton->gameObject(), "videoIcon", {92, 64}, {-190, 0});
    auto* markImage = mark->addComponent<engine::Image>();
    markImage->sprite = "VideoMark";
    markImage->blocksPointer = false;
    ui::OnClick(*speedButton, *dialog, &WalletDialog::SpeedWithdraw);
    dialog->textSpeedTimes =
        ui::AddLabel(*speed, "textSpeedTimes", "", 44.0f, colors::kText, {840, 70}, {0, -45}, true);
    ui::AddTableText(*speed, "explain", TextNumber(6), 36.0f, colors::kMuted, {840, 60}, {0, -110})
        ->wrap = true;

    ui::AddBox(panel, "divider", {800, 4}, {0, -445}, colors::kCardHigh);
    GameObject* switches = ui::AddObject(panel, "Switches", {900, 170}, {0, -565});
    // Cards 420 wide at -220 and 220 leave a gap of 20 in the middle and reach 430 to each side,
    // inside the row's 450.
    dialog->switchMusic =
        AddSwitchCard<SwitchMusic>(*switches, "switchMusic", "Music", TextNumber(33), -220);
    dialog->switchSound =
        AddSwitchCard<SwitchSound>(*switches, "switchSound", "Sound", TextNumber(34), 220);
}

// Sample balances of the gallery: a little over half way to the limit.
int SampleBalanceZED(const std::string& country) {
    if (country == "in") return 275000;  // 275 rupees of 500
    return 1250000;                      // 62.5 of 100
}

}  // namespace

void WalletDialog::Register(engine::TemplateRegistry& templates) {
    RewardWindow::RegisterTemplate(templates, kResourceName, kPanelSize, BuildWallet);
    GalleryEntry entry;
    entry.name = kResourceName;
    entry.open = [](const std::string& country) {
        // Each country's wallet is made anew: its limit is fixed when the window is made.
        Wallet::OnShow(true, true, false, nullptr, nullptr);
        // Setting the sample after OnShow raises the version, so the answer to the refresh that
        // Show has just sent is ignored if it comes later and the sample stays visible.
        if (WalletDialog* wallet = instance)
            wallet->SetCurrentCashBalance(SampleBalanceZED(country));
    };
    // Hiding alone would keep the instance, and the next OnShow would reuse it with the previous
    // country's limit.
    entry.close = [] {
        if (WalletDialog* wallet = instance) {
            wallet->Hide();
            wallet->gameObject().destroy();
        }
    };
    entry.settleSeconds = 0.8f;
    WindowGallery::Add(std::move(entry));
}

}  // namespace lumo
