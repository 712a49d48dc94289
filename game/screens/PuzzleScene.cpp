#include "game/screens/PuzzleScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/board/GameGrid.h"
#include "game/board/LumoAudio.h"
#include "game/board/SolutionPlayer.h"
#include "game/flow/DailyPuzzleController.h"
#include "game/flow/GameEventManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerController.h"
#include "game/flow/PlayRecorder.h"
#include "game/flow/PlayerStats.h"
#include "game/flow/SolutionController.h"
#include "game/screens/BottomBar.h"
#include "game/screens/BundleScreen.h"
#include "game/screens/DailyPuzzleEntry.h"
#include "game/screens/FinishedBoardOffer.h"
#include "game/screens/FrontPage.h"
#include "game/screens/GuideOverlay.h"
#include "game/screens/HintButtonController.h"
#include "game/screens/InLevelButtons.h"
#include "game/screens/LevelBundleTab.h"
#include "game/screens/LevelCompleteController.h"
#include "game/screens/LevelConfirmController.h"
#include "game/screens/LevelListItem.h"
#include "game/screens/LevelListScreen.h"
#include "game/screens/LevelPackController.h"
#include "game/screens/PackListItem.h"
#include "game/screens/SettingsSheet.h"
#include "game/screens/StatisticsView.h"
#include "game/screens/TopBar.h"
#include "game/screens/UnlockBundleController.h"
#include "game/screens/WinCelebration.h"
#include "game/ui/DisplayInfo.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SaveManager.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/SoundManager.h"
#include "game/ui/Texts.h"
#include "game/ui/VerticalLayout.h"
#include "game/ui/Widgets.h"

namespace lumo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Shape;
using engine::Vec2;
namespace colors = ui::colors;
namespace fonts = ui::fonts;

constexpr const char* kPackListItemTemplate = "PackListItem";

// The sound switches carried from a progress reset into the scene it loads.
std::optional<SoundSettings>& SoundSettingsKeptByReset() {
    static std::optional<SoundSettings> kept;
    return kept;
}
constexpr const char* kResetPopup = "reset_progress";

// Backgrounds the pack rows cycle through.
const std::vector<Color> kPackBackgrounds = {Color::hex(0x1F3350), Color::hex(0x2A2F52),
                                             Color::hex(0x1D3B3F)};

engine::Text* Left(engine::Text* text) {
    text->align = engine::TextAlign::Left;
    return text;
}

// A vector icon ("Icon") on `button` at `x`, its caption moved to `labelX` (a caption-less button
// shows the icon alone).
engine::Image* AddIcon(engine::Button& button, const std::string& sprite, float size, float x,
                       float labelX = 0.0f, float labelSize = 0.0f) {
    engine::Image* icon =
        ui::AddBox(button.gameObject(), "Icon", {size, size}, {x, 0}, colors::kText);
    icon->sprite = sprite;
    if (engine::Text* label = ui::ButtonLabel(button)) {
        label->gameObject().rect().position.x = labelX;
        if (labelSize > 0.0f) label->fontSize = labelSize;
    }
    return icon;
}

// A padlock: the body is the object's picture, the shackle a ring above it.
engine::Image* AddLock(GameObject& parent, const std::string& name, float size, Vec2 position,
                       Color color) {
    engine::Image* body = ui::AddBox(parent, name, {size, size * 0.78f}, position, color,
                                     Shape::RoundedRect, size * 0.14f);
    ui::AddBox(body->gameObject(), "Shackle", {size * 0.66f, size * 0.7f}, {0, size * 0.42f}, color,
               Shape::Ring, size * 0.13f);
    return body;
}

void Stretch(GameObject& object) {
    object.rect().stretchToParent();
}

// Anchors `object` at the top (or bottom) edge of its parent, spanning its width.
void AnchorEdge(GameObject& object, bool top, float height) {
    auto& r = object.rect();
    r.anchorMin = {0.0f, top ? 1.0f : 0.0f};
    r.anchorMax = {1.0f, top ? 1.0f : 0.0f};
    r.pivot = {0.5f, top ? 1.0f : 0.5f};
    r.sizeDelta = {0.0f, height};
    r.position = {0.0f, 0.0f};
}

// --- pack rows -------------------------------------------------------------------------------

void BuildPackListItem(GameObject& row) {
    row.rect().anchorMin = {0.0f, 1.0f};
    row.rect().anchorMax = {1.0f, 1.0f};
    row.rect().pivot = {0.5f, 1.0f};
    row.rect().sizeDelta = {-40.0f, 204.0f};
    auto* bg = row.addComponent<engine::Image>(kPackBackgrounds[0], Shape::RoundedRect, 40.0f);
    row.addComponent<engine::Button>()->pressedScale = 0.98f;
    auto* item = row.addComponent<PackListItem>();
    item->bg = bg;
    item->bgs = kPackBackgrounds;
    item->nameText =
        Left(ui::AddLabel(row, "Name", "", 56.0f, colors::kText, {600, 80}, {-150, 40}, true));
    item->descriptionText = Left(ui::AddLabel(row, "Description", "", fonts::kSmall, colors::kMuted,
                                              {600, 60}, {-150, -35}));

    auto* lock = row.addComponent<LevelPackController>();
    GameObject* progress = ui::AddObject(row, "Progress", {280, 180}, {320, 0});
    lock->progress = progress;
    item->progressText =
        ui::AddLabel(*progress, "ProgressText", "", 48.0f, colors::kText, {280, 70}, {0, 25}, true);
    item->completeText = ui::AddLabel(*progress, "CompleteText", "", fonts::kBody, colors::kMuted,
                                      {280, 70}, {0, 25});
    item->starAmountText = ui::AddLabel(*progress, "StarAmountText", "", fonts::kBody,
                                        colors::kAccent, {280, 70}, {0, 25});
    GameObject* barBack = &ui::AddBox(*progress, "Bar", {220, 14}, {0, -35}, colors::kCardHigh,
                                      Shape::RoundedRect, 7.0f)
                               ->gameObject();
    GameObject* fill =
        &ui::AddBox(*barBack, "Fill", {0, 14}, {0, 0}, colors::kGreen, Shape::RoundedRect, 7.0f)
             ->gameObject();
    fill->rect().anchorMin = {0.0f, 0.5f};
    fill->rect().anchorMax = {0.0f, 0.5f};
    fill->rect().pivot = {0.0f, 0.5f};
    item->progressFill = fill;
    item->progressFillWidth = 220.0f;

    // What a shut pack's rule still asks for, under its unlock button.
    item->needText =
        ui::AddLabel(row, "Need", "", fonts::kSmall, colors::kAccent, {380, 50}, {300, -76});
    lock->need = &item->needText->gameObject();
    lock->iconLock = &AddLock(row, "LockIcon", 56.0f, {195, -5}, colors::kMuted)->gameObject();
    engine::Button* unlock = Localize(
        1015, ui::AddButton(row, "UnlockButton", "", {220, 100}, {345, 0}, colors::kGreen, 44.0f));
    lock->unlockBtn = &unlock->gameObject();
    engine::Ref<LevelPackController> lockRef(lock);
    ui::SetOnClick(*unlock, [lockRef] {
        if (LevelPackController* l = lockRef.get()) l->UnlockBtnOnClick();
    });
}

// --- level cells ------------------------------------------------------------------------------

LevelListItem* BuildLevelCell(GameObject& row, int column) {
    constexpr float kCell = 170.0f;
    constexpr float kPitch = 196.0f;
    GameObject* cell = row.addChild("Cell" + std::to_string(column));
    cell->rect().anchorMin = {0.5f, 0.5f};
    cell->rect().anchorMax = {0.5f, 0.5f};
    cell->rect().setSize({kCell, kCell});
    cell->rect().position = {(column - (LevelListScreen::kColumns - 1) / 2.0f) * kPitch, 0};
    auto* bgk = cell->addComponent<engine::Image>(colors::kBlue, Shape::RoundedRect, 36.0f);
    cell->addComponent<engine::Button>();
    auto* item = cell->addComponent<LevelListItem>();
    item->bgk = bgk;
    item->levelNumberText =
        ui::AddLabel(*cell, "Number", "", 64.0f, colors::kText, {kCell, 90}, {0, 4}, true);
    item->lockedIcon = AddLock(*cell, "Lock", 54.0f, {0, -8}, colors::kMuted);
    item->passed =
        &ui::AddLabel(*cell, "Passed", "\u2713", 34.0f, colors::kText, {60, 44}, {0, -56}, true)
             ->gameObject();
    item->starMark =
        &ui::AddLabel(*cell, "Star", "\u2605", 44.0f, colors::kAccent, {60, 56}, {54, 54})
             ->gameObject();
    item->bestText =
        ui::AddLabel(*cell, "Best", "", 28.0f, colors::kText, {kCell - 12, 44}, {0, -56}, true);
    item->bestText->gameObject().setActive(false);
    item->gradeText = ui::AddLabel(*cell, "Grade", "", 20.0f, colors::kText, {104, 30}, {-30, 62});
    item->gradeText->gameObject().setActive(false);
    return item;
}

// --- screens ----------------------------------------------------------------------------------

// The daily puzzle's entry: its caption and the streak under it.
void BuildDailyEntry(GameObject& place) {
    engine::Button* button = Localize(
        1013, ui::AddButton(place, "DailyButton", "", {300, 170}, {0, 0}, colors::kBlue, 56.0f));
    ui::ButtonLabel(*button)->gameObject().rect().position = {0, 24};
    auto* entry = button->gameObject().addComponent<DailyPuzzleEntry>();
    entry->detailText = ui::AddLabel(button->gameObject(), "Detail", "", fonts::kSmall * 0.75f,
                                     colors::kText.withAlpha(0.85f), {280, 44}, {0, -40});
    engine::Ref<DailyPuzzleEntry> self(entry);
    ui::SetOnClick(*button, [self] {
        if (DailyPuzzleEntry* e = self.get()) e->OnClick();
    });
}

void BuildBundleScreen(GameObject& screens, const std::vector<BundleInfo>& bundles) {
    GameObject* object = screens.addChild("bundles");
    Stretch(*object);
    auto* screen = object->addComponent<BundleScreen>();
    engine::Ref<BundleScreen> self(screen);

    // Tall displays show a banner with the star count above the bar.
    GameObject* banner = ui::AddObject(*object, "StartDecoration", {1000, 100}, {0, 895});
    screen->startObj = banner;
    Left(Localize(1010, ui::AddLabel(*banner, "Title", "", 56.0f, colors::kAccent, {400, 90},
                                     {-290, 0}, true)));
    engine::Text* collected = Localize(1011, ui::AddLabel(*banner, "StarsLabel", "", fonts::kSmall,
                                                          colors::kMuted, {300, 90}, {330, -4}));
    collected->align = engine::TextAlign::Right;
    screen->starAmountText =
        ui::AddLabel(*banner, "StarAmount", "0", 56.0f, colors::kText, {160, 90}, {100, 0}, true);
    screen->starAmountText->align = engine::TextAlign::Right;

    // The front page: Continue, and the place for more entries beside it.
    GameObject* front = ui::AddObject(*object, "FrontPage", {1040, 170}, {0, 650});
    auto* page = front->addComponent<FrontPage>();
    engine::Button* play = Localize(1012, ui::AddButton(*front, "ContinueButton", "", {1000, 170},
                                                        {0, 0}, colors::kGreen, 64.0f));
    ui::ButtonLabel(*play)->gameObject().rect().position = {0, 24};
    page->continueButton = play;
    page->detailText = ui::AddLabel(play->gameObject(), "Detail", "", fonts::kSmall,
                                    colors::kText.withAlpha(0.85f), {900, 50}, {0, -40});
    engine::Ref<FrontPage> pageRef(page);
    ui::SetOnClick(*play, [pageRef] {
        if (FrontPage* p = pageRef.get()) p->OnContinue();
    });
    page->entries = ui::AddObject(*front, "Entries", {300, 160}, {370, 0});
    BuildDailyEntry(*page->entries.get());

    GameObject* tabs = ui::AddObject(*object, "Tabs", {1000, 110}, {0, 490});
    for (size_t i = 0; i < bundles.size(); ++i) {
        const float width = 1000.0f / static_cast<float>(bundles.size());
        const float x = -500.0f + width * (static_cast<float>(i) + 0.5f);
        GameObject* tabObject =
            ui::AddObject(*tabs, "Tab" + std::to_string(i), {width - 16, 110}, {x, 0});
        tabObject->addComponent<engine::Image>(colors::kCard, Shape::RoundedRect, 30.0f);
        auto* tab = tabObject->addComponent<LevelBundleTab>();
        tab->pageNumber = static_cast<int>(i);
        // Past three bundles the tabs narrow: their names shrink with them (the longest, six
        // to a row, still fit their tab in every language).
        const float titleSize =
            std::min(fonts::kBody, fonts::kBody * 3.6f / static_cast<float>(bundles.size()));
        tab->title = ui::AddLabel(*tabObject, "Title", bundles[i].BundleName(), titleSize,
                                  LevelBundleTab::kOffColor, {width - 30, 80}, {0, 6}, true);
        tab->glowLine = &ui::AddBox(*tabObject, "GlowLine", {width * 0.5f, 8}, {0, -42},
                                    colors::kAccent, Shape::RoundedRect, 4.0f)
                             ->gameObject();
        engine::Ref<LevelBundleTab> tabRef(tab);
        ui::SetOnClick(*tabObject->addComponent<engine::Button>(), [tabRef] {
            if (LevelBundleTab* t = tabRef.get()) t->OnClick();
        });
        screen->allTabs.push_back(tab);
    }

    GameObject* header = ui::AddObject(*object, "BundleHeader", {1000, 120}, {0, 370});
    screen->leftBundleButton = ui::AddButton(*header, "LeftArrow", "", {120, 110}, {-430, 0});
    screen->rightBundleButton = ui::AddButton(*header, "RightArrow", "", {120, 110}, {430, 0});
    AddIcon(*screen->leftBundleButton.get(), "Back", 56.0f, 0.0f);
    AddIcon(*screen->rightBundleButton.get(), "Forward", 56.0f, 0.0f);
    ui::SetOnClick(*screen->leftBundleButton.get(), [self] {
        if (BundleScreen* s = self.get()) s->OnLeftButtonClicked();
    });
    ui::SetOnClick(*screen->rightBundleButton.get(), [self] {
        if (BundleScreen* s = self.get()) s->OnRightButtonClicked();
    });
    screen->bundleText = ui::AddLabel(*header, "BundleTitle", "", fonts::kTitle, colors::kText,
                                      {700, 120}, {0, 0}, true);

    GameObject* list = ui::AddObject(*object, "PackList", {1040, 1050}, {0, -215});
    list->addComponent<engine::ClipRect>();
    auto* scroll = list->addComponent<engine::ScrollView>();
    screen->packListScrollView = scroll;
    GameObject* content = scroll->content;
    content->setName("Packs");
    auto* layout = content->addComponent<VerticalLayout>();
    layout->spacing = 28.0f;
    layout->padding = 12.0f;
    layout->scrollView = scroll;
    screen->packListContainer = content;
}

void BuildLevelListScreen(GameObject& screens) {
    GameObject* object = screens.addChild("pack_levels");
    Stretch(*object);
    auto* screen = object->addComponent<LevelListScreen>();
    screen->packNameText = ui::AddLabel(*object, "PackName", "", fonts::kTitle, colors::kText,
                                        {1000, 110}, {0, 640}, true);
    Localize(1014, ui::AddLabel(*object, "Hint", "", fonts::kSmall, colors::kMuted, {1000, 60},
                                {0, 560}));
    GameObject* listObject = ui::AddObject(*object, "LevelList", {1040, 1190}, {0, -95});
    listObject->addComponent<engine::ClipRect>();
    auto* list = listObject->addComponent<engine::RecycleList>();
    list->rowHeight = 176.0f;
    list->spacing = 20.0f;
    list->padding = 14.0f;
    list->content->setName("Levels");
    screen->levelListContainer = list;
    screen->levelItemTemplate = BuildLevelCell;
}

struct GameScreenParts {
    GameGrid* grid = nullptr;
    engine::Text* hintAmount = nullptr;
};

engine::Text* AddCounter(GameObject& parent, const std::string& name, int labelNumber, float x) {
    GameObject* box = ui::AddObject(parent, name, {300, 150}, {x, 0});
    box->addComponent<engine::Image>(colors::kCard, Shape::RoundedRect, 32.0f)->blocksPointer =
        false;
    LocalizedText::Bind(
        ui::AddLabel(*box, "Label", "", fonts::kSmall, colors::kMuted, {280, 50}, {0, 38}),
        [labelNumber] { return Texts::GetString(labelNumber); });
    return ui::AddLabel(*box, "Value", "", 60.0f, colors::kText, {280, 80}, {0, -22}, true);
}

GameScreenParts BuildGameScreen(GameObject& screens, GameManagerController& helpers) {
    GameScreenParts parts;
    GameObject* object = screens.addChild("game");
    Stretch(*object);
    object->addComponent<Screen>("game");

    GameObject* counters = ui::AddObject(*object, "Counters", {1000, 150}, {0, 655});
    // The board takes the canvas's whole width (square boards are limited by it) and the height
    // between the counters and the fill tip.
    GameObject* boardObject = ui::AddObject(*object, "Board", {1068, 1068}, {0, 24});
    GameGrid* grid = boardObject->addComponent<GameGrid>();
    parts.grid = grid;
    grid->moveAmountText = AddCounter(*counters, "Moves", TextNumber(1003), -340);
    grid->lineAmountText = AddCounter(*counters, "Lines", TextNumber(1004), 0);
    grid->fillAmountText = AddCounter(*counters, "Fill", TextNumber(1005), 340);

    GameObject* tip = ui::AddObject(*object, "FillTip", {1000, 90}, {0, -565});
    ui::AddBox(*tip, "Back", {860, 84}, {0, 0}, colors::kCardHigh, Shape::RoundedRect, 42.0f);
    Localize(1006, ui::AddLabel(*tip, "Text", "", fonts::kSmall, colors::kAccent, {840, 80}, {0, 0},
                                true));
    helpers.fillTip = tip;

    GameObject* buttons = ui::AddObject(*object, "Buttons", {1000, 160}, {0, -745});
    helpers.buttonContainer = buttons;
    engine::Button* undo =
        Localize(1007, ui::AddButton(*buttons, "UndoButton", "", {290, 140}, {-340, 0}));
    engine::Button* reset =
        Localize(1008, ui::AddButton(*buttons, "ResetButton", "", {290, 140}, {0, 0}));
    engine::Button* hint = Localize(
        1009, ui::AddButton(*buttons, "HintButton", "", {290, 140}, {340, 0}, colors::kBlue));
    AddIcon(*undo, "Undo", 66.0f, -78.0f, 32.0f);
    AddIcon(*reset, "Reset", 66.0f, -82.0f, 30.0f);
    AddIcon(*hint, "Hint", 66.0f, -98.0f);
    grid->undoButton = undo;
    auto* inLevel = buttons->addComponent<InLevelButtons>();
    inLevel->undo = undo;
    inLevel->reset = reset;
    inLevel->hint = hint;
    inLevel->grid = grid;
    engine::Ref<GameGrid> gridRef(grid);
    ui::SetOnClick(*undo, [gridRef] {
        if (GameGrid* g = gridRef.get(); g && !GameManager::isComplete) g->UndoLastMove();
    });
    ui::SetOnClick(*reset, [gridRef] {
        if (GameGrid* g = gridRef.get(); g && !GameManager::isComplete) g->ResetBoard();
    });
    ui::SetOnClick(*hint, [] {
        if (GameManager* flow = GameManager::instance) flow->ShowHint();
    });
    // The glow sits behind the button; the badge carries the hint count.
    GameObject& hintObject = hint->gameObject();
    auto* glow = ui::AddBox(*buttons, "TipGlow", {340, 190}, {340, 0},
                            colors::kAccent.withAlpha(0.9f), Shape::RoundedRect, 60.0f);
    glow->gameObject().setSiblingIndex(hintObject.siblingIndex());
    auto* hints = hintObject.addComponent<HintButtonController>();
    hints->tipGlow = &glow->gameObject();
    ui::ButtonLabel(*hint)->gameObject().rect().position = {2, 0};
    auto* badge =
        ui::AddBox(hintObject, "Badge", {76, 76}, {100, 0}, colors::kAccent, Shape::Circle);
    parts.hintAmount = ui::AddLabel(badge->gameObject(), "HintAmount", "1", 44.0f,
                                    colors::kBackground, {76, 76}, {0, 2}, true);

    // The win's confetti falls over the board.
    GameObject* celebration = ui::AddObject(*object, "Celebration", {1068, 1400}, {0, 24});
    celebration->addComponent<WinCelebration>()->grid = grid;

    // The guide: its instruction in place of the in-level buttons (the guide has none), and the
    // finger that shows the way.
    GameObject* guideText = ui::AddObject(*object, "GuideText", {1000, 90}, {0, -745});
    ui::AddBox(*guideText, "Back", {860, 84}, {0, 0}, colors::kCardHigh, Shape::RoundedRect, 42.0f);
    engine::Text* instruction = Localize(
        1066,
        ui::AddLabel(*guideText, "Text", "", fonts::kBody, colors::kText, {840, 80}, {0, 0}, true));
    guideText->setActive(false);
    GameObject* finger = ui::AddObject(*object, "Finger", {150, 150}, {0, 0});
    auto* fingerFade = finger->addComponent<engine::FadeGroup>();
    fingerFade->blocksRaycasts = false;
    ui::AddBox(*finger, "Ring", {120, 120}, {0, 0}, Color::white().withAlpha(0.75f), Shape::Ring,
               7.0f);
    // The hand's fingertip is at the object's centre, on the dot it points to.
    engine::Image* hand = ui::AddBox(*finger, "Hand", {150, 150}, {38, -62}, Color::white());
    hand->sprite = "Finger";
    finger->setActive(false);
    auto* guide = object->addComponent<GuideOverlay>();
    guide->finger = finger;
    guide->fingerFade = fingerFade;
    guide->instruction = guideText;
    guide->instructionText = instruction;
    guide->board = boardObject;
    helpers.finger = finger;
    return parts;
}

// --- bars -------------------------------------------------------------------------------------

void BuildTopBar(GameObject& root) {
    GameObject* object = root.addChild("TopBar");
    AnchorEdge(*object, true, 210.0f);
    // The bar's colour reaches the window's edges on windows of another shape.
    object->addComponent<engine::Image>(colors::kBar)->bleeds = true;
    auto* bar = object->addComponent<TopBar>();
    // No switch is announced at start: the bar begins as the home screen wants it.
    bar->headerText = Localize(1000, ui::AddLabel(*object, "Header", "", fonts::kHeader,
                                                  colors::kText, {520, 90}, {-40, 18}, true));
    GameObject* gameHeader = ui::AddObject(*object, "GameHeader", {520, 50}, {-40, -52});
    bar->gameHeader = gameHeader;
    bar->gameHeaderText =
        ui::AddLabel(*gameHeader, "PackName", "", fonts::kSmall, colors::kMuted, {520, 56});
    gameHeader->setActive(false);
    engine::Button* back = ui::AddButton(*object, "BackButton", "", {130, 130}, {-445, 0});
    AddIcon(*back, "Back", 64.0f, 0.0f);
    bar->backButton = &back->gameObject();
    back->gameObject().setActive(false);
    ui::SetOnClick(*back, [] {
        if (TopBar* top = TopBar::instance) top->OnBackClicked();
    });
    GameObject* stars = ui::AddObject(*object, "Stars", {200, 110}, {250, 0});
    stars->addComponent<engine::Image>(colors::kCard, Shape::RoundedRect, 55.0f)->blocksPointer =
        false;
    ui::AddLabel(*stars, "Icon", "\u2605", 56.0f, colors::kAccent, {70, 90}, {-50, 2});
    bar->starText = Left(
        ui::AddLabel(*stars, "StarCount", "0", 52.0f, colors::kText, {100, 90}, {40, 0}, true));
    // The settings sheet, from every screen with the bar.
    engine::Button* settings =
        ui::AddButton(*object, "SettingsButton", "", {130, 130}, {445, 0}, colors::kButton);
    ui::SetOnClick(*settings, [] { SettingsSheet::Open(); });
    ui::AddBox(settings->gameObject(), "Icon", {76, 76}, {0, 0}, colors::kText)->sprite = "Gear";
    // The home screen carries the game's name where the other screens have their back button;
    // the header keeps its word.
    GameObject* logo = ui::AddObject(*object, "Logo", {250, 150}, {-395, 0});
    Localize(1002,
             ui::AddLabel(*logo, "Name", "", 72.0f, colors::kAccent, {250, 130}, {0, 0}, true));
    bar->logo = logo;
}

// The caption and the icon of a sound switch follow its state ("Music: Off" and a struck note).
void SetToggleLabel(engine::Button& button, const std::string& what, bool on) {
    const bool music = what == "Music";
    const int number = music ? (on ? TextNumber(1016) : TextNumber(1017))
                             : (on ? TextNumber(1018) : TextNumber(1019));
    LocalizedText::Bind(ui::ButtonLabel(button), [number] { return Texts::GetString(number); });
    if (GameObject* icon = button.gameObject().findChild("Icon"))
        if (auto* image = icon->getComponent<engine::Image>())
            image->sprite = what + (on ? "" : "Off");
}

void BuildBottomBar(GameObject& root) {
    GameObject* object = root.addChild("BottomBar");
    AnchorEdge(*object, false, 190.0f);
    object->rect().sizeDelta.x = -40.0f;
    auto* bar = object->addComponent<BottomBar>();
    bar->bottomBar = object;
    object->addComponent<engine::Image>(colors::kBar, Shape::RoundedRect, 50.0f)->blocksPointer =
        true;
    engine::Button* music =
        Localize(1016, ui::AddButton(*object, "MusicButton", "", {300, 120}, {-335, 0}));
    engine::Button* sound =
        Localize(1018, ui::AddButton(*object, "SoundButton", "", {300, 120}, {0, 0}));
    engine::Button* reset =
        Localize(1008, ui::AddButton(*object, "ResetProgressButton", "", {300, 120}, {335, 0}));
    AddIcon(*music, "Music", 50.0f, -112.0f, 30.0f, 40.0f);
    AddIcon(*sound, "Sound", 50.0f, -112.0f, 30.0f, 40.0f);
    AddIcon(*reset, "Reset", 50.0f, -78.0f, 24.0f, 40.0f);
    engine::Ref<engine::Button> musicRef(music), soundRef(sound);
    ui::SetOnClick(*music, [musicRef] {
        SoundManager* sounds = SoundManager::instance;
        if (!sounds || !musicRef) return;
        sounds->ToggleMusic();
        SetToggleLabel(*musicRef.get(), "Music", sounds->IsMusicOn());
    });
    ui::SetOnClick(*sound, [soundRef] {
        SoundManager* sounds = SoundManager::instance;
        if (!sounds || !soundRef) return;
        sounds->ToggleSoundEffects();
        SetToggleLabel(*soundRef.get(), "Sound", sounds->IsSoundEffectsOn());
    });
    ui::SetOnClick(*reset, [] {
        if (PopupManager* popups = PopupManager::instance) popups->Show(kResetPopup);
    });
    // The labels follow the saved switches, which the sound manager has read by then.
    bar->onStarted = [musicRef, soundRef] {
        SoundManager* sounds = SoundManager::instance;
        if (!sounds) return;
        if (musicRef) SetToggleLabel(*musicRef.get(), "Music", sounds->IsMusicOn());
        if (soundRef) SetToggleLabel(*soundRef.get(), "Sound", sounds->IsSoundEffectsOn());
    };
}

// --- popups -----------------------------------------------------------------------------------

// A plain popup: a dimmed backdrop that takes every tap and a centred panel ("Panel").
GameObject* BuildPopupFrame(GameObject& root, const std::string& name, Vec2 panelSize) {
    GameObject* popup = root.addChild(name);
    Stretch(*popup);
    GameObject* backdrop = popup->addChild("Backdrop");
    Stretch(*backdrop);
    // The dimmer covers the whole window, the bands beside the canvas too.
    backdrop->addComponent<engine::Image>(colors::kBackdrop)->fillsOutput = true;
    ui::AddBox(*popup, "Panel", panelSize, {0, 0}, colors::kPanel, Shape::RoundedRect, 48.0f, true);
    return popup;
}

void BuildLevelConfirm(GameObject& root) {
    GameObject* popup = BuildPopupFrame(root, "LevelConfirm", {880, 760});
    GameObject& panel = *popup->findChild("Panel");
    auto* controller = popup->addComponent<LevelConfirmController>();
    controller->levelSelected = ui::AddLabel(panel, "Title", "", fonts::kTitle, colors::kAccent,
                                             {780, 110}, {0, 270}, true);
    Localize(1021,
             ui::AddLabel(panel, "Message", "", fonts::kBody, colors::kText, {760, 130}, {0, 140}))
        ->wrap = true;
    engine::Ref<LevelConfirmController> self(controller);
    ui::SetOnClick(*Localize(1022, ui::AddButton(panel, "PlayButton", "", {640, 140}, {0, -30},
                                                 colors::kGreen)),
                   [self] {
                       if (LevelConfirmController* c = self.get()) c->Play();
                   });
    ui::SetOnClick(*Localize(1023, ui::AddButton(panel, "TipsButton", "", {640, 140}, {0, -200},
                                                 colors::kBlue, 48.0f)),
                   [self] {
                       if (LevelConfirmController* c = self.get()) c->GetTip();
                   });
    engine::Button* close = ui::AddButton(panel, "CloseButton", "\u00D7", {100, 100}, {370, 320},
                                          colors::kButton, 48.0f);
    controller->closeBtn = close;
    ui::SetOnClick(*close, [self] {
        if (LevelConfirmController* c = self.get()) c->Hide();
    });
}

// The complete popup's best, centred on its own row, and "Show solution" at `solutionAt` from
// the row's centre (below it, beside the other buttons).
void AddBestAndSolution(GameObject& row, LevelCompleteController& controller, bool lastOne,
                        engine::Vec2 solutionAt, engine::Vec2 solutionSize) {
    const float h = row.rect().sizeDelta.y;
    engine::Text* best =
        ui::AddLabel(row, "Best", "", fonts::kSmall, colors::kText, {820, h}, {0, 0}, true);
    engine::Button* button = Localize(1024, ui::AddButton(row, "SolutionButton", "", solutionSize,
                                                          solutionAt, colors::kButton, 40.0f));
    engine::Ref<LevelCompleteController> self(&controller);
    ui::SetOnClick(*button, [self] {
        if (LevelCompleteController* c = self.get()) c->ShowSolution();
    });
    (lastOne ? controller.lastOneBestText : controller.bestText) = best;
    (lastOne ? controller.lastOneSolutionButton : controller.solutionButton) =
        &button->gameObject();
}

void BuildLevelComplete(GameObject& root) {
    // Every element has 16 units of room around it.
    GameObject* popup = BuildPopupFrame(root, "LevelComplete", {920, 1360});
    GameObject& panel = *popup->findChild("Panel");
    auto* controller = popup->addComponent<LevelCompleteController>();
    engine::Ref<LevelCompleteController> self(controller);

    // The pack-complete moment: a ribbon over the panel's top edge.
    GameObject* packDone = ui::AddObject(panel, "PackComplete", {760, 200}, {0, 700});
    ui::AddBox(*packDone, "Ribbon", {760, 200}, {0, 0}, Color::white())->sprite = "Ribbon";
    Localize(1061,
             ui::AddLabel(*packDone, "Title", "", 60.0f, colors::kText, {520, 90}, {0, 18}, true));
    controller->packComplete = packDone;
    packDone->setActive(false);

    controller->levelNameText =
        ui::AddLabel(panel, "LevelName", "", fonts::kBody, colors::kMuted, {820, 64}, {0, 500});
    // The star: gold and popping in when earned, an empty outline when not.
    GameObject* starArea = ui::AddObject(panel, "StarArea", {300, 300}, {0, 302});
    engine::Image* shine =
        ui::AddBox(*starArea, "Shine", {420, 420}, {0, 0}, Color::white().withAlpha(0.8f));
    shine->sprite = "Shine";
    controller->starShine = &shine->gameObject();
    engine::Image* star = ui::AddBox(*starArea, "Star", {240, 240}, {0, 0}, Color::white());
    star->sprite = "Star";
    controller->star = &star->gameObject();
    engine::Image* noStar = ui::AddBox(*starArea, "NoStar", {200, 200}, {0, 0}, Color::white());
    noStar->sprite = "StarEmpty";
    controller->noStar = &noStar->gameObject();
    controller->resultText =
        ui::AddLabel(panel, "Result", "", 52.0f, colors::kText, {820, 76}, {0, 98}, true);
    controller->movesText =
        ui::AddLabel(panel, "MovesToBeat", "", fonts::kSmall, colors::kMuted, {820, 56}, {0, 16});

    // The pack's progress: its name, "4 / 75" and a bar.
    GameObject* progress = ui::AddObject(panel, "PackProgress", {760, 120}, {0, -88});
    controller->packProgress = progress;
    controller->packNameText = Left(ui::AddLabel(*progress, "PackName", "", fonts::kSmall,
                                                 colors::kMuted, {500, 56}, {-130, 28}));
    controller->packProgressText = ui::AddLabel(*progress, "Count", "", fonts::kBody, colors::kText,
                                                {260, 56}, {250, 28}, true);
    controller->packProgressText->align = engine::TextAlign::Right;
    GameObject* barBack = &ui::AddBox(*progress, "Bar", {760, 22}, {0, -28}, colors::kCardHigh,
                                      Shape::RoundedRect, 11.0f)
                               ->gameObject();
    GameObject* fill =
        &ui::AddBox(*barBack, "Fill", {0, 22}, {0, 0}, colors::kGreen, Shape::RoundedRect, 11.0f)
             ->gameObject();
    fill->rect().anchorMin = {0.0f, 0.5f};
    fill->rect().anchorMax = {0.0f, 0.5f};
    fill->rect().pivot = {0.0f, 0.5f};
    controller->packProgressFill = fill;
    controller->packProgressWidth = 760.0f;

    GameObject* normal = ui::AddObject(panel, "Normal", {920, 1240});
    controller->Normal = normal;
    controller->normalTitle =
        Localize(1025, ui::AddLabel(*normal, "Title", "", fonts::kTitle, colors::kAccent,
                                    {820, 110}, {0, 600}, true));
    // One clear way on; the other two are quieter.
    ui::SetOnClick(*Localize(1026, ui::AddButton(*normal, "NextButton", "", {700, 150}, {0, -327},
                                                 colors::kGreen, 60.0f)),
                   [self] {
                       if (LevelCompleteController* c = self.get()) c->Play();
                   });
    ui::SetOnClick(*Localize(1027, ui::AddButton(*normal, "TipsButton", "", {700, 100}, {0, -468},
                                                 colors::kButton, fonts::kSmall)),
                   [self] {
                       if (LevelCompleteController* c = self.get()) c->GetTip();
                   });
    ui::SetOnClick(*Localize(1028, ui::AddButton(*normal, "BackButton", "", {342, 90}, {-179, -579},
                                                 colors::kPanel, fonts::kSmall)),
                   [self] {
                       if (LevelCompleteController* c = self.get()) c->Back();
                   });
    // Other rows (a best, a record) go into this place.
    GameObject* extras = ui::AddObject(*normal, "Extras", {820, 60}, {0, -210});
    AddBestAndSolution(*extras, *controller, false, {179, -369}, {342, 90});

    GameObject* last = ui::AddObject(panel, "LastOne", {920, 1240});
    controller->LastOne = last;
    controller->lastOneTitle =
        Localize(1059, ui::AddLabel(*last, "Title", "", fonts::kTitle, colors::kAccent, {820, 110},
                                    {0, 600}, true));
    controller->lastOneMessage = Localize(1060, ui::AddLabel(*last, "Message", "", fonts::kBody,
                                                             colors::kText, {780, 150}, {0, -246}));
    controller->lastOneMessage->wrap = true;
    // In their place when they carry internal words.
    controller->lastOneHeading =
        Localize(1062, ui::AddLabel(*last, "Heading", "", fonts::kTitle, colors::kAccent,
                                    {820, 110}, {0, 600}, true));
    controller->lastOneBody = Localize(
        1063, ui::AddLabel(*last, "Body", "", fonts::kBody, colors::kText, {780, 150}, {0, -246}));
    controller->lastOneBody->wrap = true;
    controller->lastOneHeading->gameObject().setActive(false);
    controller->lastOneBody->gameObject().setActive(false);
    ui::SetOnClick(*Localize(1028, ui::AddButton(*last, "BackButton", "", {700, 150}, {0, -478},
                                                 colors::kGreen, 60.0f)),
                   [self] {
                       if (LevelCompleteController* c = self.get()) c->Back();
                   });
    GameObject* lastExtras = ui::AddObject(*last, "Extras", {820, 50}, {0, -362});
    AddBestAndSolution(*lastExtras, *controller, true, {0, -248}, {400, 90});
}

void BuildUnlockPopup(GameObject& root) {
    // Room for the longest message (a pack the stars hold shut as well) above the buttons.
    GameObject* popup = BuildPopupFrame(root, "UnlockPopup", {880, 760});
    GameObject& panel = *popup->findChild("Panel");
    auto* controller = popup->addComponent<UnlockBundleController>();
    engine::Ref<UnlockBundleController> self(controller);
    Localize(1029, ui::AddLabel(panel, "Title", "", fonts::kTitle, colors::kAccent, {780, 110},
                                {0, 254}, true));
    controller->messageText = Localize(
        1030, ui::AddLabel(panel, "Message", "", fonts::kBody, colors::kText, {760, 200}, {0, 83}));
    controller->messageText->wrap = true;
    ui::SetOnClick(*Localize(1031, ui::AddButton(panel, "WatchButton", "", {640, 140}, {0, -103},
                                                 colors::kGreen)),
                   [self] {
                       if (UnlockBundleController* c = self.get()) c->OnUnlockBtnClick();
                   });
    ui::SetOnClick(*Localize(1032, ui::AddButton(panel, "CloseButton", "", {640, 120}, {0, -249})),
                   [self] {
                       if (UnlockBundleController* c = self.get()) c->OnCloseBtnClick();
                   });
}

// --- settings sheet ---------------------------------------------------------------------------

// A row of the sheet: a card with its label on the left.
GameObject* AddSheetRow(GameObject& rows, const std::string& name, int labelNumber) {
    GameObject* row = ui::AddObject(rows, name, {820, 130});
    row->rect().anchorMin = {0.5f, 1.0f};
    row->rect().anchorMax = {0.5f, 1.0f};
    row->rect().pivot = {0.5f, 1.0f};
    row->addComponent<engine::Image>(colors::kCard, Shape::RoundedRect, 36.0f)->blocksPointer =
        false;
    LocalizedText::Bind(Left(ui::AddLabel(*row, "Label", "", fonts::kBody, colors::kText, {500, 80},
                                          {-60, 0}, true)),
                        [labelNumber] { return Texts::GetString(labelNumber); });
    return row;
}

// An on/off switch at the right end of a row.
SettingsSheet::Switch AddSwitch(GameObject& row, const std::string& name,
                                std::function<void()> toggle) {
    SettingsSheet::Switch s;
    GameObject* object = ui::AddObject(row, name, {150, 84}, {305, 0});
    auto* track = object->addComponent<engine::Image>(colors::kLocked, Shape::RoundedRect, 42.0f);
    auto* button = object->addComponent<engine::Button>();
    button->pressedScale = 0.95f;
    ui::SetOnClick(*button, std::move(toggle));
    s.button = button;
    s.track = track;
    s.knob = &ui::AddBox(*object, "Knob", {66, 66}, {-34, 0}, colors::kText, Shape::Circle)
                  ->gameObject();
    return s;
}

// The player's figures: two rows of four cards, each a value over its label.
void BuildStatistics(GameObject& place) {
    auto* view = place.addComponent<StatisticsView>();
    const auto figures = StatisticsView::Figures({});
    constexpr int kPerRow = 4;
    constexpr float kCardWidth = 195.0f;
    constexpr float kCardHeight = 84.0f;
    GameObject* row = nullptr;
    for (size_t i = 0; i < figures.size(); ++i) {
        if (i % kPerRow == 0) {
            row = ui::AddObject(place, "StatsRow" + std::to_string(i / kPerRow), {820, kCardHeight},
                                {0, 0});
            row->rect().anchorMin = {0.5f, 1.0f};
            row->rect().anchorMax = {0.5f, 1.0f};
            row->rect().pivot = {0.5f, 1.0f};
        }
        const float x = (static_cast<float>(i % kPerRow) - (kPerRow - 1) / 2.0f) * 208.0f;
        GameObject* card = &ui::AddBox(*row, figures[i].name, {kCardWidth, kCardHeight}, {x, 0},
                                       colors::kCard, Shape::RoundedRect, 22.0f)
                                ->gameObject();
        view->values.push_back(ui::AddLabel(*card, "Value", figures[i].value, 40.0f, colors::kText,
                                            {kCardWidth - 10, 50}, {0, 12}, true));
        LocalizedText::Bind(ui::AddLabel(*card, "Label", "", 22.0f, colors::kMuted,
                                         {kCardWidth - 10, 32}, {0, -27}),
                            [number = figures[i].labelNumber] { return Texts::GetString(number); });
    }
}

void BuildSettingsSheet(GameObject& popups) {
    GameObject* object = popups.addChild(SettingsSheet::kPopupId);
    Stretch(*object);
    GameObject* backdrop = object->addChild("Backdrop");
    Stretch(*backdrop);
    backdrop->addComponent<engine::Image>(colors::kBackdrop)->fillsOutput = true;
    GameObject* panel = &ui::AddBox(*object, "Panel", {920, 1190}, {0, 0}, colors::kPanel,
                                    Shape::RoundedRect, 48.0f, true)
                             ->gameObject();
    auto* popup = object->addComponent<Popup>(SettingsSheet::kPopupId);
    popup->panel = panel;
    auto* sheet = object->addComponent<SettingsSheet>();
    engine::Ref<SettingsSheet> self(sheet);
    Localize(1033, ui::AddLabel(*panel, "Title", "", fonts::kTitle, colors::kAccent, {700, 110},
                                {0, 505}, true));
    engine::Button* close = ui::AddButton(*panel, "CloseButton", "\u00D7", {100, 100}, {385, 510},
                                          colors::kButton, 56.0f);
    ui::SetOnClick(*close, [self] {
        if (SettingsSheet* s = self.get()) s->Close();
    });

    GameObject* rows = ui::AddObject(*panel, "Rows", {820, 0}, {0, -170});
    rows->rect().anchorMin = {0.5f, 1.0f};
    rows->rect().anchorMax = {0.5f, 1.0f};
    rows->rect().pivot = {0.5f, 1.0f};
    auto* layout = rows->addComponent<VerticalLayout>();
    layout->spacing = 18.0f;
    layout->padding = 0.0f;
    auto rowIcon = [](GameObject& row, const std::string& sprite) {
        ui::AddBox(row, "Icon", {60, 60}, {-360, 0}, colors::kMuted)->sprite = sprite;
        return &row;
    };
    sheet->music = AddSwitch(*rowIcon(*AddSheetRow(*rows, "MusicRow", TextNumber(1034)), "Music"),
                             "MusicSwitch", [self] {
                                 if (SettingsSheet* s = self.get()) s->ToggleMusic();
                             });
    sheet->sound = AddSwitch(*rowIcon(*AddSheetRow(*rows, "SoundRow", TextNumber(1035)), "Sound"),
                             "SoundSwitch", [self] {
                                 if (SettingsSheet* s = self.get()) s->ToggleSound();
                             });
    GameObject* blind = rowIcon(*AddSheetRow(*rows, "ColourBlindRow", TextNumber(1036)), "Letters");
    Localize(1037, ui::AddLabel(*blind, "Note", "", fonts::kSmall * 0.8f, colors::kMuted, {500, 40},
                                {-60, -40}))
        ->align = engine::TextAlign::Left;
    blind->findChild("Label")->rect().position.y = 14.0f;
    sheet->colourBlind = AddSwitch(*blind, "ColourBlindSwitch", [self] {
        if (SettingsSheet* s = self.get()) s->ToggleColourBlind();
    });
    GameObject* howTo = rowIcon(*AddSheetRow(*rows, "HowToPlayRow", TextNumber(1038)), "Hint");
    ui::SetOnClick(*Localize(1039, ui::AddButton(*howTo, "HowToPlayButton", "", {220, 96}, {280, 0},
                                                 colors::kBlue, fonts::kSmall)),
                   [self] {
                       if (SettingsSheet* s = self.get()) s->HowToPlay();
                   });
    GameObject* reset = rowIcon(*AddSheetRow(*rows, "ResetRow", TextNumber(1040)), "Reset");
    ui::SetOnClick(*Localize(1008, ui::AddButton(*reset, "ResetProgress", "", {220, 96}, {280, 0},
                                                 Color::hex(0xD64550), fonts::kSmall)),
                   [self] {
                       if (SettingsSheet* s = self.get()) s->ResetProgress();
                   });
    // The player's figures go into this place, below the rows.
    GameObject* stats = ui::AddObject(*panel, "Statistics", {820, 0}, {0, -925});
    stats->rect().anchorMin = {0.5f, 1.0f};
    stats->rect().anchorMax = {0.5f, 1.0f};
    stats->rect().pivot = {0.5f, 1.0f};
    auto* statsLayout = stats->addComponent<VerticalLayout>();
    statsLayout->spacing = 12.0f;
    statsLayout->padding = 0.0f;
    BuildStatistics(*stats);
}

void BuildFrameworkPopups(GameObject& root) {
    GameObject* object = root.addChild("Popups");
    Stretch(*object);
    object->addComponent<PopupManager>();
    Popup* locked = MakeMessagePopup(*object, "pack_locked", "", "", "");
    for (const auto& [path, number] :
         {std::pair{"Panel/Title", TextNumber(1047)}, std::pair{"Panel/Message", TextNumber(1048)},
          std::pair{"Panel/CloseButton/Label", TextNumber(1064)}})
        if (GameObject* part = locked->gameObject().find(path))
            LocalizedText::Bind(part->getComponent<engine::Text>(),
                                [number = number] { return Texts::GetString(number); });
    BuildSettingsSheet(*object);

    // Deleting the progress asks first.
    GameObject* reset = object->addChild(kResetPopup);
    Stretch(*reset);
    GameObject* backdrop = reset->addChild("Backdrop");
    Stretch(*backdrop);
    // The dimmer covers the whole window, the bands beside the canvas too.
    backdrop->addComponent<engine::Image>(colors::kBackdrop)->fillsOutput = true;
    GameObject* panel = &ui::AddBox(*reset, "Panel", {880, 620}, {0, 0}, colors::kPanel,
                                    Shape::RoundedRect, 48.0f, true)
                             ->gameObject();
    Localize(1041,
             ui::AddLabel(*panel, "Title", "", 64.0f, colors::kAccent, {780, 110}, {0, 200}, true));
    Localize(1042,
             ui::AddLabel(*panel, "Message", "", fonts::kBody, colors::kText, {760, 140}, {0, 40}))
        ->wrap = true;
    auto* popup = reset->addComponent<Popup>(kResetPopup);
    popup->panel = panel;
    engine::Ref<Popup> popupRef(popup);
    ui::SetOnClick(*Localize(1008, ui::AddButton(*panel, "ConfirmButton", "", {340, 130},
                                                 {-190, -190}, Color::hex(0xD64550))),
                   [popupRef] {
                       engine::Engine* e = engine::Engine::current();
                       if (GameManager* flow = GameManager::instance) {
                           flow->DeleteGameArchive();
                           // The packs opened by videos and finished packs shut again.
                           if (e) LevelPackController::ForgetFlags(e->prefs(), flow->bundleInfos);
                       }
                       if (e) {
                           // Continue starts again from the first pack, and the statistics
                           // forget the levels with the progress.
                           e->prefs().deleteKey(FrontPage::kLastPackKey);
                           PlayerStats(e->prefs()).ForgetLevelRecords();
                       }
                       // The progress goes, the sound switches stay.
                       if (SoundManager* sounds = SoundManager::instance)
                           SoundSettingsKeptByReset() = sounds->Settings();
                       if (SaveManager* saves = SaveManager::instance) saves->DeleteGameArchive();
                       if (Popup* p = popupRef.get()) p->Close();
                       // The scene starts afresh without a save, so what is played from now on
                       // is saved again.
                       if (engine::Scene* scene = e ? e->scenes().activeScene() : nullptr)
                           e->scenes().loadScene(scene->buildIndex());
                   });
    ui::SetOnClick(
        *Localize(1043, ui::AddButton(*panel, "CancelButton", "", {340, 130}, {190, -190})),
        [popupRef] {
            if (Popup* p = popupRef.get()) p->Close();
        });
}

// The way on from a won board whose complete popup the back key closed.
void BuildFinishedBoardOffer(GameObject& gameScreen) {
    auto* offer = gameScreen.addComponent<FinishedBoardOffer>();
    engine::Button* button =
        Localize(2000, ui::AddButton(gameScreen, "ReopenCompleteButton", "", {700, 150}, {0, -745},
                                     colors::kGreen, 60.0f));
    engine::Ref<FinishedBoardOffer> self(offer);
    ui::SetOnClick(*button, [self] {
        if (FinishedBoardOffer* o = self.get()) o->Reopen();
    });
    offer->button = &button->gameObject();
    button->gameObject().setActive(false);
}

// The solution's parts on the game screen: the offer of a level that resists, and the bar
// shown under a drawn solution.
void BuildSolutionParts(GameObject& gameScreen, SolutionController& solution) {
    engine::Ref<SolutionController> self(&solution);
    engine::Button* offer =
        Localize(1024, ui::AddButton(gameScreen, "ShowSolutionButton", "", {520, 96}, {0, -610},
                                     colors::kButton, 44.0f));
    ui::SetOnClick(*offer, [self] {
        if (SolutionController* c = self.get()) c->Show();
    });
    solution.offer = &offer->gameObject();
    offer->gameObject().setActive(false);
    GameObject* bar = ui::AddObject(gameScreen, "SolutionBar", {1000, 160}, {0, -745});
    ui::AddBox(*bar, "Back", {1000, 150}, {0, 0}, colors::kCard, Shape::RoundedRect, 40.0f);
    Left(Localize(1044, ui::AddLabel(*bar, "Title", "", fonts::kBody, colors::kAccent, {520, 90},
                                     {-200, 0}, true)));
    ui::SetOnClick(*Localize(1045, ui::AddButton(*bar, "DoneButton", "", {300, 120}, {320, 0},
                                                 colors::kGreen)),
                   [self] {
                       if (SolutionController* c = self.get()) c->Close();
                   });
    solution.bar = bar;
    bar->setActive(false);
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
    hooks.showMessagePage = [](const std::string& title, const std::string& message) {
        if (LevelCompleteController* popup = LevelCompleteController::instance)
            popup->Show(title, message);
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
    ui::AddLabel(root, "ContentError", Texts::GetString(1046) + "\n" + error, fonts::kBody,
                 colors::kAccent, {1000, 600})
        ->wrap = true;
}

// Room at the top of the screens (a top bar lowered on tall displays, a header strip): the screens'
// content moves down with it, and the lists give up the room at their bottom.
void MakeRoomAtTop(GameObject& screens, float offset) {
    auto moveAll = [offset](GameObject* screen, const std::vector<std::string>& lists) {
        if (!screen) return;
        for (const auto& child : screen->children()) {
            if (child->name() == "StartDecoration") continue;
            const bool isList = std::find(lists.begin(), lists.end(), child->name()) != lists.end();
            child->rect().position.y -= isList ? offset / 2.0f : offset;
            if (isList) child->rect().sizeDelta.y -= offset;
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
    e.canvas().clearColor = colors::kBackground;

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
    e.templates().add(kPackListItemTemplate, BuildPackListItem);

    SaveManager* saves = root.addChild("SaveManager")->addComponent<SaveManager>();
    // A full disk must not go unnoticed: the player is told once, and every save point retries.
    saves->onSaveFailed = [] { GameManager::Hooks().toast(Texts::GetString(90)); };
    auto* sounds = root.addChild("SoundManager")->addComponent<SoundManager>();
    // After a progress reset there is no save yet: the switches are those the player had.
    if (auto& kept = SoundSettingsKeptByReset()) {
        sounds->SetMusicOn(kept->isMusicOn);
        sounds->SetSoundEffectsOn(kept->isSoundEffectsOn);
        kept.reset();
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
    Stretch(*screensObject);
    screensObject->addComponent<ScreenManager>()->logEvent = [](const std::string& eventName) {
        GameManager::Hooks().analyticsEvent(eventName);
    };
    BuildBundleScreen(*screensObject, flow->bundleInfos);
    BuildLevelListScreen(*screensObject);
    const GameScreenParts game = BuildGameScreen(*screensObject, *helpers);
    flow->gameGrid = game.grid;
    flow->hintAmountText = game.hintAmount;
    game.grid->hooks = options.boardHooks(audio);
    WireScreenHooks(*flow);
    game.grid->hooks.isLevelComplete = [] { return GameManager::isComplete; };
    game.grid->hooks.guideStartCell = [] { return GameManagerController::startCellPos; };
    game.grid->hooks.hideHintGlow = [] {
        if (HintButtonController* hints = HintButtonController::instance) hints->HideAni();
    };
    game.grid->hooks.showFillTip = [] {
        if (GameManagerController* c = GameManagerController::instance) c->ShowFillTip();
    };
    game.grid->hooks.gestureRefused = [] {
        if (GuideOverlay* guide = GuideOverlay::instance) guide->OnRefused();
    };
    game.grid->hooks.hideFillTip = [] {
        if (GameManagerController* c = GameManagerController::instance) c->HideFillTip();
    };
    helpers->HideFillTip();
    auto* solutionPlayer = game.grid->gameObject().addComponent<SolutionPlayer>();
    solutionPlayer->grid = game.grid;
    solution->player = solutionPlayer;
    BuildSolutionParts(*screensObject->findChild("game"), *solution);
    BuildFinishedBoardOffer(*screensObject->findChild("game"));
    if (DisplayInfo::AspectRatio() > TopBar::kTallRatio)
        MakeRoomAtTop(*screensObject, TopBar::kTallOffset);
    if (options.headerRoom > 0.0f) MakeRoomAtTop(*screensObject, options.headerRoom);

    BuildTopBar(root);
    BuildBottomBar(root);
    BuildLevelConfirm(root);
    BuildLevelComplete(root);
    BuildUnlockPopup(root);
    BuildFrameworkPopups(root);
    game.grid->SetDotLabels(SettingsSheet::ColourBlindOn(e.prefs()));
    // The bottom bar's switches follow the sheet's.
    if (GameObject* sheetObject = root.find(std::string("Popups/") + SettingsSheet::kPopupId)) {
        engine::Ref<engine::Button> music, sound;
        if (GameObject* m = root.find("BottomBar/MusicButton"))
            music = m->getComponent<engine::Button>();
        if (GameObject* so = root.find("BottomBar/SoundButton"))
            sound = so->getComponent<engine::Button>();
        sheetObject->getComponent<SettingsSheet>()->onChanged = [music, sound] {
            const SoundManager* sounds = SoundManager::instance;
            if (!sounds) return;
            if (music) SetToggleLabel(*music.get(), "Music", sounds->IsMusicOn());
            if (sound) SetToggleLabel(*sound.get(), "Sound", sounds->IsSoundEffectsOn());
        };
    }
    root.addChild("GameEventManager")->addComponent<GameEventManager>();
    GameManager::isComplete = false;
    return true;
}

}  // namespace lumo
