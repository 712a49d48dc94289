#pragma once
// One bundle tab of the bundle screen.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Text;
}

namespace lumo {

class LevelBundleTab : public engine::Component {
  public:
    /// Builds tab `index` of `count` (titled `title`) into `tabs`, a row 1000 units wide.
    static LevelBundleTab* Build(engine::GameObject& tabs, size_t index, size_t count,
                                 const std::string& title);

    /// Title colours of a chosen tab and of the others.
    static constexpr engine::Color kOnColor{1.0f, 0.99215686f, 0.5803922f, 1.0f};
    static constexpr engine::Color kOffColor{0.7058824f, 0.7058824f, 0.7058824f, 1.0f};

    /// The mark under the chosen tab.
    engine::ObjectRef glowLine;
    engine::Ref<engine::Text> title;
    /// The position in bundleInfos of the bundle the tab opens.
    int pageNumber = 0;

    /// The tab tapped: every tab off, this one on with a list update.
    void OnClick();
    /// Chooses this tab's bundle (and lists it when `updateUI`); it becomes bundleSelected.
    void On(bool updateUI);
    /// Shows the tab as not chosen.
    void Off();
    /// Whether the tab shows as chosen.
    bool IsOn() const { return on_; }

  private:
    bool on_ = false;
};

}  // namespace lumo
