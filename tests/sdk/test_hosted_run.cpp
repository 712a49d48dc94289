// Runs the real game executable as a child process and drives it as a small scripted host over
// its standard input and output.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/Json.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(30);

size_t count(const std::string& haystack, const std::string& needle) {
    size_t n = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos;
         at = haystack.find(needle, at + 1))
        ++n;
    return n;
}

// The game as a child process with its three standard streams on pipes. Every wait is bounded;
// a child still running at the end is killed.
class GameProcess {
  public:
    explicit GameProcess(std::vector<std::string> args) {
        int in[2], out[2], err[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
            std::vector<char*> argv;
            std::string program = LUMO_BINARY_DIR "/app/lumo";
            argv.push_back(program.data());
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        input_ = in[1];
        output_ = out[0];
        errors_ = err[0];
    }
    ~GameProcess() {
        closeInput();
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : {output_, errors_})
            if (fd >= 0) ::close(fd);
    }

    bool started() const { return pid_ > 0; }
    void send(const std::string& lines) {
        ASSERT_EQ(::write(input_, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    }
    void closeInput() {
        if (input_ >= 0) ::close(input_);
        input_ = -1;
    }
    /// The next line of standard output, or nullopt when none comes in time.
    std::optional<std::string> readLine() {
        const auto deadline = Clock::now() + kPatience;
        for (;;) {
            if (const size_t nl = out_.find('\n'); nl != std::string::npos) {
                std::string line = out_.substr(0, nl);
                out_.erase(0, nl + 1);
                return line;
            }
            if (!pump(deadline)) return std::nullopt;
        }
    }
    /// Waits until standard error holds `text` `times` times.
    bool waitForLog(const std::string& text, size_t times = 1) {
        const auto deadline = Clock::now() + kPatience;
        while (count(err_, text) < times)
            if (!pump(deadline)) return false;
        return true;
    }
    /// Reads both streams to their end and returns the exit code (-1 on time-out or a signal).
    int waitExit() {
        const auto deadline = Clock::now() + kPatience;
        while (output_ >= 0 || errors_ >= 0)
            if (!pump(deadline)) return -1;
        int status = 0;
        for (;;) {
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) break;
            if (Clock::now() > deadline) return -1;
            ::usleep(10000);
        }
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& log() const { return err_; }
    void signal(int sig) { ::kill(pid_, sig); }
    const std::string& unreadOutput() const { return out_; }

  private:
    // Reads what is available on either stream; false at the deadline or when both are closed.
    bool pump(Clock::time_point deadline) {
        if (output_ < 0 && errors_ < 0) return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd fds[2] = {{output_, POLLIN, 0}, {errors_, POLLIN, 0}};
        if (::poll(fds, 2, static_cast<int>(left.count())) <= 0) return false;
        char buffer[4096];
        int* fdsOwned[2] = {&output_, &errors_};
        std::string* sinks[2] = {&out_, &err_};
        for (int i = 0; i < 2; ++i) {
            if (*fdsOwned[i] < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::read(*fdsOwned[i], buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else {
                ::close(*fdsOwned[i]);
                *fdsOwned[i] = -1;
            }
        }
        return true;
    }

    pid_t pid_ = -1;
    bool exited_ = false;
    int input_ = -1, output_ = -1, errors_ = -1;
    std::string out_, err_;
};

class HostedRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/lumo-hosted-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::vector<std::string> args(std::vector<std::string> extra) {
        std::vector<std::string> all = {"--headless", "--data-dir", dir_ + "/data", "--deployment",
                                        dir_ + "/no-deployment.json"};
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    }
    static std::string userInfoLine(const std::string& userInfo) {
        engine::Json line = engine::Json::object();
        line["object"] = "LumoSystem";
        line["method"] = "NativeSetUserInfo";
        line["text"] = userInfo;
        return engine::toCompactJson(line) + "\n";
    }

    std::string dir_;
};

TEST_F(HostedRunTest, ScriptedHostDrivesStartUpToTheGameSceneAndQuitsTheGame) {
    GameProcess game(args({"--host", "stdio"}));
    ASSERT_TRUE(game.started());

    const char* keys[] = {"remote_game_interstitial_until_level",
                          "remote_unity_show_banner",
                          "remote_show_mrec",
                          "remote_speed_up_withdrawal",
                          "remote_home_level_entrance_decoration",
                          "remote_interstitial_ad_interval",
                          "remote_activity_lottery_entry_on"};
    // The reward layer hides the host's lucky bag before anything else.
    EXPECT_EQ(
        game.readLine(),
        R"({"call":"gameToggleLuckyBag","args":["{\"status\":0,\"rowPercent\":0.0,\"columnPercent\":0.0}"]})");
    std::vector<int64_t> ids;
    for (const char* key : keys) {
        const auto line = game.readLine();
        ASSERT_TRUE(line) << game.log();
        const auto call = engine::Json::parse(*line);
        EXPECT_EQ(call["call"], "gameObtainRemoteConfig");
        EXPECT_EQ(call["args"], engine::Json::array({key}));
        ids.push_back(call["id"].get<int64_t>());
    }
    EXPECT_EQ(game.readLine(), R"({"call":"gameInitCompleted","args":[]})");

    std::string answers;
    for (size_t i = 0; i < ids.size(); ++i)
        answers +=
            "{\"id\":" + std::to_string(ids[i]) + ",\"result\":\"" + std::to_string(i) + "\"}\n";
    game.send(answers);
    ASSERT_TRUE(game.waitForLog("远程配置读取 - remote_activity_lottery_entry_on - 6"))
        << game.log();

    // Lines that are not the protocol, and a user info that fails to apply: nothing loads.
    game.send("hello\n[1]\n{\"object\":\"LumoSystem\"}\n");
    game.send(userInfoLine(R"({"fake":false})"));
    game.send("{\"object\":\"LumoSystem\",\"method\":\"NoSuchMethod\",\"text\":\"\"}\n");
    ASSERT_TRUE(game.waitForLog("has no method NoSuchMethod")) << game.log();
    EXPECT_EQ(count(game.log(), "host line ignored"), 3u);
    EXPECT_TRUE(game.log().find("user info: no \"environment\" object") != std::string::npos);
    EXPECT_EQ(count(game.log(), "加载下一个场景"), 0u);
    EXPECT_EQ(count(game.log(), "scene loaded: Game (1)"), 0u);

    // Two valid user infos back to back: both are applied; the first loads the game scene, the
    // second finds the refresh continuation in place.
    const std::string valid =
        R"({"fake":false,"environment":{"isOversea":true,"deviceCountry":"IN","token":"SECRET-T","mac":"SECRET-M"}})";
    game.send(userInfoLine(valid) + userInfoLine(valid));
    ASSERT_TRUE(game.waitForLog("NativeSetUserInfo{", 3)) << game.log();
    ASSERT_TRUE(game.waitForLog("scene loaded: Game (1)")) << game.log();

    // End of input: the game saves and exits by itself.
    game.closeInput();
    EXPECT_EQ(game.waitExit(), 0) << game.log();
    EXPECT_EQ(count(game.log(), "scene loaded: Game (1)"), 1u);
    EXPECT_EQ(count(game.log(), "加载下一个场景"), 1u);
    EXPECT_TRUE(game.log().find("host closed its input") != std::string::npos);
    EXPECT_EQ(game.log().find("SECRET-"), std::string::npos);
    // Standard output carries protocol lines only (the game scene's own host calls, such as the
    // home screen's analytics event, follow the start-up's).
    std::istringstream rest(game.unreadOutput());
    for (std::string line; std::getline(rest, line);)
        EXPECT_TRUE(engine::Json::parse(line, nullptr, false).contains("call")) << line;
}

TEST_F(HostedRunTest, DevelopmentModeLoadsTheGameSceneBeforeAnyServerAnswer) {
    GameProcess game(args({"--frames", "20"}));
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.waitExit(), 0) << game.log();
    const std::string& log = game.log();
    EXPECT_NE(
        log.find(
            R"(NativeSetUserInfo{"fake":false,"environment":{"isOversea":true,"deviceCountry":"in"}})"),
        std::string::npos)
        << log;
    const size_t loaded = log.find("scene loaded: Game (1)");
    const size_t answered = log.find("userinfo: ");
    ASSERT_NE(loaded, std::string::npos) << log;
    ASSERT_NE(answered, std::string::npos) << log;
    EXPECT_LT(loaded, answered);
    EXPECT_EQ(game.unreadOutput(), "");
}

// A stop by signal saves as a quit does: the process ends with 0 and the save file is there.
TEST_F(HostedRunTest, TermIntAndHupSaveAndQuit) {
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        std::filesystem::remove_all(dir_ + "/data");
        GameProcess game(args({}));
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.waitForLog("scene loaded: Game (1)")) << game.log();
        // The home screen's analytics event: the savers have started and read the save file.
        ASSERT_TRUE(game.waitForLog("GameLogEvent:")) << game.log();
        game.signal(sig);
        EXPECT_EQ(game.waitExit(), 0) << game.log();
        std::ifstream in(dir_ + "/data/save.json");
        const std::string saved((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(saved.find("\"sound_manager\""), std::string::npos) << saved;
        EXPECT_NE(game.log().find("saving and quitting"), std::string::npos);
    }
}

TEST_F(HostedRunTest, ContradictoryPlatformsAreRefused) {
    for (std::vector<std::string> extra :
         {std::vector<std::string>{"--platform", "android"},
          std::vector<std::string>{"--host", "stdio", "--platform", "ios"},
          std::vector<std::string>{"--screen", "10x"}}) {
        GameProcess game(args(extra));
        ASSERT_TRUE(game.started());
        EXPECT_EQ(game.waitExit(), 2) << game.log();
    }
}

}  // namespace
