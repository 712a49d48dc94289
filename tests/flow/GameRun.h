#pragma once
// Runs the real game executable headless with an automation script and collects its answers:
// `lumo --headless --script FILE --script-out FILE --data-dir DIR [args]`. Every run is bounded:
// a game still running after the time limit is killed and the run fails.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/formats/Json.h"

namespace lumo::test {

struct GameRun {
    /// The answers, one per answered command, in the order written.
    std::vector<engine::Json> answers;
    /// Standard error (the game's log).
    std::string log;
    /// The exit code; -1 when it was killed or ended by a signal.
    int exitCode = -1;

    /// The answer to script line `line` (1-based), or an empty object.
    engine::Json answer(int line) const {
        for (const auto& a : answers)
            if (a.value("line", 0) == line) return a;
        return engine::Json::object();
    }
    /// The "state" object of the answer to `line`.
    engine::Json state(int line) const {
        return answer(line).value("state", engine::Json::object());
    }
    /// The visible object of a "dump" answer whose id ends in "/" + `suffix`, or null.
    static const engine::Json* object(const engine::Json& dump, const std::string& suffix) {
        const auto objects = dump.find("objects");
        if (objects == dump.end() || !objects->is_array()) return nullptr;
        for (const auto& o : *objects) {
            const std::string id = o.value("id", "");
            if (id.size() >= suffix.size() + 1 &&
                id.compare(id.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                id[id.size() - suffix.size() - 1] == '/')
                return &o;
        }
        return nullptr;
    }
    static bool visible(const engine::Json& dump, const std::string& suffix) {
        return object(dump, suffix) != nullptr;
    }
    /// Fills `answers` from the driver's answer file and `log` from the game's standard error.
    void ReadFiles(const std::filesystem::path& outFile, const std::filesystem::path& errFile) {
        std::ifstream in(outFile);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) answers.push_back(engine::Json::parse(line, nullptr, false));
        std::stringstream text;
        text << std::ifstream(errFile).rdbuf();
        log = text.str();
    }
    static std::string text(const engine::Json& dump, const std::string& suffix) {
        const engine::Json* o = object(dump, suffix);
        return o && (*o)["text"].is_string() ? (*o)["text"].get<std::string>() : "<none>";
    }
};

/// Runs the game on `dataDir` with `script` (one command a line) and the extra arguments.
inline GameRun RunGame(const std::filesystem::path& dataDir, const std::vector<std::string>& script,
                       const std::vector<std::string>& extra = {}) {
    GameRun run;
    std::filesystem::create_directories(dataDir);
    const std::filesystem::path scriptFile =
        dataDir.parent_path() / (dataDir.filename().string() + ".script");
    const std::filesystem::path outFile =
        dataDir.parent_path() / (dataDir.filename().string() + ".out");
    const std::filesystem::path errFile =
        dataDir.parent_path() / (dataDir.filename().string() + ".err");
    {
        std::ofstream out(scriptFile);
        for (const auto& line : script) out << line << "\n";
    }
    std::vector<std::string> args = {LUMO_BINARY_DIR "/app/lumo",
                                     "--headless",
                                     "--script",
                                     scriptFile.string(),
                                     "--script-out",
                                     outFile.string(),
                                     "--data-dir",
                                     dataDir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(err, 2);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (pid < 0) return run;
    // Generous: a sanitizer build on a loaded machine runs a long script several times slower;
    // a game that hangs is still stopped well inside CTest's own limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    int status = 0;
    for (;;) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.ReadFiles(outFile, errFile);
    return run;
}

}  // namespace lumo::test
