/*
 * Checks game events against their declared item types and passes them synchronously to the
 * listeners of their id. SendGameEvent finds the live manager, SendEvent validates, and Deliver
 * calls the handlers. Until start has run, valid events wait in heldBack_, and start then delivers
 * them in the order they were sent.
 */
#include "game/flow/GameEventManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/ui/Screen.h"

namespace lumo {

std::optional<std::vector<GameEventManager::ItemType>> GameEventManager::DeclaredTypes(
    const std::string& eventId) {
    if (eventId == BundleSelected) return std::vector<ItemType>{ItemType::Bundle};
    if (eventId == PackSelected) return std::vector<ItemType>{ItemType::Pack};
    if (eventId == ActiveLevelCompleted) return std::vector<ItemType>{ItemType::Int};
    if (eventId == LevelStarted || eventId == StarsIncreased) return std::vector<ItemType>{};
    return std::nullopt;
}

GameEventManager::HandlerId GameEventManager::AddListener(const std::string& eventId,
                                                          Handler handler,
                                                          engine::GameObject* owner) {
    const HandlerId id = nextId_++;
    listeners_.push_back(
        {id, eventId, std::move(handler), owner != nullptr, engine::ObjectRef(owner)});
    return id;
}

void GameEventManager::RemoveListener(HandlerId id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void GameEventManager::SendEvent(const std::string& eventId, GameEventData data) {
    const auto types = DeclaredTypes(eventId);
    if (!types) {
        engine::log().warn("game event {}: unknown event; dropped", eventId);
        return;
    }
    bool matches = types->size() == data.size();
    // This relies on ItemType and the GameEventItem variant having the same order: Int 0, Bundle
    // 1, Pack 2. PackSelected sent with an int compares 2 with 0 and is dropped.
    for (size_t i = 0; matches && i < data.size(); ++i)
        matches = static_cast<size_t>((*types)[i]) == data[i].index();
    if (!matches) {
        engine::log().warn("game event {}: data do not match the event's item types; dropped",
                           eventId);
        return;
    }
    if (!started_) {
        heldBack_.emplace_back(eventId, std::move(data));
        return;
    }
    Deliver(eventId, data);
}

void GameEventManager::Deliver(const std::string& eventId, const GameEventData& data) {
    // A listener without an owner has an empty reference as well, so the owned flag is what tells
    // it from one whose owner is gone.
    std::erase_if(listeners_, [](const Listener& l) { return l.owned && !l.owner; });
    // A handler may register or remove handlers; this event goes to the ones present now.
    std::vector<std::pair<HandlerId, Handler>> targets;
    for (const auto& l : listeners_)
        if (l.eventId == eventId) targets.emplace_back(l.id, l.handler);
    for (auto& [id, handler] : targets) {
        // An earlier handler may have removed this one. Ids are not reused, so a match is the same
        // registration, and calling the copy lets a handler remove itself while it runs.
        const bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                            [id = id](const Listener& l) { return l.id == id; });
        if (stillThere) handler(data);
    }
}

void GameEventManager::awake() {
    // The screen framework's star text follows "StarsIncreased" through the live manager.
    Screen::subscribeStarsIncreased = [](engine::GameObject& owner, std::function<void()> refresh) {
        if (GameEventManager* events = GameEventManager::instance)
            events->AddListener(
                StarsIncreased, [refresh](const GameEventData&) { refresh(); }, &owner);
    };
}

void GameEventManager::start() {
    started_ = true;
    // The flag is already set, so an event sent by one of these handlers is delivered at once,
    // ahead of the held events still to come.
    auto held = std::move(heldBack_);
    heldBack_.clear();
    for (const auto& [eventId, data] : held) Deliver(eventId, data);
}

void SendGameEvent(const std::string& eventId, GameEventData data) {
    if (!GameEventManager::instance) {
        engine::log().warn("game event {}: no event manager; dropped", eventId);
        return;
    }
    GameEventManager::instance->SendEvent(eventId, std::move(data));
}

}  // namespace lumo
