#pragma once
// One case of the money path under faults: a real lumo-sandbox (its own ledger file, an
// ephemeral port), a fault proxy in front of it, and the real game driven command by command
// (tests/money/LiveGame.h) as a host or in development mode, on one data folder that outlives
// restarts. The invariants every case ends with live here: each level and newbie claim is in the
// ledger at most once, and the game's `state.balance` equals the ledger's balance.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/formats/Json.h"
#include "money/LiveGame.h"
#include "support/FaultProxy.h"
#include "support/HostedGame.h"
#include "support/SandboxProcess.h"
#include "ui/TempDir.h"

namespace lumo::test {

inline const std::string kFixtureAssets = LUMO_TEST_FIXTURES "/flow/assets";
inline const std::string kCalendar = "DailyCanvasOversea";

class MoneyPathFixture {
  public:
    MoneyPathFixture() : proxy(sandbox.port()) {}
    /// Adds the current run's commands and answers to `transcript`.
    void KeepTranscript() {
        if (!game) return;
        transcript += "--- start " + std::to_string(launches) + "\n" + game->Transcript();
        // The run's warnings and errors, where a refused request or a lost callback shows.
        std::istringstream log(game->Log());
        std::string problems;
        for (std::string line; std::getline(log, line);)
            if ((line.find("[error]") != std::string::npos ||
                 line.find("[warning]") != std::string::npos) &&
                line.find("sprite") == std::string::npos &&
                line.find("Localization") == std::string::npos)
                problems += "  " + line.substr(0, 300) + "\n";
        if (!problems.empty()) transcript += "  log warnings and errors:\n" + problems;
        game.reset();
    }
    /// With LUMO_MONEY_LOGS=DIR set, the game's logs of every run are kept there.
    ~MoneyPathFixture() {
        KeepTranscript();
        const char* keep = std::getenv("LUMO_MONEY_LOGS");
        if (!keep) return;
        std::error_code ec;
        std::filesystem::create_directories(keep, ec);
        for (const auto& e : std::filesystem::directory_iterator(dir.path(), ec))
            if (e.path().extension() == ".err")
                std::filesystem::copy_file(
                    e.path(),
                    std::filesystem::path(keep) / (device + "-" + e.path().filename().string()),
                    std::filesystem::copy_options::overwrite_existing, ec);
    }

    bool Ready() const { return sandbox.running() && proxy.running(); }

    // --- the game ---
    /// The country, local start time, content and host switches of the next start.
    std::string country = "us";
    std::string now = "2026-06-10T10:00:00";
    bool fixtureContent = true;
    bool hosted = true;
    std::string environment = "debug";
    std::map<std::string, std::string> remoteConfig;

    /// Starts the game on the case's data folder and waits until the game scene is up and the
    /// start-up requests are answered.
    bool Launch() {
        if (hosted && !session) {
            session = LoginThroughApi(sandbox.deploymentPath(), device, environment);
            if (!session) return false;
        }
        LiveGame::Options o;
        o.dataDir = dir.path() / "data";
        o.deployment = proxy.deploymentPath();
        o.hosted = hosted;
        o.remoteConfig = remoteConfig;
        if (hosted)
            o.userInfo = HostedGame::UserInfo(country, device, *session, false, environment);
        if (fixtureContent) o.extra = {"--assets", kFixtureAssets};
        o.extra.insert(o.extra.end(), {"--now", now});
        // A development-mode start makes up a new device and logs it in itself.
        const std::vector<std::string> known =
            hosted ? std::vector<std::string>{} : sandbox.Devices();
        KeepTranscript();
        game = std::make_unique<LiveGame>();
        game->video = video;
        if (!game->Start(o)) return false;
        ++launches;
        // Up once a screen shows (the screen is null while the start-up scene runs).
        const bool up = game->WaitFor([](const engine::Json& s) {
            const auto screen = s.find("screen");
            return screen != s.end() && screen->is_string();
        });
        game->Send("settle 20");
        // Windows that the start opens (the day's calendar) are up and open after this.
        game->Send("wait 1");
        if (!hosted) {
            for (const std::string& d : sandbox.Devices())
                if (std::find(known.begin(), known.end(), d) == known.end()) device = d;
        }
        return up;
    }
    /// A first start that only brings the game up and quits, so the next start is not the
    /// first one (that one plays the guide, and no calendar opens on it).
    bool FirstLaunch() {
        if (!Launch()) return false;
        game->Send("wait 0.5");
        game->Quit();
        return game->ExitedCleanly();
    }
    /// Closes the day's calendar when it opened.
    void HideCalendar() {
        for (int i = 0; i < 5 && LiveGame::HasWindow(game->State(), kCalendar); ++i) {
            game->Send("wait 1");  // it may still be opening, and takes no press meanwhile
            game->Send("tap " + kCalendar + "/main/Hide");
            game->WaitFor([](const engine::Json& s) { return !LiveGame::HasWindow(s, kCalendar); },
                          5);
        }
        game->Send("wait 0.4");
    }
    /// Opens level `n` of the fixture's first pack from the home screen and solves it.
    bool WinLevel(int n) {
        game->Send("tap Pack_a1");
        game->Send("wait 0.4");
        game->Send("tap Level" + std::to_string(n));
        game->Send("frames 2");
        game->Send("tap LevelConfirm/Panel/PlayButton");
        game->Send("wait 0.4");
        if (game->State().value("playing", engine::Json()) != engine::Json(n)) return false;
        return game->Send("board solve").value("ok", false);
    }
    /// Waits until window `name` is the topmost window shown and has finished opening (its
    /// panel scales in for less than a second of game time, and takes no press meanwhile).
    bool WaitTop(const std::string& name, int seconds = 30) {
        const bool shown = game->WaitFor(
            [&](const engine::Json& s) {
                const auto w = s.find("windows");
                return w != s.end() && w->is_array() && !w->empty() && w->back() == name;
            },
            seconds);
        if (shown) game->Send("wait 1");
        return shown;
    }
    bool WaitGone(const std::string& name, int seconds = 30) {
        return game->WaitFor([&](const engine::Json& s) { return !LiveGame::HasWindow(s, name); },
                             seconds);
    }
    /// Closes the reward popup by its close button (shown at once, or after a reveal of three
    /// seconds of game time); a popup without one (nothing to double) by its obtain button.
    bool CloseRewardPopup() {
        if (game->WaitVisible("CommonReward/main/closeBtn", 15))
            game->Send("tap CommonReward/main/closeBtn");
        else
            game->Send("tap CommonReward/main/OnObtain");
        return WaitGone("CommonReward");
    }

    /// Ends the game with `signal` (SIGTERM, SIGKILL) or, with 0, through the driver.
    void Stop(int signal = 0) {
        if (!game) return;
        if (signal == 0)
            game->Quit();
        else
            game->Kill(signal);
    }

    // --- the ledger ---
    engine::Json Entries() const {
        const auto report = sandbox.Report(device);
        return report && (*report)["entries"].is_array() ? (*report)["entries"]
                                                         : engine::Json::array();
    }
    int Count(const std::string& reason, const std::optional<std::string>& claim = {}) const {
        return sandbox.CountEntries(device, reason, claim);
    }
    std::int64_t Balance() const { return sandbox.Balance(device); }
    std::string LedgerText() const {
        const auto report = sandbox.Report(device);
        return report ? report->dump() : "<no report>";
    }

    /// Every claim ("level:N", "newbie") is in the ledger at most once.
    void ExpectClaimsAtMostOnce() const {
        std::map<std::string, int> seen;
        for (const auto& e : Entries())
            if (e["claim"].is_string()) ++seen[e["claim"].get<std::string>()];
        for (const auto& [claim, n] : seen)
            EXPECT_LE(n, 1) << "claim " << claim << " credited " << n << " times: " << LedgerText();
    }
    /// The game's copy of the balance, after every request settled, equals the ledger's.
    void ExpectBalanceIsTheLedgers(const std::string& when) {
        ASSERT_TRUE(game) << when;
        game->Send("settle 20");
        const engine::Json state = game->State();
        EXPECT_EQ(state.value("balance", engine::Json()), engine::Json(Balance()))
            << when << ": the game shows " << state.value("balance", engine::Json()).dump()
            << ", the ledger holds " << LedgerText();
    }

    SandboxProcess sandbox;
    FaultProxy proxy;
    TempDir dir;
    std::string device = "money-device";
    std::optional<std::pair<std::string, std::string>> session;
    std::unique_ptr<LiveGame> game;
    LiveGame::Video video = LiveGame::Video::Once;
    int launches = 0;
    std::string transcript;  ///< of every finished run
};

}  // namespace lumo::test
