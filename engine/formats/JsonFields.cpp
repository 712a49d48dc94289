/*
 * Reads typed members from one JSON object and gathers readable problems instead of throwing, so a
 * caller can read several members and report all their faults together. The optional readers
 * return empty for a missing member without a note, and note one of the wrong kind. The require
 * readers first note a missing member, then hand over to the optional reader of the same kind.
 */
#include "engine/formats/JsonFields.h"

#include <limits>

namespace engine {

JsonFields::JsonFields(const Json& object, std::vector<std::string>& problems, std::string where)
    : object_(object), problems_(problems), where_(std::move(where)) {}

// Prefixes the problem with the object's location when there is one: with where_ set to
// "items[2]", the entry reads items[2]: missing "id".
void JsonFields::note(std::string_view what) {
    problems_.push_back(where_.empty() ? std::string(what) : where_ + ": " + std::string(what));
}

// Builds the location of a nested member, fit to be the `where` of another reader. From "a", the
// name "b" gives "a.b", and with index 2 "a.b[2]".
std::string JsonFields::path(std::string_view name) const {
    return where_.empty() ? std::string(name) : where_ + "." + std::string(name);
}

std::string JsonFields::path(std::string_view name, std::size_t index) const {
    return path(name) + "[" + std::to_string(index) + "]";
}

// The one place where absence is detected. It says nothing about the member's kind, which the
// callers check.
const Json* JsonFields::present(std::string_view name, bool required) {
    const Json* value = find(name);
    if (!value && required) note("missing \"" + std::string(name) + "\"");
    return value;
}

void JsonFields::wrong(std::string_view name, Kind kind) {
    // Indexed by the value of Kind, so the order of these texts must match the order of its
    // enumerators.
    static constexpr const char* kMust[] = {"an integer", "a string", "a boolean", "an array",
                                            "an object"};
    note("\"" + std::string(name) + "\" must be " + kMust[static_cast<int>(kind)]);
}

std::optional<std::int32_t> JsonFields::integer(std::string_view name,
                                                const json::IntRules& rules) {
    const Json* value = present(name, false);
    if (!value) return std::nullopt;
    // Told apart so that the problem says which: the kind, or the range.
    json::IntRules unbounded = rules;
    unbounded.min = std::numeric_limits<std::int64_t>::min();
    unbounded.max = std::numeric_limits<std::int64_t>::max();
    // Converts with the widest limits first, so a failure here is reported as a wrong kind. With a
    // maximum of 100, the value 500 passes this step and is then noted as out of range.
    const auto wide = json::toInt(*value, unbounded);
    if (!wide) {
        wrong(name, Kind::Integer);
        return std::nullopt;
    }
    // The 32-bit limits are checked besides the caller's rules, because those may be wider and the
    // cast below must not change the value.
    if (*wide < rules.min || *wide > rules.max ||
        *wide < std::numeric_limits<std::int32_t>::min() ||
        *wide > std::numeric_limits<std::int32_t>::max()) {
        note("\"" + std::string(name) + "\" out of range");
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*wide);
}

std::optional<std::string> JsonFields::text(std::string_view name) {
    const Json* value = present(name, false);
    if (!value) return std::nullopt;
    if (!value->is_string()) {
        wrong(name, Kind::Text);
        return std::nullopt;
    }
    return value->get<std::string>();
}

std::optional<bool> JsonFields::boolean(std::string_view name) {
    const Json* value = present(name, false);
    if (!value) return std::nullopt;
    if (!value->is_boolean()) {
        wrong(name, Kind::Boolean);
        return std::nullopt;
    }
    return value->get<bool>();
}

// Null means either missing or not an array; only the second leaves a note, so the result alone
// does not tell them apart.
const Json* JsonFields::array(std::string_view name) {
    const Json* value = present(name, false);
    if (value && !value->is_array()) {
        wrong(name, Kind::Array);
        return nullptr;
    }
    return value;
}

const Json* JsonFields::object(std::string_view name) {
    const Json* value = present(name, false);
    if (value && !value->is_object()) {
        wrong(name, Kind::Object);
        return nullptr;
    }
    return value;
}

std::optional<std::int32_t> JsonFields::requireInteger(std::string_view name,
                                                       const json::IntRules& rules) {
    // Notes a missing member and stops. When it is present, integer() looks it up again with
    // required off, so a fault is noted once.
    if (!present(name, true)) return std::nullopt;
    return integer(name, rules);
}

std::optional<std::string> JsonFields::requireText(std::string_view name) {
    if (!present(name, true)) return std::nullopt;
    return text(name);
}

const Json* JsonFields::requireArray(std::string_view name) {
    if (!present(name, true)) return nullptr;
    return array(name);
}

const Json* JsonFields::requireObject(std::string_view name) {
    if (!present(name, true)) return nullptr;
    return object(name);
}

}  // namespace engine
