#pragma once
// A named node of the scene tree. It owns its children and its components, carries a layout
// rectangle on the canvas, and is active or not. Destruction is deferred to the end of the frame.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/RectTransform.h"

namespace engine {

class Engine;
class Scene;

class GameObject {
  public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // --- tree ---------------------------------------------------------------------------
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    /// Creates a new active child at the end of the child list.
    GameObject* addChild(std::string name);
    /// Moves this object under `newParent` (at `index`, or last when negative). The object
    /// keeps its own active flag; life-cycle calls follow any change of activity.
    void setParent(GameObject* newParent, int index = -1);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(-1); }
    void setAsFirstSibling() { setSiblingIndex(0); }
    /// Direct child by name, or null.
    GameObject* findChild(const std::string& name) const;
    /// Descendant by slash-separated path of names ("Panel/Title"), or null.
    GameObject* find(const std::string& path) const;
    /// First descendant (depth first, this included) with this name, or null.
    GameObject* findDeep(const std::string& name);
    /// True when `ancestor` is this object or one of its ancestors.
    bool isDescendantOf(const GameObject* ancestor) const;

    // --- activity -------------------------------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active (and not being destroyed).
    bool activeInHierarchy() const;
    /// Shows or hides the object and its subtree; enable/disable hooks run at once.
    void setActive(bool active);
    /// Counts changes of the trees that decide which components run and in which order (objects
    /// and components added, moved, reordered, shown, hidden, enabled, disabled or destroyed):
    /// a list of active components stays valid while the count stays the same.
    static uint64_t ActivityEpoch() { return activityEpoch_; }

    // --- components -----------------------------------------------------------------------
    /// Adds a component; awake and onEnable run at once when the object is active.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attach(std::move(component));
        return raw;
    }
    /// The first component of type T (or derived), or null.
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    /// The first T on this object or a descendant (depth first), or null.
    template <class T>
    T* getComponentInChildren(bool includeInactive = true) const {
        if (auto* t = getComponent<T>()) return t;
        for (const auto& child : children_) {
            if (!includeInactive && !child->activeSelf()) continue;
            if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    /// The first T on this object or an ancestor, or null.
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Removes one component at the end of the frame (onDisable, onDestroy first).
    void destroyComponent(Component* component);

    // --- layout ---------------------------------------------------------------------------
    RectTransform& rect() { return rect_; }
    const RectTransform& rect() const { return rect_; }
    /// Actual size in the parent's units (the canvas size for a root).
    Vec2 size() const;
    /// World-space (canvas) scale: the product of all scales up to the root.
    Vec2 worldScale() const;
    /// World-space (canvas) position of the pivot.
    Vec2 worldPosition() const;
    /// Moves the pivot to a world-space (canvas) position.
    void setWorldPosition(Vec2 world);
    /// The rectangle in world-space (canvas) units, scales applied.
    Rect worldRect() const;
    /// World (canvas) point to this object's local space (origin at the pivot, unscaled).
    Vec2 worldToLocal(Vec2 world) const;

    // --- lifetime -------------------------------------------------------------------------
    /// Destroys this object and its subtree at the end of the frame.
    void destroy();
    bool destroyPending() const { return destroyPending_; }
    /// Moves the object to the engine's persistent root so it survives scene loads.
    void dontDestroyOnLoad();
    std::weak_ptr<void> aliveToken() const { return alive_; }

    /// Canvas root of this object's tree (scene root or persistent root).
    const GameObject* root() const;

  private:
    friend class Engine;
    friend class Scene;
    friend class SceneManager;
    friend class Component;

    void attach(std::unique_ptr<Component> component);
    void propagateActivation(bool becameActive);
    void runAwakeAndEnable(Component& component);
    void runDisable(Component& component);
    void finishDestroy();  // onDisable/onDestroy for the subtree; called by the engine
    std::unique_ptr<GameObject> detach();

    Engine* engine_;
    std::string name_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform rect_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool isRoot_ = false;

    static inline uint64_t activityEpoch_ = 0;
};

using ObjectRef = Ref<GameObject>;

}  // namespace engine
