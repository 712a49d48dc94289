#pragma once
// Behaviour attached to a GameObject.
//
// Life cycle, in this order for each component:
//   awake()      once, when the component exists on an object that is active in the hierarchy
//                (at addComponent, or at the object's first activation);
//   onEnable()   after awake, and again every time it becomes active and enabled;
//   start()      once, at the start of the update phase of the first frame that begins with
//                the component active and enabled (so never in the frame it was created in
//                during updates);
//   update(dt)   every frame while active and enabled, after every pending start();
//   onDisable()  whenever it stops being active and enabled, and before destruction;
//   onDestroy()  once, when the object or component is destroyed (end of frame), if awoken.
// Components of an object run in the order they were added; objects in tree order (parent
// before children, siblings by index). An exception in any of these is logged and the loop
// goes on.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class Engine;
class GameObject;
struct DrawContext;

class Component {
  public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    /// Enables or disables the component (onEnable/onDisable follow when the object is active).
    void setEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Handlers for the host message path: method name -> handler taking the one text.
    using MessageHandler = std::function<void(const std::string&)>;
    const std::unordered_map<std::string, MessageHandler>& messageHandlers() const {
        return messages_;
    }

    /// Alive token for Ref<T>.
    std::weak_ptr<void> aliveToken() const { return alive_; }

    // Hooks, called by the engine only.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update(float /*deltaTime*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    /// The app goes to the background (true) or comes back (false).
    virtual void onApplicationPause(bool /*paused*/) {}
    /// The app is about to quit.
    virtual void onApplicationQuit() {}

    /// Draws this component's picture; only graphic components do anything.
    virtual void draw(DrawContext& /*context*/) {}
    /// False for components that only draw or describe (images, texts, fade groups): the frame
    /// loop's start and update walk skips them.
    virtual bool takesUpdates() const { return true; }
    /// Opacity this component gives its object's subtree (fade groups).
    virtual float subtreeAlpha() const { return 1.0f; }
    /// Whether the drawing of the object's children is clipped to its rectangle.
    virtual bool clipsChildren() const { return false; }
    /// Whether the object's subtree keeps a cached layer (CachedLayer).
    virtual bool cachesLayer() const { return false; }
    /// Whether the object's subtree, while the object is scaled, is drawn as one picture at full
    /// size that is scaled as a whole (ScaledLayer).
    virtual bool scalesAsLayer() const { return false; }
    /// Whether this component draws into the cached layer above it rather than with the rest.
    virtual bool drawsInLayer() const { return false; }
    /// True when pointer input hitting the object's rectangle should stop at this object.
    virtual bool raycastTarget() const { return false; }

  protected:
    Component() = default;
    /// Makes `method` callable through the message path on this component's object.
    void registerMessage(const std::string& method, MessageHandler handler) {
        messages_[method] = std::move(handler);
    }

  private:
    friend class GameObject;
    friend class Engine;

    // For the engine's own mixins (SoleInstance): run right before awake() and right after
    // onDestroy(), whatever the component's own hooks do.
    virtual void beforeAwake() {}
    virtual void afterDestroy() {}

    GameObject* owner_ = nullptr;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::unordered_map<std::string, MessageHandler> messages_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // onEnable ran and onDisable has not since
    bool started_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
