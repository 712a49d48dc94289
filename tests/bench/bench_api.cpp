// The frame loop while reward-server requests are in flight: 50 signed balance requests against
// a loopback server that answers each after 2 s. Reports the longest engine step (including
// the one that issues the 50 requests and the one that runs their 50 continuations).
// Counters: longest_frame_ms over all, send_frame_ms for the issuing frame, in_flight_frame_ms
// while they wait, completion_frame_ms for frames that ran continuations.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/api/DeploymentSettings.h"
#include "sdk/api/LumoAppApi.h"
#include "sdk/base/LumoAppConstant.h"
#include "sdk/base/LumoAppEnvironment.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

constexpr int kInFlight = 50;
constexpr auto kAnswerDelay = std::chrono::seconds(2);
double issueMs_ = 0;  // the 50 sends alone, longest over the iterations

lumo::DeploymentSettings settingsAt(const std::string& origin) {
    lumo::DeploymentSettings d;
    d.BASE_API_DEBUG = d.BASE_API_DEBUG_CN = origin + "/debug";
    d.BASE_API_STAGING = d.BASE_API_STAGING_CN = origin + "/staging";
    d.BASE_API_PRODUCTION = d.BASE_API_PRODUCTION_CN = origin + "/production";
    d.BASIC_AUTH_USERNAME_DEBUG = "bench_userx";
    d.BASIC_AUTH_PASSWORD_DEBUG = "bench_pwd";
    d.BASIC_AUTH_USERNAME_PRODUCTION = "BenchProductionUser000000001";
    d.BASIC_AUTH_PASSWORD_PRODUCTION = "BenchProductionPass000000002";
    return d;
}

void BM_FramesWhile50RequestsWait2s(benchmark::State& state) {
    engine::log().set_level(spdlog::level::warn);
    httplib::Server server;
    // One worker per open connection, so all 50 wait at once.
    server.new_task_queue = [] { return new httplib::ThreadPool(kInFlight + 8); };
    server.Get(".*", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(kAnswerDelay);
        response.set_content(R"({"balance":250})", "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    // stop() before the accept loop runs would be lost and the join would hang.
    for (int i = 0; i < 5000 && !server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    engine::EngineOptions options;
    options.headless = true;
    options.assetsDir = std::filesystem::temp_directory_path().string();
    std::string error;
    auto engine = engine::Engine::create(options, error);
    if (!engine || port <= 0) {
        state.SkipWithError(engine ? "cannot bind 127.0.0.1" : error.c_str());
        server.stop();
        serving.join();
        return;
    }
    engine->clock().setManual(false);
    lumo::LoadDeployment(settingsAt("http://127.0.0.1:" + std::to_string(port)));
    lumo::LumoAppEnvironment::environment = "debug";
    lumo::LumoAppEnvironment::country = "us";

    engine->http();  // the client and its worker start once per run, not per request

    using Clock = std::chrono::steady_clock;
    double longestMs = 0, waitFrameMs = 0, sendFrameMs = 0, completionFrameMs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        int done = 0;
        // The frame that starts the requests: the 50 sends, then the rest of the step.
        const auto sendStart = Clock::now();
        for (int i = 0; i < kInFlight; ++i)
            lumo::LumoAppApi::GetCashBalance([&](const lumo::ApiResponse& r) {
                benchmark::DoNotOptimize(r.body.size());
                ++done;
            });
        const double issueMs =
            std::chrono::duration<double, std::milli>(Clock::now() - sendStart).count();
        issueMs_ = std::max(issueMs_, issueMs);
        engine->step();
        const double sendMs =
            std::chrono::duration<double, std::milli>(Clock::now() - sendStart).count();
        sendFrameMs = std::max(sendFrameMs, sendMs);
        longestMs = std::max(longestMs, sendMs);
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (done < kInFlight && Clock::now() < deadline) {
            const int before = done;
            const auto start = Clock::now();
            engine->step();
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            longestMs = std::max(longestMs, ms);
            waitFrameMs = std::max(waitFrameMs, ms);
            if (done != before) completionFrameMs = std::max(completionFrameMs, ms);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (done < kInFlight) state.SkipWithError("not every request completed");
    }
    state.counters["longest_frame_ms"] = longestMs;
    state.counters["in_flight_frame_ms"] = waitFrameMs;
    state.counters["send_frame_ms"] = sendFrameMs;
    state.counters["completion_frame_ms"] = completionFrameMs;
    state.counters["issue_ms"] = issueMs_;
    state.counters["frames"] = static_cast<double>(frames);
    engine.reset();
    server.stop();
    serving.join();
}
BENCHMARK(BM_FramesWhile50RequestsWait2s)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Building one signed request on the main thread: UUID, SHA-1, nine parameters.
void BM_CreateRequest(benchmark::State& state) {
    lumo::LumoAppEnvironment::token = "0123456789abcdef0123456789abcdef";
    lumo::LumoAppEnvironment::macKey = "0123456789abcdef0123456789abcdef01234567";
    for (auto _ : state) {
        auto request =
            lumo::LumoAppApi::CreateRequest("bonus_cash/balance", engine::Json::object(), false);
        benchmark::DoNotOptimize(request.EncodedParameters());
    }
}
BENCHMARK(BM_CreateRequest);

}  // namespace
