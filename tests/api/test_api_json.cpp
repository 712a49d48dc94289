// The readings of reward-server bodies: the body must be a JSON object, and members read as
// integers leniently (absent is 0) or strictly.

#include "engine/formats/JsonReaders.h"

#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>

namespace {

using engine::json::lenientInt32;
using engine::json::strictInt32;

// One body with the result expected from each reader; an empty optional means the reader refuses
// the member.
struct IntCase {
    const char* body;
    std::optional<std::int32_t> lenient;
    std::optional<std::int32_t> strict;
};

// Printed in test names and failures instead of the raw bytes of the case.
void PrintTo(const IntCase& c, std::ostream* os) {
    *os << c.body;
}

class IntReading : public ::testing::TestWithParam<IntCase> {};

// Runs both readers on the same parsed object, so a row shows where they differ. The parse is
// asserted because the object is dereferenced next.
TEST_P(IntReading, ReadsBalanceMember) {
    const IntCase& c = GetParam();
    const auto object = engine::parseJsonObject(c.body);
    ASSERT_TRUE(object) << c.body;
    EXPECT_EQ(lenientInt32(*object, "balance"), c.lenient) << c.body;
    EXPECT_EQ(strictInt32(*object, "balance"), c.strict) << c.body;
}

constexpr std::nullopt_t kNone = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Table, IntReading,
    ::testing::Values(
        IntCase{R"({"balance":"250"})", 250, 250}, IntCase{R"({"balance":12.5})", 12, 12},
        IntCase{R"({})", 0, kNone}, IntCase{R"({"balance":250})", 250, 250},
        IntCase{R"({"balance":13.5})", 14, 14}, IntCase{R"({"balance":12.51})", 13, 13},
        IntCase{R"({"balance":-2.5})", -2, -2}, IntCase{R"({"balance":-3.5})", -4, -4},
        IntCase{R"({"balance":1e3})", 1000, 1000}, IntCase{R"({"balance":"-7"})", -7, -7},
        IntCase{R"({"balance":true})", 1, kNone}, IntCase{R"({"balance":false})", 0, kNone},
        IntCase{R"({"balance":null})", 0, kNone},
        IntCase{R"({"balance":2147483647})", 2147483647, 2147483647},
        IntCase{R"({"balance":-2147483648})", -2147483647 - 1, -2147483647 - 1},
        IntCase{R"({"balance":2147483648})", kNone, kNone},
        IntCase{R"({"balance":-2147483649})", kNone, kNone},
        IntCase{R"({"balance":18446744073709551615})", kNone, kNone},
        IntCase{R"({"balance":2147483647.5})", kNone, kNone},
        IntCase{R"({"balance":1e300})", kNone, kNone},
        IntCase{R"({"balance":"2147483648"})", kNone, kNone},
        IntCase{R"({"balance":"12.5"})", kNone, kNone},
        IntCase{R"({"balance":" 5"})", kNone, kNone}, IntCase{R"({"balance":"+5"})", kNone, kNone},
        IntCase{R"({"balance":""})", kNone, kNone}, IntCase{R"({"balance":"abc"})", kNone, kNone},
        IntCase{R"({"balance":[1]})", kNone, kNone},
        IntCase{R"({"balance":{"v":1}})", kNone, kNone}, IntCase{R"({"other":5})", 0, kNone}));

// Covers empty and blank text, an HTML error page, valid JSON of other kinds, a cut-off object,
// trailing text and invalid UTF-8. Each must also give a reason, since callers log it.
TEST(ResponseObject, RejectsBodiesThatAreNotAnObject) {
    for (const char* body : {"", "   ", "<html><body>502 Bad Gateway</body></html>", "[1,2]",
                             "\"text\"", "42", "null", "{\"balance\":", "{\"a\":1}x", "\xff\xfe"}) {
        std::string error;
        EXPECT_FALSE(engine::parseJsonObject(body, &error)) << body;
        EXPECT_FALSE(error.empty()) << body;
    }
}

// The missing comma makes the parser stop right after the token, where an error message could
// easily quote it.
TEST(ResponseObject, ErrorNeverQuotesTheBody) {
    std::string error;
    ASSERT_FALSE(
        engine::parseJsonObject(R"({"token":"secret-token-value" "mac_key":"k"})", &error));
    EXPECT_EQ(error.find("secret"), std::string::npos) << error;
}

// Members the caller does not ask for, such as `extra`, do not make the object invalid.
TEST(ResponseObject, KeepsMembersOfAnObject) {
    const auto object = engine::parseJsonObject(R"({"token":"t","mac_key":"k","extra":[1]})");
    ASSERT_TRUE(object);
    EXPECT_EQ((*object)["token"], "t");
    EXPECT_EQ((*object)["mac_key"], "k");
}

// An array has no named members, so it reads like an absent one: 0 leniently, nothing strictly.
TEST(ResponseObject, ReadersAcceptNonObjectsWithoutThrowing) {
    const engine::Json array = engine::Json::array({1, 2});
    EXPECT_EQ(lenientInt32(array, "balance"), 0);
    EXPECT_EQ(strictInt32(array, "balance"), std::nullopt);
}

}  // namespace
