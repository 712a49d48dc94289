#include "sdk/base/ToastController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/base/Toast.h"

namespace lumo {

void ToastController::OnShow(const std::string& content) {
    if (!Toast::instance) {
        engine::Engine* engine = engine::Engine::current();
        if (!engine) {
            engine::log().error("toast without an engine: {}", engine::logText(content));
            return;
        }
        // Above the scene and so above every window, whichever opens after it.
        engine->templates().instantiate(Toast::kTemplateName, engine->persistentRoot());
        if (!Toast::instance) {
            engine::log().error("the template {} made no toast", Toast::kTemplateName);
            return;
        }
    }
    Toast::instance->OnShow(content);
}

}  // namespace lumo
