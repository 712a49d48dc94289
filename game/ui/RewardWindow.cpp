/*
 * Runs the life of the reward windows: a template builds a window inactive, ShowWindow raises and
 * animates it, and HideWindow returns it to its resting look and deactivates it for the next use.
 * Live windows enter a shared list in awake and leave it when destroyed; Find and OpenWindowNames
 * search that list. A global counter stamps each showing, which gives the stacking order when
 * names are listed.
 */
#include "game/ui/RewardWindow.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScaledLayer.h"
#include "game/ui/ScreenManager.h"

namespace lumo {
namespace {

// Holds plain pointers, so a window must take itself out before it is gone.
std::vector<RewardWindow*>& liveWindows() {
    static std::vector<RewardWindow*> windows;
    return windows;
}

// The first value is 1; a window that has not been shown through ShowWindow keeps 0 and sorts
// below the others.
uint64_t nextShownOrder() {
    static uint64_t order = 0;
    return ++order;
}

}  // namespace

// Covers a window destroyed without onDestroy. After onDestroy it finds nothing to remove, which
// does no harm.
RewardWindow::~RewardWindow() {
    Unlist();
}

void RewardWindow::awake() {
    auto& windows = liveWindows();
    if (std::find(windows.begin(), windows.end(), this) == windows.end()) windows.push_back(this);
}

void RewardWindow::onDestroy() {
    Unlist();
}

void RewardWindow::Unlist() {
    auto& windows = liveWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

void RewardWindow::ShowWindow(bool scaleIn) {
    engine::GameObject& root = gameObject();
    engine::GameObject& layer = Layer(engine());
    // The layer itself is raised just for windows directly in it; for a window nested in another
    // one, the layer keeps its place.
    if (root.parent() == &layer) layer.setAsLastSibling();
    // Last among its siblings too when it lives inside another window: a window opened from a
    // side window lies above that side window.
    root.setAsLastSibling();
    root.setActive(true);
    shownOrder_ = nextShownOrder();
    // The overlay is registered once, however often the window is shown. Without a ScreenManager
    // the flag stays false, so the next showing tries again.
    if (!backKeyListed_)
        if (ScreenManager* screens = ScreenManager::instance) {
            engine::Ref<RewardWindow> self(this);
            screens->AddBackKeyOverlay(root, [self] {
                if (RewardWindow* window = self.get()) window->OnBackKey();
            });
            backKeyListed_ = true;
        }
    // Undoes whatever a fade left on the root, which would otherwise make a reused window
    // transparent or deaf to input.
    if (auto* fade = root.getComponent<engine::FadeGroup>()) {
        fade->alpha = 1.0f;
        fade->blocksRaycasts = true;
        fade->interactable = true;
    }
    engine::TweenManager& tweens = engine().tweens();
    if (dim) {
        // An earlier dim tween is stopped before alpha restarts at 0, or two tweens would write
        // the same colour.
        tweens.kill(dim->gameObject(), false);
        dim->color.a = 0.0f;
        tweens.color(*dim, engine::Color{0.0f, 0.0f, 0.0f, dimAlpha}, kDimSeconds);
    }
    engine::GameObject* panel = main.get();
    // A window without a `main` panel is still shown and dimmed; it just has nothing to scale.
    if (!panel) return;
    tweens.kill(*panel, false);
    if (!scaleIn) {
        panel->rect().scale = {1, 1};
        return;
    }
    panel->rect().scale = {0, 0};
    tweens.scale(*panel, 1.0f, kScaleInSeconds)->setEase(engine::Ease::OutBack);
}

void RewardWindow::HideWindow() {
    // Killing a scale-in halfway would leave the panel at, say, 0.4, so the full scale is put back
    // by hand, as is the opacity of the dim layer below.
    if (engine::GameObject* panel = main.get()) {
        engine().tweens().kill(*panel, false);
        panel->rect().scale = {1, 1};
    }
    if (dim) {
        engine().tweens().kill(dim->gameObject(), false);
        dim->color.a = dimAlpha;
    }
    gameObject().setActive(false);
}

bool RewardWindow::IsShown() const {
    // Asks the whole hierarchy: a window inside a hidden window does not count as shown, even if
    // it is active itself.
    return gameObject().activeInHierarchy();
}

std::vector<std::string> RewardWindow::OpenWindowNames() {
    std::vector<const RewardWindow*> shown;
    for (const RewardWindow* w : liveWindows())
        if (!w->gameObject().destroyPending() && w->IsShown()) shown.push_back(w);
    // Showing A, then B, then A again stamps A with 3 and B with 2, which yields B, A.
    std::sort(shown.begin(), shown.end(), [](const RewardWindow* a, const RewardWindow* b) {
        return a->shownOrder_ < b->shownOrder_;
    });
    std::vector<std::string> names;
    names.reserve(shown.size());
    for (const RewardWindow* w : shown) names.push_back(w->resourceName());
    return names;
}

RewardWindow* RewardWindow::Find(const std::string& resourceName) {
    // A window waiting to be destroyed can still be in the list; it is passed over so that the
    // caller does not reuse it.
    for (RewardWindow* w : liveWindows())
        if (w->resourceName() == resourceName && !w->gameObject().destroyPending()) return w;
    return nullptr;
}

void RewardWindow::RegisterTemplate(engine::TemplateRegistry& templates,
                                    const std::string& resourceName, engine::Vec2 panelSize,
                                    Builder build, float dimAlpha) {
    // The builder runs later, at instantiation, so the lambda owns copies of the name and sizes
    // and the moved-in `build`.
    templates.add(resourceName, [resourceName, panelSize, build = std::move(build),
                                 dimAlpha](engine::GameObject& root) {
        root.rect().stretchToParent();
        root.addComponent<engine::FadeGroup>();

        engine::GameObject* dimObject = root.addChild("dim");
        dimObject->rect().stretchToParent();
        auto* dim =
            dimObject->addComponent<engine::Image>(engine::Color{0.0f, 0.0f, 0.0f, dimAlpha});
        dim->fillsOutput = true;
        dim->blocksPointer = true;

        engine::GameObject* panel = root.addChild("main");
        panel->rect().setSize(panelSize);
        // Scaling in, the panel is one picture scaled, not drawn anew at every size.
        panel->addComponent<engine::ScaledLayer>();
        build(root, *panel);

        // Looked up after `build`, which is what adds the component. The fields filled in below
        // replace anything `build` wrote to them, and `build` itself cannot count on them.
        auto* window = root.getComponent<RewardWindow>();
        if (!window) {
            engine::log().error("window template {} made no window", resourceName);
            return;
        }
        window->main = engine::ObjectRef(panel);
        window->dim = dim;
        window->dimAlpha = dimAlpha;
        // Created on first use, shown when its owner says so.
        root.setActive(false);
    });
}

engine::GameObject& RewardWindow::Layer(engine::Engine& engine) {
    engine::GameObject& sceneRoot = engine.sceneRoot();
    // A layer about to be destroyed is skipped and a new one made, so new windows do not go down
    // with it.
    for (const auto& child : sceneRoot.children())
        if (child->name() == kLayerName && !child->destroyPending()) return *child;
    engine::GameObject* layer = sceneRoot.addChild(kLayerName);
    layer->rect().stretchToParent();
    return *layer;
}

engine::GameObject* RewardWindow::Instantiate(engine::Engine& engine,
                                              const std::string& resourceName) {
    // Makes another window on each call; Find tells whether one exists already. The result is
    // inactive until ShowWindow.
    return engine.templates().instantiate(resourceName, Layer(engine));
}

}  // namespace lumo
