#pragma once
// The engine: one main thread running a frame loop over the scene tree.
//
// Sections: options and creation; services (time, clock, random, post queue, scheduler,
// scenes, templates, tweens, audio, resources, storage, net, input); message path; loop.
//
// One frame, in order:
//   1. time advances (wall time on a window, a fixed 1/60 s step headless); a manual clock too;
//   2. window events are read (quit, pointer, keys, background);
//   3. tasks posted from other threads run;
//   4. pointer input is dispatched to its receivers;
//   5. pending start() calls, then update() of every active component, in tree order;
//   6. delayed calls that are due;
//   7. tweens advance;
//   8. destroyed objects are torn down, then a requested scene load happens;
//   9. the canvas is drawn (unless there is nothing to draw to).

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/PostQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

class Audio;
class Canvas;
class HttpClient;
class Input;
class Platform;
class PrefsStore;
class Renderer;
class Resources;
class TweenManager;

struct EngineOptions {
    bool headless = true;      ///< no window; fixed steps; silent audio
    bool needPicture = false;  ///< headless but keep drawing frames (screenshots)
    int windowWidth = 540;
    int windowHeight = 960;
    bool vsync = true;
    std::string title = "Lumo";
    std::string assetsDir;                      ///< empty: located automatically
    std::string dataDir;                        ///< empty: no persistent storage unless set later
    std::optional<Clock::TimePoint> startTime;  ///< inject the clock
    std::optional<uint64_t> seed;  ///< seed of the engine's Random; clock-seeded otherwise
    bool audio = true;             ///< try the sound card when not headless
    float fixedStep = 1.0f / 60.0f;
    bool paceHeadless = false;  ///< headless but held to 60 frames a real second (hosted runs)
};

class Engine {
  public:
    /// The canvas's size on a 9:16 output (or a wider one); a taller output has a taller canvas.
    static constexpr Vec2 kCanvasSize{1080.0f, 1920.0f};

    /// Creates the engine (window, renderer, audio, assets). Null and `error` (one line naming
    /// what is missing) on failure.
    static std::unique_ptr<Engine> create(const EngineOptions& options, std::string& error);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The live engine (the last created), or null.
    static Engine* current();

    // --- services ---------------------------------------------------------------------------
    const EngineOptions& options() const { return options_; }
    Time& time() { return time_; }
    Clock& clock() { return clock_; }
    Random& random() { return random_; }
    PostQueue& postQueue() { return postQueue_; }
    /// Queues work for the main thread; safe from any thread.
    void post(PostQueue::Task task) { postQueue_.post(std::move(task)); }
    Scheduler& scheduler() { return scheduler_; }
    /// Shorthand for scheduler().schedule.
    TaskId schedule(float delay, GameObject* owner, std::function<void()> task,
                    bool unscaled = false) {
        return scheduler_.schedule(delay, owner, std::move(task), unscaled);
    }
    SceneManager& scenes() { return scenes_; }
    TemplateRegistry& templates() { return templates_; }
    TweenManager& tweens() { return *tweens_; }
    Audio& audio() { return *audio_; }
    Resources& resources() { return *resources_; }
    std::shared_ptr<const Resources> resourcesPtr() const { return resources_; }
    Input& input() { return *input_; }
    Canvas& canvas() { return *canvas_; }
    /// The canvas's current size in units: 1080 wide, as tall as the output allows but not
    /// less than 1920. The roots (scene and persistent) have this size.
    Vec2 canvasSize() const;
    Renderer& renderer();
    Platform& platform() { return *platform_; }
    /// The persistent data directory; empty when none was set.
    const std::filesystem::path& dataDir() const { return dataDir_; }
    /// Sets the data directory (the store is opened anew on next use).
    void setDataDir(std::filesystem::path dir);
    /// The key-value store in the data directory (in memory when there is none).
    PrefsStore& prefs();
    /// The shared HTTP client, created on first use.
    HttpClient& http();
    /// HTTP requests whose completion has not run yet (0 before the first request).
    size_t requestsInFlight() const;

    // --- objects and messages ---------------------------------------------------------------
    /// Root for objects that survive scene loads; drawn above the scene.
    GameObject& persistentRoot() { return *persistentRoot_; }
    /// The scene root of the active scene, or the persistent root before any scene.
    GameObject& sceneRoot();
    /// The first active object with this name (scene first, then persistent), or null.
    GameObject* find(const std::string& name);
    /// Delivers `method(text)` to the active object named `objectName` on this (main) thread.
    /// Returns false, with a log line, when there is no such object or method.
    bool sendMessage(const std::string& objectName, const std::string& method,
                     const std::string& text);
    /// sendMessage from any thread: posted to the main thread.
    void postMessage(std::string objectName, std::string method, std::string text);

    // --- loop -------------------------------------------------------------------------------
    /// Runs one frame.
    void step();
    /// Runs frames until quit() or, when maxFrames >= 0, that many frames. Returns the number
    /// of frames run.
    uint64_t run(int64_t maxFrames = -1);
    /// Ends run() after the current frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    /// Tells every component the app goes to the background (or returns).
    void notifyApplicationPause(bool paused);
    /// Tells every component the app quits (end of run, window closed, end of host input).
    void notifyApplicationQuit();
    /// Writes the last drawn frame as PNG.
    bool saveScreenshot(const std::string& path, std::string& error);
    /// While suspended, frames advance without drawing: a picture taken later needs only the
    /// frame drawn after resuming.
    void suspendDrawing(bool suspended) { drawingSuspended_ = suspended; }

    // --- internal, used by the scene classes ------------------------------------------------
    void queueDestroy(GameObject* object);
    void queueDestroy(Component* component);
    void flushDestroyed();
    /// Runs `fn` and logs any exception with `what`.
    static void guarded(const char* what, const std::function<void()>& fn);

  private:
    bool drawingSuspended_ = false;
    explicit Engine(const EngineOptions& options);
    void collectComponents(GameObject& object, std::vector<Component*>& out);
    void dispatchPlatformEvents();
    // Follows the output's size: the canvas and the roots take the size it allows.
    void fitCanvas();
    void broadcast(const std::function<void(Component&)>& fn);

    EngineOptions options_;
    Time time_;
    Clock clock_;
    Random random_;
    PostQueue postQueue_;
    Scheduler scheduler_;
    SceneManager scenes_;
    TemplateRegistry templates_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Audio> audio_;
    std::shared_ptr<Resources> resources_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Canvas> canvas_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<GameObject> persistentRoot_;
    std::filesystem::path dataDir_;
    std::vector<ObjectRef> destroyQueue_;
    std::vector<std::pair<ObjectRef, Component*>> componentDestroyQueue_;
    std::vector<Component*> frameComponents_;
    std::vector<std::weak_ptr<void>> frameTokens_;
    uint64_t collectedEpoch_ = ~uint64_t{0};  // tree count when frameComponents_ was collected
    const GameObject* collectedRoot_ = nullptr;
    std::chrono::steady_clock::time_point lastFrame_;
    bool quitRequested_ = false;
    bool quitNotified_ = false;
    bool firstFrame_ = true;
};

}  // namespace engine
