#pragma once
// The lucky draw's text table: one JSON object of key to text under "en/localization" (overseas)
// or "cn/localization", read once when first needed. As a component it fills the Text of its
// object with the text of its `key` when it starts.

#include <fmt/format.h>

#include <string>

#include "engine/formats/Json.h"
#include "engine/scene/Component.h"

namespace lumo {

class LumoAppLuckyDrawActivityLocalization : public engine::Component {
  public:
    LumoAppLuckyDrawActivityLocalization() = default;
    explicit LumoAppLuckyDrawActivityLocalization(std::string textKey) : key(std::move(textKey)) {}

    /// The key whose text this component shows.
    std::string key;

    /// The text of `key`; empty (and logged once) when the table lacks it.
    static std::string T(const std::string& key);
    /// The text of `key` with its {0}, {1}, ... placeholders filled in; the text unchanged when
    /// its placeholders do not fit the arguments.
    template <typename... Args>
    static std::string Format(const std::string& key, const Args&... args) {
        return FormatText(T(key), fmt::make_format_args(args...));
    }
    /// The table, loaded on first use (an empty object when the resource is missing or broken).
    static const engine::Json& GetLocalization();
    /// The resource path of the table for the current environment.
    static std::string TablePath();
    /// Forgets the loaded table (tests, a change of region before first use).
    static void Unload();

    void start() override;

  private:
    static std::string FormatText(const std::string& text, fmt::format_args args);
};

}  // namespace lumo
