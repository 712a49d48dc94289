#pragma once
// The reward popup's own small text table, and the component that puts a fixed caption of the
// popup into its text element.
//
// The table is the text resource "localization-en" when the deployment is overseas and
// "localization-cn" otherwise: a JSON object of texts by key, loaded on first use and kept for
// the run. Keys the code uses: "obtain", "obtain-double", "withdraw-tips" (a format: {0} the
// withdraw limit, {1} the amount still missing, both as symbol and money text).

#include <string>

#include "engine/formats/Json.h"
#include "engine/scene/Component.h"

namespace lumo {

class CommonRewardLocalization : public engine::Component {
  public:
    CommonRewardLocalization() = default;
    explicit CommonRewardLocalization(std::string key) : key(std::move(key)) {}

    /// The key of this element's text; empty by default.
    std::string key;

    /// The table's text for `key`; empty (logged once per key) when the table lacks it.
    static std::string T(const std::string& key);
    /// The resource the table is read from for the current deployment.
    static std::string ResourceName();
    /// The loaded table (loads it on first use).
    static const engine::Json& Table();
    /// Forgets the table, so the next use loads it again (tests, the gallery's countries).
    static void Reset();

    /// Sets the text element of its object to T(key).
    void start() override;
};

}  // namespace lumo
