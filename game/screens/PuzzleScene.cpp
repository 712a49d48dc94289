#include "game/screens/PuzzleScene.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/board/GameGrid.h"
#include "game/board/LumoAudio.h"
#include "game/board/SolutionPlayer.h"
#include "game/flow/DailyPuzzleController.h"
#include "game/flow/GameEventManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerController.h"
#include "game/flow/PlayRecorder.h"
#include "game/flow/SolutionController.h"
#include "game/screens/BottomBar.h"
#include "game/screens/BundleScreen.h"
#include "game/screens/FinishedBoardOffer.h"
#include "game/screens/GameScreen.h"
#include "game/screens/GuideOverlay.h"
#include "game/screens/HintButtonController.h"
#include "game/screens/LevelCompleteController.h"
#include "game/screens/LevelConfirmController.h"
#include "game/screens/LevelListScreen.h"
#include "game/screens/LevelPackController.h"
#include "game/screens/PackListItem.h"
#include "game/screens/ResetProgressPopup.h"
#include "game/screens/SettingsSheet.h"
#include "game/screens/TopBar.h"
#include "game/screens/UnlockBundleController.h"
#include "game/ui/DisplayInfo.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SaveManager.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/SoundManager.h"
#include "game/ui/Texts.h"
#include "game/ui/Widgets.h"

namespace lumo {
namespace {

using engine::GameObject;

// The framework popups: the locked pack's message, the settings sheet (returned) and the reset
// question; the manager opens and closes `screenPopups` too, which lie below it.
SettingsSheet* BuildFrameworkPopups(GameObject& root,
                                    std::initializer_list<engine::Component*> screenPopups) {
    GameObject* object = root.addChild("Popups");
    object->rect().stretchToParent();
    auto* manager = object->addComponent<PopupManager>();
    for (engine::Component* owner : screenPopups)
        if (Popup* popup = owner->gameObject().getComponent<Popup>()) manager->Add(*popup);
    Popup* locked = MakeMessagePopup(*object, "pack_locked", "", "", "");
    for (const auto& [path, number] :
         {std::pair{"Panel/Title", TextNumber(1047)}, std::pair{"Panel/Message", TextNumber(1048)},
          std::pair{"Panel/CloseButton/Label", TextNumber(1064)}})
        if (GameObject* part = locked->gameObject().find(path))
            LocalizedText::Bind(part->getComponent<engine::Text>(),
                                [number = number] { return Texts::GetString(number); });
    SettingsSheet* sheet = SettingsSheet::Build(*object);
    ResetProgressPopup::Build(*object);
    return sheet;
}

// What the flow tells its screens, and asks of them.
void WireScreenHooks(GameManager& flow) {
    ScreenHooks& hooks = flow.screenHooks;
    hooks.levelStarted = [] {
        if (HintButtonController* hints = HintButtonController::instance) hints->GameStart();
    };
    hooks.levelEnded = [] {
        if (HintButtonController* hints = HintButtonController::instance) hints->GameExit();
    };
    // A free-tips video of either popup earns the level it starts two more hints, once.
    hooks.takeDoubledHints = [] {
        LevelConfirmController* confirm = LevelConfirmController::instance;
        LevelCompleteController* complete = LevelCompleteController::instance;
        if (!(confirm && confirm->hintDouble) && !(complete && complete->hintDouble)) return false;
        if (confirm) confirm->hintDouble = false;
        if (complete) complete->hintDouble = false;
        return true;
    };
    hooks.showNextLevelPage = [](PackInfo& pack, LevelData& level) {
        LevelCompleteController* popup = LevelCompleteController::instance;
        if (popup) popup->Show(pack, level);
        return popup != nullptr;
    };
    hooks.showBundleCompletePage = [] {
        if (LevelCompleteController* popup = LevelCompleteController::instance) popup->Show();
    };
    hooks.showPackCompletePage = [](const std::string& message) {
        if (LevelCompleteController* popup = LevelCompleteController::instance)
            popup->Show(LevelCompleteController::kPackCompleteTitle, message);
    };
    hooks.showMessagePage = [](const std::string& title, const std::string& message,
                               const DailyPuzzle::Week& week) {
        if (LevelCompleteController* popup = LevelCompleteController::instance)
            popup->Show(title, message, &week);
    };
    hooks.hideCompletePage = [] {
        if (LevelCompleteController* popup = LevelCompleteController::instance) popup->Hide();
    };
    hooks.reopenCompletePage = [] {
        if (LevelCompleteController* popup = LevelCompleteController::instance) popup->Reopen();
    };
    // The packs' flags are stored in the flow's engine.
    engine::Ref<GameManager> self(&flow);
    hooks.openPackFlag = [self](const PackInfo& pack) {
        if (GameManager* f = self.get())
            LevelPackController::OpenFlag(f->gameObject().engine().prefs(), pack);
    };
    hooks.isPackShut = [self](const PackInfo& pack) {
        GameManager* f = self.get();
        return f && LevelPackController::IsShut(f->gameObject().engine().prefs(), pack);
    };
    hooks.packShutReason = [self](const PackInfo& pack) {
        GameManager* f = self.get();
        return f ? LevelPackController::ShutReason(f->progress, f->gameObject().engine().prefs(),
                                                   pack)
                 : std::string();
    };
}

// The content's names and descriptions in the player's language, where the content numbers them.
void LocalizeContent(std::vector<BundleInfo>& bundles, PackInfo& guide) {
    auto pack = [](PackInfo& p) {
        if (p.packNameText > 0) p.packName = Texts::GetString(p.packNameText);
        if (p.packDescriptionText > 0) p.packDescription = Texts::GetString(p.packDescriptionText);
    };
    for (BundleInfo& bundle : bundles) {
        if (bundle.bundleNameText > 0)
            bundle.SetBundleName(Texts::GetString(bundle.bundleNameText));
        for (PackInfo& p : bundle.PackInfos()) pack(p);
    }
    pack(guide);
}

void ShowContentError(GameObject& root, const std::string& error) {
    ui::AddLabel(root, "ContentError", Texts::GetString(1046) + "\n" + error, ui::fonts::kBody,
                 ui::colors::kAccent, {1000, 600})
        ->wrap = true;
}

// Room at the top of the screens (a top bar lowered on tall displays, a header strip): what
// stands at the top moves down by it, and the lists give up the room at their top. On the game
// screen, which has no bottom bar, what stands at the bottom moves down as far as a tall canvas's
// extra height (`extra`) does not already give the room, and the board between them shrinks by
// what it does give; on a canvas of 1920 units everything of that screen moves down.
void MakeRoomAtTop(GameObject& screens, float offset, float extra) {
    const float bottomShift = std::max(0.0f, offset - extra);
    auto moveAll = [offset, bottomShift](GameObject* screen,
                                         const std::vector<std::string>& lists) {
        if (!screen) return;
        for (const auto& child : screen->children()) {
            if (child->name() == "StartDecoration") continue;
            engine::RectTransform& r = child->rect();
            const bool isList = std::find(lists.begin(), lists.end(), child->name()) != lists.end();
            const bool toBottom = r.anchorMin.y == 0.0f && r.anchorMax.y == 0.0f;
            const bool stretched = r.anchorMin.y == 0.0f && r.anchorMax.y == 1.0f;
            // How far the element's top and bottom edges move down.
            const float top = toBottom ? bottomShift : offset;
            const float bottom = isList ? 0.0f : (toBottom || stretched) ? bottomShift : offset;
            r.position.y -= (top + bottom) / 2.0f;
            r.sizeDelta.y -= top - bottom;
        }
    };
    moveAll(screens.findChild("bundles"), {"PackList"});
    moveAll(screens.findChild("pack_levels"), {"LevelList"});
    moveAll(screens.findChild("game"), {});
}

}  // namespace

bool BuildPuzzleScene(GameObject& root, PuzzleSceneOptions options) {
    engine::Engine& e = root.engine();
    // The canvas is cleared in the background colour: no full-screen picture to draw over it.
    e.canvas().clearColor = ui::colors::kBackground;

    std::string error;
    if (!options.content) {
        if (auto text = e.resources().loadText(ContentConfig::RESOURCE_PATH))
            options.content = ContentConfig::Parse(*text, e.resourcesPtr(), error);
        else
            error = std::string("missing ") + ContentConfig::RESOURCE_PATH;
    }
    if (!options.content) {
        engine::log().error("the game content cannot be read: {}", error);
        ShowContentError(root, error);
        return false;
    }
    e.templates().add(PackListItem::kTemplateName, PackListItem::Build);

    SaveManager* saves = root.addChild("SaveManager")->addComponent<SaveManager>();
    // A full disk must not go unnoticed: the player is told once, and every save point retries.
    saves->onSaveFailed = [] { GameManager::Hooks().toast(Texts::GetString(90)); };
    auto* sounds = root.addChild("SoundManager")->addComponent<SoundManager>();
    // After a progress reset there is no save yet: the switches are those the player had.
    if (const auto kept = ResetProgressPopup::TakeKeptSoundSettings()) {
        sounds->SetMusicOn(kept->isMusicOn);
        sounds->SetSoundEffectsOn(kept->isSoundEffectsOn);
    }
    LumoAudio* audio = root.addChild("LumoAudio")->addComponent<LumoAudio>();
    auto* flow = root.addChild("GameManager")->addComponent<GameManager>();
    flow->hooks = std::move(options.flowHooks);
    flow->bundleInfos = std::move(options.content->bundles);
    LocalizeContent(flow->bundleInfos, options.content->guidePack);
    flow->startingHints = options.startingHints;
    flow->numLevelsBetweenAds = options.numLevelsBetweenAds;
    flow->progress.unlockAllPacks = options.unlockAllPacks;
    flow->progress.unlockAllLevels = options.unlockAllLevels;
    flow->freeHints = options.freeHints;
    flow->startingStars = options.startingStars;
    // After the level flow: they hear of a completion once the flow has taken it.
    root.addChild("PlayRecorder")->addComponent<PlayRecorder>();
    root.addChild("DailyPuzzle")->addComponent<DailyPuzzleController>();
    auto* solution = root.addChild("Solution")->addComponent<SolutionController>();
    auto* helpers = root.addChild("GameManagerController")->addComponent<GameManagerController>();
    helpers->guidePackInfo = std::move(options.content->guidePack);

    GameObject* screensObject = root.addChild("Screens");
    screensObject->rect().stretchToParent();
    screensObject->addComponent<ScreenManager>()->logEvent = [](const std::string& eventName) {
        GameManager::Hooks().analyticsEvent(eventName);
    };
    BundleScreen::Build(*screensObject, flow->bundleInfos);
    LevelListScreen::Build(*screensObject);
    GameScreen* game = GameScreen::Build(*screensObject, *helpers);
    GameGrid* grid = game->grid.get();
    flow->gameGrid = grid;
    flow->hintAmountText = game->hintAmount;
    grid->hooks = options.boardHooks(audio);
    WireScreenHooks(*flow);
    grid->hooks.isLevelComplete = [] { return GameManager::isComplete; };
    grid->hooks.guideStartCell = [] { return GameManagerController::startCellPos; };
    grid->hooks.hideHintGlow = [] {
        if (HintButtonController* hints = HintButtonController::instance) hints->HideAni();
    };
    grid->hooks.showFillTip = [] {
        if (GameManagerController* c = GameManagerController::instance) c->ShowFillTip();
    };
    grid->hooks.gestureRefused = [] {
        if (GuideOverlay* guide = GuideOverlay::instance) guide->OnRefused();
    };
    grid->hooks.hideFillTip = [] {
        if (GameManagerController* c = GameManagerController::instance) c->HideFillTip();
    };
    helpers->HideFillTip();
    auto* solutionPlayer = grid->gameObject().addComponent<SolutionPlayer>();
    solutionPlayer->grid = grid;
    solution->player = solutionPlayer;
    game->BuildSolutionParts(*solution);
    FinishedBoardOffer::Build(game->gameObject());
    const float room =
        (DisplayInfo::AspectRatio() > TopBar::kTallRatio ? TopBar::kTallOffset : 0.0f) +
        std::max(0.0f, options.headerRoom);
    if (room > 0.0f)
        MakeRoomAtTop(*screensObject, room, root.size().y - engine::Engine::kCanvasSize.y);

    TopBar::Build(root);
    BottomBar* bottomBar = BottomBar::Build(root);
    // The level popups lie above the bars and below the framework's own popups.
    SettingsSheet* sheet = BuildFrameworkPopups(
        root, {LevelConfirmController::Build(root), LevelCompleteController::Build(root),
               UnlockBundleController::Build(root)});
    grid->SetDotLabels(SettingsSheet::ColourBlindOn(e.prefs()));
    // The bottom bar's switches follow the sheet's.
    sheet->onChanged = [bar = engine::Ref<BottomBar>(bottomBar)] {
        if (BottomBar* b = bar.get()) b->ShowSoundSwitches();
    };
    root.addChild("GameEventManager")->addComponent<GameEventManager>();
    GameManager::isComplete = false;
    return true;
}

}  // namespace lumo
