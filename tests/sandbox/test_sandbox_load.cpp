// The sandbox reward server under load, on 127.0.0.1 only, with bounded counts and time: a
// thousand slow or idle clients connected while signed requests are answered, and a ledger of a
// million entries. The bounds here are loose on purpose (a shared, loaded machine runs these);
// the goals themselves (a signed request's p99 under 50 ms, grants at 1M entries within 20 % of
// a fresh device's) are measured by tests/bench/bench_sandbox.cpp.

#include "sandbox/RawConnection.h"
#include "sandbox/SandboxFixture.h"
#include "tools/lumo-sandbox/LedgerReport.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace lumo::test;
using namespace std::chrono_literals;
using lumo::sandbox::Account;
using lumo::sandbox::Ledger;
using Clock = std::chrono::steady_clock;

constexpr int kCrowd = 1000;
constexpr int kSignedRequests = 50;
// Far above the 50 ms goal: what a loaded machine can still promise.
constexpr auto kLooseP99 = 2000ms;

// A private folder for a ledger file, removed at the end.
class TempDir {
  public:
    TempDir()
        : path_(std::filesystem::temp_directory_path() /
                ("lumo-sandbox-load-" + std::to_string(::getpid()) + "-" +
                 std::to_string(counter_++))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const char* name) const { return (path_ / name).string(); }

  private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

class SandboxLoad : public SandboxFixture {
  protected:
    void SetUp() override {
        // Each of the crowd is two descriptors in this process: its end and the server's.
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 8192);
        ::setrlimit(RLIMIT_NOFILE, &limit);
        SandboxFixture::SetUp();
    }

    // Milliseconds each signed balance request took, each on a fresh connection.
    std::vector<double> TimeSignedRequests(int count) {
        std::vector<double> samples;
        for (int i = 0; i < count; ++i) {
            http_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
            http_->set_connection_timeout(30, 0);
            http_->set_read_timeout(30, 0);
            const auto start = Clock::now();
            const Reply reply = Send("GET", "bonus_cash/balance");
            samples.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            EXPECT_EQ(reply.status, 200) << "request " << i;
        }
        return samples;
    }
};

// Slowloris clients send a header line, then a byte a second; idle ones connect and say nothing.
TEST_F(SandboxLoad, SignedRequestsAreAnsweredBehindAThousandSlowOrIdleClients) {
    Login();
    for (const bool idle : {false, true}) {
        SCOPED_TRACE(idle ? "idle clients" : "slowloris clients");
        std::vector<std::unique_ptr<RawConnection>> crowd;
        for (int i = 0; i < kCrowd; ++i) {
            crowd.push_back(std::make_unique<RawConnection>(port_));
            ASSERT_TRUE(crowd.back()->connected()) << i;
            if (!idle) {
                ASSERT_TRUE(crowd.back()->Send(
                    "GET /debug/bonus_cash/balance HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "));
            }
        }
        std::atomic<bool> done{false};
        std::thread trickler([&] {
            while (!done) {
                for (int i = 0; i < 10 && !done; ++i) std::this_thread::sleep_for(100ms);
                if (!idle)
                    for (auto& c : crowd) c->Send("a");
            }
        });
        std::this_thread::sleep_for(300ms);  // the crowd is in before the signed requests

        std::vector<double> samples = TimeSignedRequests(kSignedRequests);
        done = true;
        trickler.join();
        std::sort(samples.begin(), samples.end());
        const double p99 = samples[samples.size() * 99 / 100];
        EXPECT_LT(p99, static_cast<double>(kLooseP99.count()))
            << "median " << samples[samples.size() / 2] << " ms";
    }
}

// A million entries (a day of 1-ZED ad grants) in one transaction; then grants go through the
// server in bounded time, for that device and a fresh one, and the balance is the entries' sum.
TEST_F(SandboxLoad, GrantsStayCheapAtAMillionLedgerEntries) {
    constexpr std::int64_t kEntries = 1000000;
    constexpr int kGrants = 200;
    TempDir dir;
    const std::string db = dir.File("sandbox.db");
    {
        Ledger ledger(db);
        const Account big{"debug", deviceId_};
        ledger.InTransaction([&] {
            for (std::int64_t i = 0; i < kEntries; ++i)
                ledger.AddCredit(big, 1, Ledger::kAdReason, std::nullopt, now_);
            return true;
        });
        ASSERT_EQ(ledger.Balance(big), kEntries);
    }
    auto options = Options(db);
    options.economy.adDailyMax = Ledger::kMaxBalance;
    StartServer(std::move(options));
    Login();
    http_->set_read_timeout(30, 0);

    const Pairs grant = {{"reward_type", "cash"}, {"reward_amount", "1"}};
    // At 3 grants a second, as a ledger without stored balances managed, 200 take a minute.
    const auto start = Clock::now();
    for (int i = 0; i < kGrants && Clock::now() - start < 30s; ++i)
        ASSERT_EQ(Send("POST", "ad/receive_screen_reward", grant).status, 200) << i;
    EXPECT_LT(Clock::now() - start, 30s) << "200 grants at 1M entries";
    EXPECT_EQ(Balance(), kEntries + kGrants);

    const std::string big = deviceId_;
    deviceId_ = "device-fresh";
    Login();
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(Send("POST", "ad/receive_screen_reward", grant).status, 200) << i;
    EXPECT_EQ(Balance(), 10);

    Ledger reader(db, Ledger::Open::ExistingOnly);
    lumo::sandbox::LedgerReport report(reader, lumo::sandbox::SandboxEconomy{}, now_);
    const engine::Json json = report.DeviceJson({"debug", big});
    std::int64_t sum = 0;
    for (const engine::Json& e : json["entries"]) sum += e.value("amount", std::int64_t{0});
    EXPECT_EQ(json.value("balance", std::int64_t{-1}), sum);
    EXPECT_EQ(sum, kEntries + kGrants);
    EXPECT_EQ(json["ad_grants_today"].value("granted", std::int64_t{-1}), kEntries + kGrants);
}

// A report reads the ledger file while the server grants: its balance is always the sum of the
// entries it lists (each report is one read transaction).
TEST_F(SandboxLoad, AReportAgreesWithItselfWhileTheServerWrites) {
    TempDir dir;
    const std::string db = dir.File("sandbox.db");
    auto options = Options(db);
    options.economy.adDailyMax = Ledger::kMaxBalance;
    StartServer(std::move(options));
    Login();
    std::atomic<bool> done{false};
    std::atomic<int> granted{0};
    std::thread writer([&] {
        const Pairs grant = {{"reward_type", "cash"}, {"reward_amount", "7"}};
        while (!done)
            if (Send("POST", "ad/receive_screen_reward", grant).status == 200) ++granted;
    });
    while (granted < 20) std::this_thread::sleep_for(10ms);

    Ledger reader(db, Ledger::Open::ExistingOnly);
    lumo::sandbox::LedgerReport report(reader, lumo::sandbox::SandboxEconomy{}, now_);
    int contradictions = 0;
    int reports = 0;
    const auto start = Clock::now();
    for (; reports < 300 && Clock::now() - start < 10s; ++reports) {
        const engine::Json json = report.DeviceJson({"debug", deviceId_});
        std::int64_t sum = 0;
        for (const engine::Json& e : json["entries"]) sum += e.value("amount", std::int64_t{0});
        if (json.value("balance", std::int64_t{-1}) != sum ||
            json["ad_grants_today"].value("granted", std::int64_t{-1}) != sum)
            ++contradictions;
    }
    done = true;
    writer.join();
    EXPECT_EQ(contradictions, 0) << "of " << reports << " reports, " << granted
                                 << " grants meanwhile";
    EXPECT_GT(granted, 20);
}

}  // namespace
