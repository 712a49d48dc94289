#pragma once
// The base of every reward-layer window ("CommonReward", "BoxReward", "WalletCanvas", ...).
//
// A window is a template registered under its resource name and built in code from the engine's
// widgets (RegisterTemplate). It is created on first use (Instantiate), then shown and hidden,
// never destroyed by the game. While shown it lies above everything of the scene, dims the whole
// window behind it (the letterbox bars around the canvas too) and takes every pointer event, so
// nothing below can be pressed.
//
// Automation names: the root object carries the resource name; the dim layer is "dim", the
// panel that scales in is "main"; the elements below carry the field names of their window.
//
//   root "<ResourceName>"    RewardWindow subclass, FadeGroup
//     "dim"                  black image over the whole output, takes every pointer event
//     "main"                 the panel (scaled in by ShowWindow)
//       ...                  the window's elements

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
class Engine;
class Image;
}  // namespace engine

namespace lumo {

class RewardWindow : public engine::Component {
  public:
    /// Length of the scale-in of `main`, with an overshooting ease.
    static constexpr float kScaleInSeconds = 0.35f;
    /// Opacity of the dim layer.
    static constexpr float kDimAlpha = 0.62f;
    /// Length of the dim layer's fade-in (the dim takes input from the first frame).
    static constexpr float kDimSeconds = 0.2f;
    /// Name of the object under the scene root that holds every window.
    static inline const std::string kLayerName = "RewardWindows";

    explicit RewardWindow(std::string resourceName) : resourceName_(std::move(resourceName)) {}
    ~RewardWindow() override;

    const std::string& resourceName() const { return resourceName_; }

    /// The panel that scales in.
    engine::ObjectRef main;
    /// The dim layer.
    engine::Image* dim = nullptr;
    /// Its opacity while shown.
    float dimAlpha = kDimAlpha;

    /// Shows the window on top of everything: active, the dim layer on, and, when `scaleIn`,
    /// `main` scaling from 0 to 1 in kScaleInSeconds with an overshooting ease.
    void ShowWindow(bool scaleIn = true);
    /// Hides the window (kept for reuse); its pending animations of `main` stop.
    void HideWindow();
    /// Shown and not hidden since.
    bool IsShown() const;
    /// The device back key while this window is the topmost thing open. By default it is only
    /// swallowed: nothing below reacts and the game does not quit (a reward moment is closed by
    /// its own buttons); windows with a plain close button close as that button does.
    virtual void OnBackKey() {}

    /// The resource names of the shown windows, topmost last.
    static std::vector<std::string> OpenWindowNames();
    /// The live window made from `resourceName`, or null.
    static RewardWindow* Find(const std::string& resourceName);

    /// Registers the template `resourceName`: `build` receives the root (stretched over the
    /// canvas, named after the resource) and the `main` panel of `panelSize`, and must add the
    /// window's RewardWindow subclass to the root. `dimAlpha` is the opacity of the dim layer
    /// (an overlay over another window dims less); it takes every pointer event at any opacity.
    using Builder = std::function<void(engine::GameObject& root, engine::GameObject& main)>;
    static void RegisterTemplate(engine::TemplateRegistry& templates,
                                 const std::string& resourceName, engine::Vec2 panelSize,
                                 Builder build, float dimAlpha = kDimAlpha);
    /// Creates the window `resourceName` from its template under the windows layer of the
    /// active scene and returns its root, or null (logged) when there is no such template.
    static engine::GameObject* Instantiate(engine::Engine& engine, const std::string& resourceName);
    /// The object holding the windows in the active scene (created on first use).
    static engine::GameObject& Layer(engine::Engine& engine);
    /// Raises `object` to the top of its siblings, but never above the windows' layer when that
    /// is one of them: a plain popup opened while a reward window shows opens below it.
    static void RaiseBelowWindows(engine::GameObject& object);

    void awake() override;
    void onDestroy() override;

  private:
    void Unlist();

    std::string resourceName_;
    bool backKeyListed_ = false;
    uint64_t shownOrder_ = 0;  // when it was last shown, for the stacking order
};

}  // namespace lumo
