#pragma once
// Non-owning references that notice when their object is destroyed, so delayed work never
// touches a dead object.

#include <memory>

namespace engine {

/// A weak reference to an object of type T that carries an alive token (GameObject, Component).
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* object)
        : object_(object), token_(object ? object->aliveToken() : std::weak_ptr<void>()) {}

    /// The object, or null once it has been destroyed.
    T* get() const { return token_.expired() ? nullptr : object_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// True when the reference was set to an object (alive or not).
    bool wasSet() const { return object_ != nullptr; }

  private:
    T* object_ = nullptr;
    std::weak_ptr<void> token_;
};

}  // namespace engine
