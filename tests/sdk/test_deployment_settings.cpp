/*
 * Checks how deployment settings are found, read and refused. The parse tests hand JSON text
 * straight to the parser, while the file tests write into a temporary directory and steer the path
 * lookup through environment variables that are put back afterwards. Failures are judged by their
 * message, which has to name the file or key at fault without repeating a value from it.
 */
#include "sdk/api/DeploymentSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

using lumo::DeploymentSettings;

// The keys a complete file needs. A newly required setting has to be added here too, or the tests
// that expect success fail on a missing key.
const char* const kKeys[] = {
    "BASE_API_DEBUG",
    "BASE_API_STAGING",
    "BASE_API_PRODUCTION",
    "BASE_API_DEBUG_CN",
    "BASE_API_STAGING_CN",
    "BASE_API_PRODUCTION_CN",
    "BASIC_AUTH_USERNAME_DEBUG",
    "BASIC_AUTH_PASSWORD_DEBUG",
    "BASIC_AUTH_USERNAME_PRODUCTION",
    "BASIC_AUTH_PASSWORD_PRODUCTION",
};

// Every key holds "value-of-KEY", unless `skip` names it.
std::string settingsJson(const std::string& skip = "") {
    std::string json = "{";
    for (const char* key : kKeys) {
        if (key == skip) continue;
        // A length over 1 means an entry already follows the brace, so the commas stay right even
        // when the first key is skipped.
        if (json.size() > 1) json += ",";
        json += std::string("\"") + key + "\":\"value-of-" + key + "\"";
    }
    return json + "}";
}

// Sets (or, with nullopt, unsets) an environment variable for one test.
class ScopedEnv {
  public:
    // Copies the old value before the change, because setenv may invalidate the pointer that
    // getenv returned. The name is kept as a bare pointer, so it must outlive this object, as a
    // literal does.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        // A variable that was unset is unset again rather than left empty. Nested scopes unwind in
        // reverse, which restores the outer value.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class DeploymentFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("lumo-deployment-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& text) {
        const auto path = dir_ / name;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, so the text is on file
        // before the path is returned.
        std::ofstream(path) << text;
        return path.string();
    }

    std::filesystem::path dir_;
};

TEST(DeploymentSettingsParse, ReadsEveryKeyIntoItsField) {
    std::string error;
    const auto settings = DeploymentSettings::Parse(settingsJson(), error);
    ASSERT_TRUE(settings) << error;
    EXPECT_TRUE(settings->complete());
    EXPECT_EQ(settings->BASE_API_STAGING_CN, "value-of-BASE_API_STAGING_CN");
    EXPECT_EQ(settings->BASIC_AUTH_PASSWORD_PRODUCTION, "value-of-BASIC_AUTH_PASSWORD_PRODUCTION");
    EXPECT_FALSE(DeploymentSettings{}.complete());
}

TEST(DeploymentSettingsParse, NamesTheFaultAndNeverQuotesAValue) {
    struct Case {
        std::string json;
        std::string expected;
    };
    // The last entry breaks off inside the password's string. A parser's own message could quote
    // the text near the break, so the loop also checks that no part of it shows up in the error.
    const Case cases[] = {
        {settingsJson("BASIC_AUTH_PASSWORD_DEBUG"), "missing key BASIC_AUTH_PASSWORD_DEBUG"},
        {R"({"BASE_API_DEBUG": 5})", "BASE_API_DEBUG"},
        {R"({"BASE_API_DEBUG": ""})", "BASE_API_DEBUG"},
        {R"([1, 2])", "not a JSON object"},
        {R"({"BASE_API_DEBUG": "x", "BASIC_AUTH_PASSWORD_DEBUG": "s3cret_pw)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(DeploymentSettings::Parse(c.json, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
    }
}

TEST_F(DeploymentFiles, AMissingFileIsAnErrorNamingIt) {
    std::string error;
    const std::string path = (dir_ / "absent.json").string();
    EXPECT_FALSE(DeploymentSettings::Load(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST_F(DeploymentFiles, AnIncompleteFileIsAnErrorNamingFileAndKey) {
    const std::string path = Write("partial.json", settingsJson("BASE_API_PRODUCTION_CN"));
    std::string error;
    EXPECT_FALSE(DeploymentSettings::Load(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("BASE_API_PRODUCTION_CN"), std::string::npos) << error;
}

// An argument wins over LUMO_DEPLOYMENT, which wins over the configuration directory. All three
// files exist, so the result depends on precedence and not on which file can be found.
TEST_F(DeploymentFiles, TheFileComesFromTheArgumentThenTheEnvironmentThenTheConfigHome) {
    const std::string fromArgument = Write("argument.json", settingsJson());
    const std::string fromEnv = Write("env.json", settingsJson());
    Write("config/lumo/deployment.json", settingsJson());
    ScopedEnv config("XDG_CONFIG_HOME", (dir_ / "config").string());

    {
        ScopedEnv env("LUMO_DEPLOYMENT", fromEnv);
        EXPECT_EQ(DeploymentSettings::ResolvePath(fromArgument), fromArgument);
        EXPECT_EQ(DeploymentSettings::ResolvePath(""), fromEnv);
    }
    // The inner scope has already restored the variable, possibly to a value from the caller's
    // shell, so it is unset explicitly before the fallback is tested.
    ScopedEnv env("LUMO_DEPLOYMENT", std::nullopt);
    EXPECT_EQ(DeploymentSettings::ResolvePath(""), (dir_ / "config/lumo/deployment.json").string());
    std::string error;
    // An empty path makes Load go through the same lookup.
    EXPECT_TRUE(DeploymentSettings::Load("", error)) << error;
}

// Checks only the text of the path; nothing is loaded from it.
TEST_F(DeploymentFiles, WithoutConfigHomeTheDefaultIsUnderHome) {
    ScopedEnv env("LUMO_DEPLOYMENT", std::nullopt);
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(DeploymentSettings::ResolvePath(""), "/home/someone/.config/lumo/deployment.json");
}

TEST(DeploymentSettingsExample, TheShippedSandboxFileIsComplete) {
    std::string error;
    // Goes two directories up from the fixtures to the repository root. The macro must not end in
    // a slash, since the first parent_path would then strip just that.
    const auto repository = std::filesystem::path(LUMO_TEST_FIXTURES).parent_path().parent_path();
    const auto settings =
        DeploymentSettings::Load((repository / "config/deployment.sandbox.json").string(), error);
    ASSERT_TRUE(settings) << error;
    EXPECT_TRUE(settings->complete());
}

}  // namespace
