/*
 * Hangs notices under the engine's persistent root, where sibling order alone decides which of
 * them lies on top.
 */
#include "game/ui/PopupLayer.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"

namespace lumo {

engine::GameObject& PopupLayer::NoticeParent(engine::Engine& engine) {
    return engine.persistentRoot();
}

void PopupLayer::RaiseNotice(engine::GameObject& notice) {
    notice.setAsLastSibling();
}

}  // namespace lumo
