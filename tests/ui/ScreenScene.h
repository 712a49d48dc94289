#pragma once
// A tiny game scene for the screen framework tests: three screens under a ScreenManager and the
// framework popups "pack_locked" and "settings" under a PopupManager.

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Screen.h"
#include "game/ui/ScreenManager.h"

namespace lumo::test {

/// A screen that records what the framework asks of it.
class RecordingScreen : public Screen {
  public:
    using Screen::Screen;
    struct Call {
        std::string what;  // "show" or "hide"
        bool back;
        bool immediate;
    };
    int initializeCount = 0;
    std::vector<Call> calls;

    void Initialize() override { ++initializeCount; }
    void Show(bool back, bool immediate) override {
        calls.push_back({"show", back, immediate});
        Screen::Show(back, immediate);
    }
    void Hide(bool back, bool immediate) override {
        calls.push_back({"hide", back, immediate});
        Screen::Hide(back, immediate);
    }
};

struct ScreenScene {
    ScreenManager* manager = nullptr;
    PopupManager* popups = nullptr;
    std::vector<RecordingScreen*> screens;  // bundles, pack_levels, game
    bool quitAsked = false;

    RecordingScreen* screen(const std::string& id) const {
        for (auto* s : screens)
            if (s->id == id) return s;
        return nullptr;
    }

    /// Builds the scene as scene 1 and loads it; the screens start on the next frame. With
    /// `now` false the load waits for the end of the next frame, as a scene change in play does.
    void load(engine::Engine& engine, bool now = true) {
        engine.scenes().registerScene(1, "Game", [this](engine::Scene& scene) {
            engine::GameObject* root = scene.root().addChild("Screens");
            root->rect().stretchToParent();
            for (const char* id : {"bundles", "pack_levels", "game"}) {
                engine::GameObject* object = root->addChild(id);
                object->rect().stretchToParent();
                screens.push_back(object->addComponent<RecordingScreen>(id));
            }
            manager = root->addComponent<ScreenManager>();
            manager->quitApp = [this] { quitAsked = true; };
            engine::GameObject* popupRoot = scene.root().addChild("Popups");
            popupRoot->rect().stretchToParent();
            popups = popupRoot->addComponent<PopupManager>();
            MakeMessagePopup(*popupRoot, "pack_locked", "Locked",
                             "Collect more stars to open this pack.");
            MakeMessagePopup(*popupRoot, "settings", "Settings", "Nothing to set yet.");
        });
        if (now)
            engine.scenes().loadSceneNow(1);
        else
            engine.scenes().loadScene(1);
    }
};

}  // namespace lumo::test
