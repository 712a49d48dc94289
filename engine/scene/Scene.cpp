/*
 * Switches scenes and builds window templates. loadScene() only notes the index, and a later
 * request replaces an earlier one; processPendingLoad() then destroys the old tree before it runs
 * the registered builder on a new one.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Scene::Scene(Engine& engine, int buildIndex, std::string name)
    : buildIndex_(buildIndex),
      name_(std::move(name)),
      root_(std::make_unique<GameObject>(engine, name_)) {
    // Makes destroy() and dontDestroyOnLoad() ignore the root.
    root_->isRoot_ = true;
    root_->rect().setSize(engine.canvasSize());
}

Scene::~Scene() = default;

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(int buildIndex, std::string name, Builder builder) {
    scenes_[buildIndex] = {std::move(name), std::move(builder)};
}

bool SceneManager::loadScene(int buildIndex) {
    if (!scenes_.count(buildIndex)) {
        log().error("no scene with build index {}", buildIndex);
        return false;
    }
    pending_ = buildIndex;
    return true;
}

bool SceneManager::loadSceneNow(int buildIndex) {
    if (!loadScene(buildIndex)) return false;
    processPendingLoad();
    return true;
}

void SceneManager::unloadActive() {
    if (!active_) return;
    // The hooks run while active_ still points to this scene, and the flush comes before the
    // reset, while the tree still exists.
    active_->root_->finishDestroy();
    engine_.flushDestroyed();
    active_.reset();
}

void SceneManager::processPendingLoad() {
    if (pending_ < 0) return;
    const int index = pending_;
    // Cleared first, so a loadScene() called from a hook or the builder is kept as the next
    // request.
    pending_ = -1;
    unloadActive();
    const Entry& entry = scenes_.at(index);
    active_ = std::make_unique<Scene>(engine_, index, entry.name);
    ++loadCount_;
    log().info("scene loaded: {} ({})", entry.name, index);
    try {
        // active_ is already set, so activeScene() gives the new scene during the build; if the
        // builder throws, the partly built scene stays active.
        entry.builder(*active_);
    } catch (const std::exception& e) {
        log().error("building scene {} threw: {}", entry.name, e.what());
    }
}

GameObject* TemplateRegistry::instantiate(const std::string& name, GameObject& parent) const {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        log().error("no window template named {}", name);
        return nullptr;
    }
    // Under an active parent, components wake as the template adds them. If it throws, the partly
    // filled object is still returned.
    GameObject* root = parent.addChild(name);
    try {
        it->second(*root);
    } catch (const std::exception& e) {
        log().error("template {} threw: {}", name, e.what());
    }
    return root;
}

}  // namespace engine
