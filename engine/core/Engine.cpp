/*
 * Builds the engine's services, drives them through one frame at a time and tears them down again.
 * step() carries data one way: platform events become input, posted work and input reach the
 * components, and whatever those hooks queue for destruction is freed near the end of the frame,
 * just before drawing. The update list is cached between frames and rebuilt when the activity
 * epoch or the scene root changes, so code that alters the tree has to move that epoch. Component
 * hooks run through guarded(), which keeps one failing hook from stopping the frame.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <filesystem>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/DeferredAudio.h"
#include "engine/core/Log.h"
#include "engine/core/QuitSignals.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/PrefsStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine* Engine::current() {
    return g_current;
}

// An exception ends here as a log line, so the caller carries on with its next component as if
// `fn` had returned. State that must hold after a throw has to be set before the call, as step()
// does with started_.
void Engine::guarded(const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log().error("{} threw: {}", what, e.what());
    } catch (...) {
        log().error("{} threw a non-standard exception", what);
    }
}

// The test is whether a seed is present, not its value, so a seed of 0 still gives a repeatable
// sequence.
Engine::Engine(const EngineOptions& options)
    : options_(options),
      random_(options.seed ? Random(*options.seed) : Random::fromClock()),
      scenes_(*this) {}

// Each early return destroys the half-built engine, so the destructor must cope with services that
// are still null; it also clears g_current again.
std::unique_ptr<Engine> Engine::create(const EngineOptions& options, std::string& error) {
    std::unique_ptr<Engine> engine(new Engine(options));
    g_current = engine.get();

    auto assets = Resources::locate(options.assetsDir, error);
    if (!assets) return nullptr;
    engine->resources_ = std::make_shared<Resources>(*assets);

    PlatformOptions po;
    po.headless = options.headless;
    po.needPicture = options.needPicture;
    po.width = options.windowWidth;
    po.height = options.windowHeight;
    po.vsync = options.vsync;
    po.title = options.title;
    po.spritesDir = (*assets / "sprites").string();
    po.artDir = (*assets / "art").string();
    engine->platform_ = createPlatform(po, error);
    if (!engine->platform_) return nullptr;

    std::unique_ptr<AudioBackend> backend;
    if (!options.headless && options.audio)
        backend = std::make_unique<DeferredAudio>(createSdlMixerAudio);
    else
        backend = std::make_unique<SilentAudio>();
    // Audio shares ownership of the resources with the engine, so they outlive whichever of the
    // two goes first.
    engine->audio_ = std::make_unique<Audio>(std::move(backend), engine->resources_);

    engine->tweens_ = std::make_unique<TweenManager>();
    engine->input_ = std::make_unique<Input>();
    engine->canvas_ = std::make_unique<Canvas>();
    engine->persistentRoot_ = std::make_unique<GameObject>(*engine, "DontDestroyOnLoad");
    engine->persistentRoot_->isRoot_ = true;
    // The order matters: the platform must exist to give the output size, and the canvas must be
    // fitted before its size is copied to the root.
    engine->canvas_->fitTo(engine->renderer().width(), engine->renderer().height());
    engine->persistentRoot_->rect().setSize(engine->canvasSize());

    if (options.startTime) engine->clock_.setNow(*options.startTime);
    if (!engine->platform_->realtime()) engine->clock_.setManual(true);
    if (!options.dataDir.empty()) engine->dataDir_ = options.dataDir;
    // Only a starting value: the first step() uses the fixed step instead of measuring from here.
    engine->lastFrame_ = std::chrono::steady_clock::now();
    log().info("engine up: {} backend, assets {}", engine->platform_->name(), assets->string());
    return engine;
}

// Requests stop first, then the trees go while the other services and current() still work,
// because onDestroy hooks may use them. persistentRoot_ is null when create() failed early. The
// flush handles what the teardown itself has queued.
Engine::~Engine() {
    if (http_) http_->shutdown();
    scenes_.unloadActive();
    if (persistentRoot_) {
        persistentRoot_->finishDestroy();
        flushDestroyed();
    }
    persistentRoot_.reset();
    if (g_current == this) g_current = nullptr;
}

Renderer& Engine::renderer() {
    return platform_->renderer();
}

// Before the canvas exists, the design size stands in for it, so callers need no null check.
Vec2 Engine::canvasSize() const {
    return canvas_ ? canvas_->size() : kCanvasSize;
}

void Engine::fitCanvas() {
    const Renderer& r = platform_->renderer();
    // A false result means there is nothing to pass on, so on ordinary frames the roots are not
    // resized and nothing is logged.
    if (!canvas_->fitTo(r.width(), r.height())) return;
    const Vec2 size = canvas_->size();
    persistentRoot_->rect().setSize(size);
    if (Scene* scene = scenes_.activeScene()) scene->root().rect().setSize(size);
    log().info("canvas {} x {} units for an output of {} x {} px", size.x, size.y, r.width(),
               r.height());
}

// Dropping the store makes the next prefs() open one in the new directory. References obtained
// from prefs() before this call dangle afterwards.
void Engine::setDataDir(std::filesystem::path dir) {
    dataDir_ = std::move(dir);
    prefs_.reset();
}

// Opens the store on first use, in up to three attempts: the file, a fresh file once the unusable
// one is moved aside, and finally memory. The result is kept, so a fallback to memory lasts until
// setDataDir() resets it.
PrefsStore& Engine::prefs() {
    if (!prefs_) {
        std::string error;
        const std::string path =
            dataDir_.empty() ? std::string(":memory:") : (dataDir_ / "prefs.sqlite").string();
        prefs_ = PrefsStore::open(path, error);
        // A damaged store is kept aside, as the save file is, and a fresh one starts: running
        // from memory would make every launch a first launch and lose every setting.
        std::error_code ec;
        // Only an existing file is moved aside. When opening failed without leaving a file, for
        // example because the directory is missing, there is nothing to keep and the memory
        // fallback follows.
        if (!prefs_ && !dataDir_.empty() && std::filesystem::exists(path, ec)) {
            const std::filesystem::path aside = asideName(path, "broken", clock_.utcNow());
            // If the rename fails, the old file stays where it is and no second open is tried; the
            // original error is then logged below.
            std::filesystem::rename(path, aside, ec);
            if (!ec) {
                // Its journal belongs to it, not to the fresh store.
                for (const char* suffix : {"-wal", "-shm", "-journal"}) {
                    // A separate error code for the companion files: failing to move one of them
                    // does not stop the fresh store from being opened.
                    std::error_code ignored;
                    if (std::filesystem::exists(path + suffix, ignored))
                        std::filesystem::rename(path + suffix, aside.string() + suffix, ignored);
                }
                std::string freshError;
                prefs_ = PrefsStore::open(path, freshError);
                if (prefs_)
                    log().warn(
                        "the key-value store {} cannot be used ({}); it is kept as {} and "
                        "a fresh store starts",
                        path, error, aside.string());
                else
                    error += "; a fresh store cannot be made either: " + freshError;
            }
        }
        if (!prefs_) {
            log().error("cannot open the key-value store {}: {}; using memory only", path, error);
            prefs_ = PrefsStore::open(":memory:", error);
        }
    }
    return *prefs_;
}

// Asking for the count does not create the client.
size_t Engine::requestsInFlight() const {
    return http_ ? http_->inFlight() : 0;
}

HttpClient& Engine::http() {
    if (!http_) http_ = std::make_unique<HttpClient>(postQueue_);
    return *http_;
}

GameObject& Engine::sceneRoot() {
    if (Scene* scene = scenes_.activeScene()) return scene->root();
    return *persistentRoot_;
}

namespace {
// Depth first, with a node tested before its children. An inactive or dying node hides its whole
// subtree, even if an object below it has the right name and is itself active.
GameObject* findActive(GameObject& node, const std::string& name) {
    if (!node.activeSelf() || node.destroyPending()) return nullptr;
    if (node.name() == name) return &node;
    for (const auto& c : node.children())
        if (auto* found = findActive(*c, name)) return found;
    return nullptr;
}
}  // namespace

// The search starts at the roots' children, so a root is not found by its own name. With the same
// name in both trees, the scene's object wins.
GameObject* Engine::find(const std::string& name) {
    if (Scene* scene = scenes_.activeScene()) {
        for (const auto& c : scene->root().children())
            if (auto* found = findActive(*c, name)) return found;
    }
    for (const auto& c : persistentRoot_->children())
        if (auto* found = findActive(*c, name)) return found;
    return nullptr;
}

// Every live component of the target that has a handler for the method receives the text, not just
// the first. A handler that throws still counts as delivered, since the flag is set before the
// call.
bool Engine::sendMessage(const std::string& objectName, const std::string& method,
                         const std::string& text) {
    GameObject* target = find(objectName);
    if (!target) {
        log().warn("message {} to unknown object {}", logText(method), logText(objectName));
        return false;
    }
    bool delivered = false;
    // Indexed, with the size read again each round, because a handler may add components and so
    // invalidate iterators.
    for (size_t i = 0; i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        if (c->destroyed_) continue;
        auto it = c->messageHandlers().find(method);
        if (it == c->messageHandlers().end()) continue;
        delivered = true;
        auto handler = it->second;  // the handler may replace itself
        guarded(method.c_str(), [&] { handler(text); });
    }
    if (!delivered) log().warn("object {} has no method {}", logText(objectName), logText(method));
    return delivered;
}

// The strings are moved into the task because it outlives this call. The object is looked up when
// the task runs, so it may be created after posting, or be gone by then; the result of sendMessage
// is dropped.
void Engine::postMessage(std::string objectName, std::string method, std::string text) {
    post([this, o = std::move(objectName), m = std::move(method), t = std::move(text)] {
        sendMessage(o, m, t);
    });
}

void Engine::queueDestroy(GameObject* object) {
    destroyQueue_.emplace_back(object);
}

// The owner is held as a reference that can turn null, the component as a bare pointer.
// flushDestroyed() dereferences that pointer only after finding it in the living owner's list.
void Engine::queueDestroy(Component* component) {
    componentDestroyQueue_.emplace_back(ObjectRef(&component->gameObject()), component);
}

void Engine::flushDestroyed() {
    // Components first: their objects may be destroyed in the same frame.
    auto components = std::move(componentDestroyQueue_);
    // The loop works on its own copy of the queue, so a component queued by an onDestroy hook
    // waits for the next flush.
    componentDestroyQueue_.clear();
    for (auto& entry : components) {
        // Not a structured binding: clang 14 cannot capture one in the lambdas below.
        Component* component = entry.second;
        GameObject* owner = entry.first.get();
        if (!owner) continue;
        auto& list = owner->components_;
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const auto& c) { return c.get() == component; });
        // Already removed: a component queued twice is torn down by its first entry and skipped at
        // the second.
        if (it == list.end()) continue;
        Component& c = **it;
        owner->runDisable(c);
        // onDestroy pairs with awake: a component that never awoke gets no call. The flag is set
        // before the hook, so messages and collection already pass over it while the hook runs.
        if (c.awoken_ && !c.destroyed_) {
            c.destroyed_ = true;
            guarded("onDestroy", [&] { c.onDestroy(); });
            c.afterDestroy();
        }
        // Tells step() that its cached component list is out of date.
        GameObject::activityEpoch_++;
        // Searched again instead of reusing `it`, because the hooks above may have changed the
        // list and invalidated the iterator.
        list.erase(std::find_if(list.begin(), list.end(),
                                [&](const auto& p) { return p.get() == component; }));
    }
    // Unlike components, objects queued during teardown go in this same flush: each pass takes one
    // batch, until no hook adds more.
    while (!destroyQueue_.empty()) {
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : batch) {
            GameObject* object = ref.get();
            // An earlier entry may have freed this one, for instance when a parent and its child
            // were both queued.
            if (!object) continue;
            object->finishDestroy();
            object->detach();  // frees the subtree
        }
    }
}

// Parents come before their children and siblings keep their order, which fixes the order of
// start() and update(). The same filter serves broadcast().
void Engine::collectComponents(GameObject& object, std::vector<Component*>& out) {
    if (!object.activeSelf() || object.destroyPending()) return;
    for (const auto& c : object.components())
        if (c->enabled() && !c->destroyed_ && c->takesUpdates()) out.push_back(c.get());
    for (const auto& child : object.children())
        if (child->activeSelf() && !child->destroyPending()) collectComponents(*child, out);
}

// The list is complete before the first call, so hooks can alter the tree without upsetting the
// walk, and components they add are not told.
void Engine::broadcast(const std::function<void(Component&)>& fn) {
    std::vector<Component*> all;
    if (Scene* scene = scenes_.activeScene()) collectComponents(scene->root(), all);
    collectComponents(*persistentRoot_, all);
    for (Component* c : all) guarded("application event", [&] { fn(*c); });
}

void Engine::notifyApplicationPause(bool paused) {
    broadcast([paused](Component& c) { c.onApplicationPause(paused); });
}

void Engine::notifyApplicationQuit() {
    if (quitNotified_) return;
    // Set before the broadcast, so a hook that leads back here returns at once and
    // onApplicationQuit runs a single time.
    quitNotified_ = true;
    broadcast([](Component& c) { c.onApplicationQuit(); });
}

void Engine::dispatchPlatformEvents() {
    PlatformEvent event;
    Renderer& r = platform_->renderer();
    while (platform_->pollEvent(event)) {
        switch (event.type) {
            case PlatformEvent::Type::Quit:
                quit();
                break;
            case PlatformEvent::Type::PointerDown:
            case PlatformEvent::Type::PointerMove:
            case PlatformEvent::Type::PointerUp: {
                // Events arrive in output pixels, while the input works in canvas units.
                const Vec2 world = canvas_->pixelToCanvas(event.position, r.width(), r.height());
                const auto phase =
                    event.type == PlatformEvent::Type::PointerDown ? PointerPhase::Down
                    : event.type == PlatformEvent::Type::PointerUp ? PointerPhase::Up
                                                                   : PointerPhase::Move;
                input_->injectPointer(phase, event.pointerId, world);
                break;
            }
            case PlatformEvent::Type::KeyDown:
                input_->injectKey(event.key);
                break;
            case PlatformEvent::Type::Background:
                notifyApplicationPause(true);
                break;
            case PlatformEvent::Type::Foreground:
                notifyApplicationPause(false);
                break;
        }
    }
}

void Engine::step() {
    // 1. time
    float dt = options_.fixedStep;
    if (platform_->realtime()) {
        const auto now = std::chrono::steady_clock::now();
        // On the first frame lastFrame_ still dates from create(), so the measured time would
        // include all loading since then.
        dt = firstFrame_ ? options_.fixedStep
                         : std::chrono::duration<float>(now - lastFrame_).count();
        lastFrame_ = now;
        // A frame of 0.016 s passes unchanged, while a stall of 2 s counts as 0.1 s. The remaining
        // 1.9 s are dropped, not caught up later, because lastFrame_ already holds the real time.
        dt = std::clamp(dt, 0.0f, 0.1f);  // a stall must not fast-forward game logic
    }
    firstFrame_ = false;
    time_.beginFrame(dt);
    clock_.advance(std::chrono::duration<double>(dt));

    // 2-3. window events, posted work
    dispatchPlatformEvents();
    fitCanvas();
    // Tasks run before input and updates, so their effects show in this same frame.
    postQueue_.drain();

    // 4. pointer input
    input_->dispatch(*this);

    // 5. start, then update
    // The list of last frame holds while no tree changed since.
    Scene* scene = scenes_.activeScene();
    GameObject* sceneRoot = scene ? &scene->root() : nullptr;
    std::vector<std::weak_ptr<void>>& tokens = frameTokens_;
    // The initial epoch is the largest uint64_t value, which makes the first frame collect. The
    // root is compared as well, to catch a change of scene.
    if (GameObject::ActivityEpoch() != collectedEpoch_ || sceneRoot != collectedRoot_) {
        frameComponents_.clear();
        if (sceneRoot) collectComponents(*sceneRoot, frameComponents_);
        collectComponents(*persistentRoot_, frameComponents_);
        // Tokens guard against components destroyed by an earlier hook in this frame.
        tokens.clear();
        // tokens[i] belongs to frameComponents_[i]; the two lists must be filled together.
        for (Component* c : frameComponents_) tokens.push_back(c->aliveToken());
        collectedEpoch_ = GameObject::ActivityEpoch();
        collectedRoot_ = sceneRoot;
    }
    // All pending start() calls finish before the first update(), so an update can rely on what
    // other components set up. The token is tested first because `c` may dangle once it has
    // expired. started_ is set ahead of the call, so a start() that throws is not repeated.
    for (size_t i = 0; i < frameComponents_.size(); ++i) {
        Component* c = frameComponents_[i];
        if (tokens[i].expired() || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        guarded("start", [c] { c->start(); });
    }
    const float delta = time_.deltaTime();
    // Every collected component was active and enabled; that is checked again only once some
    // hook may have changed it.
    const uint64_t epoch = GameObject::ActivityEpoch();
    for (size_t i = 0; i < frameComponents_.size(); ++i) {
        Component* c = frameComponents_[i];
        // A component that was disabled during the start pass has not started and gets no update
        // yet, even if a later hook has enabled it.
        if (tokens[i].expired() || !c->started_) continue;
        if (GameObject::ActivityEpoch() != epoch && !c->isActiveAndEnabled()) continue;
        guarded("update", [c, delta] { c->update(delta); });
    }

    // 6-7. delayed calls, tweens
    scheduler_.run(time_.time(), time_.unscaledTime());
    tweens_->update(time_.deltaTime(), time_.unscaledDeltaTime());

    // 8. teardown and scene change
    flushDestroyed();
    scenes_.processPendingLoad();

    // 9. draw
    Renderer& r = platform_->renderer();
    // The scene is fetched again because the load above may have replaced it; `scene` and
    // `sceneRoot` from earlier in the frame must not be used here.
    if (r.drawsPixels() && !drawingSuspended_)
        canvas_->render(r, scenes_.activeScene() ? &scenes_.activeScene()->root() : nullptr,
                        persistentRoot_.get());
    time_.endFrame();
}

// A negative maxFrames means no limit; 0 runs no frame but still sends the quit notice. The
// conditions are tested between frames, so a frame that has begun is completed.
uint64_t Engine::run(int64_t maxFrames) {
    uint64_t frames = 0;
    using clock = std::chrono::steady_clock;
    // Without vsync (or on the offscreen driver) a real-time loop would spin: cap it at 60 Hz.
    const auto budget =
        std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    while (!quitRequested_ && quitSignal() == 0 &&
           (maxFrames < 0 || static_cast<int64_t>(frames) < maxFrames)) {
        const auto start = clock::now();
        step();
        ++frames;
        if (platform_->realtime() || options_.paceHeadless) {
            // A frame that took 5 ms sleeps for about 11.7 ms of the 16.7 ms budget; a slower one
            // than the budget goes straight on.
            const auto spent = clock::now() - start;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    if (const int signal = quitSignal()) log().info("signal {}: saving and quitting", signal);
    // Reached by each normal way out of the loop, including the frame limit, so components can
    // save.
    notifyApplicationQuit();
    return frames;
}

bool Engine::saveScreenshot(const std::string& path, std::string& error) {
    return platform_->renderer().saveScreenshot(path, error);
}

}  // namespace engine
