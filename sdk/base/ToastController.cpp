#include "sdk/base/ToastController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ui/PopupLayer.h"
#include "sdk/base/Toast.h"

namespace lumo {

void ToastController::OnShow(const std::string& content) {
    if (!Toast::instance) {
        engine::Engine* engine = engine::Engine::current();
        if (!engine) {
            engine::log().error("toast without an engine: {}", engine::logText(content));
            return;
        }
        // A notice of the popup layer: above every popup and window, whichever opens after it.
        engine->templates().instantiate(Toast::kTemplateName, PopupLayer::NoticeParent(*engine));
        if (!Toast::instance) {
            engine::log().error("the template {} made no toast", Toast::kTemplateName);
            return;
        }
    }
    Toast::instance->OnShow(content);
}

}  // namespace lumo
