#pragma once
// Scenes by build index (0 start-up, 1 game). A scene owns a root object covering the canvas;
// loading another scene destroys it, except for objects moved to the persistent root.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"

namespace engine {

class Engine;

class Scene {
  public:
    Scene(Engine& engine, int buildIndex, std::string name);
    ~Scene();
    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    /// The canvas-sized root; everything of the scene hangs below it.
    GameObject& root() { return *root_; }

  private:
    friend class SceneManager;
    int buildIndex_;
    std::string name_;
    std::unique_ptr<GameObject> root_;
};

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Engine& engine) : engine_(engine) {}
    ~SceneManager();

    /// Registers how scene `buildIndex` is built.
    void registerScene(int buildIndex, std::string name, Builder builder);
    /// Requests loading scene `buildIndex` at the end of the current frame (the current scene
    /// is destroyed first). Returns false, with a log line, for an unknown index.
    bool loadScene(int buildIndex);
    /// Loads at once (start-up and tests); same as loadScene followed by the end of frame.
    bool loadSceneNow(int buildIndex);
    /// The scene shown now, or null before the first load.
    Scene* activeScene() const { return active_.get(); }
    /// Number of completed scene loads since start.
    int loadCount() const { return loadCount_; }
    bool loadPending() const { return pending_ >= 0; }

    /// Performs a requested load; called by the main loop at the end of a frame.
    void processPendingLoad();
    /// Destroys the active scene (engine shutdown).
    void unloadActive();

  private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    Engine& engine_;
    std::map<int, Entry> scenes_;
    std::unique_ptr<Scene> active_;
    int pending_ = -1;
    int loadCount_ = 0;
};

/// Window templates registered by name ("Toast", "CommonReward") and built on demand.
class TemplateRegistry {
  public:
    using Builder = std::function<void(GameObject& root)>;

    /// Registers (or replaces) the template `name`.
    void add(const std::string& name, Builder builder) { templates_[name] = std::move(builder); }
    bool has(const std::string& name) const { return templates_.count(name) != 0; }
    /// Creates an object named `name` under `parent` and lets the template fill it. Null,
    /// with a log line, when there is no such template.
    GameObject* instantiate(const std::string& name, GameObject& parent) const;

  private:
    std::map<std::string, Builder> templates_;
};

}  // namespace engine
