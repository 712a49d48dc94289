// lumo-api: sends one reward-server request exactly as the game builds it and prints the HTTP
// status on the first line and the body after it. Exit status 0 when an answer arrived.
//
// The body of "login" carries the new token and mac_key: printing it is this tool's purpose
// (a developer talks to a sandbox with it), but none of it goes to the log.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/api/DeploymentSettings.h"
#include "sdk/api/LumoAppApi.h"
#include "sdk/base/LumoAppConstant.h"
#include "sdk/base/LumoAppEnvironment.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace {

// Longer than the client's own 60 s limit, so its answer (or its time-out) always comes first.
constexpr auto kDeadline = std::chrono::seconds(75);

std::string envOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "lumo-api: sends one reward-server request as the game does and prints the answer"};
    std::string deploymentPath;
    std::string environment = lumo::LumoAppConstant::ENVIRONMENT_DEBUG;
    std::string country = lumo::LumoAppConstant::COUNTRY_US;
    std::string token;
    std::string macKey;
    std::string deviceId;
    app.add_option("--deployment", deploymentPath,
                   "deployment settings file (default $LUMO_DEPLOYMENT, else "
                   "$XDG_CONFIG_HOME/lumo/deployment.json)");
    app.add_option("--env", environment, "server environment: debug, staging, production, ...")
        ->capture_default_str();
    app.add_option("--country", country, "device country as the game sends it: us, in, cn")
        ->capture_default_str();
    app.add_option("--token", token, "login token (default $LUMO_API_TOKEN, else empty)");
    app.add_option("--mac-key", macKey, "signing key (default $LUMO_API_MAC_KEY, else empty)");
    app.add_option("--device-id", deviceId, "device id (default a new random UUID)");
    app.require_subcommand(1);

    std::function<void(lumo::ApiCallback)> send;
    app.add_subcommand("login", "POST tokens/device (prints the new token and mac_key)")
        ->callback([&] { send = lumo::LumoAppApi::loginInByDeviceId; });
    app.add_subcommand("balance", "GET bonus_cash/balance")->callback([&] {
        send = lumo::LumoAppApi::GetCashBalance;
    });
    int amount = 0;
    auto* cash = app.add_subcommand("cash", "POST ad/receive_screen_reward with AMOUNT (ZED)");
    cash->add_option("AMOUNT", amount, "reward_amount in ZED")->required();
    cash->callback([&] {
        send = [&](lumo::ApiCallback done) {
            lumo::LumoAppApi::obtainCashReward(amount, std::move(done));
        };
    });
    app.add_subcommand("newb", "POST the newbie reward")->callback([&] {
        send = lumo::LumoAppApi::obtainNewbReward;
    });
    int index = 0;
    auto* level = app.add_subcommand("level", "POST the level reward for progress INDEX");
    level->add_option("INDEX", index, "progress_index (playing level - 1)")->required();
    level->callback([&] {
        send = [&](lumo::ApiCallback done) {
            lumo::LumoAppApi::obtainLevelReward(index, std::move(done));
        };
    });
    CLI11_PARSE(app, argc, argv);

    // Secrets are better kept out of the process list: the environment is the quiet way in.
    if (token.empty()) token = envOrEmpty("LUMO_API_TOKEN");
    if (macKey.empty()) macKey = envOrEmpty("LUMO_API_MAC_KEY");

    engine::log().set_level(spdlog::level::warn);
    engine::EngineOptions options;
    options.headless = true;
    options.audio = false;
    // The tool draws and plays nothing, so it needs no content folder.
    options.assetsDir = std::filesystem::temp_directory_path().string();
    std::string error;
    auto engine = engine::Engine::create(options, error);
    if (!engine) {
        engine::log().error("lumo-api: {}", error);
        return 1;
    }
    // Timestamps follow the wall clock, not the headless frame count.
    engine->clock().setManual(false);

    if (const auto settings = lumo::DeploymentSettings::Load(deploymentPath, error))
        lumo::LoadDeployment(*settings);
    else
        engine::log().error("lumo-api: {}", error);  // the request then fails as no answer

    using Env = lumo::LumoAppEnvironment;
    Env::environment = environment;
    Env::country = country;
    Env::token = token;
    Env::macKey = macKey;
    if (!deviceId.empty()) Env::deviceId = deviceId;

    std::optional<lumo::ApiResponse> response;
    send([&](const lumo::ApiResponse& r) { response = r; });
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (!response && std::chrono::steady_clock::now() < deadline) {
        engine->step();
        if (!response) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!response || response->status == 0) {
        std::fprintf(stderr, "lumo-api: no answer\n");
        return 1;
    }
    // By its length: a body may hold a NUL byte.
    std::printf("%d\n", response->status);
    std::fwrite(response->body.data(), 1, response->body.size(), stdout);
    if (!response->body.empty() && response->body.back() != '\n') std::fputc('\n', stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
