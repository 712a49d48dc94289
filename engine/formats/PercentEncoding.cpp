/*
 * Converts between raw bytes and percent-encoded text, and builds and splits form bodies with it.
 * The pair functions treat '&' and '=' as separators only in the encoded text, so either may also
 * occur inside a name or value.
 */
#include "engine/formats/PercentEncoding.h"

namespace engine {
namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Read as unsigned, since bytes from 0x80 up could otherwise be negative and index outside
    // kHex. A space, 0x20, becomes "%20".
    for (unsigned char c : text) {
        if (unreserved(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must exist: "%41" passes with i + 2 = 2 and size 3, while "%4" is
            // refused.
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string encodeFormPairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string out;
    for (const auto& [name, value] : pairs) {
        // Even an empty pair writes "=", so out is empty only before the first pair.
        if (!out.empty()) out.push_back('&');
        out += percentEncode(name);
        out.push_back('=');
        out += percentEncode(value);
    }
    return out;
}

std::optional<std::vector<std::pair<std::string, std::string>>> decodeFormPairs(
    std::string_view text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
    // After the last pair start is size + 1, which ends the loop. A trailing '&' gives one more
    // round with an empty pair, which is skipped.
    while (start <= text.size() && !text.empty()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view pair = text.substr(start, end - start);
        if (!pair.empty()) {
            // Only the first '=' splits: "a=b=c" gives "a" and "b=c", and a bare "a" gets an empty
            // value.
            const size_t eq = pair.find('=');
            auto name = percentDecode(pair.substr(0, eq));
            auto value = percentDecode(eq == std::string_view::npos ? std::string_view()
                                                                    : pair.substr(eq + 1));
            if (!name || !value) return std::nullopt;
            pairs.emplace_back(std::move(*name), std::move(*value));
        }
        start = end + 1;
    }
    return pairs;
}

}  // namespace engine
