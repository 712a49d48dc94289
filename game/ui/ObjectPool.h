#pragma once
// A pool of list rows made from one factory: rows are taken and given back instead of being
// created and destroyed, so switching a list's content creates nothing new. The scene tree owns
// the rows; the pool only tracks them and forgets rows destroyed elsewhere.

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/scene/GameObject.h"

namespace lumo {

class ObjectPool {
  public:
    /// Makes one new row under `parent` and returns it.
    using Factory = std::function<engine::GameObject*(engine::GameObject& parent)>;

    /// A pool whose rows live under `parent`, with `prewarm` rows made at once (hidden).
    ObjectPool(engine::GameObject& parent, Factory factory, int prewarm = 0);

    /// A free row (made when none is free), moved under `parent` as its last child and shown.
    engine::GameObject* Get(engine::GameObject& parent);
    /// A free row under the pool's parent.
    engine::GameObject* Get() { return parent_ ? Get(*parent_.get()) : nullptr; }
    /// Hides `row` and makes it free again; rows of other pools are ignored.
    void Release(engine::GameObject* row);
    /// Hides every row and makes all of them free.
    void ReleaseAll();

    /// Rows in use.
    size_t ActiveCount() const;
    /// Rows made so far and still alive.
    size_t Size() const;
    /// The rows in use, in the order they were taken.
    std::vector<engine::GameObject*> ActiveRows() const;

  private:
    struct Entry {
        engine::ObjectRef row;
        bool inUse;
    };
    engine::GameObject* Make();
    void Prune();

    engine::ObjectRef parent_;
    Factory factory_;
    std::vector<Entry> entries_;
};

}  // namespace lumo
