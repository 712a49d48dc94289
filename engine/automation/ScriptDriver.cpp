/*
 * Runs a text script against the game, one command per line, and writes one JSON answer for each.
 * A reader thread splits the input into numbered lines and queues them under a mutex; update, on
 * the game's thread, takes them in order and calls the handler registered for the verb. A handler
 * answers at once or returns a pending result, whose poll function is then called once per frame
 * and holds back the following lines until it finishes. The reader has to be stopped before the
 * driver's members go away.
 */
#include "engine/automation/ScriptDriver.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "engine/automation/ClockCommand.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/QuitSignals.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Set in awake and cleared only by the driver it still points to, so destroying an older driver
// does not unset a newer one.
ScriptDriver* g_current = nullptr;

// A line longer than this without a newline is cut into a line of its own; it then fails as a
// command instead of growing the buffer without bound.
constexpr size_t kMaxLine = 1 << 20;
// The usage and error texts repeat these limits as plain numbers, so a change here needs the same
// change there.
constexpr uint64_t kMaxFrames = 100'000'000;
constexpr double kMaxWait = 1'000'000.0;
constexpr int kMaxPointerId = 1000;

// Stripping "\r" as well lets scripts with Windows line ends work; a blank line comes back empty.
std::string trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) break;
        size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
        words.push_back(text.substr(i, j - i));
        i = j;
    }
    return words;
}

// The whole text has to be a number: "12x", an empty word and "+5" all fail, because from_chars
// takes no plus sign and `ptr` must reach the end. An unsigned T also refuses "-1".
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

// The finite test is needed because from_chars accepts "inf" and "nan" as doubles.
bool parseFloat(const std::string& text, float& out) {
    double value = 0;
    if (!parseNumber(text, value) || !std::isfinite(value)) return false;
    out = static_cast<float>(value);
    return true;
}

// Keeps two decimals, so 12.3456 is reported as 12.35.
double rounded(float value) {
    return std::round(static_cast<double>(value) * 100.0) / 100.0;
}

// Several enabled fade groups on one object multiply: 0.5 and 0.5 give 0.25. Without any the
// object counts as opaque.
float ownAlpha(const GameObject& object) {
    float alpha = 1.0f;
    for (const auto& c : object.components())
        if (auto* fade = dynamic_cast<const FadeGroup*>(c.get()); fade && fade->enabled())
            alpha *= std::clamp(fade->alpha, 0.0f, 1.0f);
    return alpha;
}

// Visits every visible object below `root` (root excluded) in tree order.
void visitVisible(const GameObject& node, float alpha, const GameObject* skip,
                  const std::function<void(const GameObject&)>& fn, bool isRoot) {
    // Returning here cuts off the whole subtree. `skip` uses this to keep the driver's own object
    // out of the results.
    if (!node.activeSelf() || node.destroyPending() || &node == skip) return;
    alpha *= ownAlpha(node);
    // Alpha is multiplied on the way down, so an object can vanish through its parents: 0.02
    // inside 0.02 gives 0.0004, which is below the limit, and its children are skipped with it.
    if (alpha <= 0.0005f) return;
    if (!isRoot) fn(node);
    for (const auto& child : node.children()) visitVisible(*child, alpha, skip, fn, false);
}

}  // namespace

// --- CommandResult --------------------------------------------------------------------------

CommandResult CommandResult::done(Json fields) {
    CommandResult r;
    // Other JSON kinds are ignored, because finish copies the fields key by key.
    if (fields.is_object()) r.fields_ = std::move(fields);
    return r;
}

CommandResult CommandResult::error(std::string message) {
    CommandResult r;
    r.isError_ = true;
    r.message_ = std::move(message);
    return r;
}

// The poll function returns nullopt while the command still runs, a finished result to end it, or
// another pending result whose poll takes over.
CommandResult CommandResult::pending(Poll poll) {
    CommandResult r;
    r.poll_ = std::move(poll);
    return r;
}

// --- life cycle -----------------------------------------------------------------------------

ScriptDriver* ScriptDriver::attach(Engine& engine, const std::string& scriptPath,
                                   const std::string& outPath, std::string& error) {
    if (scriptPath.empty()) {
        error = "no script given";
        return nullptr;
    }
    std::FILE* out = nullptr;
    if (!outPath.empty()) {
        // Opened before the object is created, so a failure leaves nothing behind in the scene
        // tree. Mode "w" empties an existing file.
        out = std::fopen(outPath.c_str(), "w");
        if (!out) {
            error = "cannot open the script output " + outPath + ": " + std::strerror(errno);
            return nullptr;
        }
    }
    GameObject* object = engine.persistentRoot().addChild("ScriptDriver");
    object->rect().setSize({0, 0});
    log().info("automation script {} (answers to {})", scriptPath,
               outPath.empty() ? std::string("standard output") : outPath);
    return object->addComponent<ScriptDriver>(scriptPath, out, out != nullptr);
}

ScriptDriver* ScriptDriver::current() {
    return g_current;
}

// A null `out` selects standard output and forces ownsOut_ to false, so the destructor does not
// close a stream the driver did not open.
ScriptDriver::ScriptDriver(std::string scriptPath, std::FILE* out, bool ownsOut)
    : scriptPath_(std::move(scriptPath)), out_(out ? out : stdout), ownsOut_(out && ownsOut) {
    registerBuiltins();
}

ScriptDriver::~ScriptDriver() {
    // The thread uses the mutex and the queue of this object, and destroying a std::thread that is
    // still joinable ends the program, so it is joined first. After onDestroy this call returns at
    // once.
    stopReader();
    if (ownsOut_ && out_) std::fclose(out_);
    if (g_current == this) g_current = nullptr;
}

void ScriptDriver::awake() {
    g_current = this;
    startReader();
}

void ScriptDriver::onDestroy() {
    stopReader();
    if (g_current == this) g_current = nullptr;
}

void ScriptDriver::registerCommand(const std::string& verb, Handler handler) {
    // A second registration of a verb replaces the first. The built-in commands are registered in
    // the constructor, so a later registration can replace those too.
    handlers_[verb] = std::move(handler);
}

// --- reader thread --------------------------------------------------------------------------

void ScriptDriver::startReader() {
    if (reader_.joinable()) return;
    stop_ = false;
    // Set before the thread starts. If the thread set it itself, an immediate stopReader could see
    // false and then wait in join for a reader blocked in open. The name "-" means standard input,
    // which needs no opening.
    opening_ = scriptPath_ != "-";
    reader_ = std::thread([this] { readerLoop(); });
}

void ScriptDriver::stopReader() {
    if (!reader_.joinable()) return;
    stop_ = true;
    // Opening a FIFO waits for a writer; become that writer for a moment to release it.
    while (opening_) {
        // With O_NONBLOCK this open fails instead of blocking while the reader has not reached its
        // own open yet, hence the retry every 2 ms until `opening_` is cleared. An ordinary file
        // is left unchanged, as nothing is written or truncated.
        const int fd = ::open(scriptPath_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    reader_.join();
}

void ScriptDriver::pushLine(std::string text) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Blank lines and comments are counted too, although execute skips them later, so the
        // number in an answer is a position in the input.
        lines_.push_back({++linesRead_, std::move(text)});
    }
    linesChanged_.notify_all();
}

bool ScriptDriver::takeLine(Line& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (lines_.empty()) return false;
    line = std::move(lines_.front());
    lines_.pop_front();
    return true;
}

void ScriptDriver::readerLoop() {
    int fd = STDIN_FILENO;
    if (scriptPath_ != "-") {
        fd = ::open(scriptPath_.c_str(), O_RDONLY | O_CLOEXEC);
        // Kept at once, because later calls may overwrite errno before the message is built.
        const int openErrno = errno;
        // Cleared on success and on failure alike; stopReader would otherwise loop without end.
        opening_ = false;
        if (fd < 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            inputError_ = "cannot open the script " + scriptPath_ + ": " + std::strerror(openErrno);
            inputEnded_ = true;
            return;
        }
    }
    std::string pending;
    char buffer[4096];
    while (!stop_) {
        pollfd p{fd, POLLIN, 0};
        // The 50 ms limit bounds how long a stop request goes unnoticed while no input arrives.
        const int ready = ::poll(&p, 1, 50);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (ready == 0) continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            break;
        }
        if (n == 0) break;  // end of input: every writer is gone
        pending.append(buffer, static_cast<size_t>(n));
        size_t start = 0;
        // A read may end in the middle of a line, and the remainder stays in `pending`. After "tap
        // A\nwa" the line "tap A" is queued and "wa" kept; a following "it 1\n" completes "wait
        // 1".
        for (size_t nl; (nl = pending.find('\n', start)) != std::string::npos; start = nl + 1)
            pushLine(pending.substr(start, nl - start));
        pending.erase(0, start);
        if (pending.size() > kMaxLine) {
            pushLine(std::move(pending));
            pending.clear();
        }
    }
    // A last line without a newline still counts as a command, unless the driver is stopping.
    if (!pending.empty() && !stop_) pushLine(std::move(pending));
    if (fd != STDIN_FILENO) ::close(fd);
    {
        // Set after the last line was queued and under the same mutex, so whoever sees the flag
        // also sees all the lines.
        std::lock_guard<std::mutex> lock(mutex_);
        inputEnded_ = true;
    }
    linesChanged_.notify_all();
}

// --- execution ------------------------------------------------------------------------------

void ScriptDriver::update(float) {
    runCommands();
}

void ScriptDriver::runCommands() {
    // Commands that finish at once run one after another within the same frame; the loop leaves
    // when a command is pending, the input is dry or a quit was requested.
    while (!engine().quitRequested()) {
        if (running_) {
            std::optional<CommandResult> result;
            // A throwing poll becomes an error answer, so a failed command does not end the game
            // or the script.
            try {
                result = running_->poll();
            } catch (const std::exception& e) {
                result = CommandResult::error(std::string("the command failed: ") + e.what());
            } catch (...) {
                result = CommandResult::error("the command failed");
            }
            if (!result) return;  // still running
            if (result->isPending()) {
                // The command moved on to a further stage; its new poll function is first called
                // in the next frame.
                running_->poll = result->poll();
                return;
            }
            // Moved out and reset before the answer is written, so the loop goes on to the next
            // line with no command running.
            const Running done = std::move(*running_);
            running_.reset();
            finish(done.line, done.verb, *result);
            continue;
        }
        Line line;
        if (!takeLine(line)) {
            std::unique_lock<std::mutex> lock(mutex_);
            // Reported here rather than by the reader thread, and cleared so that it is logged
            // once.
            if (!inputError_.empty()) {
                log().error("{}", inputError_);
                inputError_.clear();
            }
            // The queue is tested again under the lock, since the reader may have added a last
            // line after takeLine found none; quitting on the flag alone would lose it.
            if (inputEnded_ && lines_.empty()) {
                if (quitAtEnd) {
                    log().info("automation script ended after {} commands", answered_);
                    engine().quit();
                }
                return;
            }
            if (!holdTimeBetweenCommands) return;
            // No frame until the next command; what other threads post meanwhile (host
            // messages, server answers) is handled now, at this game time.
            linesChanged_.wait_for(lock, std::chrono::milliseconds(5),
                                   [this] { return !lines_.empty() || inputEnded_; });
            // Released before the posted work runs, so the reader can keep queuing lines
            // meanwhile.
            lock.unlock();
            if (quitSignal() != 0) return;  // the frame loop saves and quits
            engine().postQueue().drain();
            continue;
        }
        execute(line);
        if (running_) return;  // polled from the next frame on
    }
}

void ScriptDriver::execute(const Line& line) {
    const std::string text = trim(line.text);
    // Blank lines and lines starting with "#" get no answer, so a script has fewer answers than
    // lines when it contains them.
    if (text.empty() || text[0] == '#') return;
    const size_t space = text.find_first_of(" \t");
    const std::string verb = text.substr(0, space);
    CommandArgs args;
    // `rest` keeps inner spaces, which lets `tap` and `screenshot` take names that contain them;
    // commands with separate arguments use `words`.
    if (space != std::string::npos) args.rest = trim(text.substr(space));
    args.words = splitWords(args.rest);

    auto it = handlers_.find(verb);
    if (it == handlers_.end()) {
        finish(line.number, verb, CommandResult::error("unknown command: " + verb));
        return;
    }
    CommandResult result = CommandResult::error("the command failed");
    try {
        result = it->second(args);
    } catch (const std::exception& e) {
        result = CommandResult::error(std::string("the command failed: ") + e.what());
    } catch (...) {
        result = CommandResult::error("the command failed");
    }
    if (result.isPending()) {
        // The line number and verb are stored along with the poll function, because the answer is
        // written frames later.
        running_ = Running{line.number, verb, result.poll()};
        return;
    }
    finish(line.number, verb, result);
}

// `frame` is the frame of the answer, not the one the command started in. The handler's fields are
// copied last, so one named like a standard key replaces it.
void ScriptDriver::finish(int line, const std::string& verb, const CommandResult& result) {
    Json answer = Json::object();
    answer["line"] = line;
    answer["cmd"] = verb;
    answer["ok"] = !result.isError();
    answer["frame"] = engine().time().frameCount();
    if (result.isError())
        answer["error"] = result.message();
    else
        for (const auto& [key, value] : result.fields().items()) answer[key] = value;
    writeAnswer(answer);
}

void ScriptDriver::writeAnswer(const Json& answer) {
    ++answered_;
    if (!out_) return;
    const std::string text = toCompactJson(answer) + "\n";
    std::fwrite(text.data(), 1, text.size(), out_);
    // Flushed after each answer, so a program that drives the game through a pipe can react before
    // it sends the next command.
    std::fflush(out_);
}

// --- built-in commands ----------------------------------------------------------------------

CommandResult ScriptDriver::waitFrames(uint64_t frames) {
    Engine& e = engine();
    // Counted from the frame in which the command starts: from frame 100, a wait of 3 ends once
    // the counter reaches 103. Even 0 frames is answered at the next update, as pending commands
    // are not polled earlier.
    const uint64_t start = e.time().frameCount();
    return CommandResult::pending([&e, start, frames]() -> std::optional<CommandResult> {
        if (e.time().frameCount() - start < frames) return std::nullopt;
        return CommandResult::done();
    });
}

CommandResult ScriptDriver::pointer(PointerPhase kind, const CommandArgs& args) {
    // A release takes no coordinates. The same number is the index of the optional ID: word 2 for
    // press and move, word 0 for release.
    const size_t coords = kind == PointerPhase::Up ? 0 : 2;
    if (args.words.size() != coords && args.words.size() != coords + 1)
        return CommandResult::error(kind == PointerPhase::Up ? "usage: release [ID]"
                                                             : "usage: press|move X Y [ID]");
    Vec2 position;
    if (coords == 2 &&
        (!parseFloat(args.words[0], position.x) || !parseFloat(args.words[1], position.y)))
        return CommandResult::error("X and Y must be numbers");
    int id = 0;
    if (args.words.size() == coords + 1 &&
        (!parseNumber(args.words[coords], id) || id < 0 || id > kMaxPointerId))
        return CommandResult::error("ID must be a pointer number from 0 to 1000");
    const bool held = pointers_.count(id) != 0;
    // A move or release needs an earlier press of the same pointer, since the release takes its
    // position from there.
    if (kind != PointerPhase::Down && !held)
        return CommandResult::error("pointer " + std::to_string(id) + " is not down");
    if (kind == PointerPhase::Up) {
        // Read before the entry is erased: the pointer goes up where it was last pressed or moved
        // to.
        position = pointers_[id];
        pointers_.erase(id);
    } else {
        pointers_[id] = position;
    }
    engine().input().injectPointer(kind, id, position);
    Json fields = {{"x", rounded(position.x)}, {"y", rounded(position.y)}, {"id", id}};
    CommandResult wait = waitFrames(1);
    // Wraps the one-frame wait to answer with the pointer's fields instead of an empty result; by
    // then the input has had a frame to act.
    return CommandResult::pending([poll = wait.poll(), fields]() -> std::optional<CommandResult> {
        if (!poll()) return std::nullopt;
        return CommandResult::done(fields);
    });
}

CommandResult ScriptDriver::tap(const CommandArgs& args) {
    if (args.rest.empty()) return CommandResult::error("usage: tap ID");
    // A tap uses pointer 0 itself, so it would cut into a gesture the script still holds with that
    // pointer.
    if (pointers_.count(0)) return CommandResult::error("pointer 0 is down; release it first");
    std::string error;
    GameObject* object = findVisible(args.rest, error);
    if (!object) return CommandResult::error(error);
    const Vec2 centre = object->worldRect().center();
    Engine& e = engine();
    Scene* scene = e.scenes().activeScene();
    // Determined before the tap is injected, while the scene is unchanged. `hit` can differ from
    // `id` when another object covers the centre, which tells a script why its tap had no effect.
    const GameObject* hit =
        e.canvas().raycast(centre, scene ? &scene->root() : nullptr, &e.persistentRoot());
    e.input().injectPointer(PointerPhase::Down, 0, centre);
    e.input().injectPointer(PointerPhase::Up, 0, centre);
    Json fields = {{"id", objectId(*object)},
                   {"x", rounded(centre.x)},
                   {"y", rounded(centre.y)},
                   {"hit", hit ? Json(objectId(*hit)) : Json(nullptr)}};
    CommandResult wait = waitFrames(1);
    return CommandResult::pending([poll = wait.poll(), fields]() -> std::optional<CommandResult> {
        if (!poll()) return std::nullopt;
        return CommandResult::done(fields);
    });
}

void ScriptDriver::registerBuiltins() {
    RegisterClockCommand(*this);
    registerCommand("frames", [this](const CommandArgs& a) {
        uint64_t n = 0;
        if (a.words.size() != 1 || !parseNumber(a.words[0], n) || n > kMaxFrames)
            return CommandResult::error("usage: frames N (0 to 100000000)");
        return waitFrames(n);
    });
    registerCommand("wait", [this](const CommandArgs& a) {
        double seconds = 0;
        if (a.words.size() != 1 || !parseNumber(a.words[0], seconds) || !std::isfinite(seconds) ||
            seconds < 0 || seconds > kMaxWait)
            return CommandResult::error("usage: wait SECONDS (0 to 1000000)");
        Engine& e = engine();
        const double start = e.time().unscaledTime();
        return CommandResult::pending([&e, start, seconds]() -> std::optional<CommandResult> {
            // The small tolerance absorbs rounding in the summed frame times: a sum that lands a
            // hair below the requested second does not cost another frame.
            if (e.time().unscaledTime() - start < seconds - 1e-6) return std::nullopt;
            return CommandResult::done();
        });
    });
    registerCommand("settle", [this](const CommandArgs& a) {
        double seconds = 10;
        if (a.words.size() > 1 ||
            (a.words.size() == 1 && (!parseNumber(a.words[0], seconds) || !std::isfinite(seconds) ||
                                     seconds < 0 || seconds > 600)))
            return CommandResult::error("usage: settle [SECONDS] (0 to 600, default 10)");
        Engine& e = engine();
        // Measured in real time, because requests take real time whatever pace the game's own
        // clock has.
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(seconds));
        return CommandResult::pending([&e, deadline]() -> std::optional<CommandResult> {
            const size_t inFlight = e.requestsInFlight();
            // Tested ahead of the deadline, so "settle 0" succeeds when nothing is in flight and
            // otherwise reports the count at once.
            if (inFlight == 0) return CommandResult::done({{"inFlight", 0}});
            if (std::chrono::steady_clock::now() >= deadline)
                return CommandResult::error("still " + std::to_string(inFlight) +
                                            " requests in flight");
            // A server answer takes real time; do not spin through frames meanwhile.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return std::nullopt;
        });
    });
    registerCommand("press",
                    [this](const CommandArgs& a) { return pointer(PointerPhase::Down, a); });
    registerCommand("move",
                    [this](const CommandArgs& a) { return pointer(PointerPhase::Move, a); });
    registerCommand("release",
                    [this](const CommandArgs& a) { return pointer(PointerPhase::Up, a); });
    registerCommand("tap", [this](const CommandArgs& a) { return tap(a); });
    registerCommand("key", [this](const CommandArgs& a) {
        if (a.words.size() != 1 || a.words[0] != "back")
            return CommandResult::error("usage: key back");
        engine().input().injectKey(Key::Back);
        return waitFrames(1);
    });
    registerCommand("dump", [this](const CommandArgs& a) {
        if (!a.words.empty()) return CommandResult::error("usage: dump");
        return CommandResult::done({{"objects", dumpObjects()}});
    });
    registerCommand("screenshot", [this](const CommandArgs& a) {
        if (a.rest.empty()) return CommandResult::error("usage: screenshot FILE.png");
        // Taken at the next frame, so the picture shows everything this frame did.
        Engine& e = engine();
        const uint64_t start = e.time().frameCount();
        return CommandResult::pending([&e, start, file = a.rest]() -> std::optional<CommandResult> {
            if (e.time().frameCount() == start) return std::nullopt;
            std::string error;
            // The file is written before the glyph test, so an error about missing glyphs still
            // leaves the picture to look at.
            if (!e.saveScreenshot(file, error)) return CommandResult::error(error);
            // A picture with a missing glyph (a box) is a failed picture.
            if (const auto missing = TextLayout::missingGlyphs(); missing > 0)
                return CommandResult::error(fmt::format(
                    "{}: {} character(s) drawn without a glyph in this run", file, missing));
            return CommandResult::done({{"file", file}});
        });
    });
    registerCommand("quit", [this](const CommandArgs& a) {
        if (!a.words.empty()) return CommandResult::error("usage: quit");
        // The command is still answered, as finish runs after the handler; the loop in runCommands
        // then stops and the remaining lines are not run.
        engine().quit();
        return CommandResult::done();
    });
}

// --- objects --------------------------------------------------------------------------------

std::string ScriptDriver::objectId(const GameObject& object) {
    std::vector<std::string> parts;
    for (const GameObject* o = &object; o; o = o->parent()) {
        std::string part = o->name();
        if (const GameObject* parent = o->parent()) {
            // Counts the siblings of the same name up to this object: three children named "Dot"
            // become "Dot", "Dot#2" and "Dot#3". Hidden siblings count as well, so showing or
            // hiding one does not change the ids of the others.
            int same = 0;
            for (const auto& sibling : parent->children()) {
                if (sibling->name() == o->name()) ++same;
                if (sibling.get() == o) break;
            }
            if (same > 1) part += "#" + std::to_string(same);
        }
        parts.push_back(std::move(part));
    }
    std::string id;
    // The parts were gathered from the object up to the root, so they are joined in reverse.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!id.empty()) id += '/';
        id += *it;
    }
    return id;
}

namespace {

// Uses bare names without the "#" numbers, so siblings of the same name share one path.
std::string objectPath(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* o = object.parent(); o; o = o->parent()) path = o->name() + "/" + path;
    return path;
}

bool endsWith(const std::string& text, const std::string& end) {
    // The text has to be longer than the ending, so an equal string is not a match.
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::vector<const GameObject*> roots(Engine& engine) {
    std::vector<const GameObject*> list;
    // The active scene comes first, which also sets the order of the dump; without one, the
    // persistent objects are still listed.
    if (Scene* scene = engine.scenes().activeScene()) list.push_back(&scene->root());
    list.push_back(&engine.persistentRoot());
    return list;
}

}  // namespace

Json ScriptDriver::dumpObjects() const {
    Json objects = Json::array();
    for (const GameObject* root : roots(engine())) {
        visitVisible(
            *root, 1.0f, &gameObject(),
            [&](const GameObject& o) {
                const Text* text = o.getComponent<Text>();
                const Button* button = o.getComponent<Button>();
                const Rect r = o.worldRect();
                Json entry = Json::object();
                entry["id"] = objectId(o);
                entry["name"] = o.name();
                entry["path"] = objectPath(o);
                // Null means no enabled text component, which a script can tell apart from an
                // empty text.
                entry["text"] = text && text->enabled() ? Json(text->text) : Json(nullptr);
                entry["button"] = button != nullptr && button->enabled();
                entry["rect"] = {{"x", rounded(r.x)},
                                 {"y", rounded(r.y)},
                                 {"w", rounded(r.w)},
                                 {"h", rounded(r.h)}};
                objects.push_back(std::move(entry));
            },
            true);
    }
    return objects;
}

GameObject* ScriptDriver::findVisible(const std::string& id, std::string& error) const {
    const GameObject* exact = nullptr;
    std::vector<const GameObject*> tails;  // ids or paths ending in "/" + id
    const std::string tail = "/" + id;
    for (const GameObject* root : roots(engine())) {
        visitVisible(
            *root, 1.0f, &gameObject(),
            [&](const GameObject& o) {
                const std::string full = objectId(o);
                if (!exact && full == id) exact = &o;
                // Testing the path too makes a bare name ambiguous among twins: with "Menu/Play"
                // and "Menu/Play#2", "Play" matches both and fails, while "Play#2" matches one. An
                // object that matches both ways is added once.
                if (endsWith(full, tail) || endsWith(objectPath(o), tail)) tails.push_back(&o);
            },
            true);
    }
    // A full id wins even when shorter matches exist, so the ids from dump stay usable where a
    // bare name is ambiguous.
    if (exact) return const_cast<GameObject*>(exact);
    if (tails.size() == 1) return const_cast<GameObject*>(tails.front());
    error = tails.empty() ? "no visible object " + id
                          : std::to_string(tails.size()) + " visible objects match " + id +
                                "; use the id from dump";
    return nullptr;
}

}  // namespace engine
