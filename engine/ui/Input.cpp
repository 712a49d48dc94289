/*
 * Turns queued pointer and key events into handler calls, one batch per dispatch. A press is
 * raycast to an object, and the nearest receiver on it or its ancestors is stored as the pointer's
 * capture; later moves and the release go to that capture without a new raycast. A move can pass
 * the capture on to an enclosing drag receiver, and a release ends it. Handler calls go through
 * Engine::guarded.
 */
#include "engine/ui/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

namespace engine {

void Input::injectPointer(PointerPhase phase, int pointerId, Vec2 canvasPosition) {
    queue_.push_back({phase, pointerId, canvasPosition});
}

void Input::injectKey(Key key) {
    pendingKeys_.push_back(key);
}

bool Input::keyPressed(Key key) const {
    return std::find(frameKeys_.begin(), frameKeys_.end(), key) != frameKeys_.end();
}

namespace {

// The first enabled pointer receiver on `object` or its ancestors.
std::pair<Component*, PointerHandler*> receiverFor(GameObject* object, bool dragOnly) {
    for (GameObject* o = object; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<PointerHandler*>(c.get());
                h && (!dragOnly || h->takesDrag()))
                return {c.get(), h};
        }
    }
    return {nullptr, nullptr};
}

}  // namespace

void Input::dispatch(Engine& engine) {
    // Replaces the previous frame's keys, so keyPressed gives the same answer until the next
    // dispatch. Both queues are emptied before delivery: an event injected by a handler waits for
    // the next dispatch and cannot disturb the loop over this batch.
    frameKeys_ = std::move(pendingKeys_);
    pendingKeys_.clear();
    auto events = std::move(queue_);
    queue_.clear();
    for (const auto& e : events) deliver(engine, e);
}

void Input::deliver(Engine& engine, const Queued& event) {
    PointerEvent pe;
    pe.pointerId = event.pointerId;
    pe.position = event.position;

    if (event.phase == PointerPhase::Down) {
        // A press that finds no receiver thus leaves the pointer without a capture, and its later
        // moves and release are ignored.
        captures_.erase(event.pointerId);
        Scene* scene = engine.scenes().activeScene();
        GameObject* hit = engine.canvas().raycast(event.position, scene ? &scene->root() : nullptr,
                                                  &engine.persistentRoot());
        auto [component, handler] = receiverFor(hit, false);
        if (!handler) return;
        Capture capture{Ref<Component>(component),
                        handler,
                        ObjectRef(hit),
                        event.position,
                        event.position,
                        false};
        // Stored before the handler runs, so pointerHeld is already true inside onPointerDown.
        captures_[event.pointerId] = capture;
        pe.pressPosition = event.position;
        // A copy: clang 14 cannot capture a structured binding.
        PointerHandler* receiver = handler;
        Engine::guarded("pointer down", [&] { receiver->onPointerDown(pe); });
        return;
    }

    auto it = captures_.find(event.pointerId);
    if (it == captures_.end()) return;
    Capture& capture = it->second;
    pe.pressPosition = capture.pressPosition;
    pe.delta = event.position - capture.lastPosition;
    capture.lastPosition = event.position;
    // The handler is a raw pointer into the component, so it may be used only after this check.
    if (!capture.component) {  // receiver destroyed while held
        captures_.erase(it);
        return;
    }

    if (event.phase == PointerPhase::Move) {
        // The distance is straight-line from the press: 18 across and 16 up is about 24.1 units
        // and hands over, 20 and 10 is about 22.4 and does not. The search starts at the parent of
        // the receiver's object, and without a drag receiver there the press stays where it is.
        if (!capture.handler->takesDrag() && !capture.dragHandedOver &&
            (event.position - capture.pressPosition).length() > kDragThreshold) {
            GameObject* above = capture.component->gameObject().parent();
            auto [dragComponent, dragHandler] = receiverFor(above, true);
            if (dragHandler) {
                PointerHandler* old = capture.handler;
                Engine::guarded("pointer cancel", [&] { old->onPointerCancel(pe); });
                capture.component = Ref<Component>(dragComponent);
                capture.handler = dragHandler;
                capture.dragHandedOver = true;
                // The new receiver sees a press at the original point with no movement, then the
                // current move below, so its drag is measured from where the finger went down.
                PointerEvent down = pe;
                down.position = capture.pressPosition;
                down.delta = {};
                PointerHandler* receiver = dragHandler;
                Engine::guarded("pointer down", [&] { receiver->onPointerDown(down); });
            }
        }
        PointerHandler* h = capture.handler;
        Engine::guarded("pointer move", [&] { h->onPointerMove(pe); });
        return;
    }

    PointerHandler* h = capture.handler;
    // A window opened over the receiver while the pointer was held takes the release: a press
    // that began before it opened never acts below it. Drag receivers still end their drag.
    bool covered = false;
    if (!h->takesDrag()) {
        Scene* scene = engine.scenes().activeScene();
        covered = engine.canvas().coveredByModal(capture.component->gameObject(), event.position,
                                                 scene ? &scene->root() : nullptr,
                                                 &engine.persistentRoot());
    }
    // The cover test above needs the capture, so it comes first. Erasing before the callback makes
    // pointerHeld false inside onPointerUp and onPointerCancel; the handler was copied out because
    // the reference dies here.
    captures_.erase(it);
    if (covered) {
        Engine::guarded("pointer cancel", [&] { h->onPointerCancel(pe); });
        return;
    }
    Engine::guarded("pointer up", [&] { h->onPointerUp(pe); });
}

}  // namespace engine
