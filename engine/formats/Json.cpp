#include "engine/formats/Json.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

JsonShape jsonShape(std::string_view text, int stopAboveDepth, std::size_t stopAboveMembers) {
    JsonShape shape;
    // Per open bracket: whether it is an object, and the commas seen at its own level. Only the
    // first stopAboveDepth levels are counted, so the stack never grows past that.
    std::vector<std::pair<bool, std::size_t>> open;
    open.reserve(static_cast<std::size_t>(std::max(stopAboveDepth, 0)) + 1);
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > shape.depth) shape.depth = depth;
            if (shape.depth > stopAboveDepth) return shape;
            open.emplace_back(c == '{', 0);
            // A non-empty object has one member more than its commas; an empty one is no risk.
            if (c == '{') shape.widestObject = std::max<std::size_t>(shape.widestObject, 1);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
            open.pop_back();
        } else if (c == ',' && depth > 0 && open.back().first) {
            const std::size_t members = ++open.back().second + 1;
            if (members > shape.widestObject) shape.widestObject = members;
            if (shape.widestObject > stopAboveMembers) return shape;
        }
    }
    return shape;
}

int jsonNestingDepth(std::string_view text, int stopAbove) {
    return jsonShape(text, stopAbove, std::numeric_limits<std::size_t>::max()).depth;
}

namespace {

// The object's members are a vector whose operator[] is hidden by the lookup by name.
Json::object_t::value_type& member(Json::object_t& members, std::size_t at) {
    return *(members.begin() + static_cast<std::ptrdiff_t>(at));
}
const Json::object_t::value_type& member(const Json::object_t& members, std::size_t at) {
    return *(members.begin() + static_cast<std::ptrdiff_t>(at));
}

// Builds the value from the parser's events. The library's own builder finds each new member
// of an object by a linear scan of the members before it (its objects keep insertion order),
// which is quadratic in the width of an object; this one looks members up by their hash once
// an object has more than a few. A repeated member keeps its first place and takes the last
// value, as the library's builder does.
class Builder {
  public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    bool null() { return put(nullptr); }
    bool boolean(bool value) { return put(value); }
    bool number_integer(number_integer_t value) { return put(value); }
    bool number_unsigned(number_unsigned_t value) { return put(value); }
    bool number_float(number_float_t value, const string_t&) { return put(value); }
    bool string(string_t& value) { return put(std::move(value)); }
    bool binary(binary_t& value) { return put(Json::binary(std::move(value))); }

    bool start_object(std::size_t) {
        Json* value = put(Json::object());
        open_.push_back({value, {}});
        return true;
    }
    bool key(string_t& name) {
        Frame& frame = open_.back();
        auto& members = frame.value->get_ref<Json::object_t&>();
        if (const auto at = frame.find(members, name)) {
            slot_ = &member(members, *at).second;
            *slot_ = nullptr;
            return true;
        }
        const std::size_t hash = std::hash<std::string_view>{}(name);
        members.Container::emplace_back(std::move(name), nullptr);
        frame.note(members.size() - 1, hash);
        slot_ = &members.back().second;
        return true;
    }
    bool end_object() {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        Json* value = put(Json::array());
        open_.push_back({value, {}});
        return true;
    }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) {
        if (dynamic_cast<const Json::parse_error*>(&e))
            error_ = "not valid JSON (at byte " + std::to_string(position) + ")";
        else if (dynamic_cast<const Json::out_of_range*>(&e))
            error_ = "not valid JSON (a number out of range)";
        else
            error_ = "not valid JSON";
        return false;
    }

    Json& result() { return root_; }
    const std::string& error() const { return error_; }

  private:
    // Objects up to this width are searched member by member, which is faster than hashing.
    static constexpr std::size_t kScanned = 16;

    struct Frame {
        Json* value;
        std::unordered_multimap<std::size_t, std::size_t> index;  // hash of a name -> its place

        std::optional<std::size_t> find(const Json::object_t& members, const string_t& name) {
            if (members.size() <= kScanned) {
                for (std::size_t i = 0; i < members.size(); ++i)
                    if (member(members, i).first == name) return i;
                return std::nullopt;
            }
            if (index.empty())
                for (std::size_t i = 0; i < members.size(); ++i)
                    index.emplace(std::hash<std::string_view>{}(member(members, i).first), i);
            const auto [from, to] = index.equal_range(std::hash<std::string_view>{}(name));
            for (auto it = from; it != to; ++it)
                if (member(members, it->second).first == name) return it->second;
            return std::nullopt;
        }
        void note(std::size_t at, std::size_t hash) {
            if (!index.empty()) index.emplace(hash, at);
        }
    };

    // Places a value in the open array or object, or as the root; its address stays valid
    // while it is open, since nothing is added to its parent meanwhile.
    template <typename Value>
    Json* put(Value&& value) {
        if (open_.empty()) {
            root_ = Json(std::forward<Value>(value));
            return &root_;
        }
        Json& parent = *open_.back().value;
        if (parent.is_array()) {
            auto& items = parent.get_ref<Json::array_t&>();
            items.emplace_back(std::forward<Value>(value));
            return &items.back();
        }
        *slot_ = Json(std::forward<Value>(value));
        return slot_;
    }

    Json root_;
    std::vector<Frame> open_;
    Json* slot_ = nullptr;
    std::string error_;
};

}  // namespace

std::optional<Json> parseJson(std::string_view text, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<Json> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // What the parser builds is walked recursively by everything after it, and every lookup of
    // a member scans its object: a value too deep or an object too wide is never built.
    const JsonShape shape = jsonShape(text);
    if (shape.depth > kJsonMaxDepth)
        return fail("nested deeper than " + std::to_string(kJsonMaxDepth) + " levels");
    if (shape.widestObject > kJsonMaxMembers)
        return fail("an object with more than " + std::to_string(kJsonMaxMembers) + " members");
    try {
        Builder builder;
        if (!Json::sax_parse(text.begin(), text.end(), &builder))
            return fail(builder.error().empty() ? "not valid JSON" : builder.error());
        return std::move(builder.result());
    } catch (const std::exception&) {
        return fail("not valid JSON");
    }
}

std::optional<Json> parseJsonObject(std::string_view text, std::string* error) {
    auto value = parseJson(text, error);
    if (!value) return std::nullopt;
    if (!value->is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    return value;
}

std::string toCompactJson(const Json& value) {
    // An indent of -1 selects the single-line form. The library's default error handler would
    // throw on invalid UTF-8.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
