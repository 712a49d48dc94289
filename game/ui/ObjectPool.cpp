/*
 * Keeps a list of rows with an in-use flag and hands out the first free one, calling the factory
 * only when none is free. Get and ReleaseAll first drop entries whose row is gone or about to be
 * destroyed, so the rows they touch still exist. The order of the entries carries meaning: rows in
 * use stand in the order they were taken, which ActiveRows relies on.
 */
#include "game/ui/ObjectPool.h"

#include <algorithm>

namespace lumo {

ObjectPool::ObjectPool(engine::GameObject& parent, Factory factory, int prewarm)
    : parent_(&parent), factory_(std::move(factory)) {
    for (int i = 0; i < prewarm; ++i)
        if (engine::GameObject* row = Make()) row->setActive(false);
}

engine::GameObject* ObjectPool::Make() {
    engine::GameObject* parent = parent_.get();
    if (!parent || !factory_) return nullptr;
    engine::GameObject* row = factory_(*parent);
    // A null result from the factory is not tracked; Get then returns null as well.
    if (row) entries_.push_back({engine::ObjectRef(row), false});
    return row;
}

void ObjectPool::Prune() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return !e.row || e.row->destroyPending(); }),
                   entries_.end());
}

engine::GameObject* ObjectPool::Get(engine::GameObject& parent) {
    Prune();
    Entry* free = nullptr;
    for (auto& e : entries_)
        if (!e.inUse) {
            free = &e;
            break;
        }
    if (!free) {
        if (!Make()) return nullptr;
        // Make has just appended its row, so the new entry is the last one.
        free = &entries_.back();
    }
    free->inUse = true;
    engine::GameObject* row = free->row.get();
    // The row stays under this parent after Release, which only hides it; the next Get moves it
    // again.
    row->setParent(&parent);
    row->setAsLastSibling();
    row->setActive(true);
    // Taken rows keep their order: move this entry behind the other rows in use.
    Entry taken = *free;
    // `free` points into the vector and is invalid after the erase, hence the copy above. With A
    // in use, B free and C in use, taking B leaves A, C, B.
    entries_.erase(entries_.begin() + (free - entries_.data()));
    entries_.push_back(taken);
    return row;
}

void ObjectPool::Release(engine::GameObject* row) {
    for (auto& e : entries_)
        if (e.row.get() == row && e.inUse) {
            e.inUse = false;
            row->setActive(false);
            return;
        }
}

void ObjectPool::ReleaseAll() {
    // Needed before the loop, which uses each row without a null check.
    Prune();
    for (auto& e : entries_) {
        e.inUse = false;
        e.row->setActive(false);
    }
}

size_t ObjectPool::ActiveCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return e.inUse && e.row; }));
}

size_t ObjectPool::Size() const {
    return static_cast<size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const Entry& e) { return static_cast<bool>(e.row); }));
}

std::vector<engine::GameObject*> ObjectPool::ActiveRows() const {
    std::vector<engine::GameObject*> rows;
    for (const auto& e : entries_)
        if (e.inUse && e.row) rows.push_back(e.row.get());
    return rows;
}

}  // namespace lumo
