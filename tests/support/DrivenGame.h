#pragma once
// The real game executable driven command by command: the automation driver reads the test's
// commands on the game's standard input (`--script -`) and answers on its standard output, one
// JSON line each, so a test can wait for one answer before it sends the next command:
//
//   lumo::test::DrivenGame game({"--headless", "--data-dir", dir});
//   auto answer = game.command("state");       // nullopt when the game gave no answer
//   ... game.waitExit(10s) after "quit" or a closed window
//
// The game's log (standard error) is dropped; the process is killed with this object.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/formats/Json.h"

namespace lumo::test {

class DrivenGame {
  public:
    /// Starts build/…/app/lumo with `args` and `--script -`; `env` holds "NAME=value" pairs.
    explicit DrivenGame(std::vector<std::string> args,
                        std::vector<std::pair<std::string, std::string>> env = {}) {
        int in[2], out[2];
        if (::pipe(in) != 0) return;
        if (::pipe(out) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return;
        }
        const std::string binary = std::string(LUMO_BINARY_DIR) + "/app/lumo";
        args.insert(args.begin(), binary);
        args.push_back("--script");
        args.push_back("-");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDERR_FILENO);
            ::close(in[1]);
            ::close(out[0]);
            for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        commands_ = in[1];
        answers_ = ::fdopen(out[0], "r");
    }
    ~DrivenGame() {
        if (commands_ >= 0) ::close(commands_);
        if (answers_) std::fclose(answers_);
        if (pid_ > 0 && !exitCode_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    DrivenGame(const DrivenGame&) = delete;
    DrivenGame& operator=(const DrivenGame&) = delete;

    pid_t pid() const { return pid_; }

    /// Sends one command line and waits for its answer.
    std::optional<engine::Json> command(const std::string& line) {
        if (commands_ < 0 || !answers_) return std::nullopt;
        const std::string text = line + "\n";
        if (::write(commands_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            return std::nullopt;
        std::string answer;
        char buffer[65536];
        while (std::fgets(buffer, sizeof buffer, answers_)) {
            answer += buffer;
            if (answer.back() == '\n') break;
        }
        return engine::parseJson(answer);
    }

    /// Waits up to `limit` for the process to end; its exit code (128 + signal when a signal
    /// ended it), or nullopt while it still runs.
    std::optional<int> waitExit(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!exitCode_ && std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_)
                exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return exitCode_;
    }

  private:
    pid_t pid_ = -1;
    int commands_ = -1;
    FILE* answers_ = nullptr;
    std::optional<int> exitCode_;
};

}  // namespace lumo::test
