// The JSON reading kit: the one parse of outside input (never throws, never quotes the input,
// refuses deep nesting before anything recursive runs) and the typed readers with their ranges.

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/formats/Json.h"
#include "engine/formats/JsonFields.h"
#include "engine/formats/JsonReaders.h"

namespace {

using engine::Json;
using engine::json::IntRules;

// Nested(2) gives "[[]]", so the depth of the text equals the argument.
std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonParse, AcceptsTheDepthLimitAndRefusesOneMore) {
    std::string error;
    // The message checked below spells out 64, so a change of kJsonMaxDepth needs that text
    // changed too.
    EXPECT_TRUE(engine::parseJson(Nested(engine::kJsonMaxDepth), &error)) << error;
    EXPECT_FALSE(engine::parseJson(Nested(engine::kJsonMaxDepth + 1), &error));
    EXPECT_NE(error.find("nested deeper than 64"), std::string::npos) << error;
    // Objects count as much as arrays.
    std::string objects;
    // One object is opened per level and the innermost holds 1, which makes exactly the permitted
    // depth. Wrapping the result in one more object then goes one level over.
    for (int i = 0; i < engine::kJsonMaxDepth; ++i) objects += "{\"a\":";
    objects += "1" + std::string(engine::kJsonMaxDepth, '}');
    EXPECT_TRUE(engine::parseJsonObject(objects, &error)) << error;
    EXPECT_FALSE(engine::parseJsonObject("{\"a\":" + objects + "}", &error));
}

TEST(JsonParse, RefusesAHugeNestingWithoutRecursing) {
    // About 66,000 levels: a recursive parser, walk or destructor would overflow the stack.
    for (const auto& [open, close] : {std::pair{"[", "]"}, std::pair{"{\"k\":", "}"}}) {
        std::string text;
        // The first attempt has only opening brackets, so it is both unfinished and too deep. The
        // error must name the nesting, which shows that depth is judged before syntax. The second
        // attempt closes every level and must fail in the same way.
        for (int i = 0; i < 66'000; ++i) text += open;
        std::string error;
        EXPECT_FALSE(engine::parseJson(text, &error));
        EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
        for (int i = 0; i < 66'000; ++i) text += close;
        EXPECT_FALSE(engine::parseJson(text, &error));
        EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    }
}

TEST(JsonParse, BracketsInsideStringsDoNotCount) {
    std::string error;
    // The escaped quote between the two runs is the trap: a scan that ended the string there would
    // count the 500 braces after it as nesting. Decoded, the value has 500 + 1 + 500 = 1001
    // characters.
    const std::string inString =
        "{\"a\":\"" + std::string(500, '[') + "\\\"" + std::string(500, '{') + "\"}";
    const auto parsed = engine::parseJsonObject(inString, &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ((*parsed)["a"].get<std::string>().size(), 1001u);
    // The scanned text is ["]]]",[["\\"]]]. The first string's brackets are skipped, and the
    // second string is one escaped backslash, so the quote after it does close the string. Depth
    // goes 1, then 3, and back to 0. Taking that quote as escaped would swallow the closing
    // brackets.
    EXPECT_EQ(engine::jsonNestingDepth("[\"]]]\",[[\"\\\\\"]]]"), 3);
}

// `members` members "k0":0, "k1":1, ... in one object.
std::string Wide(std::size_t members) {
    // Wide(2) gives {"k0":0,"k1":1} and Wide(0) gives {}. The comma comes before each member but
    // the first, so none trails.
    std::string text = "{";
    for (std::size_t i = 0; i < members; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    return text + "}";
}

TEST(JsonParse, AcceptsTheMemberLimitAndRefusesOneMore) {
    std::string error;
    const auto widest = engine::parseJsonObject(Wide(engine::kJsonMaxMembers), &error);
    ASSERT_TRUE(widest) << error;
    EXPECT_EQ(widest->size(), engine::kJsonMaxMembers);
    EXPECT_EQ(widest->begin().key(), "k0");  // members keep their order
    // With 1000 members numbered from 0, k999 is the last one, so the far end of the object was
    // read too.
    EXPECT_EQ(((*widest)["k999"]), 999);
    // Too wide at the top, inside an array, or deep inside: refused before anything is built.
    for (const std::string& text :
         {Wide(engine::kJsonMaxMembers + 1), "[1," + Wide(engine::kJsonMaxMembers + 1) + "]",
          "{\"a\":{\"b\":" + Wide(80'000) + "}}"}) {
        // The text is compared whole, so the message stays the same wherever the wide object sits,
        // and it carries the limit as a written number.
        EXPECT_FALSE(engine::parseJson(text, &error));
        EXPECT_EQ(error, "an object with more than 1000 members");
    }
    // Only objects count: commas of an array, of an inner object or inside a text do not.
    std::string array = "[0";
    // The array starts with one element and gains 99,999 more, far beyond the member limit, so a
    // count that included array commas would refuse the text.
    for (int i = 1; i < 100'000; ++i) array += ",0";
    // The outer object has three members and the inner one 999, which is the widest. The 5000
    // commas of "c" are text. Adding the inner members to the outer ones would give 1002 and a
    // wrong refusal.
    const std::string notWide =
        "{\"a\":" + array + "],\"b\":" + Wide(999) + ",\"c\":\"" + std::string(5000, ',') + "\"}";
    const auto parsed = engine::parseJsonObject(notWide, &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ((*parsed)["a"].size(), 100'000u);
    EXPECT_EQ(engine::jsonShape(notWide).widestObject, 999u);
}

TEST(JsonParse, ARepeatedMemberKeepsItsPlaceAndTakesTheLastValue) {
    // Below and above the width at which the parse looks members up by hash.
    for (const std::size_t width : {3u, 40u}) {
        std::string text = Wide(width);
        // Drops the closing brace so that more members can be appended to the same object.
        text.pop_back();
        text += ",\"k1\":\"last\",\"new\":true,\"k1\":\"really last\"}";
        std::string error;
        const auto parsed = engine::parseJsonObject(text, &error);
        ASSERT_TRUE(parsed) << error;
        // For width 3 the names are k0, k1, k2, k1, new, k1. The repeats fold into the first k1,
        // which leaves four: the width plus "new".
        ASSERT_EQ(parsed->size(), width + 1) << width;
        auto it = parsed->begin();
        // The second place still belongs to k1, although its value came from the end of the text.
        EXPECT_EQ((++it).key(), "k1");
        EXPECT_EQ(it.value(), "really last");
        EXPECT_EQ((--parsed->end()).key(), "new");
        EXPECT_EQ(*parsed, Json::parse(text)) << width;  // as the library's own parse
    }
}

TEST(JsonParse, BuildsWhatTheLibraryBuilds) {
    for (const std::string& text : std::vector<std::string>{
             "null", "true", "-0", "18446744073709551615", "-9223372036854775808", "1.5e-3", "\"\"",
             "\"\\u00e9\\ud83d\\ude00\"", "[]", "{}", "[[],{},[{}],{\"\":[]}]",
             " {\"a\" : [1, {\"b\": null, \"a\": false}], \"z\": {\"y\": {\"x\": \"w\"}}} ",
             Wide(17), "[" + Wide(20) + "," + Wide(2) + "," + Wide(30) + "]"}) {
        std::string error;
        const auto parsed = engine::parseJson(text, &error);
        ASSERT_TRUE(parsed) << text << ": " << error;
        // Comparing the dumps checks member order and the written form of numbers as well as the
        // values.
        EXPECT_EQ(parsed->dump(), Json::parse(text).dump()) << text;
    }
}

TEST(JsonParse, NeverThrowsAndNeverQuotesTheText) {
    // The texts fail at different points: a missing comma, a trailing comma, an unclosed array, a
    // number too large for a double, invalid UTF-8, and text after the end. An error message that
    // echoed the input around the failure would show the marker word. The text starting with a NUL
    // needs its length of 13 given, since a plain C string would end at once.
    const std::vector<std::string> broken = {
        "",
        "   ",
        "{\"token\":\"secret-token\" \"mac\":\"k\"}",
        "{\"token\":\"secret-token\",}",
        "[\"secret-token\"",
        "{\"n\":1e400,\"token\":\"secret-token\"}",
        "{\"n\":-1e400}",
        std::string("{\"token\":\"secret-token\xff\xfe\"}"),
        "{\"a\":1}secret-token",
        std::string("\0secret-token", 13),
        "nul",
        "{\"a\":tru}",
    };
    for (const std::string& text : broken) {
        std::string error;
        std::optional<Json> parsed;
        // The assignment sits inside the check, so `parsed` stays empty if the call throws and the
        // remaining checks can still run.
        EXPECT_NO_THROW(parsed = engine::parseJson(text, &error)) << text;
        EXPECT_FALSE(parsed) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(error.find("secret"), std::string::npos) << error;
    }
    std::string error;
    // This text is valid JSON, so the refusal comes from the type of its root and not from the
    // parse.
    EXPECT_FALSE(engine::parseJsonObject("[1,2]", &error));
    EXPECT_EQ(error, "not a JSON object");
}

// One JSON text with the integer each of the four rule sets should read from it; an empty optional
// means that the rule set refuses the value.
struct IntCase {
    const char* json;
    std::optional<std::int64_t> exact, host, lenient, strict;
};

// Printed in test names and failures instead of the raw bytes of the case.
void PrintTo(const IntCase& c, std::ostream* os) {
    *os << c.json;
}

class IntReadings : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntReadings, FollowTheirRules) {
    const IntCase& c = GetParam();
    const auto value = engine::parseJson(c.json);
    // The text must parse first, so that an empty reading below can only come from toInt.
    ASSERT_TRUE(value) << c.json;
    EXPECT_EQ(engine::json::toInt(*value, IntRules::Exact()), c.exact) << c.json;
    EXPECT_EQ(engine::json::toInt(*value, IntRules::Host()), c.host) << c.json;
    EXPECT_EQ(engine::json::toInt(*value, IntRules::Lenient()), c.lenient) << c.json;
    EXPECT_EQ(engine::json::toInt(*value, IntRules::Strict()), c.strict) << c.json;
}

// One short name for "refused" that converts to an empty optional of any type, so the flag and
// text table further down uses it too.
constexpr std::nullopt_t kNo = std::nullopt;

// Fractions round to the nearest integer and halves to the even one: 1.5 gives 2, 12.5 gives 12,
// -2.5 gives -2, but 12.51 gives 13. The range is checked on the rounded value, so 2147483647.5 is
// refused. Exact takes integer numbers alone. The other sets also read digit texts, but only Host
// accepts a plus sign or surrounding blanks, and only Lenient turns booleans into 1 and 0.
INSTANTIATE_TEST_SUITE_P(
    Table, IntReadings,
    ::testing::Values(
        // json                  exact        host         lenient      strict
        IntCase{"7", 7, 7, 7, 7}, IntCase{"-7", -7, -7, -7, -7},
        IntCase{"2147483647", 2147483647, 2147483647, 2147483647, 2147483647},
        IntCase{"-2147483648", -2147483648LL, -2147483648LL, -2147483648LL, -2147483648LL},
        IntCase{"2147483648", kNo, kNo, kNo, kNo}, IntCase{"-2147483649", kNo, kNo, kNo, kNo},
        IntCase{"18446744073709551615", kNo, kNo, kNo, kNo}, IntCase{"2.0", kNo, 2, 2, 2},
        IntCase{"1.5", kNo, 2, 2, 2}, IntCase{"12.5", kNo, 12, 12, 12},
        IntCase{"-2.5", kNo, -2, -2, -2}, IntCase{"12.51", kNo, 13, 13, 13},
        IntCase{"1e3", kNo, 1000, 1000, 1000}, IntCase{"2147483647.5", kNo, kNo, kNo, kNo},
        IntCase{"1e300", kNo, kNo, kNo, kNo}, IntCase{"\"250\"", kNo, 250, 250, 250},
        IntCase{"\"-7\"", kNo, -7, -7, -7}, IntCase{"\" +12 \"", kNo, 12, kNo, kNo},
        IntCase{"\"+5\"", kNo, 5, kNo, kNo}, IntCase{"\"12.5\"", kNo, kNo, kNo, kNo},
        IntCase{"\"\"", kNo, kNo, kNo, kNo}, IntCase{"\"-\"", kNo, kNo, kNo, kNo},
        IntCase{"\"5x\"", kNo, kNo, kNo, kNo},
        IntCase{"\"99999999999999999999\"", kNo, kNo, kNo, kNo}, IntCase{"true", kNo, kNo, 1, kNo},
        IntCase{"false", kNo, kNo, 0, kNo}, IntCase{"null", kNo, kNo, kNo, kNo},
        IntCase{"[1]", kNo, kNo, kNo, kNo}, IntCase{"{\"v\":1}", kNo, kNo, kNo, kNo}));

TEST(IntReadings, RangesAreExplicit) {
    // Both ends of a range belong to it, so 5 passes for 0 to 5 while 6 and -1 do not.
    EXPECT_EQ(engine::json::toInt(Json(5), IntRules::Exact(0, 5)), 5);
    EXPECT_EQ(engine::json::toInt(Json(6), IntRules::Exact(0, 5)), std::nullopt);
    EXPECT_EQ(engine::json::toInt(Json(-1), IntRules::Exact(0, 5)), std::nullopt);
    const auto wide = IntRules::Exact(0, INT64_MAX);
    EXPECT_EQ(engine::json::toInt(Json(INT64_MAX), wide), INT64_MAX);
    // The rule admits 2^40, yet toInt32 still refuses it: the 32-bit limit holds whatever range
    // the caller passes.
    EXPECT_EQ(engine::json::toInt32(Json(int64_t{1} << 40), wide), std::nullopt);
    auto rules16 = IntRules::Host();
    // A rule set is a plain value whose bounds can be narrowed after it is made; its other rules
    // stay, so the blanks around 12 are still accepted.
    rules16.min = -32768;
    rules16.max = 32767;
    EXPECT_EQ(engine::json::parseInt(" 12 ", rules16), 12);
    EXPECT_EQ(engine::json::parseInt("-32768", rules16), -32768);
    EXPECT_EQ(engine::json::parseInt("70000", rules16), std::nullopt);
    // The number lies inside the given range, so it is refused for being text, not for its size.
    EXPECT_EQ(engine::json::parseInt("-9223372036854775808", IntRules::Exact(INT64_MIN, 0)),
              std::nullopt);  // digit texts need digitText
    auto texts = IntRules::Strict();
    texts.min = INT64_MIN;
    texts.max = INT64_MAX;
    // The magnitude of INT64_MIN is one more than INT64_MAX, so a reader that built the positive
    // number first and negated it afterwards would overflow. The same digits without the minus
    // sign must be refused.
    EXPECT_EQ(engine::json::parseInt("-9223372036854775808", texts), INT64_MIN);
    EXPECT_EQ(engine::json::parseInt("9223372036854775808", texts), std::nullopt);
}

TEST(JsonReaders, FlagsAndTexts) {
    struct Case {
        const char* json;
        std::optional<bool> flag;
        std::optional<std::string> text;
    };
    // A number is a flag by being zero or not, and a text only by spelling true or false in any
    // case, so "yes" has no flag but keeps its text. Null reads as an empty text yet as no flag,
    // and arrays and objects give neither. Numbers keep their decimal form: 0.0 stays "0.0".
    const Case cases[] = {
        {"true", true, "true"},     {"false", false, "false"},     {"0", false, "0"},
        {"2", true, "2"},           {"0.0", false, "0.0"},         {"1.5", true, "1.5"},
        {"\"TRUE\"", true, "TRUE"}, {"\"False\"", false, "False"}, {"\"yes\"", kNo, "yes"},
        {"null", kNo, ""},          {"[true]", kNo, kNo},          {"{}", kNo, kNo},
    };
    for (const Case& c : cases) {
        const auto value = engine::parseJson(c.json);
        ASSERT_TRUE(value) << c.json;
        EXPECT_EQ(engine::json::toFlag(*value), c.flag) << c.json;
        EXPECT_EQ(engine::json::toText(*value), c.text) << c.json;
    }
}

TEST(JsonReaders, ServerMembersAbsentOrNullReadAsZeroOnlyLeniently) {
    const auto body = engine::parseJsonObject(R"({"a":null,"b":"3"})");
    ASSERT_TRUE(body);
    EXPECT_EQ(engine::json::lenientInt32(*body, "a"), 0);
    EXPECT_EQ(engine::json::lenientInt32(*body, "missing"), 0);
    EXPECT_EQ(engine::json::strictInt32(*body, "a"), std::nullopt);
    EXPECT_EQ(engine::json::strictInt32(*body, "missing"), std::nullopt);
    EXPECT_EQ(engine::json::strictInt32(*body, "b"), 3);
    // A body that is not an object counts as one without the member, so the lenient reader gives 0
    // here as well.
    EXPECT_EQ(engine::json::lenientInt32(Json::array({1}), "a"), 0);
}

TEST(JsonFields, NamesEachProblemAndItsPlace) {
    const auto object = engine::parseJsonObject(
        R"({"n":"3","big":5000000000,"t":1,"b":"yes","a":{},"o":[],"ok":4,"s":"x"})");
    ASSERT_TRUE(object);
    std::vector<std::string> problems;
    // The readers append to `problems` as they go, each message starting with the place given
    // here.
    engine::JsonFields fields(*object, problems, "packs[1]");
    EXPECT_EQ(fields.integer("n"), std::nullopt);
    EXPECT_EQ(fields.integer("big"), std::nullopt);
    EXPECT_EQ(fields.text("t"), std::nullopt);
    EXPECT_EQ(fields.boolean("b"), std::nullopt);
    EXPECT_EQ(fields.array("a"), nullptr);
    EXPECT_EQ(fields.object("o"), nullptr);
    // An absent member is no problem for the optional reader; the require form on the next line is
    // what reports it.
    EXPECT_EQ(fields.integer("absent"), std::nullopt);
    EXPECT_EQ(fields.requireText("absent"), std::nullopt);
    // The same 4 is refused for the range 0 to 3 and then accepted under the default rules, so a
    // range belongs to one call and a refusal leaves nothing behind.
    EXPECT_EQ(fields.integer("ok", IntRules::Exact(0, 3)), std::nullopt);
    EXPECT_EQ(fields.integer("ok"), 4);
    EXPECT_EQ(fields.requireText("s"), "x");
    // The whole list is compared, in call order, so this also proves that successful reads and the
    // optional absent member added no message.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "packs[1]: \"n\" must be an integer",
                            "packs[1]: \"big\" out of range",
                            "packs[1]: \"t\" must be a string",
                            "packs[1]: \"b\" must be a boolean",
                            "packs[1]: \"a\" must be an array",
                            "packs[1]: \"o\" must be an object",
                            "packs[1]: missing \"absent\"",
                            "packs[1]: \"ok\" out of range",
                        }));
    EXPECT_EQ(fields.path("levelFiles", 2), "packs[1].levelFiles[2]");
}

TEST(JsonFields, ANonObjectHasNoMembers) {
    std::vector<std::string> problems;
    const Json array = Json::array({1});
    engine::JsonFields fields(array, problems);
    EXPECT_FALSE(fields.isObject());
    EXPECT_EQ(fields.integer("x"), std::nullopt);
    EXPECT_TRUE(problems.empty());
    // Only the required read reports anything. Without a place given to the constructor, the
    // message has no prefix and no colon.
    EXPECT_EQ(fields.requireInteger("x"), std::nullopt);
    EXPECT_EQ(problems, (std::vector<std::string>{"missing \"x\""}));
}

}  // namespace
