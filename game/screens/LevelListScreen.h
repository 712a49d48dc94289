#pragma once
// The screen "pack_levels": the levels of one pack on a recycling list (rows of cells; only the
// rows in view exist), a tapped playable level opening the level confirm popup.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/flow/GameEventManager.h"
#include "game/ui/Screen.h"

namespace engine {
class GameObject;
class RecycleList;
class Text;
}  // namespace engine

namespace lumo {

class LevelData;
class LevelListItem;
class PackInfo;

class LevelListScreen : public Screen {
  public:
    /// Builds the screen ("pack_levels") into `screens`: the pack's name, the hint under it
    /// and the list of its levels.
    static LevelListScreen* Build(engine::GameObject& screens);

    static constexpr const char* kScreenId = "pack_levels";
    /// Level cells in one row of the list.
    static constexpr int kColumns = 5;

    LevelListScreen() : Screen(kScreenId) {}

    /// Builds one level cell under the given row (set with the scene).
    std::function<LevelListItem*(engine::GameObject& row, int column)> levelItemTemplate;
    engine::Ref<engine::RecycleList> levelListContainer;
    engine::Ref<engine::Text> packNameText;
    /// The pack whose levels are listed (null before the first).
    const PackInfo* currentPackInfo = nullptr;

    /// Listens to "PackSelected".
    void Initialize() override;
    /// Shows the screen; coming back (from the game) sets the visible cells up again.
    void Show(bool back, bool immediate) override;
    /// "PackSelected": lists the pack unless it is listed already.
    void OnPackSelected(const std::string& eventId, const GameEventData& data);
    /// Lists the levels of `packInfo`.
    void UpdateList(const PackInfo& packInfo);
    /// A cell tapped: the confirm popup, unless the level is locked.
    void OnLevelListItemClicked(const LevelData& levelData);
    /// Sets every cell in view up again.
    void RefreshVisible();
    /// How many times the list's data were replaced (diagnostics and tests).
    int BuildCount() const { return buildCount_; }

  private:
    void BindRow(engine::GameObject& row, int index);
    const std::vector<LevelData>* levels_ = nullptr;
    bool listMade_ = false;
    int buildCount_ = 0;
};

}  // namespace lumo
