/*
 * Checks how SetUserInfo() carries a JSON message into the static fields of LumoAppEnvironment,
 * and how RedactSecrets() hides credentials in a text. Most user info tests send a message through
 * apply(), take a snapshot with current() and compare it with the expected Fields. Members are
 * read in a fixed order and written as they are read, so a message that fails halfway leaves a mix
 * of new and old values. The country and language are derived only after every member was read.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>

#include "engine/formats/Json.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/RedactSecrets.h"
#include "sdk/base/SetUserInfo.h"

namespace {

using lumo::LumoAppEnvironment;
using lumo::SetUserInfo;

// The fields a test compares (the device identifiers are checked on their own).
struct Fields {
    // The case tables and current() fill these members by position. Swapping two of the strings
    // would still compile but compare the wrong fields.
    bool isFake;
    bool isOversea;
    std::string country;
    std::string language;
    std::string environment;
    std::string token;
    std::string macKey;
    std::string appVersion;
    bool operator==(const Fields&) const = default;
};

// googletest finds this operator through the type's namespace and uses it to print a mismatch;
// without it the failure would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Fields& f) {
    return out << "{fake " << f.isFake << ", oversea " << f.isOversea << ", " << f.country << "/"
               << f.language << ", " << f.environment << ", token '" << f.token << "', mac '"
               << f.macKey << "', " << f.appVersion << "}";
}

// Copies the static fields, so the snapshot stays as it was when a later message changes them.
Fields current() {
    using E = LumoAppEnvironment;
    return {E::isFake,      E::isOversea, E::country, E::language,
            E::environment, E::token,     E::macKey,  E::appVersion};
}

bool apply(const std::string& text) {
    return SetUserInfo(engine::Json::parse(text));
}

// Accepts a version 4 UUID in lower case: the third group starts with 4 and the fourth with 8, 9,
// a or b. regex_match() needs the whole text to fit, so extra characters around it fail.
bool isUuid(const std::string& s) {
    static const std::regex uuid(
        "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    return std::regex_match(s, uuid);
}

class UserInfoTest : public ::testing::Test {
  protected:
    // The environment is static and would carry one test's values into the next. After the reset
    // isFake is true and the country is "cn".
    void SetUp() override { LumoAppEnvironment::Reset(); }
};

struct AppliedCase {
    const char* message;
    Fields expected;
};

// Complete messages: every field from the message or its absent value, then the derivation.
TEST_F(UserInfoTest, AppliedMessagesSetEveryField) {
    // The derivation looks at isOversea first: false gives country and language "cn" whatever the
    // device country is. Otherwise "in" stays "in" and other countries become "us", both with
    // language "en"; "GB" thus ends as "us". A null text differs from an absent one: "env":null
    // gives an empty environment, a missing "env" gives "debug".
    const AppliedCase cases[] = {
        {R"({"environment":{}})", {true, true, "us", "en", "debug", "", "", "1.2.0"}},
        {R"({"fake":false,"environment":{"isOversea":true,"deviceCountry":"IN"}})",
         {false, true, "in", "en", "debug", "", "", "1.2.0"}},
        {R"({"fake":false,"environment":{"isOversea":false,"deviceCountry":"us"}})",
         {false, false, "cn", "cn", "debug", "", "", "1.2.0"}},
        {R"({"fake":false,"environment":{"isOversea":true,"deviceCountry":"GB"}})",
         {false, true, "us", "en", "debug", "", "", "1.2.0"}},
        // Lenient flags: numbers and texts in any letter case.
        {R"({"fake":0,"environment":{"isOversea":"FALSE","deviceCountry":"in"}})",
         {false, false, "cn", "cn", "debug", "", "", "1.2.0"}},
        {R"({"fake":"True","environment":{"isOversea":2.5,"deviceCountry":"In"}})",
         {true, true, "in", "en", "debug", "", "", "1.2.0"}},
        // Texts from any scalar; null leaves a text member without a value.
        {R"({"fake":false,"environment":{"env":"production","appVersion":3,"token":"t1","mac":"k1"}})",
         {false, true, "us", "en", "production", "t1", "k1", "3"}},
        {R"({"fake":false,"environment":{"env":null,"token":true,"mac":null}})",
         {false, true, "us", "en", "", "true", "", "1.2.0"}},
        // Members elsewhere or unknown are ignored.
        {R"({"fake":false,"token":"top","environment":{"extra":[1],"deviceCountry":"in"}})",
         {false, true, "in", "en", "debug", "", "", "1.2.0"}},
    };
    for (const AppliedCase& c : cases) {
        LumoAppEnvironment::Reset();
        EXPECT_TRUE(apply(c.message)) << c.message;
        EXPECT_EQ(current(), c.expected) << c.message;
        // None of these messages carries a "deviceId", so each must have had one generated.
        EXPECT_TRUE(isUuid(LumoAppEnvironment::deviceId)) << c.message;
    }
}

// Given identifiers are not checked for form: "D1" is no UUID and is kept all the same.
TEST_F(UserInfoTest, PresentIdentifiersAreTakenAsGiven) {
    ASSERT_TRUE(apply(R"({"environment":{"deviceId":"D1","shumeiDeviceId":"S1","appChannel":"ch",
                         "packageId":"pkg"}})"));
    EXPECT_EQ(LumoAppEnvironment::deviceId, "D1");
    EXPECT_EQ(LumoAppEnvironment::shumeiDeviceId, "S1");
    EXPECT_EQ(LumoAppEnvironment::appChannel, "ch");
    EXPECT_EQ(LumoAppEnvironment::packageId, "pkg");
}

// Each message replaces the whole state instead of adding to it. A message without a token clears
// the one from before, and one without identifiers gets fresh UUIDs, so the device id changes.
TEST_F(UserInfoTest, AbsentMembersResetTheirFieldsOnEveryUpdate) {
    ASSERT_TRUE(apply(R"({"environment":{"token":"abc","mac":"key","shumeiDeviceId":"S1"}})"));
    const std::string firstDevice = LumoAppEnvironment::deviceId;
    ASSERT_TRUE(apply(R"({"environment":{}})"));
    EXPECT_EQ(LumoAppEnvironment::token, "");
    EXPECT_EQ(LumoAppEnvironment::macKey, "");
    EXPECT_NE(LumoAppEnvironment::deviceId, firstDevice);
    EXPECT_NE(LumoAppEnvironment::shumeiDeviceId, "S1");
    EXPECT_TRUE(isUuid(LumoAppEnvironment::shumeiDeviceId));
}

struct FailedCase {
    const char* message;
    Fields expected;   // after the baseline, then this message
    bool newDeviceId;  // "deviceId" was reached (and absent), so it changed
};

// A failing member stops the update: earlier fields keep their new values, later ones the old.
TEST_F(UserInfoTest, FailedUpdatesStopAtTheFailingMember) {
    // Values such as "production", "T0" and "9" differ from what an absent member would give, so a
    // field left alone can be told from one that was reset.
    const char* baseline =
        R"({"fake":true,"environment":{"isOversea":true,"deviceCountry":"in","env":"production",
            "deviceId":"D0","token":"T0","mac":"M0","appVersion":"9"}})";
    const Fields base{true, true, "in", "en", "production", "T0", "M0", "9"};
    // The cases pin down the reading order: fake, isOversea, deviceCountry, env, then the device
    // id and appVersion, then token and mac. In the last case mac is an object: token is already
    // T1, the absent env and appVersion became "debug" and "1.2.0", the country holds its
    // underived "cn", and mac is still M0. Null is refused for flags and for "deviceCountry", and
    // the text "yes" is no flag.
    const FailedCase cases[] = {
        {R"({"fake":false})", {false, true, "in", "en", "production", "T0", "M0", "9"}, false},
        {R"({"fake":false,"environment":"x"})",
         {false, true, "in", "en", "production", "T0", "M0", "9"},
         false},
        {R"({"fake":"yes","environment":{}})", base, false},
        {R"({"fake":null,"environment":{}})", base, false},
        {R"({"fake":false,"environment":{"isOversea":{}}})",
         {false, true, "in", "en", "production", "T0", "M0", "9"},
         false},
        {R"({"fake":false,"environment":{"isOversea":false,"deviceCountry":null}})",
         {false, false, "in", "en", "production", "T0", "M0", "9"},
         false},
        // Past "deviceCountry" the country is as the message gave it (lower-cased): the update
        // stopped before the derivation.
        {R"({"fake":false,"environment":{"isOversea":false,"deviceCountry":"GB","env":[]}})",
         {false, false, "gb", "en", "production", "T0", "M0", "9"},
         false},
        {R"({"fake":false,"environment":{"env":"staging","appVersion":"2","token":["x"],"mac":"M1"}})",
         {false, true, "cn", "en", "staging", "T0", "M0", "2"},
         true},
        {R"({"fake":false,"environment":{"token":"T1","mac":{"k":1}}})",
         {false, true, "cn", "en", "debug", "T1", "M0", "1.2.0"},
         true},
    };
    for (const FailedCase& c : cases) {
        LumoAppEnvironment::Reset();
        // Every case starts from the same applied baseline, because the one before left its own
        // partial update behind.
        ASSERT_TRUE(apply(baseline));
        ASSERT_EQ(current(), base);
        EXPECT_FALSE(apply(c.message)) << c.message;
        EXPECT_EQ(current(), c.expected) << c.message;
        EXPECT_EQ(LumoAppEnvironment::deviceId != "D0", c.newDeviceId) << c.message;
    }
}

// An array is turned down before the first field is written, so the values from Reset() remain. An
// object without "environment" is different: its "fake" has already been stored when it fails.
TEST_F(UserInfoTest, NotAnObjectChangesNothing) {
    EXPECT_FALSE(SetUserInfo(engine::Json::array()));
    EXPECT_TRUE(LumoAppEnvironment::isFake);
    EXPECT_EQ(LumoAppEnvironment::country, "cn");
}

struct RedactCase {
    const char* text;
    const char* expected;  ///< nullptr: only the size is left
};

// Valid JSON is parsed and written out again, which is why the spaces after colons disappear. The
// named members are hidden at any depth, also inside arrays, and a number or an array is replaced
// by the same "***" text as a string.
TEST(RedactSecretsTest, HidesTokenMacAndMacKeyValues) {
    const RedactCase cases[] = {
        {R"({"fake":false,"environment":{"token":"T0K","mac":"M4C","deviceId":"d"}})",
         R"({"fake":false,"environment":{"token":"***","mac":"***","deviceId":"d"}})"},
        {R"({"token": "T0K", "mac_key": 12345, "balance": 7})",
         R"({"token":"***","mac_key":"***","balance":7})"},
        {R"([{"mac":["a"]}])", R"([{"mac":"***"}])"},
        // Not JSON: nothing of it, only its size.
        {R"({"environment":{"token":"T0K","mac":"M4C")", nullptr},
        {R"({"token" : "T0K\"still", "mac_key":99,)", nullptr},
        {R"({"mac":"cut off)", nullptr},
        {R"(no secrets here)", nullptr},
        {R"({"a":"token","b":1)", nullptr},
    };
    for (const RedactCase& c : cases) {
        // A text that does not parse might hold a secret anywhere, so only its length is shown:
        // "no secrets here" becomes "<15 bytes, not JSON>".
        const std::string expected =
            c.expected ? c.expected
                       : "<" + std::to_string(std::string(c.text).size()) + " bytes, not JSON>";
        EXPECT_EQ(lumo::RedactSecrets(c.text), expected) << c.text;
    }
}

}  // namespace
