#pragma once
// The home screen "bundles": tabs and arrows choose a bundle, whose packs are listed from a
// pool of rows per bundle; a tapped row opens the pack's level list.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"
#include "game/ui/ObjectPool.h"
#include "game/ui/Screen.h"

namespace engine {
class Button;
class ScrollView;
class Text;
}  // namespace engine

namespace lumo {

class BundleInfo;
class LevelBundleTab;
class LevelPackController;
class PackInfo;

class BundleScreen : public engine::SoleInstance<BundleScreen, Screen> {
  public:
    static constexpr const char* kScreenId = "bundles";

    BundleScreen() : SoleInstance(kScreenId) {}

    /// Builds the home screen ("bundles") into `screens` for `bundles`: the banner of tall
    /// displays, the front page, a tab per bundle, the bundle's title between its arrows, and
    /// the list of its packs.
    static BundleScreen* Build(engine::GameObject& screens, const std::vector<BundleInfo>& bundles);

    engine::Ref<engine::Text> bundleText;
    engine::Ref<engine::Button> leftBundleButton;
    engine::Ref<engine::Button> rightBundleButton;
    /// The container of the pack rows, and the scroll view that scrolls it.
    engine::ObjectRef packListContainer;
    engine::Ref<engine::ScrollView> packListScrollView;
    /// The bundles' tabs, in the order of bundleInfos.
    std::vector<engine::Ref<LevelBundleTab>> allTabs;
    /// One pool of rows per bundle, in the order of bundleInfos.
    std::vector<std::unique_ptr<ObjectPool>> packListPools;
    /// The bundle whose packs are listed.
    int currentBundleIndex = 0;
    /// The container that receives the rows.
    engine::ObjectRef ActivePackListContainer;

    void awake() override;
    void start() override;

    /// Makes the row pools and chooses bundle 0.
    void Initialize() override;
    /// Shows the screen and rebuilds the pack list.
    void Show(bool back, bool immediate) override;
    /// Every tab off, then tab `pageNum` on.
    void SetPage(int pageNum, bool updateUI);
    /// Makes bundle `index` current and announces it ("BundleSelected").
    void SetBundleIndex(int index);
    /// Lists the current bundle's packs; `animate` swaps the title with a fade.
    void UpdateUI(bool animate);
    /// The arrows and the title of `bundleInfo`.
    void UpdateBundleHeader(const BundleInfo& bundleInfo, bool animate);
    /// Chooses bundle `index` as its tab does: the highlight, the list and bundleSelected move
    /// together, so that a finished pack hands over within the bundle the player sees.
    void SelectBundle(int index);
    /// The arrows choose the bundle before / after the current one (SelectBundle).
    void OnLeftButtonClicked();
    void OnRightButtonClicked();
    /// Row `index` tapped: opens its pack when neither its rule nor its flag holds it shut, and
    /// otherwise says why (the popup "pack_locked" for stars, a toast for an unfinished
    /// predecessor, the unlock popup for a shut flag).
    void OnPackItemSelected(int index, const PackInfo& data);
    /// The listed row of `pack`, or null.
    LevelPackController* RowOf(const PackInfo& pack) const;
};

}  // namespace lumo
