/*
 * Keeps the scene tree in shape, delivers component hooks when activity changes, and works out
 * canvas geometry by walking up the parents. Whether an object is active is computed on demand, so
 * setActive and setParent change the tree first and then let propagateActivation call
 * runAwakeAndEnable or runDisable. destroy() and destroyComponent() only queue with the engine;
 * finishDestroy() runs the final hooks. Changes to the tree raise the shared activityEpoch_, which
 * marks lists of active components as stale.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Engine& Component::engine() const {
    return owner_->engine();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    ++GameObject::activityEpoch_;
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) return;
    if (enabled)
        owner_->runAwakeAndEnable(*this);
    else
        owner_->runDisable(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::addChild(std::string name) {
    auto child = std::make_unique<GameObject>(*engine_, std::move(name));
    ++activityEpoch_;
    child->parent_ = this;
    children_.push_back(std::move(child));
    return children_.back().get();
}

// Passes ownership to the caller without running hooks; dropping the result would delete the
// object. Null without a parent, so setParent leaves roots where they are.
std::unique_ptr<GameObject> GameObject::detach() {
    if (!parent_) return nullptr;
    ++activityEpoch_;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& c) { return c.get() == this; });
    if (it == siblings.end()) return nullptr;
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

void GameObject::setParent(GameObject* newParent, int index) {
    if (!newParent) return;
    ++activityEpoch_;
    if (newParent == parent_) {
        setSiblingIndex(index);
        return;
    }
    // isDescendantOf also counts the object itself. Without this check the object could end up in
    // its own subtree, cut off from the tree.
    if (newParent->isDescendantOf(this)) {
        log().error("cannot move {} below its own descendant {}", name_, newParent->name_);
        return;
    }
    // Read before detach(), which clears parent_ and would leave only the object's own flag to
    // decide. Moving between two active parents runs no hooks.
    const bool wasActive = activeInHierarchy();
    std::unique_ptr<GameObject> self = detach();
    if (!self) return;
    parent_ = newParent;
    auto& siblings = newParent->children_;
    if (index < 0 || static_cast<size_t>(index) >= siblings.size())
        siblings.push_back(std::move(self));
    else
        siblings.insert(siblings.begin() + index, std::move(self));
    const bool isActive = activeInHierarchy();
    if (wasActive != isActive) propagateActivation(isActive);
}

int GameObject::siblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return 0;
}

// The index counts after removal: in A, B, C, D, moving A to 2 gives B, C, A, D. Negative or too
// large means last.
void GameObject::setSiblingIndex(int index) {
    if (!parent_) return;
    ++activityEpoch_;
    auto& siblings = parent_->children_;
    const int current = siblingIndex();
    std::unique_ptr<GameObject> self = std::move(siblings[current]);
    siblings.erase(siblings.begin() + current);
    if (index < 0 || static_cast<size_t>(index) >= siblings.size())
        siblings.push_back(std::move(self));
    else
        siblings.insert(siblings.begin() + index, std::move(self));
}

GameObject* GameObject::findChild(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name_ == name && !c->destroyPending_) return c.get();
    return nullptr;
}

// For "Panel/Title" the first pass looks up Panel and sets start to 6, the second takes the rest
// and stops. An empty part, as after a trailing slash, is looked up as an empty name.
GameObject* GameObject::find(const std::string& path) const {
    const GameObject* node = this;
    size_t start = 0;
    while (node && start <= path.size()) {
        const size_t end = path.find('/', start);
        const std::string part =
            path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        node = node->findChild(part);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return const_cast<GameObject*>(node == this ? nullptr : node);
}

GameObject* GameObject::findDeep(const std::string& name) {
    if (name_ == name && !destroyPending_) return this;
    for (auto& c : children_)
        if (auto* found = c->findDeep(name)) return found;
    return nullptr;
}

bool GameObject::isDescendantOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_ || o->destroyPending_) return false;
    return true;
}

const GameObject* GameObject::root() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    ++activityEpoch_;
    const bool parentActive = !parent_ || parent_->activeInHierarchy();
    // Set before the hooks run, since runAwakeAndEnable checks activeInHierarchy() and would
    // otherwise skip onEnable.
    activeSelf_ = active;
    if (parentActive && !destroyPending_) propagateActivation(active);
}

void GameObject::runAwakeAndEnable(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        // Set ahead of the hook, so an awake that toggles its own object or component is not
        // entered twice.
        c.awoken_ = true;
        Engine::guarded("awake", [&] {
            c.beforeAwake();
            c.awake();
        });
    }
    // awake may have deactivated the object or disabled the component.
    if (c.enabled_ && !c.enableCalled_ && activeInHierarchy()) {
        // Also set ahead, so an onEnable that disables its own component still gets the matching
        // onDisable.
        c.enableCalled_ = true;
        Engine::guarded("onEnable", [&] { c.onEnable(); });
    }
}

void GameObject::runDisable(Component& c) {
    ++activityEpoch_;
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    Engine::guarded("onDisable", [&] { c.onDisable(); });
}

void GameObject::propagateActivation(bool becameActive) {
    // Index loops: hooks may add components or children while we walk.
    for (size_t i = 0; i < components_.size(); ++i) {
        // Stays valid if a hook adds components: the vector may move its pointers, but not the
        // components.
        Component& c = *components_[i];
        if (becameActive)
            runAwakeAndEnable(c);
        else
            runDisable(c);
    }
    // Children whose own flag is off are unaffected by a change above them.
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->activeSelf_) children_[i]->propagateActivation(becameActive);
}

// The owner and the list entry are in place before awake runs, so the hook can use gameObject()
// and find its component with getComponent.
void GameObject::attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    ++activityEpoch_;
    Component& c = *component;
    components_.push_back(std::move(component));
    if (activeInHierarchy()) runAwakeAndEnable(c);
}

void GameObject::destroyComponent(Component* component) {
    if (!component || component->owner_ != this || component->destroyed_) return;
    engine_->queueDestroy(component);
}

void GameObject::destroy() {
    if (destroyPending_ || isRoot_) return;
    engine_->queueDestroy(this);
}

// Works from the leaves up; each component gets onDisable and then onDestroy before the next one
// has its turn. Nothing is freed here.
void GameObject::finishDestroy() {
    // Disable hooks first for the whole subtree (while it still counts as active), then destroy.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->finishDestroy();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        runDisable(c);
        if (c.awoken_ && !c.destroyed_) {
            c.destroyed_ = true;
            Engine::guarded("onDestroy", [&] { c.onDestroy(); });
            c.afterDestroy();
        }
        c.destroyed_ = true;
        // Dropped after the hooks, even for a component that never woke; from here on a Ref to it
        // yields null.
        c.alive_.reset();
    }
    // Set only after this object's own hooks, because activeInHierarchy() turns false with it.
    destroyPending_ = true;
    ++activityEpoch_;
    alive_.reset();
}

// An object deeper inside the persistent tree is still moved, to directly below its root.
void GameObject::dontDestroyOnLoad() {
    if (isRoot_) return;
    GameObject& target = engine_->persistentRoot();
    if (parent_ == &target) return;
    setParent(&target);
}

Vec2 GameObject::size() const {
    const Vec2 parentSize = parent_ ? parent_->size() : engine_->canvasSize();
    return rect_.sizeIn(parentSize);
}

Vec2 GameObject::worldScale() const {
    Vec2 s = rect_.scale;
    for (const GameObject* o = parent_; o; o = o->parent_) s = s * o->rect_.scale;
    return s;
}

// Take a parent 200 wide with pivot 0.5 and scale 2 at x 100, and a child with anchors 0 and 1,
// pivot 0.25 and position 10: ref is (0.25 - 0.5) * 200 = -50, local is -40, and the result is 100
// - 80 = 20.
Vec2 GameObject::worldPosition() const {
    if (!parent_) return rect_.position;
    const Vec2 parentSize = parent_->size();
    const Vec2 parentPivot = parent_->rect_.pivot;
    // Anchor reference point in the parent's local space (origin at the parent's pivot).
    const Vec2 anchorMin = rect_.anchorMin;
    const Vec2 anchorMax = rect_.anchorMax;
    const Vec2 ref{(lerp(anchorMin.x, anchorMax.x, rect_.pivot.x) - parentPivot.x) * parentSize.x,
                   (lerp(anchorMin.y, anchorMax.y, rect_.pivot.y) - parentPivot.y) * parentSize.y};
    const Vec2 local = ref + rect_.position;
    return parent_->worldPosition() + local * parent_->worldScale();
}

// Applies only the difference, so the anchors need no inverse: under a parent scale of 2, a move
// by 30 adds 15 to position. An axis with parent scale 0 stays as it is.
void GameObject::setWorldPosition(Vec2 world) {
    const Vec2 current = worldPosition();
    const Vec2 parentScale = parent_ ? parent_->worldScale() : Vec2{1, 1};
    const Vec2 delta = world - current;
    rect_.position += Vec2{parentScale.x != 0 ? delta.x / parentScale.x : 0.0f,
                           parentScale.y != 0 ? delta.y / parentScale.y : 0.0f};
}

Rect GameObject::worldRect() const {
    const Vec2 pivotWorld = worldPosition();
    const Vec2 s = worldScale();
    const Vec2 sz = size() * s;
    return {pivotWorld.x - rect_.pivot.x * sz.x, pivotWorld.y - rect_.pivot.y * sz.y, sz.x, sz.y};
}

// Divides by the full scale, the object's own included, unlike setWorldPosition; an axis with
// scale 0 gives 0.
Vec2 GameObject::worldToLocal(Vec2 world) const {
    const Vec2 s = worldScale();
    const Vec2 d = world - worldPosition();
    return {s.x != 0 ? d.x / s.x : 0.0f, s.y != 0 ? d.y / s.y : 0.0f};
}

}  // namespace engine
