#pragma once
// The lumo-sandbox program, started by a test: a fresh ledger file in a private folder, settings
// with made-up credentials (and any SANDBOX_* economy keys the test gives), an ephemeral port on
// 127.0.0.1. The game and lumo-api reach it through deploymentPath(); what it credited is read
// back from its ledger file through `lumo-sandbox --report DEVICE --json`, so a test can check
// that "the ledger holds it once":
//
//   lumo::test::SandboxProcess sandbox;                   // ASSERT_TRUE(sandbox.running())
//   ... run lumo --deployment sandbox.deploymentPath() ...
//   const std::string device = sandbox.Devices().at(0);
//   EXPECT_EQ(sandbox.CountEntries(device, "newbie"), 1);
//   EXPECT_EQ(sandbox.CountEntries(device, "level", "level:0"), 1);
//   EXPECT_EQ(sandbox.Balance(device), shownBalance);
//
// Ledger reasons: "newbie" (claim "newbie"), "level" (claim "level:INDEX"), "cash" (ad grants,
// no claim). The process ends (SIGTERM) with this object, or with the test process.

#include "engine/formats/Json.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace lumo::test {

class SandboxProcess {
  public:
    /// Deployment settings with every base URL at `port` on 127.0.0.1 and made-up credentials.
    static engine::Json DeploymentJson(int port) {
        const std::string origin = "http://127.0.0.1:" + std::to_string(port);
        engine::Json d = engine::Json::object();
        d["BASE_API_DEBUG"] = origin + "/debug";
        d["BASE_API_STAGING"] = origin + "/staging";
        d["BASE_API_PRODUCTION"] = origin + "/production";
        d["BASE_API_DEBUG_CN"] = origin + "/debug-cn";
        d["BASE_API_STAGING_CN"] = origin + "/staging-cn";
        d["BASE_API_PRODUCTION_CN"] = origin + "/production-cn";
        d["BASIC_AUTH_USERNAME_DEBUG"] = "end_to_endx";
        d["BASIC_AUTH_PASSWORD_DEBUG"] = "e2e_passw";
        d["BASIC_AUTH_USERNAME_PRODUCTION"] = "EndToEndProductionUser000001";
        d["BASIC_AUTH_PASSWORD_PRODUCTION"] = "EndToEndProductionPass000002";
        return d;
    }

    /// Starts the server; `economy` members are added to its settings file
    /// ({"SANDBOX_AD_DAILY_MAX": 500}). running() tells whether it came up.
    explicit SandboxProcess(const engine::Json& economy = engine::Json::object()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumo-sandbox-process-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        dir_ = pattern;
        dbPath_ = (dir_ / "sandbox.db").string();
        deploymentPath_ = (dir_ / "deployment.json").string();
        // The sandbox routes by base-URL path, so the port in its own copy does not matter.
        engine::Json settings = DeploymentJson(1);
        for (const auto& [key, value] : economy.items()) settings[key] = value;
        settingsPath_ = (dir_ / "sandbox.json").string();
        std::ofstream(settingsPath_) << settings.dump();
        Start();
        if (port_ > 0) std::ofstream(deploymentPath_) << DeploymentJson(port_).dump();
    }

    ~SandboxProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    SandboxProcess(const SandboxProcess&) = delete;
    SandboxProcess& operator=(const SandboxProcess&) = delete;

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    /// Settings for `lumo --deployment` and `lumo-api --deployment`.
    const std::string& deploymentPath() const { return deploymentPath_; }
    /// The server's own settings file and ledger file.
    const std::string& settingsPath() const { return settingsPath_; }
    const std::string& dbPath() const { return dbPath_; }

    /// The device's ledger as `lumo-sandbox --report DEVICE --json` prints it: {"device_id",
    /// "balance", "ad_grants_today": {...}, "entries": [{"id", "at", "reason", "amount",
    /// "claim"}...]}; nullopt when the report failed.
    std::optional<engine::Json> Report(const std::string& deviceId) const {
        if (environment.empty()) return ReportJson({"--report", deviceId});
        return ReportJson({"--report", deviceId, "--environment", environment});
    }

    /// The environment ("debug", "production", ...) whose ledger Report, CountEntries and
    /// Balance read; empty for the one the device has an account in.
    std::string environment;

    /// Every device that logged in or holds entries.
    std::vector<std::string> Devices() const {
        std::vector<std::string> ids;
        if (const auto list = ReportJson({"--devices"}); list && list->is_array())
            for (const auto& d : *list) ids.push_back(d.value("device_id", ""));
        return ids;
    }

    /// Entries of `reason` (and `claim`, when given) in the device's ledger; -1 when the report
    /// failed.
    int CountEntries(const std::string& deviceId, const std::string& reason,
                     const std::optional<std::string>& claim = std::nullopt) const {
        const auto report = Report(deviceId);
        if (!report) return -1;
        int count = 0;
        for (const auto& e : (*report)["entries"])
            if (e.value("reason", "") == reason &&
                (!claim || (e["claim"].is_string() && e["claim"].get<std::string>() == *claim)))
                ++count;
        return count;
    }

    /// The device's balance in ZED as the ledger holds it; -1 when the report failed.
    std::int64_t Balance(const std::string& deviceId) const {
        const auto report = Report(deviceId);
        return report ? report->value("balance", std::int64_t{-1}) : -1;
    }

  private:
    std::string Binary() const { return std::string(LUMO_BINARY_DIR) + "/tools/lumo-sandbox"; }

    void Start() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        const std::string binary = Binary();
        pid_ = ::fork();
        if (pid_ < 0) return;
        if (pid_ == 0) {
            // Ends with the test process, however that ends.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execl(binary.c_str(), binary.c_str(), "--port", "0", "--db", dbPath_.c_str(),
                    "--deployment", settingsPath_.c_str(), "--quiet", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // "lumo-sandbox listening on http://127.0.0.1:PORT"
        FILE* in = ::fdopen(fds[0], "r");
        char line[256] = {};
        if (in && std::fgets(line, sizeof line, in)) {
            const std::string text = line;
            const size_t colon = text.rfind(':');
            if (text.find("listening") != std::string::npos && colon != std::string::npos)
                port_ = std::atoi(text.c_str() + colon + 1);
        }
        if (in) std::fclose(in);
    }

    // Runs the program on this ledger with `what` (no shell in between) and parses its output.
    std::optional<engine::Json> ReportJson(std::vector<std::string> what) const {
        std::vector<std::string> args = {Binary(),       "--db",        dbPath_,
                                         "--deployment", settingsPath_, "--json"};
        args.insert(args.end(), what.begin(), what.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int fds[2];
        if (::pipe(fds) != 0) return std::nullopt;
        const pid_t child = ::fork();
        if (child < 0) return std::nullopt;
        if (child == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            text.append(buffer, static_cast<size_t>(n));
        }
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
        return engine::parseJson(text);
    }

    std::filesystem::path dir_;
    std::string dbPath_;
    std::string settingsPath_;
    std::string deploymentPath_;
    pid_t pid_ = -1;
    int port_ = -1;
};

}  // namespace lumo::test
