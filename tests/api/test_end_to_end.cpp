// End to end: the lumo-sandbox reward server and the lumo-api client as separate programs,
// talking over loopback: login, a cash grant of 300, and the balance that shows it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "api/RecordingServer.h"
#include "engine/formats/Json.h"
#include "engine/formats/JsonReaders.h"

namespace {

namespace fs = std::filesystem;

const std::string kBinaryDir = LUMO_BINARY_DIR;

std::string deploymentJson(int port) {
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
    return d.dump();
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
        dir_ = fs::temp_directory_path() / ("lumo-api-e2e-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        // The sandbox routes by base-URL path, so the port in its own copy does not matter.
        writeFile(dir_ / "sandbox.json", deploymentJson(1));
        startSandbox();
        ASSERT_GT(port_, 0) << "lumo-sandbox did not start";
        writeFile(dir_ / "deployment.json", deploymentJson(port_));
    }
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static void writeFile(const fs::path& path, const std::string& text) {
        std::ofstream(path) << text;
    }

    void startSandbox() {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const std::string binary = kBinaryDir + "/tools/lumo-sandbox";
        const std::string deployment = (dir_ / "sandbox.json").string();
        pid_ = fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            // Ends with the test process, however that ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execl(binary.c_str(), binary.c_str(), "--port", "0", "--db", ":memory:", "--deployment",
                  deployment.c_str(), "--quiet", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // "lumo-sandbox listening on http://127.0.0.1:PORT"
        FILE* in = fdopen(fds[0], "r");
        char line[256] = {};
        if (in && std::fgets(line, sizeof line, in)) {
            const std::string text = line;
            const size_t colon = text.rfind(':');
            if (colon != std::string::npos) port_ = std::atoi(text.c_str() + colon + 1);
        }
        if (in) std::fclose(in);
    }

    std::string api(const std::string& arguments) const {
        return "--deployment " + (dir_ / "deployment.json").string() + " --device-id e2e-device " +
               arguments;
    }

    fs::path dir_;
    pid_t pid_ = -1;
    int port_ = -1;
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

    writeFile(dir_ / "deployment.json", deploymentJson(1));  // nothing listens on port 1
    const Output none = runApi(api("balance"));
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.status, 0);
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
