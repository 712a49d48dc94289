#pragma once
// The automation driver: runs a script of text commands against the live engine, one command a
// line, in order, between frames, and answers each with one JSON line. QA and end-to-end tests
// drive the real game with it; the input may be a FIFO, so a test can drive it interactively.
//
// Lines are read on a thread of their own, so a silent writer never blocks the frame loop.
// Blank lines and lines starting with '#' are skipped. At the end of the input (the last writer
// of a FIFO closed it) the driver finishes the commands it has and then quits the engine.
//
// Built-in commands (coordinates in canvas units: origin at the centre, y up):
//   frames N            run N frames
//   wait SECONDS        run frames until SECONDS of unscaled time have passed
//   settle [SECONDS]    run frames until no HTTP request is in flight (error after SECONDS of
//                       real time, default 10); server answers take real time
//   press X Y [ID]      pointer ID (default 0) goes down at X Y
//   move X Y [ID]       pointer ID moves to X Y
//   release [ID]        pointer ID goes up where it last was
//   tap ID              press and release at the centre of the visible object ID (see dump;
//                       a unique name or end of an id, "bundles/Play", will do)
//   key back            the device back key
//   dump                every visible object: id, name, path, text, button, rect
//   screenshot FILE     the frame as drawn after this command, as PNG (a headless engine
//                       draws only with EngineOptions::needPicture)
//   clock [+1d|-3h|ISO] moves or sets the injectable clock (see ClockCommand.h)
//   quit                answers, then ends the frame loop
// Answers: {"line":L,"cmd":"frames","ok":true,"frame":F,...} (L the input line, F the frames
// completed so far) or, for an unknown or malformed command,
// {"line":L,"cmd":"...","ok":false,"error":"..."}; a failed command changes nothing. Commands
// that inject input answer after the frame that delivered it.
//
// Object ids in dump and tap: the names from the root down joined by '/', where a name that an
// earlier sibling already has gets "#2", "#3", ... ("Game/Screens/bundles/Row#2").

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Math.h"
#include "engine/formats/Json.h"
#include "engine/scene/Component.h"
#include "engine/ui/Input.h"

namespace engine {

class Engine;
class GameObject;

/// The outcome of a command: done (with members added to the answer), failed, or still running.
class CommandResult {
  public:
    /// Polled once per frame, from the frame after the command started, until it gives a result.
    using Poll = std::function<std::optional<CommandResult>()>;

    /// Finished; `fields` (a JSON object, may be empty) are added to the answer.
    static CommandResult done(Json fields = Json::object());
    /// Failed with `message`; the answer carries "ok":false and "error".
    static CommandResult error(std::string message);
    /// Still running: `poll` is asked once per frame until it returns a result.
    static CommandResult pending(Poll poll);

    bool isPending() const { return static_cast<bool>(poll_); }
    bool isError() const { return isError_; }
    const Json& fields() const { return fields_; }
    const std::string& message() const { return message_; }
    const Poll& poll() const { return poll_; }

  private:
    Json fields_ = Json::object();
    std::string message_;
    Poll poll_;
    bool isError_ = false;
};

/// A command's arguments: the words after the verb, and the rest of the line after the verb.
struct CommandArgs {
    std::vector<std::string> words;
    std::string rest;
};

class ScriptDriver : public Component {
  public:
    using Handler = std::function<CommandResult(const CommandArgs& args)>;

    /// Starts a driver reading `scriptPath` (a file, a FIFO, or "-" for standard input) and
    /// answering to `outPath` (standard output when empty) on an object under the engine's
    /// persistent root. Null and `error` set when the output cannot be opened.
    static ScriptDriver* attach(Engine& engine, const std::string& scriptPath,
                                const std::string& outPath, std::string& error);
    /// The live driver, or null.
    static ScriptDriver* current();

    /// A driver reading `scriptPath` and answering to `out` (standard output when null), which
    /// it closes at the end when `ownsOut`. Use attach() rather than adding it by hand.
    ScriptDriver(std::string scriptPath, std::FILE* out, bool ownsOut);
    ~ScriptDriver() override;

    /// Adds (or replaces) the command `verb`; the game registers its own commands this way.
    void registerCommand(const std::string& verb, Handler handler);
    /// Whether `verb` is a known command.
    bool hasCommand(const std::string& verb) const { return handlers_.count(verb) != 0; }
    /// Quit the engine at the end of the input (default true).
    bool quitAtEnd = true;
    /// Between commands no frame runs: the main loop waits in the driver for the next line, so
    /// game time passes only through commands (frames, wait, settle, clock, and those that wait
    /// by their nature) and a script gives the same answers on a fast machine and a slow one.
    /// Posted tasks (host messages, server answers) are still handled while it waits, at the
    /// game time of the last command. For headless runs that are not paced to real time; off
    /// by default (a test stepping the engine by hand would block in it).
    bool holdTimeBetweenCommands = false;
    /// Lines answered so far.
    int answered() const { return answered_; }

    /// Every visible object, in tree order: what `dump` answers.
    Json dumpObjects() const;
    /// The visible object with dump id `id`, else the only visible object whose id or path
    /// ends in "/" + `id` (a name, or the end of a path); null (and `error` set) when there is none
    /// or more than one.
    GameObject* findVisible(const std::string& id, std::string& error) const;
    /// The dump id of `object`.
    static std::string objectId(const GameObject& object);

    void awake() override;
    void update(float dt) override;
    void onDestroy() override;

  private:
    struct Line {
        int number;
        std::string text;
    };
    struct Running {
        int line;
        std::string verb;
        CommandResult::Poll poll;
    };

    void startReader();
    void stopReader();
    void readerLoop();
    void pushLine(std::string text);
    bool takeLine(Line& line);
    void runCommands();
    void execute(const Line& line);
    void finish(int line, const std::string& verb, const CommandResult& result);
    void writeAnswer(const Json& answer);
    void registerBuiltins();

    // Built-ins.
    CommandResult pointer(PointerPhase phase, const CommandArgs& args);
    CommandResult tap(const CommandArgs& args);
    CommandResult waitFrames(uint64_t frames);

    std::string scriptPath_;
    std::FILE* out_ = nullptr;
    bool ownsOut_ = false;
    std::map<std::string, Handler> handlers_;
    std::optional<Running> running_;
    std::map<int, Vec2> pointers_;  // pointers held down by the script, at their last position
    int answered_ = 0;

    // Reader thread and the lines it hands over.
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> opening_{false};
    mutable std::mutex mutex_;
    std::condition_variable linesChanged_;  // a line came or the input ended
    std::deque<Line> lines_;
    int linesRead_ = 0;
    bool inputEnded_ = false;
    std::string inputError_;
};

}  // namespace engine
