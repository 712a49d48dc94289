#pragma once
// Reads the members of one JSON object with the readings of JsonReaders.h, and notes every
// member that is missing (when required) or there but unusable, in words that name it:
//   bundles[0]: missing "packName"          bundles[0]: "bundleName" must be a string
//   packs[1]: "unlockType" must be an integer    packs[1]: "unlockStarsAmount" out of range
// Readers of one file share one list of problems, so that the caller learns of all of them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formats/Json.h"
#include "engine/formats/JsonReaders.h"

namespace engine {

class JsonFields {
  public:
    /// Reads `object` (any value: one that is not an object has no members). Problems go to
    /// `problems`, each prefixed with `where` and ": " when `where` is not empty. Both
    /// `object` and `problems` must outlive the reader.
    JsonFields(const Json& object, std::vector<std::string>& problems, std::string where = {});

    bool isObject() const { return object_.is_object(); }
    /// The value read.
    const Json& value() const { return object_; }
    /// The member, or null when absent.
    const Json* find(std::string_view name) const { return json::member(object_, name); }
    const std::string& where() const { return where_; }

    // Optional members: an absent member (or a non-object) gives nothing and no problem; a
    // member that is there but unusable gives nothing and a problem.
    std::optional<std::int32_t> integer(std::string_view name,
                                        const json::IntRules& rules = json::IntRules::Exact());
    std::optional<std::string> text(std::string_view name);
    std::optional<bool> boolean(std::string_view name);
    const Json* array(std::string_view name);
    const Json* object(std::string_view name);

    // Required members: absence is a problem too.
    std::optional<std::int32_t> requireInteger(
        std::string_view name, const json::IntRules& rules = json::IntRules::Exact());
    std::optional<std::string> requireText(std::string_view name);
    const Json* requireArray(std::string_view name);
    const Json* requireObject(std::string_view name);

    /// Adds a problem of the caller's own, prefixed like the others.
    void note(std::string_view what);
    /// The name for an element of this object's member, for a nested reader:
    /// path("packs", 2) is "bundles[0].packs[2]".
    std::string path(std::string_view name, std::size_t index) const;
    std::string path(std::string_view name) const;

    /// Every problem so far of the shared list.
    const std::vector<std::string>& problems() const { return problems_; }

  private:
    enum class Kind { Integer, Text, Boolean, Array, Object };
    const Json* present(std::string_view name, bool required);
    void wrong(std::string_view name, Kind kind);

    const Json& object_;
    std::vector<std::string>& problems_;
    std::string where_;
};

}  // namespace engine
