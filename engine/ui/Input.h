#pragma once
// Pointer and key input. Pointer events (from the window or injected by tests and the
// automation driver) are queued and dispatched once per frame: a press goes to the topmost
// receiver under the pointer and that receiver keeps the pointer until release; a drag past a
// small threshold is handed over to an enclosing drag receiver (a scroll view), which cancels
// the press of the child. A modal window opened over a held receiver turns its release into a
// cancel.

#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Engine;

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    int pointerId = 0;
    Vec2 position;       ///< canvas (world) units, y up
    Vec2 delta;          ///< movement since the previous event of this pointer
    Vec2 pressPosition;  ///< where the pointer went down
};

/// Mixed into a Component that wants pointer input on its object (or its children).
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerMove(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    /// The press was taken over by a drag receiver or its object went away.
    virtual void onPointerCancel(const PointerEvent&) {}
    /// True for drag receivers (scroll views), which take over drags from their children.
    virtual bool takesDrag() const { return false; }
};

class Input {
  public:
    /// Canvas units a press may move before an enclosing drag receiver takes it over.
    static constexpr float kDragThreshold = 24.0f;

    /// Queues a pointer event at a canvas position.
    void injectPointer(PointerPhase phase, int pointerId, Vec2 canvasPosition);
    /// Queues a key press (Escape is the device back key on the desktop).
    void injectKey(Key key);
    /// True when `key` was pressed in the current frame.
    bool keyPressed(Key key) const;
    /// True when the back key (Escape or Back) was pressed in the current frame.
    bool backPressed() const { return keyPressed(Key::Escape) || keyPressed(Key::Back); }
    /// True while `pointerId` is held down.
    bool pointerHeld(int pointerId) const { return captures_.count(pointerId) != 0; }

    /// Delivers the queued events. Called by the main loop once per frame.
    void dispatch(Engine& engine);

  private:
    struct Queued {
        PointerPhase phase;
        int pointerId;
        Vec2 position;
    };
    struct Capture {
        Ref<Component> component;
        PointerHandler* handler = nullptr;
        ObjectRef target;
        Vec2 pressPosition;
        Vec2 lastPosition;
        bool dragHandedOver = false;
    };
    void deliver(Engine& engine, const Queued& event);

    std::vector<Queued> queue_;
    std::vector<Key> pendingKeys_;
    std::vector<Key> frameKeys_;
    std::map<int, Capture> captures_;
};

}  // namespace engine
