#pragma once
// The real game, driven command by command: `lumo --headless --script FIFO --script-out FILE`,
// in development mode or as a host (`--host stdio`, the test answering the game's host calls).
// Each Send() writes one driver command and waits for its answer, so the test decides what to
// do next from what the game shows, and can end the process (SIGTERM, kill -9) between any two
// commands. Every wait is bounded by real time and by the process being alive.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/formats/Json.h"
#include "support/HostCalls.h"

namespace lumo::test {

/// Wall time for a wait on the game: a sanitized build runs its frames several times slower, and
/// a loaded machine slower again, while the game time a window needs stays the same.
inline std::chrono::seconds WallSeconds(int seconds) {
#ifdef LUMO_SANITIZED
    return std::chrono::seconds(seconds * 3);
#else
    return std::chrono::seconds(seconds);
#endif
}

class LiveGame {
  public:
    /// How the test, as the host, answers a "gameShowRewardVideoAd".
    enum class Video {
        Once,     ///< one success for the asking channel
        Twice,    ///< the same success twice
        Hold,     ///< no answer yet: the test answers later (AnswerVideo), or never
        Foreign,  ///< one success for another channel, nothing for the asking one
        Fail,     ///< one failure ("isSuccess" 0)
    };

    struct Options {
        std::filesystem::path dataDir;
        std::string deployment;
        std::vector<std::string> extra;  ///< {"--assets", DIR, "--now", ISO}
        bool hosted = false;
        std::string userInfo;  ///< hosted: the NativeSetUserInfo text, sent after init
        std::map<std::string, std::string> remoteConfig;
    };

    LiveGame() = default;
    ~LiveGame() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Reap();
        }
        JoinReader();
    }
    LiveGame(const LiveGame&) = delete;
    LiveGame& operator=(const LiveGame&) = delete;

    /// Starts the game; false when it could not be started or its driver did not open.
    bool Start(const Options& options) {
        namespace fs = std::filesystem;
        options_ = options;
        fs::create_directories(options.dataDir);
        static std::atomic<int> runs{0};  // every start of this process writes its own files
        runs_ = ++runs;
        const std::string base =
            (options.dataDir.parent_path() / options.dataDir.filename()).string() + ".run" +
            std::to_string(runs_);
        fifo_ = base + ".fifo";
        outFile_ = base + ".out";
        errFile_ = base + ".err";
        fs::remove(fifo_);
        fs::remove(outFile_);
        if (::mkfifo(fifo_.c_str(), 0600) != 0) return false;
        sent_ = 0;
        exited_ = false;
        status_ = 0;
        {
            std::lock_guard lock(mutex_);
            hostLines_.clear();
            videoChannels_.clear();
        }
        std::vector<std::string> args = {LUMO_BINARY_DIR "/app/lumo",
                                         "--headless",
                                         "--script",
                                         fifo_,
                                         "--script-out",
                                         outFile_,
                                         "--data-dir",
                                         options.dataDir.string(),
                                         "--deployment",
                                         options.deployment};
        if (options.hosted) args.insert(args.end(), {"--host", "stdio"});
        args.insert(args.end(), options.extra.begin(), options.extra.end());
        int in[2] = {-1, -1}, out[2] = {-1, -1};
        if (::pipe(in) != 0 || ::pipe(out) != 0) return false;
        pid_ = ::fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int err = ::open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(err, 2);
            ::close(in[1]);
            ::close(out[0]);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        hostIn_ = in[1];
        reader_ = std::thread([this, fd = out[0]] { ReadHost(fd); });
        // The driver opens the FIFO for reading once the engine is up.
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while ((script_ = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK)) < 0) {
            if (errno != ENXIO || Clock::now() > deadline || !Alive()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::fcntl(script_, F_SETFL, ::fcntl(script_, F_GETFL) & ~O_NONBLOCK);
        return true;
    }

    /// Sends one driver command and answers its answer (an object with "ok"), or an object
    /// with "ok":false and "error" when the game did not answer in `seconds` or ended.
    engine::Json Send(const std::string& command, int seconds = 90) {
        const std::string line = command + "\n";
        if (script_ < 0 ||
            ::write(script_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return Failed(command, "the game takes no more commands");
        const int number = ++sent_;
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        engine::Json answer;
        for (;;) {
            if (auto a = AnswerTo(number)) {
                answer = *a;
                break;
            }
            if (!Alive()) {
                auto a = AnswerTo(number);
                answer = a ? *a : Failed(command, "the game ended");
                break;
            }
            if (Clock::now() > deadline) {
                answer = Failed(command, "no answer in time");
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (command != "dump" && command.rfind("frames", 0) != 0) {
            std::string brief = answer.dump();
            if (brief.size() > 700) brief = brief.substr(0, 700) + "...";
            std::lock_guard lock(mutex_);
            transcript_ += "> " + command + "\n  " + brief + "\n";
        }
        return answer;
    }
    /// The commands sent and their answers (dumps and frames left out), for failure messages.
    std::string Transcript() const {
        std::lock_guard lock(mutex_);
        return transcript_;
    }
    /// The driver's "state" object (empty when there was no answer).
    engine::Json State() { return Send("state").value("state", engine::Json::object()); }
    /// The driver's "dump" answer.
    engine::Json Dump() { return Send("dump"); }

    /// Runs frames until `ready(state)` holds; false after `seconds` of real time.
    bool WaitFor(const std::function<bool(const engine::Json&)>& ready, int seconds = 30) {
        const auto deadline = Clock::now() + WallSeconds(seconds);
        while (Clock::now() < deadline && Alive()) {
            if (ready(State())) return true;
            Send("frames 6");
        }
        return false;
    }
    /// Runs frames until the object `suffix` is visible, then one second of game time more
    /// (windows slide and scale in meanwhile, and take no press); false after `seconds`.
    bool WaitVisible(const std::string& suffix, int seconds = 30) {
        const auto deadline = Clock::now() + WallSeconds(seconds);
        while (Clock::now() < deadline && Alive()) {
            if (Visible(Dump(), suffix)) {
                Send("wait 1");
                return true;
            }
            Send("frames 6");
        }
        return false;
    }
    static bool Visible(const engine::Json& dump, const std::string& suffix) {
        const auto objects = dump.find("objects");
        if (objects == dump.end() || !objects->is_array()) return false;
        for (const auto& o : *objects) {
            const std::string id = o.value("id", "");
            if (id == suffix ||
                (id.size() > suffix.size() &&
                 id.compare(id.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                 id[id.size() - suffix.size() - 1] == '/'))
                return true;
        }
        return false;
    }
    static std::string Text(const engine::Json& dump, const std::string& suffix) {
        const auto objects = dump.find("objects");
        if (objects == dump.end() || !objects->is_array()) return "<none>";
        for (const auto& o : *objects) {
            const std::string id = o.value("id", "");
            if (id.size() > suffix.size() &&
                id.compare(id.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                id[id.size() - suffix.size() - 1] == '/' && o["text"].is_string())
                return o["text"].get<std::string>();
        }
        return "<none>";
    }
    static bool HasWindow(const engine::Json& state, const std::string& name) {
        const auto windows = state.find("windows");
        if (windows == state.end() || !windows->is_array()) return false;
        for (const auto& w : *windows)
            if (w == name) return true;
        return false;
    }

    /// Ends the process with `signal` and waits for it; answers its wait status.
    int Kill(int signal) {
        if (pid_ <= 0) return status_;
        ::kill(pid_, signal);
        Reap();
        JoinReader();
        return status_;
    }
    /// Ends the driver's input (the driver finishes and the game saves and quits) and waits.
    int Quit() {
        if (pid_ <= 0) return status_;
        Send("quit");
        CloseScript();
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (Alive() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (Alive()) ::kill(pid_, SIGKILL);
        Reap();
        JoinReader();
        return status_;
    }
    /// Whether the game is still running.
    bool Running() { return Alive(); }
    /// Whether the last run ended by exit code 0.
    bool ExitedCleanly() const { return WIFEXITED(status_) && WEXITSTATUS(status_) == 0; }

    // --- the host's side (hosted runs) ---
    std::atomic<Video> video{Video::Once};
    /// Channels of the videos asked for so far in this run.
    std::vector<std::string> VideoChannels() const {
        std::lock_guard lock(mutex_);
        return videoChannels_;
    }
    /// Sends "NativeShowRewardVideoAd" for `channel` now.
    void AnswerVideo(const std::string& channel, int isSuccess = 1) {
        engine::Json result = engine::Json::object();
        result["isSuccess"] = isSuccess;
        result["channel"] = channel;
        SendHostMessage("NativeShowRewardVideoAd", engine::toCompactJson(result));
    }
    /// Sends one host message to "LumoSystem".
    void SendHostMessage(const std::string& method, const std::string& text) {
        engine::Json line = engine::Json::object();
        line["object"] = "LumoSystem";
        line["method"] = method;
        line["text"] = text;
        std::lock_guard lock(mutex_);
        SendHostLocked(engine::toCompactJson(line));
    }
    std::string HostLines() const {
        std::lock_guard lock(mutex_);
        return hostLines_;
    }
    /// The game's log (standard error) of the current or last run.
    std::string Log() const {
        std::stringstream text;
        text << std::ifstream(errFile_).rdbuf();
        return text.str();
    }

  private:
    using Clock = std::chrono::steady_clock;

    static engine::Json Failed(const std::string& command, const std::string& why) {
        engine::Json answer = engine::Json::object();
        answer["cmd"] = command;
        answer["ok"] = false;
        answer["error"] = why;
        return answer;
    }
    std::optional<engine::Json> AnswerTo(int number) {
        std::ifstream in(outFile_);
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            engine::Json answer = engine::Json::parse(line, nullptr, false);
            if (answer.is_object() && answer.value("line", 0) == number) return answer;
        }
        return std::nullopt;
    }
    bool Alive() {
        if (pid_ <= 0) return false;
        if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
            pid_ = -1;
            exited_ = true;
            CloseScript();
            return false;
        }
        return true;
    }
    void Reap() {
        if (pid_ > 0 && ::waitpid(pid_, &status_, 0) == pid_) exited_ = true;
        pid_ = -1;
        CloseScript();
    }
    void CloseScript() {
        if (script_ >= 0) ::close(script_);
        script_ = -1;
    }
    void JoinReader() {
        {
            std::lock_guard lock(mutex_);
            if (hostIn_ >= 0) ::close(hostIn_);
            hostIn_ = -1;
        }
        if (reader_.joinable()) reader_.join();
    }
    void SendHostLocked(const std::string& line) {
        if (hostIn_ < 0) return;
        const std::string text = line + "\n";
        (void)!::write(hostIn_, text.data(), text.size());
    }

    // The host: reads the game's host lines, answers configuration calls and videos, and
    // sends the user info after "gameInitCompleted".
    void ReadHost(int fd) {
        std::string pending;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            std::lock_guard lock(mutex_);
            hostLines_.append(buffer, static_cast<size_t>(n));
            pending.append(buffer, static_cast<size_t>(n));
            for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
                AnswerLocked(pending.substr(0, end));
                pending.erase(0, end + 1);
            }
        }
        ::close(fd);
    }
    void AnswerLocked(const std::string& line) {
        const auto call = engine::parseJsonObject(line);
        if (!call || !(*call)["call"].is_string()) return;
        const std::string name = (*call)["call"].get<std::string>();
        const engine::Json& args = (*call)["args"];
        auto message = [](const std::string& method, const std::string& text) {
            engine::Json m = engine::Json::object();
            m["object"] = "LumoSystem";
            m["method"] = method;
            m["text"] = text;
            return engine::toCompactJson(m);
        };
        if (name == "gameObtainRemoteConfig" && (*call)["id"].is_number_integer()) {
            SendHostLocked(RemoteConfigAnswer(*call, options_.remoteConfig));
        } else if (name == "gameInitCompleted") {
            SendHostLocked(message("NativeSetUserInfo", options_.userInfo));
        } else if (name == "gameShowRewardVideoAd") {
            const std::string channel = VideoChannel(args);
            videoChannels_.push_back(channel);
            auto answer = [&](const std::string& ch, int success) {
                engine::Json result = engine::Json::object();
                result["isSuccess"] = success;
                result["channel"] = ch;
                SendHostLocked(message("NativeShowRewardVideoAd", engine::toCompactJson(result)));
            };
            switch (video.load()) {
                case Video::Once:
                    answer(channel, 1);
                    break;
                case Video::Twice:
                    answer(channel, 1);
                    answer(channel, 1);
                    break;
                case Video::Hold:
                    break;
                case Video::Foreign:
                    answer(channel + "_foreign", 1);
                    break;
                case Video::Fail:
                    answer(channel, 0);
                    break;
            }
        }
    }

    Options options_;
    int runs_ = 0;
    std::string fifo_, outFile_, errFile_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool exited_ = false;
    int script_ = -1;
    int hostIn_ = -1;
    int sent_ = 0;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::string hostLines_;
    std::vector<std::string> videoChannels_;
    std::string transcript_;
};

}  // namespace lumo::test
