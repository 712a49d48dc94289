#pragma once
// The test as the host application: runs the real game with `--host stdio`, answers its
// remote-configuration calls and rewarded videos as a host would, sends the user info after
// "gameInitCompleted", and collects the automation driver's answers and every host line.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/formats/Json.h"
#include "flow/GameRun.h"
#include "support/HostCalls.h"

namespace lumo::test {

struct HostedGame {
    std::filesystem::path dataDir;
    std::string deploymentPath;
    std::vector<std::string> extraArgs;  ///< e.g. {"--assets", DIR, "--now", ISO}
    std::string userInfo;                ///< the NativeSetUserInfo text
    /// Answers to "gameObtainRemoteConfig" by key; other keys are answered with null.
    std::map<std::string, std::string> remoteConfig;
    /// Rewarded videos end in success ("isSuccess" 1) as soon as they are asked for.
    bool videosSucceed = true;
    /// Host messages ({"object","method","text"} lines) sent three seconds after the user info.
    std::vector<std::string> messages;

    /// Every line the game wrote to the host, after the run.
    std::string hostLines;

    /// Runs `script`; the game's input is closed (it saves and exits) once every line answered.
    GameRun Run(const std::vector<std::string>& script) {
        GameRun run;
        namespace fs = std::filesystem;
        fs::create_directories(dataDir);
        const fs::path base = dataDir.parent_path() / dataDir.filename();
        const fs::path scriptFile = base.string() + ".hosted.script";
        const fs::path outFile = base.string() + ".hosted.out";
        const fs::path errFile = base.string() + ".hosted.err";
        {
            std::ofstream out(scriptFile);
            for (const auto& line : script) out << line << "\n";
        }
        fs::remove(outFile);  // of an earlier run
        hostLines.clear();
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return run;
        std::vector<std::string> args = {LUMO_BINARY_DIR "/app/lumo",
                                         "--headless",
                                         "--host",
                                         "stdio",
                                         "--script",
                                         scriptFile,
                                         "--script-out",
                                         outFile,
                                         "--data-dir",
                                         dataDir,
                                         "--deployment",
                                         deploymentPath};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        const pid_t pid = fork();
        if (pid == 0) {
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(err, 2);
            close(in[1]);
            close(out[0]);
            std::vector<char*> argv;
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        std::mutex mutex;  // guards hostLines and the game's input
        bool inputOpen = true;
        auto send = [&, fd = in[1]](const std::string& line) {
            if (!inputOpen) return false;
            const std::string text = line + "\n";
            return write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        };
        // Reads the host lines meanwhile (so the game never blocks on a full pipe) and answers
        // the calls that want an answer.
        std::thread reader([&, fd = out[0]] {
            std::string pending;
            char buffer[4096];
            for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
                std::lock_guard lock(mutex);
                hostLines.append(buffer, static_cast<size_t>(n));
                pending.append(buffer, static_cast<size_t>(n));
                for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
                    Answer(pending.substr(0, end), send);
                    pending.erase(0, end + 1);
                }
            }
            close(fd);
        });
        // As a real host does, the user info follows the game's "gameInitCompleted".
        const auto initDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (bool ready = false; !ready && std::chrono::steady_clock::now() < initDeadline;) {
            {
                std::lock_guard lock(mutex);
                ready = hostLines.find("\"gameInitCompleted\"") != std::string::npos;
            }
            if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        {
            engine::Json line = engine::Json::object();
            line["object"] = "LumoSystem";
            line["method"] = "NativeSetUserInfo";
            line["text"] = userInfo;
            std::lock_guard lock(mutex);
            send(engine::toCompactJson(line));
        }
        if (!messages.empty()) {
            std::this_thread::sleep_for(std::chrono::seconds(3));
            std::lock_guard lock(mutex);
            for (const std::string& message : messages) send(message);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream answers(outFile);
            size_t lines = 0;
            for (std::string l; std::getline(answers, l);) lines += !l.empty();
            if (lines >= script.size()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        {
            std::lock_guard lock(mutex);
            close(in[1]);
            inputOpen = false;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        reader.join();
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.ReadFiles(outFile, errFile);
        return run;
    }

    /// The user info of a signed-in device, outside fake mode unless `fake`, on server `env`.
    static std::string UserInfo(const std::string& country, const std::string& deviceId,
                                const std::pair<std::string, std::string>& session,
                                bool fake = false, const std::string& env = "debug") {
        engine::Json info = engine::Json::object();
        info["fake"] = fake;
        info["environment"] = {{"isOversea", country != "cn"}, {"deviceCountry", country},
                               {"deviceId", deviceId},         {"token", session.first},
                               {"mac", session.second},        {"env", env}};
        return engine::toCompactJson(info);
    }

  private:
    template <typename Send>
    void Answer(const std::string& line, Send& send) const {
        const auto call = engine::parseJsonObject(line);
        if (!call || !(*call)["call"].is_string()) return;
        const std::string name = (*call)["call"].get<std::string>();
        const engine::Json& args = (*call)["args"];
        if (name == "gameObtainRemoteConfig" && (*call)["id"].is_number_integer()) {
            send(RemoteConfigAnswer(*call, remoteConfig));
        } else if (name == "gameShowRewardVideoAd" && videosSucceed) {
            const std::string channel = VideoChannel(args);
            engine::Json result = engine::Json::object();
            result["isSuccess"] = 1;
            result["channel"] = channel;
            engine::Json message = engine::Json::object();
            message["object"] = "LumoSystem";
            message["method"] = "NativeShowRewardVideoAd";
            message["text"] = engine::toCompactJson(result);
            send(engine::toCompactJson(message));
        }
    }
};

/// Signs `device` in to the sandbox through lumo-api, in `environment` (tokens are each
/// environment's own): its token and signing key.
inline std::optional<std::pair<std::string, std::string>> LoginThroughApi(
    const std::string& deploymentPath, const std::string& device,
    const std::string& environment = "debug") {
    const std::string command = std::string(LUMO_BINARY_DIR "/app/lumo-api --deployment ") +
                                deploymentPath + " --env " + environment + " --device-id " +
                                device + " login 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string text;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    pclose(pipe);
    const size_t newline = text.find('\n');
    if (newline == std::string::npos) return std::nullopt;
    const auto body = engine::parseJsonObject(text.substr(newline + 1));
    if (!body || !(*body)["token"].is_string() || !(*body)["mac_key"].is_string())
        return std::nullopt;
    return std::make_pair((*body)["token"].get<std::string>(),
                          (*body)["mac_key"].get<std::string>());
}

}  // namespace lumo::test
