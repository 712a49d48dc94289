#pragma once
// The lenient readings of JSON members that host messages get: flags that may come as numbers
// or texts, texts that may come as any scalar, integers that may come as numeric texts.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/formats/Json.h"

namespace lumo {

class LenientJson {
  public:
    /// A boolean; a number (non-zero is true); the text "true" or "false" in any letter case.
    /// nullopt for anything else (null, arrays, objects, other texts).
    static std::optional<bool> ToFlag(const engine::Json& value);
    /// A text; any other scalar as its JSON text ("12", "1.5", "true"); null as the empty text.
    /// nullopt for arrays and objects.
    static std::optional<std::string> ToText(const engine::Json& value);
    /// A 32-bit integer from an integral number or a decimal text (optional sign, surrounding
    /// white space). nullopt for fractions, out-of-range values and anything else.
    static std::optional<int32_t> ToInt32(const engine::Json& value);
};

}  // namespace lumo
