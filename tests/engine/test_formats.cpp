/*
 * Compares the hash, base64, percent, form, UUID and JSON helpers with known texts, and runs most
 * of the reversible ones back to the input. The helpers are called directly and the tests share no
 * state. Broken input must come back as an empty optional, with a message where the call takes an
 * error string.
 */
#include "engine/formats/Crypto.h"
#include "engine/formats/Json.h"
#include "engine/formats/PercentEncoding.h"
#include "engine/formats/Uuid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

TEST(FormatsTest, Sha1KnownVectors) {
    struct Case {
        std::string input;
        const char* digest;
    };
    // The 56-byte text leaves no room in its 64-byte block for the padding byte and the 8-byte
    // length, so padding spills into a second block. The million-byte text covers a long run of
    // blocks.
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"The quick brown fox jumps over the lazy dog", "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const auto& c : cases) {
        // Cut to 40 characters so that a failure doesn't print the million-byte input.
        SCOPED_TRACE(c.input.substr(0, 40));
        EXPECT_EQ(engine::sha1Hex(c.input), c.digest);
    }
}

TEST(FormatsTest, Base64KnownVectors) {
    // RFC 4648, section 10.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(engine::base64Encode(plain), encoded);
        EXPECT_EQ(engine::base64Decode(encoded), plain);
    }
}

TEST(FormatsTest, Base64RoundTripsEveryByteAtEveryLength) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    for (size_t length = 0; length <= bytes.size(); ++length) {
        // Takes the tail, so even short inputs hold high bytes: length 1 is FF, length 3 is FD FE
        // FF. A decoder that mishandled signed chars would fail early.
        const std::string data = bytes.substr(bytes.size() - length);
        ASSERT_EQ(engine::base64Decode(engine::base64Encode(data)), data) << "length " << length;
    }
}

TEST(FormatsTest, Base64RejectsBrokenText) {
    // Covers wrong lengths, characters outside the alphabet, too much padding, and data after
    // padding; "Zg==Zg==" is refused although each half is valid alone.
    for (const char* text :
         {"Zg=", "Zm9", "Zm9$", "!!!!", "Z===", "Zg=a", "Zg==Zg==", "====", "Zm9v===="}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(engine::base64Decode(text), std::nullopt);
    }
}

TEST(FormatsTest, PercentEncoding) {
    // Unreserved characters stay as they are, a space becomes %20 rather than "+", and other text
    // is escaped byte by byte, so é gives two escapes. The NUL case passes its length because a
    // plain literal would end at the first NUL.
    const std::pair<std::string, std::string> cases[] = {
        {"AZaz09-_.~", "AZaz09-_.~"},
        {"a b", "a%20b"},
        {"+&=?/#%", "%2B%26%3D%3F%2F%23%25"},
        {"\xC3\xA9", "%C3%A9"},                              // é
        {"\xE0\xA4\xA8\xE0\xA4\xAE", "%E0%A4%A8%E0%A4%AE"},  // Devanagari
        {std::string("\0\x7F", 2), "%00%7F"},
        {"", ""},
    };
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(engine::percentEncode(plain), encoded);
        EXPECT_EQ(engine::percentDecode(encoded), plain);
    }
    // An escape cut short and one with a non-hex digit make the whole decode fail; neither is
    // passed through as literal text.
    EXPECT_EQ(engine::percentDecode("%4"), std::nullopt);
    EXPECT_EQ(engine::percentDecode("%G0"), std::nullopt);
}

TEST(FormatsTest, FormPairsKeepOrderAndEncodeBothSides) {
    // An empty value keeps its "=", and "&" and "=" inside a value are escaped, so decoding can
    // split on the bare ones without ambiguity.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"token", ""}, {"timestamp", "1700000000"}, {"a b", "x&y=z"}};
    const std::string encoded = engine::encodeFormPairs(pairs);
    EXPECT_EQ(encoded, "token=&timestamp=1700000000&a%20b=x%26y%3Dz");
    EXPECT_EQ(engine::decodeFormPairs(encoded), pairs);
}

TEST(FormatsTest, UuidShapeAndUniqueness) {
    // The fixed 4 is the version digit, and [89ab] allows just the values whose top two bits are
    // 10, the variant.
    const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string id = engine::newUuidV4();
        ASSERT_TRUE(std::regex_match(id, shape)) << id;
        seen.insert(id);
    }
    // The set drops duplicates, so a size of 1000 means that no id came twice.
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(FormatsTest, CompactJsonKeepsMemberOrder) {
    engine::Json value;
    value["zeta"] = 1;
    value["alpha"] = "\xC3\xA9";
    value["mid"] = engine::Json::array({3, "x"});
    EXPECT_EQ(engine::toCompactJson(value),
              "{\"zeta\":1,\"alpha\":\"\xC3\xA9\",\"mid\":[3,\"x\"]}");

    // "b" before "a" and "y" before "x" would be swapped by a parser that stored members in a
    // sorted map.
    const std::string text = "{\"b\":1,\"a\":{\"y\":true,\"x\":null}}";
    const auto parsed = engine::parseJsonObject(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(engine::toCompactJson(*parsed), text);
}

TEST(FormatsTest, JsonParseFailuresAreReported) {
    std::string error;
    EXPECT_EQ(engine::parseJson("{\"a\":", &error), std::nullopt);
    EXPECT_FALSE(error.empty());
    // Cleared so that the next check can't pass on the first failure's message. "[1,2]" is valid
    // JSON and fails just because it isn't an object.
    error.clear();
    EXPECT_EQ(engine::parseJsonObject("[1,2]", &error), std::nullopt);
    EXPECT_FALSE(error.empty());
    // Invalid UTF-8 in a value is replaced rather than thrown.
    EXPECT_NO_THROW(engine::toCompactJson(engine::Json("\xFF")));
}

}  // namespace
