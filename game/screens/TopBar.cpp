#include "game/screens/TopBar.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/levels/BundleInfo.h"
#include "game/levels/PackInfo.h"
#include "game/screens/HintButtonController.h"
#include "game/screens/ScreenWidgets.h"
#include "game/screens/SettingsSheet.h"
#include "game/ui/DisplayInfo.h"
#include "game/ui/LocalFormats.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/Texts.h"
#include "game/ui/UiAnimations.h"
#include "game/ui/Widgets.h"

namespace lumo {
namespace {

constexpr const char* kGameScreen = "game";
constexpr const char* kBundlesScreen = "bundles";
constexpr const char* kLevelListScreen = "pack_levels";

}  // namespace

void TopBar::start() {
    // Each manager is looked up once, here. If one does not exist yet, its listeners are left out
    // and no later call in this class adds them.
    if (ScreenManager* screens = ScreenManager::instance)
        screens->AddSwitchListener(&gameObject(),
                                   [this](const std::string& from, const std::string& to) {
                                       OnSwitchingScreens(from, to);
                                   });
    if (GameEventManager* events = GameEventManager::instance) {
        events->AddListener(
            GameEventManager::BundleSelected,
            [this](const GameEventData& data) {
                OnBundleSelected(GameEventManager::BundleSelected, data);
            },
            &gameObject());
        events->AddListener(
            GameEventManager::LevelStarted,
            [this](const GameEventData& data) {
                OnLevelStarted(GameEventManager::LevelStarted, data);
            },
            &gameObject());
        events->AddListener(
            GameEventManager::StarsIncreased, [this](const GameEventData&) { RefreshStars(); },
            &gameObject());
    }
    // A 1080 x 1920 display has a ratio of about 1.778, under the limit of about 1.787, and stays
    // put; 1080 x 2400 gives about 2.222 and moves the bar 120 units down. The shift is added to
    // the current position, so running this twice would move it twice.
    if (DisplayInfo::AspectRatio() > kTallRatio)
        gameObject().rect().position += {0.0f, -kTallOffset};
    RefreshStars();
}

void TopBar::OnSwitchingScreens(const std::string& /*fromScreenId*/,
                                const std::string& toScreenId) {
    if (toScreenId == kBundlesScreen || toScreenId == kLevelListScreen) {
        if (engine::GameObject* game = gameHeader.get()) game->setActive(false);
    } else if (toScreenId == kGameScreen) {
        if (engine::GameObject* game = gameHeader.get()) game->setActive(true);
    }
    const bool home = toScreenId == ScreenManager::kHomeScreenId;
    if (engine::GameObject* back = backButton.get()) back->setActive(!home);
    // The home screen is a front page: the game's name beside the header.
    if (engine::GameObject* name = logo.get()) name->setActive(home);
    UpdateHeaderText(toScreenId);
    RefreshStars();
}

void TopBar::update(float) {
    if (country_ == Texts::CurrentLanguage()) return;
    const bool first = country_.empty();
    country_ = Texts::CurrentLanguage();
    if (first) return;  // written by the screen switches from here on
    const ScreenManager* screens = ScreenManager::instance;
    const std::string current = screens ? screens->CurrentScreenId() : "";
    if (current == kGameScreen)
        OnLevelStarted({}, {});
    else
        UpdateHeaderText(current);
    RefreshStars();
}

void TopBar::UpdateHeaderText(const std::string& toScreenId) {
    engine::Text* text = headerText.get();
    if (!text) return;
    if (toScreenId == "main")
        ui::SwapText(*text, "", true);
    else if (toScreenId == kBundlesScreen)
        ui::SwapText(*text, Texts::GetString(1000), true);
    else if (toScreenId == kLevelListScreen)
        ui::SwapText(*text, selectedBundleInfo ? selectedBundleInfo->BundleName() : "", true);
}

void TopBar::OnBundleSelected(const std::string& /*eventId*/, const GameEventData& data) {
    // Empty data or data of another type keeps the earlier bundle. The pointer is held without
    // ownership, so the bundle must outlive its use in UpdateHeaderText.
    if (!data.empty() && std::holds_alternative<const BundleInfo*>(data[0]))
        selectedBundleInfo = std::get<const BundleInfo*>(data[0]);
}

void TopBar::OnLevelStarted(const std::string& /*eventId*/, const GameEventData& /*data*/) {
    engine::Text* text = headerText.get();
    const GameManager* flow = GameManager::instance;
    if (!text || !flow || !flow->ActiveLevelData) return;
    // A side level (the daily puzzle) has no number in a pack: its pack's name is its title.
    const bool side = flow->IsSideLevel() && flow->ActivePackInfo;
    // Letter case is the table's: English capitals would be wrong in Hindi or Chinese.
    std::string title = side ? flow->ActivePackInfo->packName
                             : FormatString(1001, flow->ActiveLevelData->LevelIndex() + 1);
    if (engine::Text* pack = gameHeaderText.get())
        pack->text = side                   ? flow->ActivePackInfo->packDescription
                     : flow->ActivePackInfo ? flow->ActivePackInfo->packName
                                            : "";
    const ScreenManager* screens = ScreenManager::instance;
    const bool onGame = screens && screens->CurrentScreenId() == kGameScreen;
    ui::SwapText(*text, title, !onGame);
}

void TopBar::RefreshStars() {
    if (engine::Text* text = starText.get())
        text->text = LocalFormats::Count(
            GameManager::instance ? GameManager::instance->progress.StarAmount : 0);
}

void TopBar::OnBackClicked() {
    ScreenManager* screens = ScreenManager::instance;
    if (!screens) return;
    // The test reads the current screen, so it has to come before Back(), which can change it.
    if (screens->CurrentScreenId() == kGameScreen)
        if (HintButtonController* hints = HintButtonController::instance) hints->ExitGame();
    screens->Back();
}

TopBar* TopBar::Build(engine::GameObject& root) {
    namespace colors = ui::colors;
    namespace fonts = ui::fonts;
    // The back button and the settings button stand at the bar's ends.
    constexpr engine::Vec2 kEndButtonSize{130, 130};
    constexpr float kEndButtonX = 445.0f;
    // The header and, under it on the game screen, the pack's name.
    constexpr float kHeaderWidth = 520.0f;
    constexpr float kHeaderX = -40.0f;
    engine::GameObject* object = root.addChild("TopBar");
    AnchorEdge(*object, true, 210.0f);
    // The bar's colour reaches the window's edges on windows of another shape.
    object->addComponent<engine::Image>(colors::kBar)->bleeds = true;
    auto* bar = object->addComponent<TopBar>();
    // No switch is announced at start: the bar begins as the home screen wants it.
    bar->headerText =
        Localize(1000, ui::AddLabel(*object, "Header", "", fonts::kHeader, colors::kText,
                                    {kHeaderWidth, 90}, {kHeaderX, 18}, true));
    engine::GameObject* gameHeader =
        ui::AddObject(*object, "GameHeader", {kHeaderWidth, 50}, {kHeaderX, -52});
    bar->gameHeader = gameHeader;
    bar->gameHeaderText = ui::AddLabel(*gameHeader, "PackName", "", fonts::kSmall, colors::kMuted,
                                       {kHeaderWidth, 56});
    gameHeader->setActive(false);
    engine::Button* back =
        ui::AddButton(*object, "BackButton", "", kEndButtonSize, {-kEndButtonX, 0});
    AddIcon(*back, "Back", 64.0f, 0.0f);
    bar->backButton = &back->gameObject();
    back->gameObject().setActive(false);
    ui::OnClick(*back, *bar, &TopBar::OnBackClicked);
    engine::GameObject* stars = ui::AddObject(*object, "Stars", {200, 110}, {250, 0});
    stars->addComponent<engine::Image>(colors::kCard, engine::Shape::RoundedRect, 55.0f)
        ->blocksPointer = false;
    ui::AddLabel(*stars, "Icon", "\u2605", 56.0f, colors::kAccent, {70, 90}, {-50, 2});
    bar->starText = AlignLeft(
        ui::AddLabel(*stars, "StarCount", "0", 52.0f, colors::kText, {100, 90}, {40, 0}, true));
    // The settings sheet, from every screen with the bar.
    engine::Button* settings = ui::AddButton(*object, "SettingsButton", "", kEndButtonSize,
                                             {kEndButtonX, 0}, colors::kButton);
    ui::SetOnClick(*settings, [] { SettingsSheet::Open(); });
    ui::AddBox(settings->gameObject(), "Icon", {76, 76}, {0, 0}, colors::kText)->sprite = "Gear";
    // The home screen carries the game's name where the other screens have their back button;
    // the header keeps its word.
    engine::GameObject* logo = ui::AddObject(*object, "Logo", {250, 150}, {-395, 0});
    Localize(1002,
             ui::AddLabel(*logo, "Name", "", 72.0f, colors::kAccent, {250, 130}, {0, 0}, true));
    bar->logo = logo;
    return bar;
}

}  // namespace lumo
