#pragma once
// The top of the home screen: "Continue" starts the next unfinished level of the last pack
// played (or, when that pack is done or shut, of the first open pack that has one), with the
// pack and level it will play written under it. The pack last played is kept in PrefsStore.
// Its "Entries" place next to the button takes further entries.

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"

namespace engine {
class Button;
class PrefsStore;
class Text;
}  // namespace engine

namespace lumo {

class GameManager;
class LevelData;
class PackInfo;

class FrontPage : public engine::SoleInstance<FrontPage> {
  public:
    /// Builds the front page into `screen` (the home screen): Continue, and the place for
    /// more entries beside it, which holds the daily puzzle's.
    static void Build(engine::GameObject& screen);

    /// PrefsStore key of the pack last played (its packId).
    static constexpr const char* kLastPackKey = "lumo_last_pack";

    engine::Ref<engine::Button> continueButton;
    /// "First Steps · Level 4" under the button's caption.
    engine::Ref<engine::Text> detailText;
    /// The place beside the button for further entries; while it holds none, Continue takes
    /// the whole width.
    engine::ObjectRef entries;

    /// What Continue plays.
    struct Target {
        PackInfo* pack = nullptr;
        LevelData* level = nullptr;
    };
    static Target FindTarget(GameManager& flow, engine::PrefsStore& prefs);

    void start() override;
    void update(float dt) override;
    /// Shows the target under the button, or disables it when every open level is done.
    void Refresh();
    /// Starts the target level.
    void OnContinue();
    const Target& target() const { return target_; }

  private:
    Target target_;
    std::string lastScreen_;
};

}  // namespace lumo
