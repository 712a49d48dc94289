// lumo-sandbox: a local reward server for development and tests. It serves the reward endpoints
// under the base URLs of a deployment settings file, on 127.0.0.1 only, and pays what the
// file's SANDBOX_* keys say (SandboxEconomy.h). With --report or --devices it prints the ledger
// file instead and exits.

#include "engine/core/Log.h"
#include "engine/formats/Json.h"
#include "tools/lumo-sandbox/LedgerReport.h"
#include "tools/lumo-sandbox/SandboxServer.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include <pthread.h>
#include <unistd.h>

namespace {

// An unset variable and one set to nothing both come back as an empty string, so callers need one
// empty() test. The null check matters: building a std::string from a null pointer is undefined.
std::string envOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// $XDG_DATA_HOME/lumo-sandbox/sandbox.db, else ~/.local/share/lumo-sandbox/sandbox.db.
std::string defaultDbPath() {
    std::string data = envOrEmpty("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME counts. With the value "data" the ledger would land wherever
    // the program was started, so a relative value falls back to HOME like an unset one.
    if (data.empty() || data[0] != '/') {
        const std::string home = envOrEmpty("HOME");
        // The empty result tells main that there is no place for a ledger; going on would yield
        // "/.local/share" at the filesystem root.
        if (home.empty()) return {};
        data = home + "/.local/share";
    }
    return data + "/lumo-sandbox/sandbox.db";
}

// The example settings of the repository this program was built from.
std::string repositoryExampleSettings() {
    // LUMO_REPOSITORY_DIR is fixed when the program is compiled. Nothing here checks that the file
    // exists; loading it reports that.
    return (std::filesystem::path(LUMO_REPOSITORY_DIR) / "config" / "deployment.sandbox.json")
        .string();
}

// The economy of the settings file at `path` (already read once as deployment settings).
std::optional<lumo::sandbox::SandboxEconomy> loadEconomy(const std::string& path,
                                                         std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Inserting a stream buffer that yields no characters sets the fail bit, so an empty settings
    // file also ends here as unreadable and never reaches the parser.
    if (!in || !(text << in.rdbuf())) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    const auto root = engine::parseJsonObject(text.str(), &error);
    if (!root) return std::nullopt;
    auto economy = lumo::sandbox::SandboxEconomy::Read(*root, error);
    if (!economy) error = path + ": " + error;
    return economy;
}

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// --report and --devices: read the ledger file, never create one.
int printReport(const std::string& dbPath, const lumo::sandbox::SandboxEconomy& economy,
                const std::string& deviceId, std::string environment, bool json) {
    // Tested before the file check, which would otherwise look for a file literally named
    // ":memory:". An in-memory database lives only within its own connection, so another process
    // has nothing to read.
    if (dbPath == ":memory:") {
        engine::log().error("lumo-sandbox: a ledger in memory cannot be reported; use --db FILE");
        return 1;
    }
    std::error_code ec;
    // The error_code overload does not throw, which matters because this runs outside the try
    // block. A directory or an unreachable path gives false and the same message as a missing
    // file.
    if (!std::filesystem::is_regular_file(dbPath, ec)) {
        engine::log().error("lumo-sandbox: no ledger file at {}", dbPath);
        return 1;
    }
    try {
        lumo::sandbox::Ledger ledger(dbPath, lumo::sandbox::Ledger::Open::ExistingOnly);
        lumo::sandbox::LedgerReport report(ledger, economy, unixNow());
        // An explicit --environment skips this search. Otherwise accounts in debug and staging
        // stop the report with both names listed, while a single account in staging selects
        // staging.
        if (!deviceId.empty() && environment.empty()) {
            // Without --environment: the one environment the device has an account in.
            std::vector<std::string> found;
            for (const auto& d : ledger.Devices())
                if (d.deviceId == deviceId) found.push_back(d.environment);
            if (found.size() > 1) {
                engine::log().error(
                    "lumo-sandbox: the device has accounts in {} environments ({}); choose one "
                    "with --environment",
                    found.size(), fmt::join(found, ", "));
                return 1;
            }
            // A device without any account is not an error here: the report still runs, under the
            // legacy environment.
            environment = found.empty() ? lumo::sandbox::Ledger::kLegacyEnvironment : found[0];
        }
        const lumo::sandbox::Account account{environment, deviceId};
        std::string out;
        // An empty device id means the list of devices, for which the account built above goes
        // unused.
        if (deviceId.empty())
            out = json ? engine::toCompactJson(report.DevicesJson()) + "\n" : report.DevicesText();
        else
            out = json ? engine::toCompactJson(report.DeviceJson(account)) + "\n"
                       : report.DeviceText(account);
        std::fwrite(out.data(), 1, out.size(), stdout);
        // Output may sit in the stdio buffer until this flush, so a failure such as a full disk
        // shows up here and becomes exit status 1.
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        engine::log().error("lumo-sandbox: {}", e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"lumo-sandbox: a local reward server for development and tests"};
    int port = 18080;
    std::string dbPath;
    std::string deploymentPath;
    std::string packageId = lumo::sandbox::kDefaultPackageId;
    bool quiet = false;
    app.add_option("--port", port, "TCP port on 127.0.0.1 (0 picks a free one)")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--db", dbPath,
                   "SQLite file of the ledger, \":memory:\" for none (default "
                   "$XDG_DATA_HOME/lumo-sandbox/sandbox.db)");
    app.add_option("--deployment", deploymentPath,
                   "deployment settings file (default $LUMO_DEPLOYMENT, else the repository's "
                   "config/deployment.sandbox.json)");
    app.add_option("--package-id", packageId, "package id served by the game paths")
        ->capture_default_str();
    app.add_flag("--quiet", quiet, "no log line per request");
    std::string reportDevice;
    bool listDevices = false;
    bool json = false;
    auto* report =
        app.add_option("--report", reportDevice, "print the ledger of DEVICE (from --db) and exit");
    auto* devices =
        app.add_flag("--devices", listDevices, "list the devices of the ledger (--db) and exit");
    // The exclusion works in both directions: giving both options is a parse error, whichever
    // comes first.
    report->excludes(devices);
    app.add_flag("--json", json, "--report and --devices print one JSON value");
    std::string environment;
    app.add_option("--environment", environment,
                   "environment of --report (debug, debug_cn, staging, staging_cn, production, "
                   "production_cn; default the one the device has an account in)");
    // The macro returns from main by itself on --help or a bad argument, so nothing below runs
    // then.
    CLI11_PARSE(app, argc, argv);

    auto& log = engine::log();
    // With LUMO_DEPLOYMENT set the path stays empty on purpose, leaving the choice to
    // DeploymentSettings; the repository's example is only the last resort.
    if (deploymentPath.empty() && envOrEmpty("LUMO_DEPLOYMENT").empty())
        deploymentPath = repositoryExampleSettings();
    std::string error;
    const auto settings = lumo::DeploymentSettings::Load(deploymentPath, error);
    if (!settings) {
        log.error("lumo-sandbox: {}", error);
        return 1;
    }
    const auto economy = loadEconomy(lumo::DeploymentSettings::ResolvePath(deploymentPath), error);
    if (!economy) {
        log.error("lumo-sandbox: settings {}", error);
        return 1;
    }
    const bool reporting = report->count() > 0 || listDevices;
    // An option given as --report "" has a count of 1 but an empty id, which printReport would
    // take as a request for the device list.
    if (reporting && reportDevice.empty() && !listDevices) {
        log.error("lumo-sandbox: --report needs a device id");
        return 1;
    }

    if (dbPath.empty()) {
        dbPath = defaultDbPath();
        if (dbPath.empty()) {
            log.error("lumo-sandbox: no HOME or XDG_DATA_HOME for the ledger; use --db");
            return 1;
        }
        // Reporting leaves before the directory is created, so asking for a report never touches
        // the disk layout.
        if (reporting) return printReport(dbPath, *economy, reportDevice, environment, json);
        std::error_code ec;
        const auto dir = std::filesystem::path(dbPath).parent_path();
        std::filesystem::create_directories(dir, ec);
        // create_directories returns false without an error when the directory already exists, so
        // ec is tested rather than the result. The permissions are replaced on each start, for the
        // last directory only: owner access and nothing for group or others.
        if (!ec)
            std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, ec);
        if (ec) {
            log.error("lumo-sandbox: cannot create {}: {}", dir.string(), ec.message());
            return 1;
        }
    }

    // Reached with an explicit --db, whose parent directory is not created here.
    if (reporting) return printReport(dbPath, *economy, reportDevice, environment, json);

    // SIGINT and SIGTERM are taken by one thread with sigwait, so the server threads (which
    // inherit the mask) never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // This must come before any server or signal thread starts, since a thread copies the mask of
    // its creator. sigwait also needs the signals blocked, or their default action would end the
    // process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::unique_ptr<lumo::sandbox::SandboxServer> server;
    try {
        lumo::sandbox::RewardService::Options options;
        options.deployment = *settings;
        options.packageId = packageId;
        options.dbPath = dbPath;
        options.economy = *economy;
        server = std::make_unique<lumo::sandbox::SandboxServer>(std::move(options), quiet);
    } catch (const std::exception& e) {
        log.error("lumo-sandbox: {}", e.what());
        return 1;
    }
    // Binding comes before the signal thread exists, so the failure path can simply return;
    // destroying a std::thread that is still joinable would terminate the program.
    const int bound = server->Bind(port);
    if (bound < 0) {
        log.error("lumo-sandbox: {}", server->BindError());
        return 1;
    }

    // The lambda holds references to the signal set and the server, so the thread has to be joined
    // before main leaves their scope.
    std::thread signals([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        // A signal that arrives before Listen has begun still works, because Stop leaves the loops
        // stopped and Listen then returns at once.
        server->Stop();
    });
    std::printf("lumo-sandbox listening on http://127.0.0.1:%d\n", bound);
    // Output to a pipe is usually buffered in full; without the flush, a script waiting for this
    // line to learn the port chosen for --port 0 could wait forever.
    std::fflush(stdout);
    const bool ok = server->Listen();
    // Listen also ends on an error; wake the signal thread so it can be joined.
    ::kill(::getpid(), SIGTERM);
    // After an ordinary stop the signal thread has already consumed its signal. The extra SIGTERM
    // then stays pending behind the mask, and the process still ends with the status returned
    // below.
    signals.join();
    if (!ok)
        log.error("lumo-sandbox: serving stopped on an error");
    else if (!quiet)
        log.info("lumo-sandbox: stopped");
    return ok ? 0 : 1;
}
