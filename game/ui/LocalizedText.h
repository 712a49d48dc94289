#pragma once
// Keeps a text element in the user's language: the element shows what its maker returns (a
// numbered text, or a format of one), and is remade whenever the language changes (see Texts), so a
// screen built before the host's user info arrived is redrawn in the right language.
//
// Numbers are written as literals at the call (Localize(1003, label), FormatString(1050, ...),
// or TextNumber(1085) where a number is kept for later) so the content test can find them.

#include <fmt/format.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "game/ui/Texts.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace lumo {

/// Marks a text number kept for a later lookup, so the content test finds it.
constexpr int TextNumber(int number) {
    return number;
}

/// Text `number` formatted with `args` ({0}, {1}, ... as in the tables). A table text that is not
/// a valid format is shown as it is, and the error logged.
template <typename... Args>
std::string FormatString(int number, const Args&... args) {
    const std::string pattern = Texts::GetString(number);
    try {
        return fmt::format(fmt::runtime(pattern), args...);
    } catch (const fmt::format_error& e) {
        engine::log().error("text {} is not a format: {}", number, e.what());
        return pattern;
    }
}

class LocalizedText : public engine::Component {
  public:
    using Make = std::function<std::string()>;

    /// Shows `make()` in `text` now and again whenever the language changes; replaces an earlier
    /// binding of the same element. Null `text` does nothing.
    static LocalizedText* Bind(engine::Text* text, Make make);

    /// Remakes the text now (its inputs changed).
    void Refresh();

    void onEnable() override;
    void update(float dt) override;

  private:
    Make make_;
    std::string language_;  // the language the text was made in
};

/// Binds `text` to numbered text `number` (see LocalizedText::Bind); returns `text`.
engine::Text* Localize(int number, engine::Text* text);
/// Binds the caption of a button made by ui::AddButton to numbered text `number`.
engine::Button* Localize(int number, engine::Button* button);

}  // namespace lumo
