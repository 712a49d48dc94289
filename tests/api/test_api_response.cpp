// The money path's failure rule: what counts as a server's answer, and what as a refusal.

#include <gtest/gtest.h>

#include <ostream>

#include "sdk/api/ApiResponse.h"

namespace lumo {
namespace {

struct Case {
    const char* name;
    int status;
    const char* body;
    bool success;
    bool refused;
    const char* reasonPart;  // a piece of the logged reason of a failure
};

// Printed in test names and failures instead of the raw bytes of the case.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ApiResponseRule : public testing::TestWithParam<Case> {};

// An object wider than the parse takes.
const std::string kWide = [] {
    std::string text = R"({"balance":5)";
    for (int i = 0; i < 1000; ++i) text += ",\"k" + std::to_string(i) + "\":0";
    return text + "}";
}();

TEST_P(ApiResponseRule, ClassifiesTheAnswer) {
    const Case& c = GetParam();
    ApiResponse response{c.status, c.body};
    std::string why;
    auto parsed = response.Success(&why);
    EXPECT_EQ(parsed.has_value(), c.success);
    EXPECT_EQ(response.Refused(), c.refused);
    if (!c.success) {
        EXPECT_NE(why.find(c.reasonPart), std::string::npos) << why;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ApiResponseRule,
    testing::Values(
        Case{"Ok", 200, R"({"balance":5})", true, false, ""},
        Case{"NoAnswer", 0, "", false, false, "no answer"},
        Case{"Unauthorized", 401, R"({"error":"bad token"})", false, true, "401: bad token"},
        Case{"ServerError", 500, R"({"error":"db down"})", false, false, "500: db down"},
        Case{"ServerErrorPlain", 502, "Bad Gateway", false, false, "status 502"},
        Case{"ErrorIn200", 200, R"({"error":"already paid"})", false, true, "already paid"},
        Case{"NotAnObject", 200, "[1,2]", false, false, "not a JSON object"},
        Case{"NotJson", 200, "{\"balance\":", false, false, "the body is not valid JSON (at byte"},
        Case{"TooWide", 200, kWide.c_str(), false, false,
             "the body is an object with more than 1000 members"},
        Case{"Created", 201, R"({"ok":true})", true, false, ""}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ApiResponseRule, ReasonIsPrintableAndCut) {
    std::string longError(1000, 'x');
    ApiResponse response{500, std::string(R"({"error":"line\nFORGED )") + longError + "\"}"};
    std::string why;
    ASSERT_FALSE(response.Success(&why));
    EXPECT_EQ(why.find('\n'), std::string::npos);
    EXPECT_LT(why.size(), 200u);
    EXPECT_NE(why.find("bytes)"), std::string::npos);
}

}  // namespace
}  // namespace lumo
