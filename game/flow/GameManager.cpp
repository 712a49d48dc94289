/*
 * Runs one level from start to completion and keeps the progress that results. Starting a level
 * sets the active pack, level and record, fills the board and announces it; the board's
 * ActiveLevelCompleted event then records the result, saves, and after a delay opens the page that
 * leads on. Side levels and guide replays share the board and the active pointers but branch off
 * early, so they leave progress alone. Delayed steps compare the active level, the screen and the
 * completion flag again before they act. start() loads the saved section before the board is
 * initialized, and Save() writes the same keys that LoadSection() reads.
 */
#include "game/flow/GameManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/formats/JsonFields.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/board/GameGrid.h"
#include "game/board/LumoAudio.h"
#include "game/board/SolutionPlayer.h"
#include "game/flow/GameEventManager.h"
#include "game/flow/GameManagerController.h"
#include "game/flow/PlayRecorder.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/SoundManager.h"
#include "game/ui/SoundNames.h"

namespace lumo {
namespace {

constexpr const char* kGameScreenId = "game";
constexpr const char* kBundlesScreenId = "bundles";
constexpr const char* kLevelListScreenId = "pack_levels";

// "0_1_1_0_2_1" -> {0:1, 1:0, 2:1}; a pair that is not two integers is skipped (and counted in
// `skipped`).
std::map<int, int> ParseStatuses(const std::string& text, int& skipped) {
    // Every field between underscores takes a slot, readable or not, so that a bad one spoils its
    // own pair without shifting the pairs after it.
    std::vector<std::optional<int>> numbers;
    size_t start = 0;
    // The test is <= so that an empty field after a trailing underscore counts too: "5_" gives 5
    // and an unreadable field, hence one skipped pair.
    while (start <= text.size()) {
        size_t end = text.find('_', start);
        if (end == std::string::npos) end = text.size();
        int value = 0;
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        const auto [ptr, ec] = std::from_chars(first, last, value);
        // The number must fill its whole field: "3x" stops before the end and is refused.
        numbers.push_back(ec == std::errc() && ptr == last && first != last
                              ? std::optional<int>(value)
                              : std::nullopt);
        start = end + 1;
    }
    std::map<int, int> statuses;
    // An odd count leaves a last number without partner, counted as one skipped: "0_1_1" gives
    // {0:1} and skipped 1. Empty text also yields one unreadable field, but it means no statuses
    // and counts as nothing skipped.
    skipped = numbers.size() % 2 != 0 && !text.empty() ? 1 : 0;
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
        // A negative index is refused like an unreadable one; the status is taken as it comes.
        if (numbers[i] && numbers[i + 1] && *numbers[i] >= 0)
            statuses[*numbers[i]] = *numbers[i + 1];
        else
            ++skipped;
    }
    return statuses;
}

// The reverse of ParseStatuses, in rising index order: {0:1, 2:1} becomes "0_1_2_1", and an empty
// map becomes empty text.
std::string StatusesText(const std::map<int, int>& statuses) {
    std::string text;
    for (const auto& [index, status] : statuses) {
        if (!text.empty()) text += '_';
        text += std::to_string(index) + "_" + std::to_string(status);
    }
    return text;
}

}  // namespace

// Without a live manager the callers get a set of do-nothing hooks, so they can call through the
// result unchecked. The reference to the real hooks lives only as long as the manager.
const FlowHooks& GameManager::Hooks() {
    static const FlowHooks none;
    return instance ? instance->hooks : none;
}

const ScreenHooks& GameManager::Screens() {
    static const ScreenHooks none;
    return instance ? instance->screenHooks : none;
}

void GameManager::awake() {
    // Looks up the hook at each call, so hooks filled in after awake() still count.
    progress.isDebugEnvironment = [this] { return hooks.isDebugEnvironment(); };
    // The source is shared by all screens and can be called without a manager, so it goes through
    // instance and answers 0 when there is none.
    Screen::starAmountSource = [] {
        return GameManager::instance ? GameManager::instance->progress.StarAmount : 0;
    };
}

// Connects the listeners, then loads the saved section, cuts progress that no longer fits the
// packs, passes the notes of both steps on together, and only then initializes the board, which so
// finds the progress in place.
void GameManager::start() {
    // Leaving the board ends a guide replay: the level it covered comes back.
    if (ScreenManager* screens = ScreenManager::instance)
        screens->AddSwitchListener(&gameObject(),
                                   [this](const std::string&, const std::string& to) {
                                       // Showing the game screen is part of the replay itself and
                                       // must not end it. The player is already on the way to
                                       // another screen here, hence no extra step back.
                                       if (replay_.active && to != kGameScreenId)
                                           EndGuideReplay(false);
                                   });
    if (GameEventManager* events = GameEventManager::instance)
        events->AddListener(
            GameEventManager::ActiveLevelCompleted,
            [this](const GameEventData& data) { OnActiveLevelComplete(std::get<int>(data.at(0))); },
            &gameObject());
    std::optional<engine::Json> section;
    if (SaveManager* saves = SaveManager::instance) {
        saves->Register(*this);
        registeredWith_ = saves;
        // Stays empty when there is no save manager or no saved section; LoadSection then gets
        // null and sets the values of a new game.
        section = saves->LoadSave(kSaveId);
    }
    std::vector<std::string> problems;
    LoadSection(section ? &*section : nullptr, &problems);
    for (const auto& [packId, count] : progress.DropStaleProgress())
        problems.push_back("pack " + packId + " has " + std::to_string(count) +
                           " levels; its progress is cut to that");
    if (registeredWith_) registeredWith_->ReportDropped(kSaveId, problems);
    if (GameGrid* grid = gameGrid.get()) grid->Initialize();
}

void GameManager::onDestroy() {
    // The remembered save manager may be gone by now, so it is used only while it is still the
    // live one.
    if (registeredWith_ && registeredWith_ == SaveManager::instance)
        registeredWith_->Unregister(*this);
    registeredWith_ = nullptr;
    // Only the live manager resets the source; otherwise the star source of another manager that
    // has taken its place would be lost.
    if (instance == this) Screen::starAmountSource = [] { return 0; };
}

// --- level start and completion ----------------------------------------------------------------

void GameManager::StartLevel(PackInfo& pack, LevelData& level) {
    Begin(pack, level, false);
}

// Same start as a numbered level, but the record stays out of the saved ones, the ad count is not
// refilled and no level entry is told. Its completion goes to CompleteSideLevel.
void GameManager::StartSideLevel(PackInfo& pack, LevelData& level) {
    Begin(pack, level, true);
}

// The one path by which a level takes the board for real. Whatever belonged to the level before (a
// shown solution, a waiting hint video, a guide replay) is ended first, then the active pointers
// are set, the board is filled and the start is announced.
void GameManager::Begin(PackInfo& pack, LevelData& level, bool side) {
    // A solution on show gives the board back before it takes the new level.
    if (SolutionPlayer* solution = SolutionPlayer::instance) solution->Stop();
    sideLevel_ = side;
    // Hints belong to the level they were asked in: a video answered after it ends grants none.
    hintVideo_.Cancel();
    // A real start ends any guide replay: the board is this level's from now on.
    replay_ = GuideReplay{};
    // Hints are not carried over: a player with 5 left starts the next level with 1, or with 3
    // when the doubled hints apply.
    progress.HintAmount = 1;
    if (screenHooks.takeDoubledHints()) progress.HintAmount = 3;

    // Every start begins with an empty board.
    auto record = std::make_shared<LevelSaveData>();
    // A side level's record is never saved.
    if (!side) progress.levelSaveDatas[level.Id()] = record;
    // Shared ownership keeps the record alive while the board uses it: completing the level erases
    // the saved entry, and a side level never has one.
    activeRecord_ = record;
    level.undoPlacedLineSegments.reset();
    level.undoNumMoves = 0;
    level.undoLastChangedLineIndex = -1;

    hooks.levelTimerStarted();
    screenHooks.levelStarted();

    // Set before the board is filled and the event is sent, since LevelStarted handlers run
    // synchronously and may ask for the active level.
    ActivePackInfo = &pack;
    ActiveLevelData = &level;
    if (GameGrid* grid = gameGrid.get()) grid->SetupLevel(level, *record);
    UpdateHintAmountText();

    SendGameEvent(GameEventManager::LevelStarted);
    if (ScreenManager* screens = ScreenManager::instance) screens->Show(kGameScreenId);

    // The count falls by one per completed numbered level and is refilled only at a start. With
    // numLevelsBetweenAds at 3 it goes 3, 2, 1, 0, and the next numbered start makes it 3 again.
    if (!side && progress.NumLevelsTillAd < 1) progress.NumLevelsTillAd = numLevelsBetweenAds;

    if (GameGrid* grid = gameGrid.get()) grid->CheckLightBall();
    if (!side) hooks.levelEntered();

    const int playing = hooks.levelPlaying();
    // The guide's toggles: a side level numbers 0 too, but is played with the usual buttons.
    const bool guide = playing == 0 && !side;
    if (GameManagerController* helpers = GameManagerController::instance) {
        if (engine::GameObject* buttons = helpers->buttonContainer.get())
            buttons->setActive(!guide);
        if (engine::GameObject* finger = helpers->finger.get()) finger->setActive(guide);
    }
    // Cleared for a restart of the same level too. That is how a complete page still due from its
    // first completion knows to stay away, since the level pointer alone would match.
    isComplete = false;
    engine::log().info("level started: pack {} level {} (global {}, playing {}){}", pack.packId,
                       level.LevelIndex(), GetCurrentLevel(), playing, side ? ", apart" : "");
}

// Null for an index outside the pack, which callers take as "no such level" at both ends. The
// pointer leads into the pack's own list.
LevelData* GameManager::LevelAt(PackInfo& pack, int index) {
    auto& levels = pack.LevelDatas();
    if (index < 0 || index >= static_cast<int>(levels.size())) return nullptr;
    return &levels[static_cast<size_t>(index)];
}

void GameManager::NextLevel() {
    if (!ActivePackInfo || !ActiveLevelData) return;
    if (LevelData* next = LevelAt(*ActivePackInfo, ActiveLevelData->LevelIndex() + 1))
        StartLevel(*ActivePackInfo, *next);
}

// Goes to the level before the active one, not to the last of the pack. On the first level the
// index asked for is -1, so nothing happens.
void GameManager::LastLevel() {
    if (!ActivePackInfo || !ActiveLevelData) return;
    if (LevelData* previous = LevelAt(*ActivePackInfo, ActiveLevelData->LevelIndex() - 1))
        StartLevel(*ActivePackInfo, *previous);
}

// Puts the guide level on the board without going through Begin: hints, the ad count, the saved
// records and the side level flag of the covered level stay as they are for its return. Does
// nothing without a board.
void GameManager::ReplayGuide(PackInfo& guidePack, LevelData& level) {
    GameGrid* grid = gameGrid.get();
    if (!grid) return;
    if (SolutionPlayer* solution = SolutionPlayer::instance) solution->Stop();
    // Asked for again during a replay, it keeps the state stored the first time; storing anew
    // would take the guide itself for the covered level.
    if (!replay_.active) {
        replay_.pack = ActivePackInfo;
        replay_.level = ActiveLevelData;
        replay_.record = activeRecord_;
        replay_.wasComplete = isComplete;
    }
    replay_.active = true;
    replay_.practice = LevelSaveData{};
    ScreenManager* screens = ScreenManager::instance;
    // Must be read before Show() below changes the current screen; it decides whether finishing
    // the practice leads back.
    replay_.fromOtherScreen = screens && screens->CurrentScreenId() != kGameScreenId;
    ActivePackInfo = &guidePack;
    ActiveLevelData = &level;
    isComplete = false;
    level.undoPlacedLineSegments.reset();
    level.undoNumMoves = 0;
    level.undoLastChangedLineIndex = -1;
    grid->SetupLevel(level, replay_.practice);
    SendGameEvent(GameEventManager::LevelStarted);
    if (screens) screens->Show(kGameScreenId);
    if (GameManagerController* helpers = GameManagerController::instance) {
        if (engine::GameObject* buttons = helpers->buttonContainer.get()) buttons->setActive(false);
        if (engine::GameObject* finger = helpers->finger.get()) finger->setActive(true);
        helpers->ShowFingerGuide();
    }
    engine::log().info("how to play: the guide level is replayed as practice");
}

// Restores the pack, level and completion flag that ReplayGuide put aside. `goBack` also returns
// to the screen the replay was asked from, if that was not the game screen.
void GameManager::EndGuideReplay(bool goBack) {
    if (!replay_.active) return;
    // The state is taken out and cleared first, because the steps below can lead back here: Back()
    // switches screens, and the listener from start() would end a replay that still looked active.
    GuideReplay was = std::move(replay_);
    replay_ = GuideReplay{};
    ActivePackInfo = was.pack;
    ActiveLevelData = was.level;
    isComplete = was.wasComplete;
    GameGrid* grid = gameGrid.get();
    // When no level was active before the replay there is nothing to set up, and the board keeps
    // what it shows.
    if (grid && was.level && was.record) {
        // The level that was on the board comes back as it was left.
        grid->SetupLevel(*was.level, *was.record);
        grid->CheckLightBall();
        SendGameEvent(GameEventManager::LevelStarted);
    }
    if (GameManagerController* helpers = GameManagerController::instance) {
        // The buttons stay hidden when no level came back or the one that did is the guide. The
        // finger is switched off in either case.
        const bool guide = !was.level || IsPlayingGuide();
        if (engine::GameObject* buttons = helpers->buttonContainer.get())
            buttons->setActive(!guide);
        if (engine::GameObject* finger = helpers->finger.get()) finger->setActive(false);
    }
    if (goBack && was.fromOtherScreen)
        if (ScreenManager* screens = ScreenManager::instance) screens->Back();
}

// Receives the board's completion event and takes one of three ways: practice, side level or
// numbered level. The replay is tested first because sideLevel_ still describes the level it
// covers.
void GameManager::OnActiveLevelComplete(int moves) {
    if (replay_.active) {
        // Practice: the sound and the board's celebration, nothing recorded.
        if (isComplete) return;
        isComplete = true;
        if (LumoAudio* audio = LumoAudio::instance) audio->OnCompleteAll();
        engine::log().info("how to play: the guide level is done in {} moves", moves);
        engine().schedule(kCompletePageDelay * 1.5f, &gameObject(), [this] {
            // Leaving the game screen during the delay has already ended the replay; going back a
            // second time would leave the wrong screen.
            if (!replay_.active) return;
            EndGuideReplay(true);
            hooks.toast(Texts::GetString(1095));
        });
        return;
    }
    LevelData* level = ActiveLevelData;
    // A level completes once: a hint or a reset while the page is due cannot complete it again.
    if (!level || isComplete) return;
    if (sideLevel_) {
        CompleteSideLevel(*level, moves);
        return;
    }
    const int lines = static_cast<int>(level->LinePositions().size());
    // A star takes no more moves than the level has lines: with 5 lines, 5 moves earn it and 6 do
    // not.
    const bool starEarned = moves <= lines;
    lastStarEarned_ = starEarned;
    lastMoves_ = moves;
    lastLines_ = lines;
    // Asked before SetLevelComplete is given the star status below, so that a level played again
    // for its star raises the total only once.
    if (starEarned && !progress.HasEarnedStar(*level)) IncreaseStarAmount(1);
    progress.SetLevelComplete(*level,
                              starEarned ? Progress::STATUS_STAR : Progress::STATUS_COMPLETED);
    // A finished level needs no saved board any more; activeRecord_ still holds the record for the
    // board on show.
    progress.levelSaveDatas.erase(level->Id());
    // Finishing the last level of a pack opens the next pack's flag now rather than on the
    // complete page, so that leaving or quitting before the page keeps it open.
    if (const PackInfo* pack = PackOfLevel(*level);
        pack && level->LevelIndex() + 1 == static_cast<int>(pack->levelFiles.size()))
        if (const PackInfo* next = NextPackOf(*pack)) screenHooks.openPackFlag(*next);

    if (LumoAudio* audio = LumoAudio::instance) audio->OnCompleteAll();
    screenHooks.levelEnded();
    // Counted before the save below, so the written ad count includes this level.
    progress.NumLevelsTillAd -= 1;
    isComplete = true;
    engine::log().info("level completed: pack {} level {} in {} moves ({} lines){}",
                       level->PackId(), level->LevelIndex(), moves, lines,
                       starEarned ? ", star earned" : "");
    // The win is pending before the level is saved as won: a quit before the page below runs
    // its win step at the next launch, never losing it.
    const int playing = hooks.levelCompleted();
    // Progress is written at once too, so a crash never loses a finished level.
    if (SaveManager* saves = SaveManager::instance) saves->Save();
    // Whichever branch runs, the win is told once: here when the page is skipped, or in
    // ShowCompletePage. The playing number is captured now because a level started during the
    // delay may change what the hook answers.
    engine().schedule(kCompletePageDelay, &gameObject(), [this, level, playing] {
        // A level started in the meantime has taken the board: its page is not this one, but
        // the win is still told.
        if (!isComplete || ActiveLevelData != level) {
            engine::log().info("complete page skipped: another level has started");
            hooks.levelWon(playing);
            return;
        }
        // The page opens only over the board of that level; after a quick exit the win is
        // still told.
        if (const ScreenManager* screens = ScreenManager::instance;
            screens && screens->CurrentScreenId() != kGameScreenId) {
            engine::log().info("complete page skipped: the level was left");
            hooks.levelWon(playing);
            return;
        }
        ShowCompletePage(playing);
    });
}

// Keeps the last result and celebrates, but records no status, adds no star, saves nothing and
// tells no win. After the delay only onSideLevelCompleted runs, and only if the level is still on
// the board and the game screen is showing.
void GameManager::CompleteSideLevel(LevelData& level, int moves) {
    lastMoves_ = moves;
    lastLines_ = static_cast<int>(level.LinePositions().size());
    lastStarEarned_ = moves <= lastLines_;
    if (LumoAudio* audio = LumoAudio::instance) audio->OnCompleteAll();
    screenHooks.levelEnded();
    isComplete = true;
    engine::log().info("level completed: {} (apart from the packs) in {} moves", level.Id(), moves);
    // Used only for comparison in the delayed step, never to reach the level.
    const LevelData* played = &level;
    engine().schedule(kCompletePageDelay, &gameObject(), [this, played, moves] {
        if (!isComplete || ActiveLevelData != played) return;
        if (const ScreenManager* screens = ScreenManager::instance;
            screens && screens->CurrentScreenId() != kGameScreenId)
            return;
        if (SoundManager* sounds = SoundManager::instance) sounds->Play(sounds::kLevelCompleted);
        onSideLevelCompleted(moves);
    });
}

// Picks the page by what follows the finished level, in this order: the next level of the pack,
// the game's first level after the guide, the bundle or pack page after the last pack, the reason
// why the next pack is closed, or the first level of the next pack.
void GameManager::ShowCompletePage(int playingLevel) {
    if (SoundManager* sounds = SoundManager::instance) sounds->Play(sounds::kLevelCompleted);
    PackInfo* pack = ActivePackInfo;
    LevelData* level = ActiveLevelData;
    PackInfo* nextActivePack = nullptr;
    if (pack && level) {
        if (LevelData* next = LevelAt(*pack, level->LevelIndex() + 1)) {
            screenHooks.showNextLevelPage(*pack, *next);
        } else if (IsPlayingGuide()) {
            // The guide level ends: on to the first level of the game.
            if (!bundleInfos.empty() && !bundleInfos.front().PackInfos().empty()) {
                PackInfo& first = bundleInfos.front().PackInfos().front();
                if (LevelData* firstLevel = LevelAt(first, 0))
                    screenHooks.showNextLevelPage(first, *firstLevel);
            }
        } else if (PackInfo* nextPack = NextPackOf(*pack); !nextPack) {
            // The last pack of its bundle: the bundle is complete only when every pack is.
            const BundleInfo* bundle = progress.getCurrentBundleInfo(*pack);
            // Without a bundle both counts are 0 and so equal, which leads to the bundle page; the
            // branch that reads the bundle's name is reached only with a bundle.
            const size_t packs = bundle ? bundle->PackInfos().size() : 0;
            // Packs need not be finished in order, so all are counted: the last of 4 finished
            // while one is still open gives 3 of 4 and the pack page.
            const size_t finished =
                bundle ? static_cast<size_t>(std::count_if(
                             bundle->PackInfos().begin(), bundle->PackInfos().end(),
                             [this](const PackInfo& p) { return progress.IsPackFinished(p); }))
                       : 0;
            if (finished == packs)
                screenHooks.showBundleCompletePage();
            else
                screenHooks.showPackCompletePage(
                    FormatString(1065, bundle->BundleName(), finished, packs));
        } else if (progress.IsPackLocked(*nextPack) || screenHooks.isPackShut(*nextPack)) {
            // The next pack waits for more than this pack: the level list, and why.
            screenHooks.showPackCompletePage(screenHooks.packShutReason(*nextPack));
        } else if (LevelData* firstLevel = LevelAt(*nextPack, 0)) {
            // The next pack becomes the active one only when the hook reports true for its page.
            if (screenHooks.showNextLevelPage(*nextPack, *firstLevel)) nextActivePack = nextPack;
        }
    }
    // Told before the active pack changes, so a handler still finds the pack that was just played.
    hooks.levelWon(playingLevel);
    if (nextActivePack) ActivePackInfo = nextActivePack;
}

// The first data item names the button chosen on the page. Empty data or an unknown name does
// nothing, whether or not the popup was cancelled.
void GameManager::OnLevelCompletePopupClosed(bool /*cancelled*/,
                                             const std::vector<std::string>& data) {
    if (data.empty()) return;
    const std::string& action = data[0];
    ScreenManager* screens = ScreenManager::instance;
    if (action == "next_level") {
        NextLevel();
    } else if (action == "replay") {
        if (ActivePackInfo && ActiveLevelData) StartLevel(*ActivePackInfo, *ActiveLevelData);
    } else if (action == "back_to_level_list") {
        if (!screens) return;
        // Back one screen, when that is the list. A level started elsewhere (Continue on the
        // home screen) leads to the list of its own pack, with the home screen below it.
        const auto& below = screens->BackStack();
        const PackInfo* played = ActiveLevelData ? PackOfLevel(*ActiveLevelData) : nullptr;
        // A plain step back also serves a level whose pack is in no bundle, as there is no list to
        // lead to.
        if ((!below.empty() && below.back() == kLevelListScreenId) || !played ||
            !progress.getCurrentBundleInfo(*played)) {
            screens->Back();
            return;
        }
        screens->BackTo(kBundlesScreenId);
        // Sent before the list is shown, so its handlers know the pack by the time the screen
        // opens.
        SendGameEvent(GameEventManager::PackSelected, {GameEventItem{played}});
        screens->Show(kLevelListScreenId);
    } else if (action == "back_to_bundle_list") {
        if (screens) screens->BackTo(kBundlesScreenId);
    }
}

// Changes the total and tells the listeners; marking which level earned the star is left to the
// caller.
void GameManager::IncreaseStarAmount(int amt) {
    progress.StarAmount += amt;
    SendGameEvent(GameEventManager::StarsIncreased);
}

// --- hints -------------------------------------------------------------------------------------

void GameManager::ShowHint() {
    GameGrid* grid = gameGrid.get();
    // A hint is only taken when the board can show it.
    if (isComplete || !grid || grid->isPointerActive()) return;
    // The board shows a solution: there is no level to help with.
    if (SolutionPlayer* solution = SolutionPlayer::instance; solution && solution->IsActive())
        return;
    if (progress.HintAmount < 1 && !freeHints) {
        if (hintVideo_.IsOpen()) return;  // the video asked for still plays
        // The answer may come after this manager is destroyed, so it holds a reference it can test
        // instead of `this`.
        engine::Ref<GameManager> self(this);
        hintVideo_ = hooks.rewardedVideo(VideoFor::Hint, [self](bool watched) {
            if (!watched) return;
            if (GameManager* flow = self.get()) flow->GiveHints(2);
        });
        return;
    }
    // With freeHints the count may already be 0, and the lower bound keeps it from going negative.
    progress.HintAmount = std::max(progress.HintAmount - 1, 0);
    UpdateHintAmountText();
    grid->ShowHint();
    if (PlayRecorder* recorder = PlayRecorder::instance) recorder->OnHintUsed();
}

void GameManager::GiveHints(int amount) {
    progress.HintAmount += amount;
    UpdateHintAmountText();
}

void GameManager::UpdateHintAmountText() {
    if (engine::Text* text = hintAmountText.get()) text->text = HintText(progress.HintAmount);
}

// --- queries -----------------------------------------------------------------------------------

const PackInfo* GameManager::PackOfLevel(const LevelData& level) const {
    if (ActivePackInfo && ActivePackInfo->packId == level.PackId()) return ActivePackInfo;
    return progress.FindPackById(level.PackId());
}

// Answers 0 when no level is active or its pack is not found.
int GameManager::GetCurrentLevel() const {
    if (!ActiveLevelData) return 0;
    // The level is numbered within its own pack, which is the active pack except right after a
    // finished pack has handed over to the next one.
    const PackInfo* pack = PackOfLevel(*ActiveLevelData);
    return pack ? progress.GlobalLevelNumber(*pack, ActiveLevelData->LevelIndex()) : 0;
}

// Turns a read-only pack pointer into the changeable pack it points at. The match is by address,
// not by id, so a copy of a pack, or one held outside the bundles and the guide, gives null.
PackInfo* GameManager::FindPack(const PackInfo* pack) {
    if (!pack) return nullptr;
    for (auto& bundle : bundleInfos)
        for (auto& p : bundle.PackInfos())
            if (&p == pack) return &p;
    if (GameManagerController* helpers = GameManagerController::instance)
        if (&helpers->guidePackInfo == pack) return &helpers->guidePackInfo;
    return nullptr;
}

// Null when the pack is in no bundle or is the last of its bundle; it does not cross into the next
// bundle. In a bundle of 3, pack index 1 gives index 2, and index 2 gives null.
PackInfo* GameManager::NextPackOf(const PackInfo& pack) {
    const BundleInfo* bundle = progress.getCurrentBundleInfo(pack);
    if (!bundle) return nullptr;
    // The progress hands out a read-only bundle, so its index is used to reach the changeable one.
    auto& packs = bundleInfos[static_cast<size_t>(progress.BundleIndexOf(bundle))].PackInfos();
    const int next = pack.packIndex + 1;
    if (next <= 0 || next >= static_cast<int>(packs.size())) return nullptr;
    return &packs[static_cast<size_t>(next)];
}

// --- saving ------------------------------------------------------------------------------------

engine::Json GameManager::Save() {
    engine::Json stars = engine::Json::array();
    for (const auto& [packId, earned] : progress.packNumStarsEarned)
        stars.push_back({{"pack_id", packId}, {"num_stars_earned", earned}});
    engine::Json last = engine::Json::array();
    for (const auto& [packId, index] : progress.packLastCompletedLevel)
        last.push_back({{"pack_id", packId}, {"last_completed_level", index}});
    engine::Json statuses = engine::Json::array();
    for (const auto& [packId, map] : progress.packLevelStatuses)
        statuses.push_back({{"pack_id", packId}, {"level_statuses", StatusesText(map)}});
    engine::Json records = engine::Json::array();
    for (const auto& [id, record] : progress.levelSaveDatas) {
        if (!record) continue;
        engine::Json entry = record->Save();
        // The id sits among the record's own fields, because loading reads both from this one
        // object.
        entry["id"] = id;
        records.push_back(std::move(entry));
    }
    engine::Json section = engine::Json::object();
    section["num_stars_earned"] = std::move(stars);
    section["last_completed"] = std::move(last);
    section["level_statuses"] = std::move(statuses);
    section["level_save_datas"] = std::move(records);
    section["star_amount"] = progress.StarAmount;
    section["hint_amount"] = progress.HintAmount;
    section["num_levels_till_ad"] = progress.NumLevelsTillAd;
    return section;
}

// Replaces the loaded progress: the maps are emptied first, so nothing of an earlier state mixes
// in. A null section means a new game. Entries that cannot be used are left out and noted in
// `problems`, which may be null, while the rest still loads.
void GameManager::LoadSection(const engine::Json* section, std::vector<std::string>* problems) {
    Progress& p = progress;
    p.packNumStarsEarned.clear();
    p.packLastCompletedLevel.clear();
    p.packLevelStatuses.clear();
    p.levelSaveDatas.clear();
    if (!section) {
        p.StarAmount = 0;
        p.HintAmount = startingHints;
        p.NumLevelsTillAd = numLevelsBetweenAds;
    } else {
        std::vector<std::string> unused;
        std::vector<std::string>& notes = problems ? *problems : unused;
        engine::JsonFields s(*section, notes, kSaveId);
        if (!s.isObject()) {
            engine::log().warn("save file: the \"game\" section is not an object");
            s.note("not an object");
        }
        // Each entry of the arrays below: one object, read by its own reader.
        auto entries = [&](const char* key, auto&& read) {
            const engine::Json* array = s.array(key);
            if (!array) return;
            for (std::size_t i = 0; i < array->size(); ++i) {
                engine::JsonFields entry((*array)[i], notes, s.path(key, i));
                if (!entry.isObject()) {
                    entry.note("not an object");
                    continue;
                }
                read(entry);
            }
        };
        entries("num_stars_earned", [&](engine::JsonFields& entry) {
            const auto packId = entry.requireText("pack_id");
            const auto earned = entry.requireInteger("num_stars_earned");
            if (packId && earned) p.packNumStarsEarned[*packId] = *earned;
        });
        entries("last_completed", [&](engine::JsonFields& entry) {
            const auto packId = entry.requireText("pack_id");
            // Only an index from 0 up to the largest int is accepted; with anything else the pack
            // gets no last completed level.
            const auto index = entry.requireInteger(
                "last_completed_level",
                engine::json::IntRules::Exact(0, std::numeric_limits<int>::max()));
            if (packId && index) p.packLastCompletedLevel[*packId] = *index;
        });
        entries("level_statuses", [&](engine::JsonFields& entry) {
            const auto packId = entry.requireText("pack_id");
            const auto text = entry.requireText("level_statuses");
            if (!packId || !text) return;
            int skipped = 0;
            // The pack gets its entry even when no pair in the text can be read. A second entry
            // for the same pack adds to the first, and its statuses win where an index repeats.
            auto& statuses = p.packLevelStatuses[*packId];
            for (const auto& [index, status] : ParseStatuses(*text, skipped))
                statuses[index] = status;
            if (skipped > 0) entry.note("\"level_statuses\" holds pairs that are not two integers");
        });
        entries("level_save_datas", [&](engine::JsonFields& entry) {
            const auto id = entry.requireText("id");
            if (!id) return;
            p.levelSaveDatas[*id] = std::make_shared<LevelSaveData>(
                LevelSaveData::Load(entry.value(), &notes, entry.where()));
        });
        // A count missing from an existing section becomes 0; startingHints and
        // numLevelsBetweenAds apply only when there is no section at all.
        p.StarAmount = s.integer("star_amount").value_or(0);
        p.HintAmount = s.integer("hint_amount").value_or(0);
        p.NumLevelsTillAd = s.integer("num_levels_till_ad").value_or(0);
        // Runs after all three counts are read, and each line it returns joins the notes under the
        // section's name.
        for (std::string& line : p.ClampCounts())
            notes.push_back(kSaveId + std::string(": ") + line);
    }
    // A positive startingStars replaces the star amount on every load, whether it was saved or
    // new; 0 leaves it alone.
    if (startingStars > 0) p.StarAmount = startingStars;
}

// The same cut that start() makes, for use later on; here each shortened pack is logged instead of
// reported to the save manager.
void GameManager::DropStaleProgress() {
    for (const auto& [packId, count] : progress.DropStaleProgress())
        engine::log().warn("save file: pack {} has {} levels; its progress is cut to that",
                           engine::logText(packId), count);
}

// Resets the progress in memory and brings the hint text in line with it. The active level and the
// board are not touched, and nothing is written here.
void GameManager::DeleteGameArchive() {
    progress.Reset();
    UpdateHintAmountText();
}

}  // namespace lumo
