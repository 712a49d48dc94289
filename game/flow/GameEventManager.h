#pragma once
// The named game events that connect the level flow, the board and the selection screens.
// Each event id has fixed data item types; events are delivered synchronously to the handlers
// registered for the id, in registration order. An event without handlers, with an unknown id or
// with data of other types is dropped (a mismatch is logged). Events sent before the manager's
// first frame are held back and delivered at that frame.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"

namespace lumo {

class BundleInfo;
class PackInfo;

/// One data item of a game event.
using GameEventItem = std::variant<int, const BundleInfo*, const PackInfo*>;
using GameEventData = std::vector<GameEventItem>;

class GameEventManager : public engine::SoleInstance<GameEventManager> {
  public:
    // Event ids.
    static constexpr const char* BundleSelected = "BundleSelected";              // [BundleInfo]
    static constexpr const char* PackSelected = "PackSelected";                  // [PackInfo]
    static constexpr const char* ActiveLevelCompleted = "ActiveLevelCompleted";  // [int moves]
    static constexpr const char* LevelStarted = "LevelStarted";                  // []
    static constexpr const char* StarsIncreased = "StarsIncreased";              // []

    /// The kinds of data items.
    enum class ItemType { Int, Bundle, Pack };

    using Handler = std::function<void(const GameEventData&)>;
    using HandlerId = uint64_t;

    /// The declared item types of `eventId`, or nullopt for an unknown id.
    static std::optional<std::vector<ItemType>> DeclaredTypes(const std::string& eventId);

    /// Registers `handler` for `eventId` after the handlers already there. With an `owner`, the
    /// handler goes away when the owner is destroyed. Returns an id for RemoveListener.
    HandlerId AddListener(const std::string& eventId, Handler handler,
                          engine::GameObject* owner = nullptr);
    /// Unregisters a handler (nothing when it is gone already).
    void RemoveListener(HandlerId id);
    /// Sends an event: delivered now, or at the first frame when sent before it.
    void SendEvent(const std::string& eventId, GameEventData data = {});

    void awake() override;
    void start() override;

  private:
    struct Listener {
        HandlerId id;
        std::string eventId;
        Handler handler;
        bool owned;
        engine::ObjectRef owner;
    };
    void Deliver(const std::string& eventId, const GameEventData& data);

    std::vector<Listener> listeners_;
    std::vector<std::pair<std::string, GameEventData>> heldBack_;
    HandlerId nextId_ = 1;
    bool started_ = false;
};

/// Sends through the live manager; logged and dropped when there is none.
void SendGameEvent(const std::string& eventId, GameEventData data = {});

}  // namespace lumo
