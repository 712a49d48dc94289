#include "game/screens/LevelCompleteController.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayRecorder.h"
#include "game/flow/PlayerStats.h"
#include "game/flow/SolutionController.h"
#include "game/levels/LevelData.h"
#include "game/levels/PackInfo.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/RewardWindow.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/Widgets.h"

namespace lumo {

void LevelCompleteController::awake() {
    ScreenManager::HideOnScreenSwitch(*this);
    gameObject().setActive(false);
}

void LevelCompleteController::ShowOutcome() {
    // The level just won is still the active one while its page opens.
    const GameManager* flow = GameManager::instance;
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
        tweens.kill(*s);
        if (starEarned) {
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
    if (engine::GameObject* empty = noStar.get()) empty->setActive(flow && !starEarned && !side);

    const bool showPack = wonPack && !guide && !side && flow;
    if (engine::GameObject* row = packProgress.get()) row->setActive(showPack);
    const int total = wonPack ? static_cast<int>(wonPack->levelFiles.size()) : 0;
    const int done = showPack ? flow->progress.GetNumCompletedLevels(*wonPack) : 0;
    if (showPack) {
        if (engine::Text* name = packNameText.get()) name->text = wonPack->packName;
        if (engine::Text* count = packProgressText.get())
            count->text = fmt::format("{} / {}", done, total);
        if (engine::GameObject* fill = packProgressFill.get()) {
            const float share = total > 0 ? static_cast<float>(done) / total : 0.0f;
            fill->rect().sizeDelta.x = packProgressWidth * std::clamp(share, 0.0f, 1.0f);
        }
    }
    // The personal best, and a look at the solution, of any level but the guide.
    std::string best;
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
    if (engine::GameObject* ribbon = packComplete.get()) {
        ribbon->setActive(packFinished);
        tweens.kill(*ribbon);
        if (packFinished) {
            ribbon->rect().scale = {0.3f, 0.3f};
            tweens.scale(*ribbon, 1.0f, 0.5f)->setEase(engine::Ease::OutBack);
        }
    }
}

void LevelCompleteController::Open() {
    ShowOutcome();
    gameObject().setActive(true);
    RewardWindow::RaiseBelowWindows(gameObject());
    ui::PopIn(gameObject());
}

void LevelCompleteController::Show(PackInfo& pack, LevelData& levelData) {
    if (engine::GameObject* normal = Normal.get()) normal->setActive(true);
    if (engine::GameObject* last = LastOne.get()) last->setActive(false);
    _packInfo = &pack;
    _levelData = &levelData;
    Open();
    hintDouble = false;
}

void LevelCompleteController::Show() {
    Show(kBundleCompleteTitle, kBundleCompleteMessage);
}

void LevelCompleteController::Show(const std::string& title, const std::string& message) {
    // The internal title and message stay in their fields for automation; the player reads
    // their own words in their place.
    const bool allPacks = title == kBundleCompleteTitle;
    if (engine::Text* text = lastOneTitle.get()) {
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
    _packInfo = nullptr;
    _levelData = nullptr;
    Open();
}

void LevelCompleteController::Hide() {
    gameObject().setActive(false);
}

void LevelCompleteController::onDisable() {
    tipVideo_.Cancel();
}

bool LevelCompleteController::IsShown() const {
    return gameObject().activeSelf();
}

void LevelCompleteController::Play() {
    if (!IsShown()) return;
    Hide();
    hintDouble = false;
    GameManager* flow = GameManager::instance;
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

}  // namespace lumo
