#pragma once
// The lucky draw's fixed data: the four prizes (ids, names per language, list prices per
// country, winners announced) and the name tables the generated winners are drawn from.

#include <array>

#include "engine/formats/Json.h"

namespace lumo {

class LumoAppLuckyDrawActivityConstant {
  public:
    /// The four prizes in order: {"id", "name_en", "name_cn", "price_cn", "price_us",
    /// "price_in", "limit"}.
    static const engine::Json PRIZE_CONFIG;
    /// 199 Chinese family names; one has two characters.
    static const std::array<const char*, 199> CHINESE_FAMILY_NAMES;
    /// 500 entries of an honorific, one space and a family name.
    static const std::array<const char*, 500> ENGLISH_FAMILY_NAMES;
};

}  // namespace lumo
