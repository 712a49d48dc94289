/*
 * Builds and drives the popup that follows a won level: how it went, the star, the pack's
 * progress, and either a next level or a last-level view. The Show() overloads pick the view, set
 * or clear the remembered pack and level, then go through Open(), which refills the outcome from
 * GameManager before the popup opens. ShowWeek() runs from those overloads and not from Open(), so
 * Reopen() keeps view and week as they were. Play() and a watched video start the remembered
 * level, while Back() hands over to the flow.
 */
#include "game/screens/LevelCompleteController.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayRecorder.h"
#include "game/flow/PlayerStats.h"
#include "game/flow/SolutionController.h"
#include "game/levels/LevelData.h"
#include "game/levels/PackInfo.h"
#include "game/screens/ScreenWidgets.h"
#include "game/ui/LocalFormats.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/Popup.h"
#include "game/ui/Widgets.h"

namespace lumo {
namespace {

// The views' titles, and the width of the rows under the star.
constexpr engine::Vec2 kViewTitleSize{820, 110};
constexpr engine::Vec2 kViewTitleAt{0, 600};
constexpr float kRowWidth = 820.0f;
// The view's wide way on, and its quieter buttons.
constexpr engine::Vec2 kWideButtonSize{700, 150};
// Two of these side by side make up the wide button's width: 342 + 16 + 342 = 700, hence the
// centres at -179 and 179 in Build().
constexpr engine::Vec2 kSmallButtonSize{342, 90};
// The last-level view's message (or its body in the player's words) above its button.
constexpr engine::Vec2 kLastOneMessageSize{780, 150};
// With a height of 150 the message covers -321 to -171; the best's row at -362 covers -387 to -337
// and the button at -478 starts at -403, which leaves 16 units between neighbours.
constexpr engine::Vec2 kLastOneMessageAt{0, -246};

// The popup's best, centred on its own row, and "Show solution" at `solutionAt` from the row's
// centre (below it, beside the other buttons).
void AddBestAndSolution(engine::GameObject& row, LevelCompleteController& controller, bool lastOne,
                        engine::Vec2 solutionAt, engine::Vec2 solutionSize) {
    const float h = row.rect().sizeDelta.y;
    engine::Text* best = ui::AddLabel(row, "Best", "", ui::fonts::kSmall, ui::colors::kText,
                                      {kRowWidth, h}, {0, 0}, true);
    engine::Button* button = Localize(1024, ui::AddButton(row, "SolutionButton", "", solutionSize,
                                                          solutionAt, ui::colors::kButton, 40.0f));
    ui::OnClick(*button, controller, &LevelCompleteController::ShowSolution);
    (lastOne ? controller.lastOneBestText : controller.bestText) = best;
    (lastOne ? controller.lastOneSolutionButton : controller.solutionButton) =
        &button->gameObject();
}

}  // namespace

void LevelCompleteController::awake() {
    gameObject().setActive(false);
}

// Fills the parts both views share, and turns the optional ones off as well as on, because the
// same objects serve one win after another. It takes nothing from _packInfo or _levelData: those
// tell of the next level, not of the one won.
void LevelCompleteController::ShowOutcome() {
    // The level just won is still the active one while its page opens.
    const GameManager* flow = GameManager::instance;
    // Null without a flow, so a non-null `won` also proves `flow`; the tests below lean on that.
    const LevelData* won = flow ? flow->ActiveLevelData : nullptr;
    // Its own pack: after the last level of a pack the flow has moved on to the next one, and a
    // popup shown again (after the solution) must still tell of the level won.
    const PackInfo* wonPack = flow && won ? flow->PackOfLevel(*won) : nullptr;
    // A side level (the daily puzzle) numbers 0 like the guide, but earns no star.
    const bool side = flow && flow->IsSideLevel();
    const bool guide = won && !side && flow->IsPlayingGuide();
    const bool starEarned = flow && !side && flow->LastStarEarned();

    if (engine::Text* name = levelNameText.get()) {
        if (!won || !wonPack)
            name->text.clear();
        else if (guide)
            Localize(1049, name);
        else if (side)
            name->text = fmt::format("{} \u00B7 {}", wonPack->packName, wonPack->packDescription);
        else
            LocalizedText::Bind(name, [pack = wonPack->packName, index = won->LevelIndex() + 1] {
                // `index` was raised by one in the capture, so LevelIndex() 3 reads as level 4.
                // The callback holds its own values and does not look at wonPack again.
                return FormatString(1050, pack, index);
            });
    }
    if (engine::Text* title = normalTitle.get()) Localize(guide ? 1051 : 1025, title);
    // The way out of a side level leads home, not to a pack's list.
    for (const char* form : {"Panel/Normal/BackButton", "Panel/LastOne/BackButton"})
        if (engine::GameObject* back = gameObject().find(form))
            if (auto* button = back->getComponent<engine::Button>())
                if (engine::Text* caption = ui::ButtonLabel(*button))
                    Localize(side ? 1052 : 1028, caption);
    const int lastMoves = flow ? flow->LastMoves() : 0;
    const int lastLines = flow ? flow->LastLines() : 0;
    // Order matters: a side level is told by its moves before the star is asked about, and a win
    // without a star gets text 1057. One move has a text of its own (1053 or 1055); 12 moves go
    // through 1054 or 1056 with the number put in.
    LocalizedText::Bind(resultText.get(), [flow, side, starEarned, lastMoves] {
        if (!flow) return std::string();
        if (side) return lastMoves == 1 ? Texts::GetString(1053) : FormatString(1054, lastMoves);
        if (starEarned)
            return lastMoves == 1 ? Texts::GetString(1055) : FormatString(1056, lastMoves);
        return Texts::GetString(1057);
    });
    LocalizedText::Bind(movesText.get(), [flow, starEarned, side, lastMoves, lastLines] {
        if (!flow || starEarned || side) return std::string();
        return FormatString(1058, lastMoves, lastLines);
    });

    auto& tweens = engine().tweens();
    if (engine::GameObject* s = star.get()) {
        s->setActive(starEarned);
        // Stops what an earlier opening may have left running, since Reopen() can come while the
        // star still moves; two tweens would pull at the same scale.
        tweens.kill(*s);
        if (starEarned) {
            // Starts at nothing, so the star stays unseen during the sequence's 0.15 s wait. With
            // kStarSeconds at 0.45 it grows to 1.25 in 0.27 s and settles to 1 in 0.18 s, done
            // after 0.6 s.
            s->rect().scale = {0.0f, 0.0f};
            auto grow = tweens.scale(*s, 1.25f, kStarSeconds * 0.6f);
            grow->setEase(engine::Ease::OutBack);
            auto pop = tweens.sequence(s);
            pop->appendInterval(0.15f).append(grow).append(
                tweens.scale(*s, 1.0f, kStarSeconds * 0.4f));
        }
    }
    if (engine::GameObject* shine = starShine.get()) {
        shine->setActive(starEarned);
        tweens.kill(*shine);
        if (starEarned) {
            // Shares the star's 0.15 s wait but moves more slowly: 0.6 s up to 1.1, then 0.8 s
            // each to 0.95 and 1.05, where it rests after 2.35 s.
            shine->rect().scale = {0.6f, 0.6f};
            auto grow = tweens.scale(*shine, 1.1f, 0.6f);
            grow->setEase(engine::Ease::OutCubic);
            auto glow = tweens.sequence(shine);
            glow->appendInterval(0.15f)
                .append(grow)
                .append(tweens.scale(*shine, 0.95f, 0.8f))
                .append(tweens.scale(*shine, 1.05f, 0.8f));
        }
    }
    // A side level gets neither star, which leaves the place free for the week row set by
    // ShowWeek().
    if (engine::GameObject* empty = noStar.get()) empty->setActive(flow && !starEarned && !side);

    // True only with both wonPack and flow at hand, so the code that depends on it uses them
    // without asking again.
    const bool showPack = wonPack && !guide && !side && flow;
    if (engine::GameObject* row = packProgress.get()) row->setActive(showPack);
    const int total = wonPack ? static_cast<int>(wonPack->levelFiles.size()) : 0;
    const int done = showPack ? flow->progress.GetNumCompletedLevels(*wonPack) : 0;
    if (showPack) {
        if (engine::Text* name = packNameText.get()) name->text = wonPack->packName;
        if (engine::Text* count = packProgressText.get())
            count->text = fmt::format("{} / {}", done, total);
        if (engine::GameObject* fill = packProgressFill.get()) {
            // An empty pack would divide by zero, so it counts as no progress. With 4 of 75 done
            // the share is about 0.053, which makes the fill about 40 of its 760 units wide; the
            // clamp keeps it within the bar.
            const float share = total > 0 ? static_cast<float>(done) / total : 0.0f;
            fill->rect().sizeDelta.x = packProgressWidth * std::clamp(share, 0.0f, 1.0f);
        }
    }
    // The personal best, and a look at the solution, of any level but the guide.
    std::string best;
    // The recorder's last completion may belong to another level, so it counts only when its id
    // matches the level won. Otherwise `best` stays empty and both labels are hidden below.
    if (const PlayRecorder* recorder = PlayRecorder::instance; recorder && won && !guide)
        if (const auto& last = recorder->LastCompletion(); last && last->levelId == won->Id())
            best = PlayerStats::BestText(last->best);
    for (const auto* text : {&bestText, &lastOneBestText}) {
        if (engine::Text* t = text->get()) {
            t->text = best;
            t->gameObject().setActive(!best.empty());
        }
    }
    const bool solution = won && !guide && SolutionController::instance;
    for (const auto* button : {&solutionButton, &lastOneSolutionButton})
        if (engine::GameObject* b = button->get()) b->setActive(solution);

    // The level that finished its pack: the pack-complete moment.
    const bool packFinished = showPack && won && won->LevelIndex() + 1 == total &&
                              flow->progress.IsPackFinished(*wonPack);
    // Needs the last level of the list and a finished pack: with 75 levels, index 74 passes the
    // first test, yet the ribbon stays hidden while the pack is unfinished.
    if (engine::GameObject* ribbon = packComplete.get()) {
        ribbon->setActive(packFinished);
        tweens.kill(*ribbon);
        if (packFinished) {
            ribbon->rect().scale = {0.3f, 0.3f};
            tweens.scale(*ribbon, 1.0f, 0.5f)->setEase(engine::Ease::OutBack);
        }
    }
}

// Outcome first, so the popup comes up with its texts and star already set. The view, week and
// remembered level are left as they are, which is what lets Reopen() use it.
void LevelCompleteController::Open() {
    ShowOutcome();
    if (Popup* popup = gameObject().getComponent<Popup>()) popup->Open();
}

// `pack` and `levelData` are the next level to play, not the one won. They are kept as plain
// pointers, so both must outlive their use in Play() and GetTip().
void LevelCompleteController::Show(PackInfo& pack, LevelData& levelData) {
    ShowWeek(nullptr);
    if (engine::GameObject* normal = Normal.get()) normal->setActive(true);
    if (engine::GameObject* last = LastOne.get()) last->setActive(false);
    _packInfo = &pack;
    _levelData = &levelData;
    Open();
    // Clears what an earlier video may have set, so its extra hints do not count for this new
    // offer.
    hintDouble = false;
}

void LevelCompleteController::Show() {
    Show(kBundleCompleteTitle, kBundleCompleteMessage, nullptr);
}

// Null hides the row. Otherwise `days` is read within this call and not kept, so the caller's week
// may go away afterwards. A missing day object is skipped without stopping the others.
void LevelCompleteController::ShowWeek(const DailyPuzzle::Week* days) {
    engine::GameObject* row = week.get();
    if (!row) return;
    row->setActive(days != nullptr);
    if (!days) return;
    for (int i = 0; i < 7; ++i) {
        engine::GameObject* day = row->findChild("Day" + std::to_string(i));
        if (!day) continue;
        const bool solved = days->solved[static_cast<size_t>(i)];
        if (auto* disc = day->findChild("Disc")) {
            if (auto* image = disc->getComponent<engine::Image>())
                image->color = solved ? ui::colors::kGreen : ui::colors::kButton;
        }
        if (engine::GameObject* check = day->findChild("Check")) check->setActive(solved);
        if (engine::GameObject* name = day->findChild("Name"))
            LocalizedText::Bind(name->getComponent<engine::Text>(),
                                [weekday = (days->firstWeekday + i) % 7] {
                                    // The days count on from firstWeekday and wrap round: with
                                    // firstWeekday 5, i = 3 gives (5 + 3) % 7 = 1.
                                    return LocalFormats::Weekday(weekday);
                                });
    }
}

// Two pairs of labels share one place: title and message, or heading and body when the title is
// kBundleCompleteTitle. The pair not in use is still filled but turned off. The choice compares
// text, so the header's constants must be passed word for word.
void LevelCompleteController::Show(const std::string& title, const std::string& message,
                                   const DailyPuzzle::Week* days) {
    ShowWeek(days);
    // The internal title and message stay in their fields for automation; the player reads
    // their own words in their place.
    const bool allPacks = title == kBundleCompleteTitle;
    if (engine::Text* text = lastOneTitle.get()) {
        // kPackCompleteTitle is swapped for text 1061; another title is shown as passed. The
        // string is captured by copy, so the callback does not depend on the caller's.
        LocalizedText::Bind(
            text, [title] { return title == kPackCompleteTitle ? Texts::GetString(1061) : title; });
        text->gameObject().setActive(!allPacks);
    }
    if (engine::Text* text = lastOneMessage.get()) {
        LocalizedText::Bind(text, [message] {
            return message == kBundleCompleteMessage ? Texts::GetString(1060) : message;
        });
        text->gameObject().setActive(!allPacks);
    }
    if (engine::Text* text = lastOneHeading.get()) {
        Localize(1062, text);
        text->gameObject().setActive(allPacks);
    }
    if (engine::Text* text = lastOneBody.get()) {
        LocalizedText::Bind(text, [message] {
            return message == kBundleCompleteMessage ? Texts::GetString(1063) : message;
        });
        text->gameObject().setActive(allPacks);
    }
    if (engine::GameObject* normal = Normal.get()) normal->setActive(false);
    if (engine::GameObject* last = LastOne.get()) last->setActive(true);
    // No next level is offered here. Nulling both keeps Play() and GetTip() from starting one
    // remembered from an earlier win.
    _packInfo = nullptr;
    _levelData = nullptr;
    Open();
}

void LevelCompleteController::Hide() {
    // Through the popup layer, so its stack stays right; at once.
    if (Popup* popup = gameObject().getComponent<Popup>())
        popup->Close();
    else
        gameObject().setActive(false);
}

// Withdraws a video still being waited for, so its answer does not start a level from a popup the
// player has left.
void LevelCompleteController::onDisable() {
    tipVideo_.Cancel();
}

bool LevelCompleteController::IsShown() const {
    return gameObject().activeSelf();
}

void LevelCompleteController::Play() {
    if (!IsShown()) return;
    Hide();
    // Lowered before StartLevel(), so a level taken this way starts without the video's extra
    // hints.
    hintDouble = false;
    GameManager* flow = GameManager::instance;
    // The last-level view's null level ends here: the popup is hidden by then, nothing starts and
    // no interstitial is asked for.
    if (!flow || !_packInfo || !_levelData) return;
    flow->StartLevel(*_packInfo, *_levelData);
    // Asked after the start, so it is judged by the new level's number.
    GameManager::Hooks().nextLevelInterstitial();
}

void LevelCompleteController::GetTip() {
    if (!IsShown() || !_packInfo || !_levelData) return;
    if (tipVideo_.IsOpen()) return;  // the video asked for still plays
    engine::Ref<LevelCompleteController> self(this);
    tipVideo_ = GameManager::Hooks().rewardedVideo(VideoFor::FreeTips, [self](bool watched) {
        LevelCompleteController* popup = self.get();
        if (!watched || !popup || !popup->IsShown()) return;
        popup->Hide();
        // Raised after Hide() and before StartLevel(), so the flag is up when the level starts.
        popup->hintDouble = true;
        if (GameManager* flow = GameManager::instance;
            flow && popup->_packInfo && popup->_levelData)
            flow->StartLevel(*popup->_packInfo, *popup->_levelData);
    });
}

void LevelCompleteController::ShowSolution() {
    if (!IsShown()) return;
    if (SolutionController* solution = SolutionController::instance) solution->Show();
}

void LevelCompleteController::Back() {
    if (!IsShown()) return;
    if (GameManager* flow = GameManager::instance)
        flow->OnLevelCompletePopupClosed(false, {"back_to_level_list"});
    Hide();
}

LevelCompleteController* LevelCompleteController::Build(engine::GameObject& root) {
    namespace colors = ui::colors;
    namespace fonts = ui::fonts;
    // Every element has 16 units of room around it.
    engine::GameObject& panel = AddPopupFrame(root, "LevelComplete", {920, 1360});
    MakeScreenPopup(panel);
    // Goes on the panel's parent, beside the Popup, so hiding turns off the whole popup and not
    // just the panel. The paths in ShowOutcome() start from that object too.
    auto* controller = panel.parent()->addComponent<LevelCompleteController>();

    // The pack-complete moment: a ribbon over the panel's top edge.
    engine::GameObject* packDone = ui::AddObject(panel, "PackComplete", {760, 200}, {0, 700});
    ui::AddBox(*packDone, "Ribbon", {760, 200}, {0, 0}, engine::Color::white())->sprite = "Ribbon";
    Localize(1061,
             ui::AddLabel(*packDone, "Title", "", 60.0f, colors::kText, {520, 90}, {0, 18}, true));
    controller->packComplete = packDone;
    packDone->setActive(false);

    controller->levelNameText = ui::AddLabel(panel, "LevelName", "", fonts::kBody, colors::kMuted,
                                             {kRowWidth, 64}, {0, 500});
    // The star: gold and popping in when earned, an empty outline when not.
    engine::GameObject* starArea = ui::AddObject(panel, "StarArea", {300, 300}, {0, 302});
    engine::Image* shine =
        ui::AddBox(*starArea, "Shine", {420, 420}, {0, 0}, engine::Color::white().withAlpha(0.8f));
    shine->sprite = "Shine";
    controller->starShine = &shine->gameObject();
    engine::Image* star = ui::AddBox(*starArea, "Star", {240, 240}, {0, 0}, engine::Color::white());
    star->sprite = "Star";
    controller->star = &star->gameObject();
    engine::Image* noStar =
        ui::AddBox(*starArea, "NoStar", {200, 200}, {0, 0}, engine::Color::white());
    noStar->sprite = "StarEmpty";
    controller->noStar = &noStar->gameObject();
    // In the star's place on the daily puzzle's page: its week. Today, the last, is ringed.
    constexpr float kDayPitch = 112.0f;
    constexpr float kDisc = 84.0f;
    engine::GameObject* weekRow = ui::AddObject(panel, "Week", {7 * kDayPitch, 160}, {0, 302});
    // Centres run from -3 * 112 = -336 to 336, with day 3 in the middle; days 104 wide leave 8
    // units between them. ShowWeek() finds Day0 to Day6, Disc, Check and Name by name, so renaming
    // one here silently drops its update.
    for (int i = 0; i < 7; ++i) {
        engine::GameObject* day = ui::AddObject(*weekRow, "Day" + std::to_string(i),
                                                {kDayPitch - 8, 160}, {(i - 3) * kDayPitch, 0});
        ui::AddBox(*day, "Disc", {kDisc, kDisc}, {0, 26}, colors::kButton, engine::Shape::Circle);
        ui::AddLabel(*day, "Check", "\u2713", 44.0f, colors::kText, {kDisc, kDisc}, {0, 26}, true);
        if (i == 6)
            ui::AddBox(*day, "Today", {kDisc + 20, kDisc + 20}, {0, 26}, colors::kAccent,
                       engine::Shape::Ring, 5.0f);
        ui::AddLabel(*day, "Name", "", fonts::kSmall, colors::kMuted, {kDayPitch - 8, 44},
                     {0, -50});
    }
    controller->week = weekRow;
    weekRow->setActive(false);
    controller->resultText =
        ui::AddLabel(panel, "Result", "", 52.0f, colors::kText, {kRowWidth, 76}, {0, 98}, true);
    controller->movesText = ui::AddLabel(panel, "MovesToBeat", "", fonts::kSmall, colors::kMuted,
                                         {kRowWidth, 56}, {0, 16});

    // The pack's progress: its name, "4 / 75" and a bar.
    constexpr float kProgressWidth = 760.0f;
    engine::GameObject* progress =
        ui::AddObject(panel, "PackProgress", {kProgressWidth, 120}, {0, -88});
    controller->packProgress = progress;
    controller->packNameText = AlignLeft(ui::AddLabel(*progress, "PackName", "", fonts::kSmall,
                                                      colors::kMuted, {500, 56}, {-130, 28}));
    controller->packProgressText = ui::AddLabel(*progress, "Count", "", fonts::kBody, colors::kText,
                                                {260, 56}, {250, 28}, true);
    controller->packProgressText->align = engine::TextAlign::Right;
    controller->packProgressFill = AddProgressBar(*progress, {kProgressWidth, 22}, {0, -28});
    // The fill's full width, which ShowOutcome() scales by the share done; it must match the width
    // given to AddProgressBar().
    controller->packProgressWidth = kProgressWidth;

    // Lies over the same area as LastOne; Show() turns on one of the two. Its name and that of
    // BackButton are part of the paths ShowOutcome() uses to change the button's caption.
    engine::GameObject* normal = ui::AddObject(panel, "Normal", {920, 1240});
    controller->Normal = normal;
    controller->normalTitle =
        Localize(1025, ui::AddLabel(*normal, "Title", "", fonts::kTitle, colors::kAccent,
                                    kViewTitleSize, kViewTitleAt, true));
    // One clear way on; the other two are quieter.
    ui::OnClick(*Localize(1026, ui::AddButton(*normal, "NextButton", "", kWideButtonSize, {0, -327},
                                              colors::kGreen, 60.0f)),
                *controller, &LevelCompleteController::Play);
    ui::OnClick(*Localize(1027, ui::AddButton(*normal, "TipsButton", "", {700, 100}, {0, -468},
                                              colors::kButton, fonts::kSmall)),
                *controller, &LevelCompleteController::GetTip);
    ui::OnClick(*Localize(1028, ui::AddButton(*normal, "BackButton", "", kSmallButtonSize,
                                              {-179, -579}, colors::kPanel, fonts::kSmall)),
                *controller, &LevelCompleteController::Back);
    // Other rows (a best, a record) go into this place.
    engine::GameObject* extras = ui::AddObject(*normal, "Extras", {kRowWidth, 60}, {0, -210});
    // The offset counts from the row's centre at -210, so the button lands at (179, -579), level
    // with Back at (-179, -579).
    AddBestAndSolution(*extras, *controller, false, {179, -369}, kSmallButtonSize);

    engine::GameObject* last = ui::AddObject(panel, "LastOne", {920, 1240});
    controller->LastOne = last;
    controller->lastOneTitle =
        Localize(1059, ui::AddLabel(*last, "Title", "", fonts::kTitle, colors::kAccent,
                                    kViewTitleSize, kViewTitleAt, true));
    controller->lastOneMessage =
        Localize(1060, ui::AddLabel(*last, "Message", "", fonts::kBody, colors::kText,
                                    kLastOneMessageSize, kLastOneMessageAt));
    controller->lastOneMessage->wrap = true;
    // In their place when they carry internal words.
    controller->lastOneHeading =
        Localize(1062, ui::AddLabel(*last, "Heading", "", fonts::kTitle, colors::kAccent,
                                    kViewTitleSize, kViewTitleAt, true));
    controller->lastOneBody =
        Localize(1063, ui::AddLabel(*last, "Body", "", fonts::kBody, colors::kText,
                                    kLastOneMessageSize, kLastOneMessageAt));
    controller->lastOneBody->wrap = true;
    controller->lastOneHeading->gameObject().setActive(false);
    controller->lastOneBody->gameObject().setActive(false);
    ui::OnClick(*Localize(1028, ui::AddButton(*last, "BackButton", "", kWideButtonSize, {0, -478},
                                              colors::kGreen, 60.0f)),
                *controller, &LevelCompleteController::Back);
    engine::GameObject* lastExtras = ui::AddObject(*last, "Extras", {kRowWidth, 50}, {0, -362});
    // Here the button ends up at -362 - 248 = -610, below the wide one, whose lower edge is at
    // -478 - 75 = -553.
    AddBestAndSolution(*lastExtras, *controller, true, {0, -248}, {400, 90});
    return controller;
}

}  // namespace lumo
