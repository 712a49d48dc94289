#pragma once
// One pack row of the bundle screen: name, description, progress or what opens the pack, and a
// background that cycles with the row's position. Its LevelPackController shows the lock.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace lumo {

class PackInfo;

class PackListItem : public engine::Component {
  public:
    /// The template the bundle screen makes its rows from; Build fills one.
    static constexpr const char* kTemplateName = "PackListItem";
    /// Builds a pack's row into `row` (a template's root): its name, description, progress,
    /// lock and unlock button.
    static void Build(engine::GameObject& row);

    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> descriptionText;
    /// "{completed} / {levels}" of an open pack.
    engine::Ref<engine::Text> progressText;
    /// The same text on a pack held shut by its predecessor.
    engine::Ref<engine::Text> completeText;
    /// "Collect N " on a pack held shut by too few stars.
    engine::Ref<engine::Text> starAmountText;
    /// On a pack shut by its flag: what its rule asks for besides ("Needs 120 stars").
    engine::Ref<engine::Text> needText;
    /// The bar that fills with the pack's progress, and its full width.
    engine::ObjectRef progressFill;
    float progressFillWidth = 0.0f;
    /// The row's background and the pictures it cycles through.
    engine::Ref<engine::Image> bg;
    std::vector<engine::Color> bgs;

    /// Fills the row for pack `packInfo` at position `index` of its bundle.
    void Setup(const PackInfo& packInfo, int index);
    /// The row's pack (null before Setup).
    const PackInfo* Pack() const { return pack_; }
    /// Which of `bgs` the background shows.
    int BackgroundIndex() const { return bgIndex_; }

  private:
    const PackInfo* pack_ = nullptr;
    int bgIndex_ = -1;
};

}  // namespace lumo
