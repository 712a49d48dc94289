// End to end: the lumo-sandbox reward server and the lumo-api client as separate programs,
// talking over loopback: login, a cash grant of 300 and the balance that shows it, and the
// ledger report that holds each reward once.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "api/RecordingServer.h"
#include "engine/formats/Json.h"
#include "engine/formats/JsonReaders.h"
#include "support/SandboxProcess.h"

namespace {

namespace fs = std::filesystem;

const std::string kBinaryDir = LUMO_BINARY_DIR;

std::string deploymentJson(int port) {
    return lumo::test::SandboxProcess::DeploymentJson(port).dump();
}

struct Output {
    int exitCode = -1;
    int status = 0;
    std::string body;
};

// Runs lumo-api with `arguments`; its first output line is the status, the rest the body.
Output runApi(const std::string& arguments) {
    Output out;
    const std::string command = kBinaryDir + "/app/lumo-api " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::string text;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    const int rc = pclose(pipe);
    out.exitCode = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    const size_t newline = text.find('\n');
    if (newline != std::string::npos) {
        out.status = std::atoi(text.substr(0, newline).c_str());
        out.body = text.substr(newline + 1);
    }
    return out;
}

class EndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox_.running()) << "lumo-sandbox did not start";
        deployment_ = sandbox_.deploymentPath();
    }

    static void writeFile(const fs::path& path, const std::string& text) {
        std::ofstream(path) << text;
    }

    std::string api(const std::string& arguments) const {
        return "--deployment " + deployment_ + " --device-id e2e-device " + arguments;
    }

    // Logs e2e-device in; the arguments that sign as it.
    std::string SignedAs() {
        const Output login = runApi(api("login"));
        EXPECT_EQ(login.status, 200) << login.body;
        const auto session = engine::parseJsonObject(login.body);
        if (!session || !(*session)["token"].is_string()) return {};
        return "--token " + (*session)["token"].get<std::string>() + " --mac-key " +
               (*session)["mac_key"].get<std::string>() + " ";
    }

    lumo::test::SandboxProcess sandbox_;
    std::string deployment_;
};

TEST_F(EndToEnd, CashGrantRaisesTheBalanceThatLumoApiShows) {
    const Output login = runApi(api("login"));
    ASSERT_EQ(login.exitCode, 0);
    ASSERT_EQ(login.status, 200) << login.body;
    const auto session = engine::parseJsonObject(login.body);
    ASSERT_TRUE(session && (*session)["token"].is_string() && (*session)["mac_key"].is_string());
    const std::string signedAs = "--token " + (*session)["token"].get<std::string>() +
                                 " --mac-key " + (*session)["mac_key"].get<std::string>() + " ";

    const Output before = runApi(api(signedAs + "balance"));
    ASSERT_EQ(before.status, 200) << before.body;
    const auto beforeBody = engine::parseJsonObject(before.body);
    ASSERT_TRUE(beforeBody);
    const auto balanceBefore = engine::json::strictInt32(*beforeBody, "balance");
    ASSERT_TRUE(balanceBefore) << before.body;

    const Output grant = runApi(api(signedAs + "cash 300"));
    ASSERT_EQ(grant.exitCode, 0);
    EXPECT_EQ(grant.status, 200) << grant.body;

    const Output after = runApi(api(signedAs + "balance"));
    ASSERT_EQ(after.status, 200) << after.body;
    const auto afterBody = engine::parseJsonObject(after.body);
    ASSERT_TRUE(afterBody);
    EXPECT_EQ(engine::json::strictInt32(*afterBody, "balance"), *balanceBefore + 300) << after.body;
}

TEST_F(EndToEnd, UnsignedBalanceIsRefusedAndNoServerIsNoAnswer) {
    const Output refused = runApi(api("--token x --mac-key y balance"));
    EXPECT_EQ(refused.exitCode, 0);
    EXPECT_GE(refused.status, 400);
    EXPECT_LT(refused.status, 500);

    deployment_ = sandbox_.deploymentPath() + ".nowhere";
    writeFile(deployment_, deploymentJson(1));  // nothing listens on port 1
    const Output none = runApi(api("balance"));
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.status, 0);
    fs::remove(deployment_);
}

// What lumo-api sends twice, the ledger holds once; a grant beyond the settings' cap is a JSON
// error that leaves no entry.
TEST_F(EndToEnd, TheLedgerReportShowsEachRewardOnce) {
    const std::string signedAs = SignedAs();
    ASSERT_FALSE(signedAs.empty());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(runApi(api(signedAs + "newb")).status, 200);
        EXPECT_EQ(runApi(api(signedAs + "level 0")).status, 200);
    }
    EXPECT_EQ(runApi(api(signedAs + "cash 300")).status, 200);
    const Output capped = runApi(api(signedAs + "cash 100000000"));
    EXPECT_EQ(capped.status, 400);
    const auto error = engine::parseJsonObject(capped.body);
    ASSERT_TRUE(error) << capped.body;
    EXPECT_EQ(error->value("error", ""), "bad_request");

    EXPECT_EQ(sandbox_.Devices(), std::vector<std::string>{"e2e-device"});
    EXPECT_EQ(sandbox_.CountEntries("e2e-device", "newbie", "newbie"), 1);
    EXPECT_EQ(sandbox_.CountEntries("e2e-device", "level", "level:0"), 1);
    EXPECT_EQ(sandbox_.CountEntries("e2e-device", "cash"), 1);
    const auto report = sandbox_.Report("e2e-device");
    ASSERT_TRUE(report);
    EXPECT_EQ((*report)["entries"].size(), 3u);

    const Output balance = runApi(api(signedAs + "balance"));
    const auto body = engine::parseJsonObject(balance.body);
    ASSERT_TRUE(body) << balance.body;
    EXPECT_EQ(engine::json::strictInt32(*body, "balance"), sandbox_.Balance("e2e-device"));
}

TEST(LumoApiOutput, PrintsABodyThatHoldsANulByteWhole) {
    lumo::test::RecordingServer server;
    const std::string body = std::string("{\"balance\":1}") + '\0' + "after the NUL";
    server.answer(200, body);
    const fs::path file =
        fs::temp_directory_path() / ("lumo-api-nul-" + std::to_string(getpid()) + ".json");
    std::ofstream(file) << deploymentJson(server.port());
    const Output out = runApi("--deployment " + file.string() + " balance");
    fs::remove(file);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.status, 200);
    EXPECT_EQ(out.body, body + "\n");
}

}  // namespace
