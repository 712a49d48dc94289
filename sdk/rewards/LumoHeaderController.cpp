#include "sdk/rewards/LumoHeaderController.h"

#include "engine/scene/GameObject.h"

namespace lumo {

void LumoHeaderController::startGame() {
    if (engine::GameObject* balance = cashBalance.get()) balance->setActive(true);
    if (engine::GameObject* entries = other.get()) entries->setActive(false);
}

void LumoHeaderController::exitGame() {
    if (engine::GameObject* balance = cashBalance.get()) balance->setActive(true);
    if (engine::GameObject* entries = other.get()) entries->setActive(true);
}

}  // namespace lumo
