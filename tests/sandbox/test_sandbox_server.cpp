// The sandbox reward server over real HTTP on 127.0.0.1, with requests signed here from the
// description of the protocol rather than by the client code.

#include "engine/core/Log.h"
#include "sandbox/SandboxFixture.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

using lumo::sandbox::Ledger;
using lumo::sandbox::RewardService;
using lumo::sandbox::SandboxServer;
using namespace lumo::test;

TEST_F(SandboxFixture, LedgerFollowsTheEndpoints) {
    // Done by hand instead of with Login, so that the returned device_id can be checked too.
    const Reply login = Send("POST", "tokens/device");
    ASSERT_EQ(login.status, 200);
    EXPECT_EQ(login.body.value("device_id", ""), deviceId_);
    token_ = login.body.value("token", "");
    macKey_ = login.body.value("mac_key", "");
    ASSERT_FALSE(token_.empty());
    ASSERT_FALSE(macKey_.empty());

    // reward -1: any positive amount.
    struct Step {
        const char* name;
        std::string path;
        Pairs own;
        std::int64_t reward;
    };
    // The order matters: each step is checked against the sum of the grants before it, and the
    // repeats must follow the claims they repeat.
    const Step steps[] = {
        {"balance before any grant", "bonus_cash/balance", {}, 0},
        {"cash grant",
         "ad/receive_screen_reward",
         {{"reward_type", "cash"}, {"reward_amount", "300"}},
         300},
        {"first newbie reward", kNewbiePath, {}, -1},
        {"second newbie reward", kNewbiePath, {}, 0},
        {"level 0", kLevelPath, {{"progress_index", "0"}}, -1},
        {"level 0 again", kLevelPath, {{"progress_index", "0"}}, 0},
        {"level 1", kLevelPath, {{"progress_index", "1"}}, -1},
    };
    std::int64_t balance = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const bool get = step.path == "bonus_cash/balance";
        const Reply reply = Send(get ? "GET" : "POST", step.path, step.own);
        ASSERT_EQ(reply.status, 200) << reply.body.dump();
        // A balance query grants nothing, so the running sum is compared and left as it is.
        if (get) {
            EXPECT_EQ(reply.body.value("balance", -1), balance);
            continue;
        }
        // A missing field gives -1, which fails either check below.
        const std::int64_t granted = reply.body.value("reward_amount", -1);
        if (step.reward < 0)
            EXPECT_GT(granted, 0);
        else
            EXPECT_EQ(granted, step.reward);
        balance += granted;
        // The balance told with each grant must already include that grant.
        EXPECT_EQ(reply.body.value("cash_balance", -1), balance);
    }
    // Asks the ledger once more, separately from what the grants reported.
    EXPECT_EQ(Balance(), balance);
}

TEST_F(SandboxFixture, CredentialsFollowTheEnvironmentOfTheBaseUrl) {
    struct Case {
        const char* base;
        const char* user;
        const char* password;
        int status;
    };
    // Staging shares the production credentials, and the -cn URLs share those of their plain
    // counterparts. The last case has the right user and a password of the right length with a
    // wrong last letter.
    const Case cases[] = {
        {"/debug", kDebugUser, kDebugPassword, 200},
        {"/debug-cn", kDebugUser, kDebugPassword, 200},
        {"/staging", kProductionUser, kProductionPassword, 200},
        {"/production-cn", kProductionUser, kProductionPassword, 200},
        {"/production", kDebugUser, kDebugPassword, 401},
        {"/debug", kProductionUser, kProductionPassword, 401},
        {"/debug", kDebugUser, "pass_wore", 401},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " as " + c.user);
        Tweak tweak;
        tweak.base = c.base;
        // User and password also go into the login's MAC key, so the signature agrees with the
        // credentials sent and a 401 is about the credentials themselves.
        tweak.user = c.user;
        tweak.password = c.password;
        EXPECT_EQ(Send("POST", "tokens/device", {}, tweak).status, c.status);
    }
}

// Anyone with the app's basic-authentication pair may log in with a device id: a new login
// must not lock the device's owner out, and it is logged.
TEST_F(SandboxFixture, ALoginOfAKnownDeviceKeepsItsEarlierTokenValidAndIsLogged) {
    Login();
    const std::string ownerToken = token_;
    const std::string ownerKey = macKey_;
    ASSERT_EQ(Send("POST", "ad/receive_screen_reward",
                   {{"reward_type", "cash"}, {"reward_amount", "300"}})
                  .status,
              200);
    engine::setLogCapture(true);
    engine::clearCapturedLog();
    Login();
    engine::setLogCapture(false);
    EXPECT_NE(token_, ownerToken);
    EXPECT_TRUE(engine::logContains("login of known device " + deviceId_));
    EXPECT_FALSE(engine::logContains(token_));
    EXPECT_EQ(Balance(), 300) << "the new token works";
    token_ = ownerToken;
    macKey_ = ownerKey;
    EXPECT_EQ(Balance(), 300) << "and so does the owner's";
}

// Each base URL is an environment with accounts of its own: a token and a balance of one are
// unknown in another.
TEST_F(SandboxFixture, EachEnvironmentHasItsOwnTokensAndLedger) {
    Login();
    ASSERT_EQ(Send("POST", "ad/receive_screen_reward",
                   {{"reward_type", "cash"}, {"reward_amount", "300"}})
                  .status,
              200);
    Tweak production;
    production.base = "/production";
    production.user = kProductionUser;
    production.password = kProductionPassword;
    EXPECT_EQ(Send("GET", "bonus_cash/balance", {}, production).status, 401)
        << "a debug token on a production URL";
    Tweak staging = production;
    staging.base = "/staging";
    const Reply login = Send("POST", "tokens/device", {}, staging);
    ASSERT_EQ(login.status, 200);
    token_ = login.body.value("token", "");
    macKey_ = login.body.value("mac_key", "");
    const Reply balance = Send("GET", "bonus_cash/balance", {}, staging);
    EXPECT_EQ(balance.status, 200);
    EXPECT_EQ(balance.body.value("balance", -1), 0) << "staging does not see debug's money";
    EXPECT_EQ(Send("GET", "bonus_cash/balance").status, 401) << "nor debug staging's token";
}

TEST_F(SandboxFixture, AReplayedRequestIsRefusedAndGrantsNothing) {
    Login();
    Tweak tweak;
    // With now_ fixed as well, the two requests below are identical to the last byte, MAC
    // included.
    tweak.randomStr = "3f0c2a7e-1b2d-4c5e-9f60-7a8b9c0d1e2f";
    const Pairs cash = {{"reward_type", "cash"}, {"reward_amount", "300"}};
    EXPECT_EQ(Send("POST", "ad/receive_screen_reward", cash, tweak).status, 200);
    const Reply replay = Send("POST", "ad/receive_screen_reward", cash, tweak);
    EXPECT_EQ(replay.status, 401);
    EXPECT_EQ(replay.body.value("error", ""), "unauthorized");
    // One grant of 300, not 600.
    EXPECT_EQ(Balance(), 300);
}

TEST_F(SandboxFixture, TimestampsUpToFiveMinutesOffAreAccepted) {
    Login();
    // Both ends of the window are included; the rejection table tries -301 and 301, one second
    // further out.
    for (const std::int64_t offset : {-300, 300}) {
        Tweak tweak;
        tweak.timestampOffset = offset;
        EXPECT_EQ(Send("GET", "bonus_cash/balance", {}, tweak).status, 200) << offset;
    }
}

TEST_F(SandboxFixture, AnotherDevicesTokenIsRefused) {
    Login();
    // No new login follows. The MAC does not cover device_id, so the signature is still right and
    // the refusal comes from the token belonging to device-1.
    deviceId_ = "device-2";
    EXPECT_EQ(Send("GET", "bonus_cash/balance").status, 401);
}

// Each case spoils one thing of a cash grant of 300; the grant must be refused with the status
// and leave no trace, not even its random_str.
struct Rejection {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    int status;
    // Changes the request before it is signed, so apart from the cases about the MAC or
    // credentials the signature stays correct and the intended check is the one that answers.
    std::function<void(std::string& path, Pairs& own, Tweak& tweak)> spoil;
};

// GoogleTest finds this by argument type and prints the name in failures instead of the raw bytes
// of the struct.
void PrintTo(const Rejection& rejection, std::ostream* out) {
    *out << rejection.name;
}

class SandboxRejection : public SandboxFixture, public ::testing::WithParamInterface<Rejection> {};

TEST_P(SandboxRejection, IsRefusedAndChangesNothing) {
    Login();
    std::string path = "ad/receive_screen_reward";
    Pairs own = {{"reward_type", "cash"}, {"reward_amount", "300"}};
    Tweak tweak;
    // Fixed so that the valid request at the end can reuse it.
    tweak.randomStr = "9d6a1c0e-5b4f-4a3e-8d2c-1b0a9f8e7d6c";
    GetParam().spoil(path, own, tweak);

    const Reply rejected = Send("POST", path, own, tweak);
    EXPECT_EQ(rejected.status, GetParam().status) << rejected.body.dump();
    // Asserted, because value() throws on anything but an object.
    ASSERT_TRUE(rejected.body.is_object()) << "the error body is JSON";
    EXPECT_TRUE(rejected.body.value("error", "") != "");
    EXPECT_TRUE(rejected.body.value("message", "") != "");
    // Signed with a random_str of its own, so this check does not use up the one under test.
    EXPECT_EQ(Balance(), 0);

    // Takes over nothing but the random_str. If the refused request had recorded it, this one
    // would get a 401 as a replay.
    Tweak valid;
    valid.randomStr = tweak.randomStr;
    const Reply accepted = Send("POST", "ad/receive_screen_reward",
                                {{"reward_type", "cash"}, {"reward_amount", "300"}}, valid);
    EXPECT_EQ(accepted.status, 200) << "the random_str of a refused request stays unused";
    EXPECT_EQ(Balance(), 300);
}

// The lambdas rely on the order set in the test: own[0] is reward_type and own[1] is
// reward_amount. Limits are missed narrowly: 100001 is one above the fixture's cap of 100000, and
// 65 * 1024 = 66560 bytes of padding exceed 65536. The amount "3OO" has two letters O in place of
// zeros.
const Rejection kRejections[] = {
    {"WrongPassword", 401, [](auto&, auto&, Tweak& t) { t.password = "pass_worx"; }},
    {"ProductionCredentialsOnDebugUrl", 401,
     [](auto&, auto&, Tweak& t) {
         t.user = kProductionUser;
         t.password = kProductionPassword;
     }},
    {"BadMac", 401, [](auto&, auto&, Tweak& t) { t.corruptMac = true; }},
    {"StaleTimestamp", 401, [](auto&, auto&, Tweak& t) { t.timestampOffset = -301; }},
    {"FutureTimestamp", 401, [](auto&, auto&, Tweak& t) { t.timestampOffset = 301; }},
    {"TimestampNotANumber", 400, [](auto&, auto&, Tweak& t) { t.timestampText = "1e9"; }},
    {"UnknownToken", 401, [](auto&, auto&, Tweak& t) { t.token = "not-the-token"; }},
    {"MissingRandomStr", 400, [](auto&, auto&, Tweak& t) { t.dropParameter = "random_str"; }},
    {"MissingShumeiDeviceId", 400,
     [](auto&, auto&, Tweak& t) { t.dropParameter = "shumei_device_id"; }},
    {"MissingRewardAmount", 400, [](auto&, auto&, Tweak& t) { t.dropParameter = "reward_amount"; }},
    {"RewardAmountNotANumber", 400, [](auto&, Pairs& own, auto&) { own[1].second = "3OO"; }},
    {"RewardAmountZero", 400, [](auto&, Pairs& own, auto&) { own[1].second = "0"; }},
    {"RewardAmountAboveCap", 400, [](auto&, Pairs& own, auto&) { own[1].second = "100001"; }},
    {"RewardTypeNotCash", 400, [](auto&, Pairs& own, auto&) { own[0].second = "coins"; }},
    {"UnknownPackage", 404,
     [](std::string& path, auto&, auto&) {
         // Has the shape of the level reward path, with a different package in it.
         path = "sandbox_games/level_challenge/com.example.other/rewards";
     }},
    {"UnknownPath", 404, [](std::string& path, auto&, auto&) { path = "ad/receive_free_money"; }},
    {"UnknownBaseUrl", 404, [](auto&, auto&, Tweak& t) { t.base = "/debugger"; }},
    {"GetOnAPostEndpoint", 405, [](auto&, auto&, Tweak& t) { t.method = "GET"; }},
    {"HtmlBody", 400,
     [](auto&, auto&, Tweak& t) {
         t.contentType = "text/html";
         // Replaces the whole form, so the signed parameters are not sent at all.
         t.body = "<html><body>token=&amp;timestamp=1</body></html>";
     }},
    {"GarbageFormBody", 400, [](auto&, auto&, Tweak& t) { t.body = "token=%zz&&=="; }},
    {"BodyAbove64KiB", 413,
     [](auto&, Pairs& own, auto&) { own.emplace_back("padding", std::string(65 * 1024, 'x')); }},
};

// Names each test after its case, as in Cases/SandboxRejection.IsRefusedAndChangesNothing/BadMac,
// in place of a running number.
INSTANTIATE_TEST_SUITE_P(Cases, SandboxRejection, ::testing::ValuesIn(kRejections),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SandboxFixture, NoLogLineCarriesASecret) {
    // Built without Options(), so now_ does not drive this server's clock; the requests are still
    // signed with now_, taken when the fixture was made.
    RewardService::Options options;
    options.deployment = testSettings();
    // Not quiet, since the test needs the request lines in the log.
    server_ = std::make_unique<SandboxServer>(std::move(options), /*quiet=*/false);
    const int port = server_->Start(0);
    ASSERT_GT(port, 0);
    // Send goes through http_, so replacing the client is what directs requests to this server;
    // port_ keeps the old value.
    http_ = std::make_unique<httplib::Client>("127.0.0.1", port);
    engine::setLogCapture(true);
    // Drops lines captured earlier, so that what is found comes from the requests below.
    engine::clearCapturedLog();
    Login();
    Balance();
    Tweak bad;
    // A refused request may be logged along another path than a served one, so both kinds are
    // sent.
    bad.corruptMac = true;
    Send("GET", "bonus_cash/balance", {}, bad);
    engine::setLogCapture(false);

    // Without this, an empty log would pass the checks for secrets.
    ASSERT_TRUE(engine::logContains("bonus_cash/balance")) << "requests are logged";
    for (const std::string& secret : {token_, macKey_, std::string(kDebugPassword)})
        EXPECT_FALSE(engine::logContains(secret));
}

TEST_F(SandboxFixture, TheLedgerFileKeepsBalancesAndTokensAcrossRestarts) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("lumo-sandbox-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string db = (dir / "sandbox.db").string();
    StartServer(db);
    Login();
    ASSERT_EQ(Send("POST", "ad/receive_screen_reward",
                   {{"reward_type", "cash"}, {"reward_amount", "300"}})
                  .status,
              200);
    // Closes the ledger file, so the next server can know only what was written to it.
    server_.reset();

    StartServer(db);
    // There is no new login: the request uses the old token and key, so a 200 shows that the keys
    // were kept along with the balance.
    EXPECT_EQ(Balance(), 300);
    struct stat info {};
    ASSERT_EQ(::stat(db.c_str(), &info), 0);
    // The mask picks the permissions of group and others: mode 0600 gives 0, while 0644 would give
    // 044.
    EXPECT_EQ(info.st_mode & 077, 0u) << "the file holds mac keys";
    // The server is shut down before its directory is removed.
    server_.reset();
    std::filesystem::remove_all(dir);
}

TEST(SandboxLedger, RefusesACreditBeyondA32BitBalance) {
    const lumo::sandbox::Account d{"debug", "d"};
    Ledger ledger(":memory:");
    ASSERT_EQ(ledger.AddCredit(d, Ledger::kMaxBalance - 10, "cash"), Ledger::Credit::Granted);
    EXPECT_EQ(ledger.AddCredit(d, 11, "cash"), Ledger::Credit::BalanceLimit);
    EXPECT_EQ(ledger.Balance(d), Ledger::kMaxBalance - 10);
    EXPECT_EQ(ledger.AddCredit(d, 10, "cash"), Ledger::Credit::Granted);
}

// Commits append to the log without a sync each; the log, like the file, holds mac keys.
TEST(SandboxLedger, AFileLedgerKeepsAWriteAheadLogWithNormalSync) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("lumo-sandbox-wal-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string db = (dir / "sandbox.db").string();
    const lumo::sandbox::Account d{"debug", "d"};
    {
        Ledger ledger(db);
        EXPECT_EQ(ledger.JournalMode(), "wal");
        EXPECT_EQ(ledger.SynchronousLevel(), 1);
        ledger.IssueKeys(d, "token", "key", 0);
        ASSERT_EQ(ledger.AddCredit(d, 300, "cash"), Ledger::Credit::Granted);
        struct stat info {};
        ASSERT_EQ(::stat((db + "-wal").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 077, 0u);
    }
    Ledger reopened(db);
    EXPECT_EQ(reopened.Balance(d), 300);
    std::filesystem::remove_all(dir);
}

// Logins keep earlier tokens, up to a cap per account; past it the token used least recently
// goes, so a device that uses its token keeps it.
TEST(SandboxLedger, AFullAccountDropsTheTokenUsedLeastRecently) {
    Ledger ledger(":memory:");
    const lumo::sandbox::Account d{"debug", "d"};
    EXPECT_EQ(ledger.IssueKeys(d, "owner", "owner-key", 0), 0);
    for (std::int64_t i = 1; i < Ledger::kMaxTokensPerAccount; ++i)
        ledger.IssueKeys(d, "t" + std::to_string(i), "key", i);
    EXPECT_EQ(ledger.MacKeyFor(d, "owner", 5000), "owner-key");
    EXPECT_EQ(ledger.IssueKeys(d, "newest", "newest-key", 5001), Ledger::kMaxTokensPerAccount);
    EXPECT_EQ(ledger.MacKeyFor(d, "owner", 5002), "owner-key");
    EXPECT_EQ(ledger.MacKeyFor(d, "t1", 5002), std::nullopt) << "the least recently used";
    EXPECT_EQ(ledger.MacKeyFor(d, "t2", 5002), "key");
    EXPECT_EQ(ledger.MacKeyFor(d, "newest", 5002), "newest-key");
    EXPECT_EQ(ledger.MacKeyFor({"production", "d"}, "owner", 5002), std::nullopt);
}

// A ledger file of the first layout (one ledger for every base URL, balances summed on demand)
// keeps its money and its tokens: they become the debug environment's.
TEST(SandboxLedger, AFileOfTheFirstLayoutKeepsItsBalancesAndTokens) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("lumo-sandbox-layout-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string db = (dir / "sandbox.db").string();
    const std::string token = "0123456789abcdef0123456789abcdef";
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
    std::string digestHex;
    for (unsigned char c : digest) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", c);
        digestHex += hex;
    }
    constexpr std::int64_t kDay = 1777593600;  // 2026-05-01 00:00 UTC
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
        const std::string sql =
            "CREATE TABLE devices (device_id TEXT PRIMARY KEY, token_digest TEXT NOT NULL, "
            "mac_key TEXT NOT NULL);"
            "CREATE TABLE entries (id INTEGER PRIMARY KEY, device_id TEXT NOT NULL, amount INTEGER "
            "NOT NULL, reason TEXT NOT NULL, claim TEXT, created_at INTEGER NOT NULL, "
            "UNIQUE (device_id, claim));"
            "CREATE TABLE seen_nonces (random_str TEXT PRIMARY KEY, seen_at INTEGER NOT NULL);"
            "CREATE INDEX seen_nonces_by_time ON seen_nonces (seen_at);"
            "INSERT INTO seen_nonces VALUES ('nonce-1', " +
            std::to_string(kDay) +
            ");"
            "CREATE INDEX entries_by_device_reason_time ON entries (device_id, reason, created_at);"
            "INSERT INTO devices VALUES ('d', '" +
            digestHex +
            "', 'key-of-d');"
            "INSERT INTO entries (device_id, amount, reason, claim, created_at) VALUES "
            "('d', 4000, 'newbie', 'newbie', " +
            std::to_string(kDay - 10) + "), ('d', 300, 'cash', NULL, " + std::to_string(kDay - 5) +
            "), ('d', 200, 'cash', NULL, " + std::to_string(kDay + 5) +
            "), ('d', 100, 'cash', NULL, " + std::to_string(kDay + 9) +
            "), ('e', 50, 'level', 'level:0', " + std::to_string(kDay) + ");";
        ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open == 0 ? "migrated" : "reopened");
        Ledger ledger(db);
        const lumo::sandbox::Account d{"debug", "d"};
        EXPECT_EQ(ledger.Balance(d), 4600);
        EXPECT_EQ(ledger.Balance({"debug", "e"}), 50);
        EXPECT_EQ(ledger.Balance({"production", "d"}), 0);
        EXPECT_EQ(ledger.MacKeyFor(d, token, kDay), "key-of-d");
        EXPECT_EQ(ledger.AdGrantedOn(d, kDay), 300);
        EXPECT_EQ(ledger.AdGrantedOn(d, kDay - 86400), 300);
        EXPECT_EQ(ledger.AddCredit(d, 1, "newbie", "newbie"), Ledger::Credit::AlreadyClaimed);
        EXPECT_EQ(ledger.Entries(d).size(), 4u);
        EXPECT_EQ(ledger.Devices().size(), 2u);
        EXPECT_TRUE(ledger.NonceSeen("nonce-1"));
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
